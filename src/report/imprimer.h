#pragma once
// A print or export job of the report: what it outputs (one struct), and the
// job loop into a PDF file that exists only once complete. The same job on a
// printer is in imprimante.h, on top of this core.

#include <string>

#include "metrique.h"

namespace qrv {

class TRapport;
struct Reglages;
class Progression;

struct TravailRapport {
    TRapport& rapport;               // paginated by the job (statistics, each test's page number)
    const Reglages& reglages;        // fonts scale, inspection body, signatories
    std::string dossierProgramme{};  // where LOGODEF.BMP and PHOTPERD.JPG live
    int premiere = 0, derniere = 0;  // 0 and 0: every page; an end beyond the list is brought back to it
    int copies = 1;
    bool ordreInverse = false;       // last page first (the printer only)
    std::string titre{};             // the printer's document name, the PDF's title
    std::string auteur{};            // the PDF's author
};

// The pages a job outputs, once the plan is known.
struct Plage {
    int premiere = 1, derniere = 0;  // nothing when premiere > derniere
};
Plage PlageImprimee(int premiere, int derniere, int nbPages);

// The layout of a job's pages on a target: the dossier's margins, the
// settings' fonts scale.
Conversions ConversionsTravail(const Metrique& metrique, const TRapport& rapport, const Reglages& reglages,
                               double zoom = 1.0);

// "Impression de la page 3 (Copie 1/2)"
std::string TexteProgression(int page, int copie, int copies);

// Runs the job into `fichier` (written whole, or not at all). Returns false
// when the operator stopped it. Throws what drawing or writing throws,
// after discarding the document.
bool ImprimeEnPdf(const TravailRapport& travail, const std::string& fichier, Progression& progression);

}  // namespace qrv
