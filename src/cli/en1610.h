#pragma once
// qrv en1610 air and eau: the EN 1610 parameters of an air test as the
// definition form derives them, and the wetted surface, tolerated and
// measured addition of a water test as its entry window computes them.

#include <iosfwd>
#include <string>
#include <vector>

namespace qrv::cli {

// args[0] is "en1610", args[1] "air" or "eau". Throws ErreurUsage for a wrong command line.
int En1610(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs);

}  // namespace qrv::cli
