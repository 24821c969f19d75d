/*
 * Runs "qrv report". It reads the options, opens the dossier and checks the first requested page
 * against the page plan. Only then does it create a Qt GUI application on the offscreen platform
 * and export the PDF, with progress texts written to the error stream one per line. A wrong
 * command line throws ErreurUsage to the caller. An unreadable dossier, a range starting beyond
 * the report or an exception from the export returns kEchec with its message.
 */
#include "commanderapport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <optional>
#include <ostream>

#include "commandes.h"
#include "dossierprogramme.h"
#include "exportpdf.h"
#include "planpages.h"
#include "progression.h"
#include "rapport.h"
#include "reglages.h"
#include "texte.h"

namespace qrv::cli {
namespace {

struct Options {
    std::string dossier, pdf;
    // Both stay 0 when --pages is absent, and DemandeExport receives them as they are.
    int premiere = 0, derniere = 0;
};

// "3-7" gives 3 and 7. The split is at the first dash, so "-5" leaves the first part empty. The
// upper bound of 1000000 keeps both casts to int in range.
void LitPages(const std::string& texte, Options& o) {
    const auto tiret = texte.find('-');
    if (tiret == std::string::npos) throw ErreurUsage{"--pages takes FIRST-LAST"};
    const auto premiere = LitEntier(texte.substr(0, tiret)), derniere = LitEntier(texte.substr(tiret + 1));
    if (!premiere || !derniere || *premiere < 1 || *derniere < *premiere || *derniere > 1000000)
        throw ErreurUsage{"--pages takes FIRST-LAST with 1 <= FIRST <= LAST"};
    o.premiere = static_cast<int>(*premiere);
    o.derniere = static_cast<int>(*derniere);
}

Options LitOptions(const std::vector<std::string>& args) {
    Options o;
    bool pdf = false, pages = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--pages") {
            // vu is the flag of this very option, so each of -o and --pages is accepted once.
            bool& vu = a == "-o" ? pdf : pages;
            if (vu) throw ErreurUsage{a + " given twice"};
            if (i + 1 >= args.size()) throw ErreurUsage{a + " needs a value"};
            vu = true;
            if (a == "-o") o.pdf = args[++i];
            else LitPages(args[++i], o);
        } else if (EstOption(a)) {
            throw ErreurUsage{"unknown option " + a};
        } else {
            if (!o.dossier.empty()) throw ErreurUsage{"report takes one dossier file"};
            o.dossier = a;
        }
    }
    if (o.dossier.empty()) throw ErreurUsage{"report needs a dossier file"};
    if (!pdf || o.pdf.empty()) throw ErreurUsage{"report needs -o and the PDF file to write"};
    return o;
}

// One line per page on standard error.
class ProgressionTexte : public Progression {
public:
    explicit ProgressionTexte(std::ostream& sortie) : sortie_(sortie) {}
    void Montre() override {}
    void Texte(const std::string& texte) override { sortie_ << texte << '\n' << std::flush; }
    void TraiteMessages() override {}
    // Always false, so the export is never stopped from this side.
    bool Arret() const override { return false; }
    void Ferme() override {}

private:
    std::ostream& sortie_;
};

// Standard error carries the progress and the operator's messages; Qt's own
// notes about the environment are left out unless they are failures.
void MessagesQt(QtMsgType type, const QMessageLogContext&, const QString& texte) {
    if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "qrv: %s\n", texte.toLocal8Bit().constData());
}

// Fonts and images need a GUI application; no display is ever opened.
void AssureApplication() {
    // A second call, or a process that already has an application, finds the instance and changes
    // nothing.
    if (QCoreApplication::instance()) return;
    qInstallMessageHandler(MessagesQt);
    // Set before the application is built, so the platform is chosen without any display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they and the application are static
    // and live until the process ends.
    static int argc = 1;
    static char nom[] = "qrv";
    static char* argv[] = {nom, nullptr};
    static QGuiApplication application(argc, argv);
    SeparateurDecimalPoint();
}

}  // namespace

int Report(const std::vector<std::string>& args, std::ostream& erreurs) {
    const Options o = LitOptions(args);
    TRapport rapport;
    const ResultatFichier r = rapport.Ouvre(o.dossier);
    if (!r) {
        erreurs << r.message << '\n';
        return kEchec;
    }
    const int nbPages = static_cast<int>(PlanDesPages(rapport).size());
    // Only the start is checked. With 3 pages, "--pages 5-9" fails here while "--pages 2-9" goes
    // on to the export.
    if (o.premiere > nbPages) {
        erreurs << "qrv: the report has " << nbPages << " page(s); --pages starts beyond it\n";
        return kEchec;
    }
    AssureApplication();
    const Reglages reglages = ChargeReglages().reglages;
    DemandeExport demande{o.pdf, o.premiere, o.derniere, "Quorvel 2", NomDeFichier(o.dossier)};
    ProgressionTexte progression(erreurs);
    try {
        ExporteRapportPdf(rapport, reglages, DossierProgramme(QCoreApplication::applicationDirPath()).toStdString(),
                          demande, progression);
    } catch (const std::exception& e) {
        erreurs << e.what() << '\n';
        return kEchec;
    }
    return kSucces;
}

}  // namespace qrv::cli
