/*
 * Checks the target of a PDF export, then hands the report to the PDF printing path as a
 * single-copy job in normal order. Both checks throw std::runtime_error with the operator's
 * message before any page is drawn. Otherwise the DemandeExport fields become a TravailRapport,
 * and ImprimeEnPdf gives the result, which is false when the job is stopped through the
 * progression.
 */
#include "exportpdf.h"

#include <stdexcept>

#include "fichiersur.h"
#include "imprimer.h"
#include "rapport.h"

namespace qrv {

bool ExporteRapportPdf(TRapport& rapport, const Reglages& reglages, const std::string& dossierProgramme,
                       const DemandeExport& demande, Progression& progression) {
    // Checked before the pages are drawn: the report must not replace its own
    // dossier, nor a folder, a device or a protected file.
    if (MemeFichier(demande.fichier, rapport.NomFichier))
        throw std::runtime_error("Impossible d'écrire le fichier " + demande.fichier +
                                 " : c'est le dossier dont le rapport est issu.");
    // CibleInscriptible fills in the reason, which is read only when it returns false. The
    // if-initialiser keeps it scoped to this one check.
    if (std::string raison; !CibleInscriptible(demande.fichier, raison))
        throw std::runtime_error("Impossible d'écrire le fichier " + demande.fichier + " : " + raison + ".");
    const TravailRapport travail{.rapport = rapport,
                                 .reglages = reglages,
                                 .dossierProgramme = dossierProgramme,
                                 .premiere = demande.premiere,
                                 .derniere = demande.derniere,
                                 .copies = 1,
                                 .ordreInverse = false,
                                 .titre = demande.titre,
                                 .auteur = demande.auteur};
    return ImprimeEnPdf(travail, demande.fichier, progression);
}

}  // namespace qrv
