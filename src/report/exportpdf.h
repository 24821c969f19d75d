#pragma once
// The report of a dossier written as a PDF file, the way the export command
// of the window does it: whole page list (or a range), one copy, the
// dossier's own margins and options.

#include <string>

namespace qrv {

class TRapport;
struct Reglages;
class Progression;

struct DemandeExport {
    std::string fichier;            // the PDF to write
    int premiere = 0, derniere = 0;  // 0 and 0: every page
    std::string auteur, titre;      // document information
};

// Returns false when stopped through the progression (no file written then).
// Throws std::exception with the operator's message when a page cannot be
// drawn or the file cannot be written; nothing is left on disk then either.
bool ExporteRapportPdf(TRapport& rapport, const Reglages& reglages, const std::string& dossierProgramme,
                       const DemandeExport& demande, Progression& progression);

}  // namespace qrv
