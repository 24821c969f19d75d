#include "essaiair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <memory>
#include <optional>
#include <ostream>

#include "airrun.h"
#include "commanderapport.h"
#include "commandes.h"
#include "dialogues.h"
#include "fichiersur.h"
#include "liaisonconsole.h"
#include "ligneessai.h"
#include "runsansfenetre.h"
#include "rapport.h"
#include "reglages.h"
#include "texte.h"
#include "textesrapport.h"

namespace qrv::cli {
namespace {

// The link's questions and warnings, without a window: told on the error
// stream; an unreadable identification record is read again.
class DialoguesTexte : public Dialogues {
public:
    explicit DialoguesTexte(std::ostream& erreurs) : erreurs_(erreurs) {}
    Bouton Message(GenreMessage, const QString& texte, QList<Bouton> boutons, Bouton) override {
        erreurs_ << Lignes(texte).toStdString() << '\n';
        if (boutons.contains(Bouton::Oui)) return Bouton::Oui;
        return boutons.isEmpty() ? Bouton::Ok : boutons.first();
    }
    QString OuvrirFichier(const DemandeFichier&) override { return {}; }
    QString EnregistrerFichier(const DemandeFichier&) override { return {}; }
    QString ChoisirDossier(const QString&, const QString&) override { return {}; }

private:
    std::ostream& erreurs_;
};

volatile std::sig_atomic_t arretDemande = 0;
extern "C" void SurSignalArret(int) { arretDemande = 1; }

// SIGINT and SIGTERM press STOP while the command runs.
class SignauxArret {
public:
    SignauxArret() : int_(std::signal(SIGINT, SurSignalArret)), term_(std::signal(SIGTERM, SurSignalArret)) {
        arretDemande = 0;
    }
    ~SignauxArret() {
        std::signal(SIGINT, int_);
        std::signal(SIGTERM, term_);
    }

private:
    void (*int_)(int);
    void (*term_)(int);
};

// The operator of the run window, as a program: "Pressurisation &
// stabilisation" at once, then nothing but STOP when asked for; the run
// passes to the test phase by itself after S seconds of stabilisation. Every
// event is printed with its time since the command started.
class Operateur : public QObject {
public:
    Operateur(TLiaisonConsole& liaison, TTest& test, const OptionsRun& options, std::ostream& sortie,
              std::ostream& erreurs, const QElapsedTimer& depuis)
        : liaison_(liaison),
          run_(liaison, test, options, [&depuis] { return depuis.elapsed(); }),
          sortie_(sortie),
          depuis_(depuis),
          stabilisationMs_(static_cast<std::int64_t>(options.stabilisationS) * 1000) {
        run_.SurEvenement = [this](const Evenement& e) {
            Ligne(DecritEvenement(e));
            if (run_.Run().Fermee() && fin_) fin_->quit();
        };
        // At most one pressure a second, and always the reading that made
        // the run act (the one that ended the depressurisation, say).
        run_.SurPression = [this](const QString& texte, bool evenement) {
            if (!evenement && depuis_.elapsed() - dernierePression_ < 1000) return;
            dernierePression_ = depuis_.elapsed();
            Ligne("pression " + texte.toStdString());
        };
        run_.SurConnexion = [this](bool connecte) {
            Ligne(connecte ? std::string("liaison identifiee ") + NomDuType(liaison_.Etat().TypeConsole)
                           : std::string("liaison perdue"));
        };
        run_.SurMessage = [&erreurs](const std::string& m) {
            erreurs << Dialogues::Lignes(QString::fromStdString(m)).toStdString() << '\n';
        };
        run_.Affiche();
        connect(&tick_, &QTimer::timeout, this, &Operateur::Tick);
        tick_.setTimerType(Qt::PreciseTimer);
    }

    // Starts the run; false when it cannot (no link).
    bool Demarre(std::int64_t limiteMs) {
        if (!run_.Demarre()) return false;
        debutStabilisation_ = depuis_.elapsed();
        limite_ = limiteMs;
        tick_.start(kPeriodeTickMs);
        return true;
    }
    // Runs until the run has closed (true) or the time is up (false).
    bool Attends() {
        QEventLoop boucle;
        fin_ = &boucle;
        if (!run_.Run().Fermee()) boucle.exec();
        fin_ = nullptr;
        tick_.stop();
        return run_.Run().Fermee();
    }
    const DeroulementAir& Run() const { return run_.Run(); }

private:
    void Ligne(const std::string& quoi) { sortie_ << depuis_.elapsed() << ' ' << quoi << '\n' << std::flush; }
    void Tick() {
        const std::int64_t t = depuis_.elapsed();
        if (arretDemande && !stop_) {
            stop_ = true;
            run_.Stop();
        }
        run_.Tick();
        // A section that never reaches 108.5 % of p0 does not start the
        // stabilisation's stopwatch: it is passed on by hand, as an operator
        // would, once the pumping had a minute and S seconds.
        if (run_.Run().PhaseEssai() == 2 && t - debutStabilisation_ >= stabilisationMs_ + 60000) run_.Suivant();
        if (fin_ && (run_.Run().Fermee() || t >= limite_)) fin_->quit();
    }

