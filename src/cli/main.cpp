// qrv: a dossier file to JSON and back.

#include <iostream>
#include <string>
#include <vector>

#include "commandes.h"
#include "fichiersur.h"

int main(int argc, char** argv) {
    qrv::IgnoreSignalTailleFichier();  // a file-size limit fails the write, with its message
    std::vector<std::string> args(argv + 1, argv + argc);
    return qrv::cli::Execute(args, std::cout, std::cerr);
}
