#include "exportpdf.h"

#include <stdexcept>

#include "fichiersur.h"
#include "rapport.h"
#include "superprint.h"

namespace qrv {

bool ExporteRapportPdf(TRapport& rapport, const Reglages& reglages, const std::string& dossierProgramme,
                       const DemandeExport& demande, Progression& progression) {
    // Checked before the pages are drawn: the report must not replace its own
    // dossier, nor a folder, a device or a protected file.
    if (MemeFichier(demande.fichier, rapport.NomFichier))
        throw std::runtime_error("Impossible d'écrire le fichier " + demande.fichier +
                                 " : c'est le dossier dont le rapport est issu.");
    if (std::string raison; !CibleInscriptible(demande.fichier, raison))
        throw std::runtime_error("Impossible d'écrire le fichier " + demande.fichier + " : " + raison + ".");
    TSuperPrint sp;
    sp.Rapport = &rapport;
    sp.Parametres = &reglages;
    sp.DossierProgramme = dossierProgramme;
    sp.Cible = ciblePdf;
    sp.NbCopies = 1;
    sp.OrdreInverse = false;
    sp.Zoom = 1.0;
    sp.MargeGauche = rapport.MargeGauche;
    sp.MargeHaute = rapport.MargeHaute;
    sp.PremiereImprimee = demande.premiere;
    sp.DerniereImprimee = demande.derniere;
    sp.FichierPdf = demande.fichier;
    sp.AuteurPdf = demande.auteur;
    sp.TitrePdf = demande.titre;
    sp.DessinePage = [](TSuperPrint& s, int n) { return s.DessinerPage(n); };
    sp.Pagine = [](TSuperPrint& s) { s.Paginer(); };
    return sp.Imprimer(progression);
}

}  // namespace qrv
