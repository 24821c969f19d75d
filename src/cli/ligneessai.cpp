/*
 * Reads the command line shared by the air-test commands and checks that the chosen test of the
 * dossier can be run. LitLigneEssai only parses the arguments and enforces the required ones.
 * TestAirAExecuter then compares -o with the files read, opens the dossier and checks the test, in
 * that order.
 */
#include "ligneessai.h"

#include <optional>
#include <ostream>

#include "airrun.h"
#include "commanderapport.h"
#include "commandes.h"
#include "fichiersur.h"
#include "rapport.h"
#include "texte.h"
#include "catalogue.h"

namespace qrv::cli {

LigneEssai LitLigneEssai(const std::vector<std::string>& args, const std::set<std::string>& options,
                         const std::set<std::string>& drapeaux) {
    const std::string& commande = args.at(0);
    LigneEssai l;
    bool test = false, sortie = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i];
        std::optional<std::string> valeur;
        // Only "--" options take "=value", and the cut is at the first '=', so "--pressions=a=b"
        // gives "a=b". A flag written with '=' is not matched as a flag.
        if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
            valeur = a.substr(a.find('=') + 1);
            a = a.substr(0, a.find('='));
        }
        // Rejects a repeat, then takes the inline value or else consumes the next argument, even
        // one beginning with "-".
        auto Valeur = [&](bool vu) {
            if (vu) throw ErreurUsage{a + " given twice"};
            if (valeur) return *valeur;
            if (i + 1 >= args.size()) throw ErreurUsage{a + " needs a value"};
            return args[++i];
        };
        if (a == "--test") {
            const auto n = LitEntier(Valeur(test));
            test = true;
            // The bound of ±10⁹ keeps the value within int for the cast. TestAirAExecuter later
            // checks it against the tests of the dossier.
            if (!n || *n < -1000000000LL || *n > 1000000000LL) throw ErreurUsage{"--test takes a whole number"};
            l.test = static_cast<int>(*n);
        } else if (a == "-o") {
            l.sortie = Valeur(sortie);
            sortie = true;
        } else if (options.count(a)) {
            const std::string v = Valeur(l.valeurs.count(a) > 0);
            l.valeurs[a] = v;
        } else if (drapeaux.count(a) && !valeur) {
            if (!l.drapeaux.insert(a).second) throw ErreurUsage{a + " given twice"};
        } else if (EstOption(a)) {
            throw ErreurUsage{"unknown option " + args[i]};
        } else {
            if (!l.dossier.empty()) throw ErreurUsage{commande + " takes one dossier file"};
            l.dossier = a;
        }
    }
    if (l.dossier.empty()) throw ErreurUsage{commande + " needs a dossier file"};
    if (!test) throw ErreurUsage{commande + " needs --test N"};
    // An -o given an empty value counts as missing.
    if (!sortie || l.sortie.empty()) throw ErreurUsage{commande + " needs -o and the dossier file to write"};
    return l;
}

// The output is compared with each file read before the dossier is even opened. Test numbers run
// from 1 to NbTests.
TTest* TestAirAExecuter(TRapport& rapport, const LigneEssai& l, const FichiersLus& lus, std::ostream& erreurs) {
    // Checked before anything is read.
    for (const auto& [chemin, quoi] : lus) {
        if (MemeFichier(chemin, l.sortie)) {
            erreurs << "Impossible d'enregistrer le fichier " << l.sortie << " : c'est " << quoi << ".\n";
            return nullptr;
        }
    }
    if (const ResultatFichier r = rapport.Ouvre(l.dossier); !r) {
        erreurs << r.message << '\n';
        return nullptr;
    }
    if (l.test < 1 || l.test > rapport.NbTests()) {
        erreurs << "qrv: the dossier has " << rapport.NbTests() << " test(s); there is no test " << l.test << '\n';
        return nullptr;
    }
    TTest& test = rapport.Test(l.test);
    if (!EstEssaiAir(test.TypeTest)) {
        erreurs << "qrv: test " << l.test << " is not an air test (" << test.TypeTest << ")\n";
        return nullptr;
    }
    if (const auto erreur = ErreurParametres(test)) {
        erreurs << "qrv: test " << l.test << ": " << *erreur << '\n';
        return nullptr;
    }
    return &test;
}

}  // namespace qrv::cli
