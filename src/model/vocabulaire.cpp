/*
 * Sorts a test kind into one of four categories by exact comparison; any other text,
 * kEauBoiteBranchement included, gives Aucune.
 */
#include "vocabulaire.h"

namespace qrv {

Categorie CategorieDe(std::string_view t) {
    if (t == kAirCanalisation || t == kEauCanalisation) return Categorie::Canalisation;
    if (t == kAirBranchementRegard || t == kEauBranchementRegard || t == kAirBranchementCanal ||
        t == kEauBranchementCanal)
        return Categorie::Branchement;
    if (t == kAirRegard || t == kEauRegard) return Categorie::Regard;
    if (t == kAirJoint) return Categorie::Joint;
    return Categorie::Aucune;
}

}  // namespace qrv
