#pragma once
// qrv report: the inspection report of a dossier as a PDF file, drawn by the
// same engine as the window's export, without a display.

#include <iosfwd>
#include <string>
#include <vector>

namespace qrv::cli {

struct ErreurUsage {
    std::string quoi;
};

// args[0] is "report". Progress lines and messages go to `erreurs`.
// Throws ErreurUsage for a wrong command line.
int Report(const std::vector<std::string>& args, std::ostream& erreurs);

}  // namespace qrv::cli
