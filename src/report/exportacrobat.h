#pragma once
// The PDF export command of the main window: the operator names the file in
// the dossier folder of the settings, the report is written there through
// the page engine with the progress dialog, then opened in the desktop's PDF
// viewer.

#include <string>

namespace qrv {

class Dialogues;
class Progression;
class TRapport;
struct Reglages;

struct ContexteExport {
    TRapport& rapport;
    const Reglages& reglages;
    std::string dossierProgramme;  // where the report's pictures lie
    Dialogues& dialogues;          // the save dialog and the error messages
    std::string auteur;            // the main window's caption, the document's author
};

// The name offered in the save dialog: the dossier's file name without its
// folder, minus its last four characters (".QRV"), followed by ".PDF".
std::string NomPdfPropose(const std::string& nomFichierDossier);
// The file written for the name chosen: ".PDF" appended unless its
// extension already reads ".PDF" in any case.
std::string NomPdfChoisi(const std::string& nom);

// The whole command. True when a complete PDF file was written; a cancelled
// dialog, a stop through `progression` or a failure write nothing (a file of
// that name stays as it was) and a failure is reported through the dialogs.
// The viewer is not started when the environment holds QUORVEL_NO_VIEWER=1.
bool ExportAcrobatPDFClick(ContexteExport& c, Progression& progression);

}  // namespace qrv
