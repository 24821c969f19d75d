#pragma once
// qrv essai-air: one air test of a dossier run live, headless, against the
// console on a serial device, with the program's own link and run.

#include <iosfwd>
#include <string>
#include <vector>

namespace qrv::cli {

// How long the console has to be identified once the port is open.
inline constexpr int kAttenteIdentificationMs = 30000;
// Beyond the stabilisation and the test time, how long the run may still take
// (reaching p0, the depressurisation) before the command gives up.
inline constexpr int kMargeRunS = 600;

// args[0] is "essai-air". Throws ErreurUsage for a wrong command line.
int EssaiAir(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs);

}  // namespace qrv::cli
