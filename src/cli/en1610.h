#pragma once
// qrv en1610 air: the EN 1610 parameters of an air test as the definition
// form derives them.

#include <iosfwd>
#include <string>
#include <vector>

namespace qrv::cli {

// args[0] is "en1610". Throws ErreurUsage for a wrong command line.
int En1610(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs);

}  // namespace qrv::cli
