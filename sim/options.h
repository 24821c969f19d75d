#pragma once
// The command line of quorvel-console-sim.

#include "console_simulee.h"
#include "identite.h"

#include <optional>
#include <string>
#include <vector>

namespace qrv::sim {

struct ReglagesSim {
    std::string lien = "/tmp/qrv-console";  // symlink to the pseudo-terminal
    std::string journal;                    // log file; empty: standard error
    std::string profil;                     // pressure profile file; empty: none
    ReglagesConsole console;
    bool aide = false;
    bool version = false;  // print the program's version and stop
};

// Reads the arguments (without the program name). `aujourdhui` gives the
// default calibration date, the first of the current month, so that the
// default console is in date. Nullopt with `erreur` set on a bad argument.
std::optional<ReglagesSim> LitOptions(const std::vector<std::string>& arguments, const DateCalendrier& aujourdhui,
                                      std::string& erreur);

extern const char* const kUsage;

}  // namespace qrv::sim
