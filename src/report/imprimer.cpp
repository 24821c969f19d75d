// The job loop: pages of a range, copies, progress and stop, into a PDF file
// that exists only once complete.

#include "imprimer.h"

#include <algorithm>
#include <vector>

#include "pages.h"
#include "progression.h"
#include "rapport.h"
#include "reglages.h"
#include "superprint.h"
#include "surfacepdf.h"

namespace qrv {

// 0 and 0 mean the whole list; an end beyond the list is brought back to it.
Plage PlageImprimee(int premiere, int derniere, int nbPages) {
    if (premiere == 0 && derniere == 0) {
        premiere = 1;
        derniere = nbPages;
    }
    return {std::max(premiere, 1), std::min(derniere, nbPages)};
}

Conversions ConversionsTravail(const Metrique& metrique, const TRapport& rapport, const Reglages& reglages,
                               double zoom) {
    Conversions c;
    c.metrique = metrique;
    c.margeGauche = rapport.MargeGauche;
    c.margeHaute = rapport.MargeHaute;
    c.zoom = zoom;
    c.taillePolices = reglages.TaillePolices;
    return c;
}

std::string TexteProgression(int page, int copie, int copies) {
    return "Impression de la page " + std::to_string(page) + " (Copie " + std::to_string(copie) + "/" +
           std::to_string(copies) + ")";
}

namespace {

// The pages of every copy; false when the operator stopped the job.
bool CopiesPdf(TSuperPrint& sp, SurfacePdf& pdf, const TravailRapport& t, const std::vector<EntreePage>& pages,
               const Plage& plage, Progression& progression) {
    const int nbPages = static_cast<int>(pages.size());
    for (int c = 1; c <= t.copies; ++c) {
        for (int n = plage.premiere; n <= plage.derniere; ++n) {
            progression.Texte(TexteProgression(n, c, t.copies));
            DessinePage(sp, t.rapport, t.reglages, {pages[n - 1], n, nbPages});
            pdf.VerifieErreur();
            if (n == nbPages) break;
            progression.TraiteMessages();
            if (progression.Arret()) return false;
            if (n != plage.derniere) pdf.NouvellePage();
        }
        if (c != t.copies) pdf.NouvellePage();
    }
    return true;
}

}  // namespace

bool ImprimeEnPdf(const TravailRapport& t, const std::string& fichier, Progression& progression) {
    SurfacePdf pdf;
    TSuperPrint sp(t.dossierProgramme);
    sp.ChoisirSurface(pdf, ciblePdf);
    sp.FixeConversions(ConversionsTravail(Metrique::Pdf(), t.rapport, t.reglages));
    pdf.Commence(t.auteur, t.titre);
    bool complet = false;
    try {
        const std::vector<EntreePage> pages = PlanDesPages(t.rapport);
        const Plage plage = PlageImprimee(t.premiere, t.derniere, static_cast<int>(pages.size()));
        progression.Montre();
        complet = CopiesPdf(sp, pdf, t, pages, plage, progression);
        if (complet) pdf.Termine(fichier);
        else pdf.Abandonne();  // a stopped export leaves no file
    } catch (...) {
        pdf.Abandonne();  // no partly written report is left behind
        progression.Ferme();
        throw;
    }
    progression.Ferme();
    return complet;
}

}  // namespace qrv
