/*
 * Dispatches the qrv command line and implements dump and build. Execute answers --help and
 * --version itself and hands the full argument list, command name included, to the function of the
 * command. dump turns an opened dossier into one JSON text. build parses a JSON file into a new
 * TRapport and saves it under the -o name. Any function below may throw ErreurUsage, which Execute
 * turns into the message, the usage and status 2; any other std::exception becomes status 1.
 */
#include "commandes.h"

#include <exception>
#include <optional>
#include <ostream>

#include "commanderapport.h"
#include "en1610.h"
#include "essaiair.h"
#include "ports.h"
#include "rejoueair.h"
#include "dossierjson.h"
#include "fichiersur.h"
#include "json.h"
#include "rapport.h"
#include "version.h"

namespace qrv::cli {
namespace {

int Dump(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs) {
    // Exactly the command and one name are accepted. An argument made of a dash followed by more
    // is refused as an option, while a lone "-" passes as a file name.
    if (args.size() != 2 || EstOption(args[1])) throw ErreurUsage{"dump takes one dossier file"};
    TRapport rapport;
    const ResultatFichier r = rapport.Ouvre(args[1]);
    if (!r) {
        erreurs << r.message << '\n';
        return kEchec;
    }
    // The text is complete before its first character reaches sortie.
    const std::string texte = json::Ecrit(DossierVersJson(rapport));
    sortie << texte << std::flush;
    // Checked after the flush, so a write that failed anywhere in the text gives status 1.
    if (!sortie) {
        erreurs << "qrv: cannot write to standard output\n";
        return kEchec;
    }
    return kSucces;
}

int Build(const std::vector<std::string>& args, std::ostream& erreurs) {
    std::optional<std::string> entree, cible;
    // The input and -o may come in any order. -o takes the next argument whatever it is, even one
    // starting with a dash.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (cible) throw ErreurUsage{"-o given twice"};
            if (i + 1 >= args.size()) throw ErreurUsage{"-o needs a file name"};
            cible = args[++i];
        } else if (EstOption(args[i])) {
            throw ErreurUsage{"unknown option " + args[i]};
        } else {
            if (entree) throw ErreurUsage{"build takes one JSON file"};
            entree = args[i];
        }
    }
    if (!entree) throw ErreurUsage{"build needs a JSON file"};
    if (!cible) throw ErreurUsage{"build needs -o and the dossier file to write"};

    // Refused before reading, so the JSON file can never be overwritten by the dossier written
    // from it.
    if (MemeFichier(*entree, *cible)) {
        erreurs << "Impossible d'enregistrer le fichier " << *cible << " : c'est le document lu.\n";
        return kEchec;
    }
    std::string texte, raison;
    if (!LitFichier(*entree, texte, raison)) {
        erreurs << "qrv: cannot read " << *entree << ": " << raison << '\n';
        return kEchec;
    }
    // A fresh report: keys absent from the document keep its new values.
    TRapport rapport;
    // Syntax errors get the input file name in front, while field errors already name the path
    // inside the document. Either way nothing is saved.
    try {
        JsonVersDossier(json::Analyse(texte), rapport);
    } catch (const json::ErreurSyntaxe& e) {
        erreurs << *entree << ": " << e.what() << '\n';
        return kEchec;
    } catch (const ErreurChamp& e) {
        erreurs << e.what() << '\n';
        return kEchec;
    }
    // Set only once the whole document has been read, since Enregistre writes to NomFichier.
    rapport.NomFichier = *cible;
    const ResultatFichier r = rapport.Enregistre();
    if (!r) {
        erreurs << r.message << '\n';
        return kEchec;
    }
    return kSucces;
}

}  // namespace

