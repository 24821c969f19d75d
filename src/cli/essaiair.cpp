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
#include "lienrun.h"
#include "rapport.h"
#include "reglages.h"
#include "texte.h"
#include "textesrapport.h"

namespace qrv::cli {
namespace {

struct Options {
    std::string dossier, port, sortie;
    int test = 0;
    int stabilisationS = kStabilisationS;
};

Options LitOptions(const std::vector<std::string>& args) {
    Options o;
    bool test = false, port = false, sortie = false, stabilisation = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i];
        std::optional<std::string> valeur;
        if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
            valeur = a.substr(a.find('=') + 1);
            a = a.substr(0, a.find('='));
        }
        auto Valeur = [&](bool& vu) {
            if (vu) throw ErreurUsage{a + " given twice"};
            vu = true;
            if (valeur) return *valeur;
            if (i + 1 >= args.size()) throw ErreurUsage{a + " needs a value"};
            return args[++i];
        };
        if (a == "--test") {
            const auto n = LitEntier(Valeur(test));
            if (!n || *n < -1000000000LL || *n > 1000000000LL) throw ErreurUsage{"--test takes a whole number"};
            o.test = static_cast<int>(*n);
        } else if (a == "--port") {
            o.port = Valeur(port);
        } else if (a == "--stabilisation") {
            const auto n = LitEntier(Valeur(stabilisation));
            if (!n || *n < 1 || *n > kDureeMaxS)
                throw ErreurUsage{"--stabilisation takes a whole number of seconds from 1 to " +
                                  std::to_string(kDureeMaxS)};
            o.stabilisationS = static_cast<int>(*n);
        } else if (a == "-o") {
            o.sortie = Valeur(sortie);
        } else if (a.size() > 1 && a[0] == '-') {
            throw ErreurUsage{"unknown option " + args[i]};
        } else {
            if (!o.dossier.empty()) throw ErreurUsage{"essai-air takes one dossier file"};
            o.dossier = a;
        }
    }
    if (o.dossier.empty()) throw ErreurUsage{"essai-air needs a dossier file"};
    if (!test) throw ErreurUsage{"essai-air needs --test N"};
    if (!port || o.port.empty()) throw ErreurUsage{"essai-air needs --port and the console's device"};
    if (!sortie || o.sortie.empty()) throw ErreurUsage{"essai-air needs -o and the dossier file to write"};
    return o;
}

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

const char* NomType(TypeDeConsole t) {
    switch (t) {
        case TypeDeConsole::BP: return "BP";
        case TypeDeConsole::HP: return "HP";
        case TypeDeConsole::BPNG: return "BP/NG";
        case TypeDeConsole::HPNG: return "HP/NG";
        case TypeDeConsole::Aucun: break;
    }
    return "?";
}

// The operator of the run window, as a program: "Pressurisation &
// stabilisation" at once, "Suivant" (confirmed) once the stabilisation time
// is over, nothing else unless STOP is asked for. Every event is printed
// with its time since the command started.
class Operateur : public QObject, public RecepteurRun {
public:
    Operateur(TLiaisonConsole& liaison, TTest& test, OptionsRun options, std::ostream& sortie, std::ostream& erreurs,
              const QElapsedTimer& depuis)
        : liaison_(liaison),
          run_(test, options),
          sortie_(sortie),
          erreurs_(erreurs),
          depuis_(depuis),
          stabilisationMs_(static_cast<std::int64_t>(options.stabilisationS) * 1000) {
        BrancheRun(liaison, *this, this);
        Note(run_.Affiche(Ms()));
        connect(&tick_, &QTimer::timeout, this, &Operateur::Tick);
        tick_.setTimerType(Qt::PreciseTimer);
    }

    void FixeLiaison(LiaisonRun lien) override { lien_ = std::move(lien); }
    void NouvelleMesure(double pression, const QString& texte) override {
        const std::int64_t t = Ms();
        Note(run_.Mesure(pression, t));
        if (t - dernierePression_ >= 1000) {
            dernierePression_ = t;
            Ligne("pression " + texte.toStdString());
        }
    }
    void ConnexionChange(bool connecte) override {
        Ligne(connecte ? std::string("liaison identifiee ") + NomType(liaison_.Etat().TypeConsole)
                       : std::string("liaison perdue"));
        run_.FixeConnecte(connecte);
        if (connecte) Note(run_.Reconnexion(Ms()));
    }

