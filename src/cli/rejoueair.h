#pragma once
// qrv rejoue-air: one air test of a dossier run headless through the run's
// state machine from a series of pressure readings.

#include <iosfwd>
#include <string>
#include <vector>

namespace qrv::cli {

// args[0] is "rejoue-air". Throws ErreurUsage for a wrong command line.
int RejoueAir(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs);

}  // namespace qrv::cli