    TLiaisonConsole& liaison_;
    TRunSansFenetre run_;
    std::ostream& sortie_;
    const QElapsedTimer& depuis_;
    QTimer tick_;
    QEventLoop* fin_ = nullptr;
    std::int64_t stabilisationMs_ = 0, debutStabilisation_ = 0, limite_ = 0;
    std::int64_t dernierePression_ = -1000;
    bool stop_ = false;
};

// Waits, with the event loop running, until `fini` or `ms` have passed.
bool AttendsQue(const std::function<bool()>& fini, int ms) {
    QElapsedTimer chrono;
    chrono.start();
    while (!fini() && chrono.elapsed() < ms && !arretDemande) {
        QEventLoop boucle;
        QTimer::singleShot(50, &boucle, &QEventLoop::quit);
        boucle.exec();
    }
    return fini();
}

}  // namespace

int EssaiAir(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs) {
    const LigneEssai o = LitLigneEssai(args, {"--port", "--stabilisation"});
    const auto port = o.valeurs.find("--port");
    if (port == o.valeurs.end() || port->second.empty())
        throw ErreurUsage{"essai-air needs --port and the console's device"};
    int stabilisationS = kStabilisationS;
    if (const auto s = o.valeurs.find("--stabilisation"); s != o.valeurs.end()) {
        const auto n = LitEntier(s->second);
        if (!n || *n < 1 || *n > kDureeMaxS)
            throw ErreurUsage{"--stabilisation takes a whole number of seconds from 1 to " + std::to_string(kDureeMaxS)};
        stabilisationS = static_cast<int>(*n);
    }
    TRapport rapport;
    TTest* const test =
        TestAirAExecuter(rapport, o, {{o.dossier, "le document lu"}, {port->second, "le port de la console"}}, erreurs);
    if (!test) return kEchec;

    std::unique_ptr<QCoreApplication> application;
    int argc = 1;
    char nom[] = "qrv";
    char* argv[] = {nom, nullptr};
    if (!QCoreApplication::instance()) application = std::make_unique<QCoreApplication>(argc, argv);
    const SignauxArret signaux;
    QElapsedTimer depuis;
    depuis.start();

    const Reglages reglages = ChargeReglages().reglages;
    DialoguesTexte dialogues(erreurs);
    TLiaisonConsole liaison(reglages, dialogues, PortDesReglages(reglages, QString::fromStdString(port->second)));
    // The moment the console is identified, as the link tells it.
    std::int64_t identifiee = -1;
    QObject::connect(&liaison, &TLiaisonConsole::affichageChange, &liaison, [&] {
        if (identifiee < 0 && liaison.Connecte()) identifiee = depuis.elapsed();
    });
    liaison.OuvrirLiaison();
    if (!liaison.PortOuvert()) return kEchec;
    if (!AttendsQue([&] { return liaison.Connecte(); }, kAttenteIdentificationMs)) {
        erreurs << "qrv: no console identified on " << port->second << " within " << kAttenteIdentificationMs / 1000
                << " s\n";
        liaison.Fermer();
        return kEchec;
    }
    // Later identifications are told by the operator, who hears the link from now on.
    sortie << identifiee << " liaison identifiee " << NomDuType(liaison.Etat().TypeConsole) << '\n' << std::flush;
    OptionsRun options = OptionsDuLien(liaison.Etat(), reglages.PressionMaxDegonflage);
    options.stabilisationS = stabilisationS;
    Operateur operateur(liaison, *test, options, sortie, erreurs, depuis);
    const std::int64_t limite =
        depuis.elapsed() +
        (static_cast<std::int64_t>(stabilisationS) + static_cast<std::int64_t>(operateur.Run().Parametres().T) +
         kMargeRunS) * 1000;
    bool termine = false;
    if (operateur.Demarre(limite)) {
        termine = operateur.Attends();
    } else {
        erreurs << "qrv: the link was lost before the run could start\n";
    }
    liaison.Fermer();
    const bool demarre = operateur.Run().Demarre();
    sortie << (termine ? "etat: termine\n" : "etat: en cours\n") << std::flush;
    if (demarre) {
        rapport.NomFichier = o.sortie;
        if (const ResultatFichier r = rapport.Enregistre(); !r) {
            erreurs << r.message << '\n';
            return kEchec;
        }
    }
    return termine ? kSucces : kEchec;
}

}  // namespace qrv::cli
