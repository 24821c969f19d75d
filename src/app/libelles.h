#pragma once
// How a test is named in the tree and in the list dialogs.

#include <string>

#include "test.h"

namespace qrv {

// "Regard R12 le 01/02/2008 à 10:00:00", "Cana. R1 - R2 le ..." (tree).
std::string LibelleNoeud(const TTest& t);
// "le 01/02/2008 à 10:00:00 Regard R12 ==> CONFORME" (reorder and deletion lists).
std::string LigneListe(const TTest& t);

}  // namespace qrv
