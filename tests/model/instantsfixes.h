#pragma once
// The moments the model's tests stamp their dossiers with, fixed so that
// what a test writes does not depend on the day it runs.

#include "texte.h"

namespace qrv::test {

// The clock of a dossier made by a test.
inline Instant Fixe() { return {2026, 12, 11, 14, 20, 0}; }
// When a recovery copy is written or a dossier's lock taken.
inline const Instant kQuand{2026, 12, 13, 10, 11, 12};

}  // namespace qrv::test
