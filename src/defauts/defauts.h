#pragma once
// What a new dossier takes from the settings: its folder, the page settings
// of its report and the accreditation of the inspection body.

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

}  // namespace qrv
