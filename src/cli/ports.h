#pragma once
// qrv ports: the serial devices of the machine, and whether this user may
// open each; what support asks an operator to run when the console does not
// answer.

#include <iosfwd>
#include <string>
#include <vector>

namespace qrv::cli {

// args[0] is "ports". Throws ErreurUsage for a wrong command line.
int Ports(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs);

}  // namespace qrv::cli
