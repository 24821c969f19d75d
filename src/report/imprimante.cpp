/*
 * Lays the report out on a Qt printer and runs a job there. MetriqueImprimante gives the printer's
 * page to the engine's conversions. ImprimeSurImprimante then plans the pages, bounds the range,
 * opens the printer with a painter and draws each page of each copy, last page first on demand.
 * FinImpression closes everything however the loop ends, by return or by exception.
 */
#include "imprimante.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <stdexcept>
#include <vector>

#include "pages.h"
#include "progression.h"
#include "rapport.h"
#include "superprint.h"
#include "surfaceqt.h"

namespace qrv {

Metrique MetriqueImprimante(QPrinter& imprimante) {
    imprimante.setPageOrientation(QPageLayout::Portrait);
    const int ppp = imprimante.resolution();
    const QPageLayout page = imprimante.pageLayout();
    // The offset of the printable area is its corner minus the paper's corner, both in the
    // printer's own pixels at its resolution.
    const QRect imprimable = page.paintRectPixels(ppp), papier = page.fullRectPixels(ppp);
    return {ppp, ppp, imprimable.left() - papier.left(), imprimable.top() - papier.top(),
            imprimable.width(), imprimable.height(), papier.width(), papier.height()};
}

namespace {

// Ends the printer document and closes the dialog however the job ends; the
// engine lets go of the surface on the job's painter first.
struct FinImpression {
    QPainter& peintre;
    Progression& progression;
    TSuperPrint& sp;
    ~FinImpression() {
        sp.LacheSurface();
        if (peintre.isActive()) peintre.end();
        progression.Ferme();
    }
};

}  // namespace

bool ImprimeSurImprimante(const TravailRapport& t, QPrinter& imprimante, Progression& progression) {
    imprimante.setDocName(QString::fromStdString(t.titre));
    TSuperPrint sp(t.dossierProgramme);
    sp.FixeConversions(ConversionsTravail(MetriqueImprimante(imprimante), t.rapport, t.reglages));
    const std::vector<EntreePage> pages = PlanDesPages(t.rapport);
    const int nbPages = static_cast<int>(pages.size());
    const Plage plage = PlageImprimee(t.premiere, t.derniere, nbPages);
    if (plage.premiere > plage.derniere) return true;  // nothing to output, no empty sheet
    QPainter peintre;
    if (!peintre.begin(&imprimante)) throw std::runtime_error("Impossible de commencer l'impression");
    SurfaceQt surface(peintre);
    sp.ChoisirSurface(surface, cibleImprimante);
    // Declared after the surface, so it is destroyed before it: the engine lets go of the surface
    // while the surface still exists, and the painter is ended before it goes.
    FinImpression fin{peintre, progression, sp};
    progression.Montre();
    for (int c = 1; c <= t.copies; ++c) {
        const int premier = t.ordreInverse ? plage.derniere : plage.premiere;
        const int dernier = t.ordreInverse ? plage.premiere : plage.derniere;
        const int pas = t.ordreInverse ? -1 : 1;
        // Reversed, a range of 2 to 4 gives pages 4, 3, 2. A new sheet comes between two pages but
        // never after the last one, because the test on dernier breaks out first.
        for (int n = premier;; n += pas) {
            progression.Texte(TexteProgression(n, c, t.copies));
            DessinePage(sp, t.rapport, t.reglages, {pages[n - 1], n, nbPages});
            progression.TraiteMessages();
            if (progression.Arret()) return false;
            if (n == dernier) break;
            imprimante.newPage();
        }
        // Copies follow one another with one sheet break between them and none after the final
        // copy.
        if (c != t.copies) imprimante.newPage();
    }
    return true;
}

}  // namespace qrv
