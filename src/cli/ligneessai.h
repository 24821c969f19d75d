#pragma once
// What `qrv rejoue-air` and `qrv essai-air` share: their command line (the
// dossier, --test N, -o and each command's own options) and the checks of
// the air test they run.

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qrv {
class TRapport;
class TTest;
}  // namespace qrv

namespace qrv::cli {

struct LigneEssai {
    std::string dossier, sortie;
    int test = 0;
    std::map<std::string, std::string> valeurs;  // "--pressions" -> its value
    std::set<std::string> drapeaux;              // "--phase-test"
};

// args[0] is the command. `options` take a value ("--x V" or "--x=V", which
// may begin with "-"); `drapeaux` do not. The dossier, --test and -o are
// required. Throws ErreurUsage.
LigneEssai LitLigneEssai(const std::vector<std::string>& args, const std::set<std::string>& options,
                         const std::set<std::string>& drapeaux = {});

// The files the command reads, each with what it is to the operator ("le
// document lu"); -o may name none of them, under any of its names.
using FichiersLus = std::vector<std::pair<std::string, std::string>>;

// Opens the dossier and hands back its test N once it is known to be an air
// test the run accepts; otherwise says why on `erreurs` and returns null.
TTest* TestAirAExecuter(TRapport& rapport, const LigneEssai& ligne, const FichiersLus& lus, std::ostream& erreurs);

}  // namespace qrv::cli
