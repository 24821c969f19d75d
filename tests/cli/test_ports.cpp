// qrv ports: the serial devices of the machine in text and JSON, the devices
// named with --peripherique, and the command-line errors.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "commandes.h"
#include "dossiertemp.h"
#include "pseudoterminal.h"
#include "json.h"

namespace qrv {
namespace {

// Exit status and both streams of one run of `ports`, captured in memory.
struct Sortie {
    int statut;
    std::string sortie, erreurs;
};

// The command runs in this process through cli::Execute with "ports" put in front, so callers pass
// only options. args is taken by value, so the insert leaves the caller's vector alone.
Sortie Execute(std::vector<std::string> args) {
    args.insert(args.begin(), "ports");
    std::ostringstream sortie, erreurs;
    const int statut = cli::Execute(args, sortie, erreurs);
    return {statut, sortie.str(), erreurs.str()};
}

// Splits on '\n'; getline drops each newline, and a final newline adds no empty line.
std::vector<std::string> Lignes(const std::string& texte) {
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string l; std::getline(flux, l);) lignes.push_back(l);
    return lignes;
}

// Turns a member into text for comparison: "<absent>" for a missing key, "null", "true" or "false"
// for those types, and otherwise its texte (a string, or a number's lexeme).
std::string Chaine(const json::Valeur& o, std::string_view cle) {
    const json::Valeur* m = o.Cherche(cle);
    if (!m) return "<absent>";
    if (m->type == json::Type::Nul) return "null";
    if (m->type == json::Type::Booleen) return m->booleen ? "true" : "false";
    return m->texte;
}

// Whatever this machine has: the text and the JSON list the same devices,
// each line of six fields, each object with its seven keys.
TEST(Ports, TexteEtJsonListentLesMemesPeripheriques) {
    const Sortie texte = Execute({});
    const Sortie js = Execute({"--json"});
    ASSERT_EQ(texte.statut, cli::kSucces) << texte.erreurs;
    ASSERT_EQ(js.statut, cli::kSucces) << js.erreurs;
    EXPECT_EQ(texte.erreurs + js.erreurs, "");
    const json::Valeur tableau = json::Analyse(js.sortie);
    ASSERT_EQ(tableau.type, json::Type::Tableau);
    const std::vector<std::string> lignes = Lignes(texte.sortie);
    ASSERT_EQ(lignes.size(), tableau.Taille());
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        SCOPED_TRACE(lignes[i]);
        const json::Valeur o = tableau.Element(i);
        ASSERT_EQ(o.membres.size(), 7u);
        // rfind(x, 0) == 0 means the line starts with the device name followed by a tab.
        EXPECT_EQ(lignes[i].rfind(Chaine(o, "peripherique") + '\t', 0), 0u);
        // Five tabs make the six fields.
        EXPECT_EQ(std::count(lignes[i].begin(), lignes[i].end(), '\t'), 5);
        const bool ouvrable = Chaine(o, "ouvrable") == "true";
        // A device is openable exactly when its reason is null. The line's last field is then
        // "ouvrable", and otherwise the reason itself.
        EXPECT_EQ(Chaine(o, "raison") == "null", ouvrable);
        EXPECT_TRUE(lignes[i].ends_with(ouvrable ? "\touvrable" : '\t' + Chaine(o, "raison")));
    }
}

class PortsNommes : public test::DossierTemporaire {
protected:
    // An empty slave path means no pseudo-terminal was opened. That is recorded as a non-fatal
    // failure, and the empty path is still returned.
    std::string Pty() {
        if (pty_.Esclave().empty()) ADD_FAILURE() << "no pseudo-terminal";
        return pty_.Esclave();
    }
    // Held by the fixture, so the pseudo-terminal exists for the whole test.
    test::PseudoTerminal pty_;
};

// Devices the system does not list, named on the command line, in the order
// given, under either spelling of the option.
TEST_F(PortsNommes, UneLigneParPeripheriqueDemande) {
    // Three kinds of device: an existing pseudo-terminal, a path that does not exist inside the
    // temporary folder, and a directory.
    const std::string pty = Pty(), manquant = Chemin("ttyUSB0"), dossier = Chemin("");
    const Sortie texte = Execute({"--peripherique", pty, "--peripherique=" + manquant, "--peripherique", dossier});
    EXPECT_EQ(texte.statut, cli::kSucces) << texte.erreurs;
    // Devices named this way have no known stable name, description, maker or serial number, so
    // those four fields print as "-".
    EXPECT_EQ(texte.sortie, pty + "\t-\t-\t-\t-\touvrable\n" + manquant + "\t-\t-\t-\t-\tabsent\n" + dossier +
                                "\t-\t-\t-\t-\terreur : c'est un dossier\n");

    const Sortie js = Execute({"--json", "--peripherique", pty, "--peripherique", manquant});
    ASSERT_EQ(js.statut, cli::kSucces) << js.erreurs;
    const json::Valeur tableau = json::Analyse(js.sortie);
    ASSERT_EQ(tableau.Taille(), 2u);
    const struct {
        std::string peripherique, ouvrable, raison;
    } attendus[] = {{pty, "true", "null"}, {manquant, "false", "absent"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const json::Valeur o = tableau.Element(i);
        EXPECT_EQ(Chaine(o, "peripherique"), attendus[i].peripherique);
        // In JSON, those same four unknown fields are empty strings.
        for (const char* cle : {"stable", "description", "fabricant", "numero_serie"})
            EXPECT_EQ(Chaine(o, cle), "") << cle;
        EXPECT_EQ(Chaine(o, "ouvrable"), attendus[i].ouvrable);
        EXPECT_EQ(Chaine(o, "raison"), attendus[i].raison);
    }
}

TEST(Ports, LigneDeCommandeFausse) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cas[] = {
        {{"--bidule"}, "unknown option --bidule"},
        {{"/dev/ttyUSB0"}, "unexpected argument /dev/ttyUSB0"},
        {{"--json", "--json"}, "--json given twice"},
        {{"--peripherique"}, "--peripherique needs a device"},
        {{"--peripherique="}, "--peripherique needs a device"},
        {{"--peripheriques", "/dev/ttyUSB0"}, "unknown option --peripheriques"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.message);
        const Sortie s = Execute(c.args);
        EXPECT_EQ(s.statut, cli::kUsage);
        EXPECT_EQ(s.sortie, "");
        // Every mistake gives kUsage, nothing on standard output, and a first line on standard
        // error of "qrv: " plus the reason. "--peripheriques" is not taken as the longer spelling
        // of an option, and "--peripherique=" with nothing after it counts as missing its device.
        EXPECT_EQ(s.erreurs.substr(0, s.erreurs.find('\n')), "qrv: " + c.message);
    }
}

}  // namespace
}  // namespace qrv
