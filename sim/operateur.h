#pragma once
// Commands the operator types on the simulator's standard input, one a line,
// to move the pressure and switch faults while a program talks to it.

#include "console_simulee.h"

#include <string>
#include <string_view>

namespace qrv::sim {

struct ReponseOperateur {
    std::string texte;   // to show the operator
    bool quitter = false;
};

ReponseOperateur CommandeOperateur(ConsoleSimulee& console, std::string_view ligne);

extern const char* const kAideOperateur;

}  // namespace qrv::sim
