#pragma once
// What a new dossier takes from the settings: its folder, the page settings
// of its report and the accreditation of the inspection body; and what a
// change of the settings would replace in a dossier made before it.

#include <string>
#include <vector>

#include "rapport.h"
#include "reglages.h"

namespace qrv {

// The header and footer texts of the report pages, as the settings hold them.
void CopieTextesPages(const Reglages& reglages, TEntete& entete);

// The page settings of a new dossier.
TEntete EnteteDepuis(const Reglages& reglages);

// Empties the dossier into a new one "NOUVEAU.QRV" of the settings' dossier
// folder, with their page settings and accreditation.
void ReinitialiseDossier(TRapport& rapport, const Reglages& reglages);

// A page setting of the dossier that the settings give it, with the caption
// of the options ("Entête 1"), the dossier's value and the settings' one.
struct Remplacement {
    std::string libelle;
    std::string ancien;
    std::string nouveau;
    bool operator==(const Remplacement&) const = default;
};

// The page settings a dossier takes from the settings at its creation (the
// inspection body's header lines, the footer lines, the number of
// signatures) that went from `avant` to `apres` and that `dossier` does not
// hold yet: what applying the change to it would replace. Empty when there
// is nothing to offer.
std::vector<Remplacement> RemplacementsPages(const Reglages& avant, const Reglages& apres, const TEntete& dossier);

// Gives the dossier the settings' value of every page setting that went
// from `avant` to `apres`; the others keep the dossier's own value.
void AppliqueChangementsPages(const Reglages& avant, const Reglages& apres, TEntete& dossier);

}  // namespace qrv
