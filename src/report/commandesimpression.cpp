#include "commandesimpression.h"

#include <QPrintEngine>
#include <QPrinter>
#include <exception>
#include <filesystem>

#include "dialogues.h"
#include "impressiondlg.h"
#include "imprimante.h"
#include "planpages.h"
#include "progression.h"
#include "qtexte.h"
#include "rapport.h"

namespace qrv {
namespace {

// The job options the system's print dialog leaves on a CUPS printer, as
// name and value pairs (the key Qt's own dialogs use for them).
constexpr auto kOptionsCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The engine outputs the chosen pages, copies and order itself: the printer
// must take every page once, in the order given, or the report would be
// filtered, multiplied or turned round a second time.
void ImprimanteSansSelection(QPrinter& imprimante) {
    imprimante.setCopyCount(1);
    imprimante.setPageOrder(QPrinter::FirstPageFirst);
    imprimante.setPrintRange(QPrinter::AllPages);
    imprimante.setPageRanges({});
    QPrintEngine* moteur = imprimante.printEngine();
    if (!moteur) return;
    const QStringList options = moteur->property(kOptionsCups).toStringList();
    if (options.isEmpty()) return;
    QStringList gardees;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        const QString& nom = options[i];
        if (nom == u"page-ranges" || nom == u"page-set" || nom == u"outputorder") continue;
        gardees << nom << options[i + 1];
    }
    moteur->setProperty(kOptionsCups, gardees);
}

// Step 1: the number of pages, which the plan gives whatever the paper; the
// printer is turned to portrait, the way the report prints, before its
// dialog shows.
int CompteLesPages(ContexteImpression& c) {
    c.imprimante.setPageOrientation(QPageLayout::Portrait);
    return static_cast<int>(PlanDesPages(c.rapport).size());
}

bool Imprime(ContexteImpression& c, const TImpressionDlg& dlg, int nbPages, Progression& progression) {
    const TravailRapport travail{.rapport = c.rapport,
                                 .reglages = c.reglages,
                                 .dossierProgramme = c.dossierProgramme,
                                 .premiere = dlg.Tout() ? 1 : dlg.DePage,
                                 .derniere = dlg.Tout() ? nbPages : dlg.APage,
                                 .copies = dlg.Copies,
                                 .ordreInverse = dlg.OrdreInverse,
                                 .titre = TitreTravailImpression(c.rapport.NomFichier)};
    ImprimanteSansSelection(c.imprimante);
    return ImprimeSurImprimante(travail, c.imprimante, progression);
}

}  // namespace

std::string TitreTravailImpression(const std::string& nomFichier) {
    return "Quorvel - " + std::filesystem::path(nomFichier).filename().string();
}

bool LanceImpression(ContexteImpression& c, TImpressionDlg& dlg, Progression& progression) {
    try {
        const int nbPages = CompteLesPages(c);
        if (nbPages == 0) {
            // Nothing would come out of the printer: said rather than done.
            c.dialogues.Information(QStringLiteral("Le rapport ne contient aucune page à imprimer."));
            return false;
        }
        dlg.PageMin = 1;
        dlg.PageMax = nbPages;
        dlg.DePage = 0;
        dlg.APage = 0;
        dlg.Copies = 1;
        if (dlg.exec() != QDialog::Accepted) return false;
        return Imprime(c, dlg, nbPages, progression);
    } catch (const std::exception& e) {
        c.dialogues.Erreur(Q(e.what()));
        return false;
    }
}

}  // namespace qrv