// Written on sortie for --help, and on erreurs after every usage error.
std::string Usage() {
    return "usage: qrv dump FILE.QRV\n"
           "       qrv build FILE.json -o FILE.QRV\n"
           "       qrv report FILE.QRV -o FILE.pdf [--pages FIRST-LAST]\n"
           "       qrv en1610 air --type TYPE --diametre D --materiau M [--impregnation]\n"
           "                      [--p0 X --dp Y] [--json]\n"
           "       qrv en1610 eau --type TYPE --methode M --longueur L\n"
           "                      (--diametre D | --cotes A[xB]) [--branche DIAMETRE:LONGUEUR]...\n"
           "                      [--nb-branchements N] [--mesure V] [--json]\n"
           "       qrv rejoue-air FILE.QRV --test N --pressions READINGS\n"
           "                      [--console BP|HP|BP/NG|HP/NG] [--phase-test] -o OUT.QRV\n"
           "       qrv essai-air FILE.QRV --test N --port DEVICE [--stabilisation S] -o OUT.QRV\n"
           "       qrv ports [--json] [--peripherique DEVICE]...\n"
           "       qrv --help | --version\n"
           "\n"
           "dump   prints the dossier FILE.QRV as one JSON document on standard output.\n"
           "build  reads a JSON document and writes the dossier FILE.QRV; keys left out\n"
           "       take the values of a new dossier, test or cover. Nothing is written\n"
           "       when the document is invalid.\n"
           "report writes the inspection report of FILE.QRV as a PDF file, with the\n"
           "       dossier's own options, all pages or pages FIRST to LAST; progress\n"
           "       on standard error. The file appears only once complete.\n"
           "en1610 air prints the EN 1610 parameters of an air test as the definition\n"
           "       form derives them: the four methods, or \"Non Standard\" with --p0/--dp.\n"
           "       TYPE: canalisation, branchement-canalisation, branchement-regard, regard.\n"
           "en1610 eau prints the wetted surface, the tolerated water addition, the\n"
           "       theoretical pressure and, with --mesure, the measured addition of a\n"
           "       water test as its entry window shows them.\n"
           "rejoue-air runs test N of FILE.QRV through the air test run, one reading per\n"
           "       200 ms tick (lines PRESSURE or PRESSURE COUNT of READINGS), prints\n"
           "       what the run did and writes the dossier with the test as it ended.\n"
           "essai-air runs test N of FILE.QRV live against the console on DEVICE, in\n"
           "       real time: S seconds of stabilisation (300), the test, the\n"
           "       depressurisation; Ctrl+C is the STOP button. Prints every event with\n"
           "       its time in ms and writes the dossier with the test as it ended.\n"
           "ports  lists the serial devices of this machine, one a line: device, stable\n"
           "       name (/dev/serial/by-id), description, maker, serial number, then\n"
           "       \"ouvrable\" or why this user cannot open it (absent, accès refusé,\n"
           "       occupé, erreur). --peripherique looks at the devices named instead\n"
           "       (a pseudo-terminal, a link). --json: one array of objects.\n"
           "\n"
           "Exit status: 0 on success, 1 when a file or the document cannot be used,\n"
           "2 when the command line is wrong.\n";
}

int Execute(const std::vector<std::string>& args, std::ostream& sortie, std::ostream& erreurs) {
    // ErreurUsage is a plain struct, not a std::exception, so it needs the first handler below.
    // Anything a command throws as a std::exception ends as status 1 with its text.
    try {
        if (args.empty()) throw ErreurUsage{"no command"};
        const std::string& commande = args[0];
        // "-h" is the short form. Any argument after either form is a usage error.
        if (commande == "--help" || commande == "-h") {
            if (args.size() != 1) throw ErreurUsage{"--help takes no argument"};
            sortie << Usage() << std::flush;
            return kSucces;
        }
        if (commande == "--version") {
            if (args.size() != 1) throw ErreurUsage{"--version takes no argument"};
            sortie << "qrv " << kVersion << '\n' << std::flush;
            return kSucces;
        }
        // Each command receives args with its own name at index 0, so its option loop starts at 1.
        if (commande == "dump") return Dump(args, sortie, erreurs);
        if (commande == "build") return Build(args, erreurs);
        if (commande == "report") return Report(args, erreurs);
        if (commande == "en1610") return En1610(args, sortie, erreurs);
        if (commande == "rejoue-air") return RejoueAir(args, sortie, erreurs);
        if (commande == "essai-air") return EssaiAir(args, sortie, erreurs);
        if (commande == "ports") return Ports(args, sortie, erreurs);
        throw ErreurUsage{"unknown command " + commande};
    } catch (const ErreurUsage& e) {
        // The message, a blank line, then the full usage, all on the error stream.
        erreurs << "qrv: " << e.quoi << "\n\n" << Usage();
        return kUsage;
    } catch (const std::exception& e) {
        erreurs << "qrv: " << e.what() << '\n';
        return kEchec;
    }
}

}  // namespace qrv::cli
