// The job loop: pages of a range, copies, order, progress and stop, on the
// printer or into a PDF file that exists only once complete.

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <stdexcept>

#include "progression.h"
#include "surfacepdf.h"
#include "superprint.h"

namespace qrv {

// 0 and 0 mean the whole list; an end beyond the list is brought back to it.
void TSuperPrint::PlageParDefaut() {
    if (PremiereImprimee == 0 && DerniereImprimee == 0) {
        PremiereImprimee = 1;
        DerniereImprimee = NbPages();
    }
    PremiereImprimee = std::max(PremiereImprimee, 1);
    DerniereImprimee = std::min(DerniereImprimee, NbPages());
}

bool TSuperPrint::DessineParGestionnaire(int n) { return DessinePage ? DessinePage(*this, n) : DessinerPage(n); }

// The pictures read for a job are let go when it ends: the engine lives as
// long as the program.
bool TSuperPrint::Imprimer(Progression& progression) {
    struct Oubli {
        ImagesRapport& images;
        ~Oubli() { images.Vide(); }
    } oubli{images_};
    if (Cible == ciblePdf) return ImprimerEnPdf(progression);
    return ImprimerSurImprimante(progression);
}

namespace {

// Ends the printer document and closes the dialog however the job ends; the
// surface on the job's painter goes with it.
struct FinImpression {
    QPainter& peintre;
    Progression& progression;
    std::unique_ptr<Surface>& surface;
    ~FinImpression() {
        surface.reset();
        if (peintre.isActive()) peintre.end();
        progression.Ferme();
    }
};

}  // namespace

bool TSuperPrint::ImprimerSurImprimante(Progression& progression) {
    if (!Imprimante) throw std::runtime_error("Aucune imprimante n'est installée");
    Imprimante->setDocName(QString::fromStdString(TitreTravail));
    MajMetrique();
    if (Pagine) Pagine(*this);
    else Paginer();
    PlageParDefaut();
    if (PremiereImprimee > DerniereImprimee) return true;  // nothing to output, no empty sheet
    QPainter peintre;
    if (!peintre.begin(Imprimante)) throw std::runtime_error("Impossible de commencer l'impression");
    ChoisirCanevas(&peintre, 0, 0);
    FinImpression fin{peintre, progression, surfaceImprimante_};
    progression.Montre();
    for (int c = 1; c <= NbCopies; ++c) {
        const int premier = OrdreInverse ? DerniereImprimee : PremiereImprimee;
        const int dernier = OrdreInverse ? PremiereImprimee : DerniereImprimee;
        const int pas = OrdreInverse ? -1 : 1;
        for (int n = premier;; n += pas) {
            progression.Texte(TexteProgression(n, c, NbCopies));
            DessineParGestionnaire(n);
            progression.TraiteMessages();
            if (progression.Arret()) return false;
            if (n == dernier) break;
            Imprimante->newPage();
        }
        if (c != NbCopies) Imprimante->newPage();
    }
    return true;
}

// The pages of every copy; false when the operator stopped the job.
bool TSuperPrint::CopiesPdf(Progression& progression) {
    for (int c = 1; c <= NbCopies; ++c) {
        for (int n = PremiereImprimee; n <= DerniereImprimee; ++n) {
            progression.Texte(TexteProgression(n, c, NbCopies));
            const bool derniere = DessineParGestionnaire(n);
            pdf_->VerifieErreur();
            if (derniere) break;
            progression.TraiteMessages();
            if (progression.Arret()) return false;
            if (n != DerniereImprimee) pdf_->NouvellePage();
        }
        if (c != NbCopies) pdf_->NouvellePage();
    }
    return true;
}

bool TSuperPrint::ImprimerEnPdf(Progression& progression) {
    Cible = ciblePdf;
    MajMetrique();
    pdf_->Commence(AuteurPdf, TitrePdf);
    bool complet = false;
    try {
        if (Pagine) Pagine(*this);
        else Paginer();
        PlageParDefaut();
        progression.Montre();
        complet = CopiesPdf(progression);
        if (complet) pdf_->Termine(FichierPdf);
        else pdf_->Abandonne();  // a stopped export leaves no file
    } catch (...) {
        pdf_->Abandonne();  // no partly written report is left behind
        progression.Ferme();
        throw;
    }
    progression.Ferme();
    return complet;
}

}  // namespace qrv