    // Starts the run; false when it cannot (no link).
    bool Demarre(std::int64_t limiteMs) {
        const auto s = run_.DemarreStabilisation(Ms(), lien_.connecte(), lien_.console());
        if (!s) return false;
        Note(*s);
        debutStabilisation_ = Ms();
        limite_ = limiteMs;
        tick_.start(kPeriodeTickMs);
        return true;
    }
    // Runs until the run has closed (true) or the time is up (false).
    bool Attends(QEventLoop& boucle) {
        fin_ = &boucle;
        boucle.exec();
        fin_ = nullptr;
        tick_.stop();
        return run_.Fermee();
    }
    const DeroulementAir& Run() const { return run_; }

private:
    std::int64_t Ms() const { return depuis_.elapsed(); }
    void Ligne(const std::string& quoi) { sortie_ << Ms() << ' ' << quoi << '\n' << std::flush; }
    void Note(const SortieRun& s) {
        if (!s.aEnvoyer.empty()) lien_.envoie(s.aEnvoyer);
        for (const Evenement& e : s.evenements) Ligne(DecritEvenement(e));
        if (!run_.Message().empty() && !messageDit_) {
            messageDit_ = true;
            erreurs_ << Dialogues::Lignes(QString::fromStdString(run_.Message())).toStdString() << '\n';
        }
    }
    void Tick() {
        const std::int64_t t = Ms();
        if (arretDemande && !stop_) {
            stop_ = true;
            Note(run_.Stop(t));
        }
        Note(run_.Tick(t, lien_.connecte()));
        // The run passes to the test phase by itself after S seconds above
        // 108.5 % of p0. A section that never gets there is passed on by hand,
        // as an operator would, once the pumping had a minute and S seconds.
        if (run_.PhaseEssai() == 2 && t - debutStabilisation_ >= stabilisationMs_ + 60000 && run_.SuivantActif())
            Note(run_.Suivant(t, true));
        if (fin_ && (run_.Fermee() || t >= limite_)) fin_->quit();
    }

    TLiaisonConsole& liaison_;
    DeroulementAir run_;
    LiaisonRun lien_;
    std::ostream& sortie_;
    std::ostream& erreurs_;
    const QElapsedTimer& depuis_;
    QTimer tick_;
    QEventLoop* fin_ = nullptr;
    std::int64_t stabilisationMs_ = 0, debutStabilisation_ = 0, limite_ = 0;
    std::int64_t dernierePression_ = -1000;
    bool stop_ = false, messageDit_ = false;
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
    const Options o = LitOptions(args);
    for (const std::string& lu : {o.dossier, o.port}) {
        if (MemeFichier(lu, o.sortie)) {
            erreurs << "Impossible d'enregistrer le fichier " << o.sortie << " : c'est un fichier lu par la commande ("
                    << lu << ").\n";
            return kEchec;
        }
    }
    TRapport rapport;
    if (const ResultatFichier r = rapport.Ouvre(o.dossier); !r) {
        erreurs << r.message << '\n';
        return kEchec;
    }
    if (o.test < 1 || o.test > rapport.NbTests()) {
        erreurs << "qrv: the dossier has " << rapport.NbTests() << " test(s); there is no test " << o.test << '\n';
        return kEchec;
    }
    TTest& test = rapport.Test(o.test);
    if (!EstEssaiAir(test.TypeTest)) {
        erreurs << "qrv: test " << o.test << " is not an air test (" << test.TypeTest << ")\n";
        return kEchec;
    }
    if (const auto erreur = ErreurParametres(test)) {
        erreurs << "qrv: test " << o.test << ": " << *erreur << '\n';
        return kEchec;
    }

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
    TLiaisonConsole liaison(reglages, dialogues, PortDesReglages(reglages, QString::fromStdString(o.port)));
    OptionsRun options;
    options.pressionMaxDegonflage = reglages.PressionMaxDegonflage;
    options.periodeAcquisitionMs = liaison.Etat().Frequence();
    options.attenteReponseMs = liaison.Etat().AttenteReponse();
    options.stabilisationS = o.stabilisationS;
    liaison.OuvrirLiaison();
    if (!liaison.PortOuvert()) return kEchec;
    if (!AttendsQue([&] { return liaison.Connecte(); }, kAttenteIdentificationMs)) {
        erreurs << "qrv: no console identified on " << o.port << " within " << kAttenteIdentificationMs / 1000
                << " s\n";
        liaison.Fermer();
        return kEchec;
    }
    // The console's family is known once it is identified: the run is made then.
    options.consoleNG = liaison.EstConsoleNG();
    // Later identifications are told by the operator, who hears the link from now on.
    sortie << depuis.elapsed() << " liaison identifiee " << NomType(liaison.Etat().TypeConsole) << '\n' << std::flush;
    auto operateur = std::make_unique<Operateur>(liaison, test, options, sortie, erreurs, depuis);
    const std::int64_t limite = depuis.elapsed() +
                                (static_cast<std::int64_t>(o.stabilisationS) +
                                 static_cast<std::int64_t>(operateur->Run().Parametres().T) + kMargeRunS) *
                                    1000;
    bool termine = false;
    if (operateur->Demarre(limite)) {
        QEventLoop boucle;
        termine = operateur->Attends(boucle);
    } else {
        erreurs << "qrv: the link was lost before the run could start\n";
    }
    liaison.Fermer();
    const bool demarre = operateur->Run().Demarre();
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
