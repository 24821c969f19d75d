#pragma once
// The print command of the main window and of the preview's printer button:
// count the pages, ask for the range, copies and order, then print the
// report of the open dossier on the chosen printer.

#include <string>

class QPrinter;

namespace qrv {

class Dialogues;
class Progression;
class TImpressionDlg;
class TRapport;
struct Reglages;

struct ContexteImpression {
    TRapport& rapport;
    const Reglages& reglages;
    std::string dossierProgramme;  // where LOGODEF.BMP and PHOTPERD.JPG live
    QPrinter& imprimante;
    Dialogues& dialogues;          // error boxes
};

// "Quorvel - CHANTIER.QRV" for "/chantiers/CHANTIER.QRV".
std::string TitreTravailImpression(const std::string& nomFichier);

// `dlg` is the dialog built on `c.imprimante`. Returns false when the operator cancelled the dialog or stopped the job, or
// when the job failed; the failure is shown through `dialogues`, never thrown.
bool LanceImpression(ContexteImpression& c, TImpressionDlg& dlg, Progression& progression);

}  // namespace qrv
