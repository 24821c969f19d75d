// The qrv commands: build errors, dump of every file version, and the exit
// statuses and outputs of the executable itself.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "commandes.h"
#include "dossiertemp.h"
#include "fichierqrv.h"
#include "json.h"

namespace qrv {
namespace {

using namespace std::string_literals;

struct Sortie {
    int statut;
    std::string sortie, erreurs;
};

// Runs qrv two ways inside a temporary folder: in this process, or as the built executable through
// the shell.
class Qrv : public test::DossierTemporaire {
protected:
    // In the test's process.
    static Sortie Execute(const std::vector<std::string>& args) {
        std::ostringstream sortie, erreurs;
        const int statut = cli::Execute(args, sortie, erreurs);
        return {statut, sortie.str(), erreurs.str()};
    }

    // The real executable, through the shell.
    Sortie Lance(const std::string& args) {
        // QRV_EXE is a string literal joined to the quotes at compile time. Paths are in single
        // quotes, and both streams go to files in the temporary folder, which are read back
        // afterwards.
        const std::string ligne = "'" QRV_EXE "' " + args + " >'" + Chemin("stdout") + "' 2>'" + Chemin("stderr") + "'";
        const int brut = std::system(ligne.c_str());
        // std::system returns a wait status. The exit code is taken from it, and -1 stands for a
        // process that did not exit normally, such as one ended by a signal.
        return {WIFEXITED(brut) ? WEXITSTATUS(brut) : -1, Lit(Chemin("stdout")), Lit(Chemin("stderr"))};
    }

    // Writes entree.json as soon as it is called and returns Lance's arguments for building
    // SORTIE.QRV from it.
    std::string Build(const std::string& json) {
        Ecrit(Chemin("entree.json"), json);
        return "build '" + Chemin("entree.json") + "' -o '" + Chemin("SORTIE.QRV") + "'";
    }
};

// n empty test objects followed by `dernier`, which therefore sits at index n. TestsVides(3, X)
// puts X at Tests[3], the index the error message names.
std::string TestsVides(int n, const std::string& dernier) {
    std::string s = "{\"Tests\": [";
    for (int i = 0; i < n; ++i) s += "{},";
    return s + dernier + "]}";
}

// n copies joined by commas, without brackets.
std::string Repete(const std::string& element, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + element;
    return s;
}

struct DocumentRefuse {
    const char* nom;
    std::string json;
    std::string message;  // the whole first line of standard error
};

void PrintTo(const DocumentRefuse& d, std::ostream* os) { *os << d.nom; }

class BuildRefuse : public Qrv, public testing::WithParamInterface<DocumentRefuse> {};

TEST_P(BuildRefuse, NommeLeChampEtLaisseLeFichierExistantIntact) {
    const auto& c = GetParam();
    // Old content holding a NUL and a 0xFF byte, so the final check proves the file is untouched
    // byte for byte; the s suffix keeps the bytes after the NUL.
    const std::string ancien = "ancien dossier\0\xFF"s;
    Ecrit(Chemin("SORTIE.QRV"), ancien);
    Ecrit(Chemin("entree.json"), c.json);
    const Sortie s = Execute({"build", Chemin("entree.json"), "-o", Chemin("SORTIE.QRV")});
    EXPECT_EQ(s.statut, cli::kEchec);
    EXPECT_EQ(s.sortie, "");
    std::string message = s.erreurs.substr(0, s.erreurs.find('\n'));
    // Only syntax errors start with the input's path; stripping it lets both kinds of error be
    // compared to one bare message.
    const std::string prefixe = Chemin("entree.json") + ": ";  // syntax errors name the file first
    if (message.rfind(prefixe, 0) == 0) message.erase(0, prefixe.size());
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(Lit(Chemin("SORTIE.QRV")), ancien);
}

// Messages name the field by a dotted path with [index] for array entries. A key holding a control
// character is quoted with the character escaped. Each limit is tested just past its edge: 36
// connections, 32768 lines, and TestsVides(32767, "{}") for 32768 tests.
INSTANTIATE_TEST_SUITE_P(
    Qrv, BuildRefuse,
    testing::Values(
        DocumentRefuse{"CleInconnue", R"({"Cartouche": {"Commune": "Lyon", "Ville": "Lyon"}})",
                       "Cartouche.Ville: unknown key"},
        DocumentRefuse{"CleInconnueRacine", R"({"Entete4": ""})", "Entete4: unknown key"},
        DocumentRefuse{"CleAvecOctetNul", R"({"Tests": [{"Date\u0000Test": ""}]})",
                       "Tests[0].\"Date\\u0000Test\": unknown key"},
        DocumentRefuse{"CleAvecSautDeLigne", R"({"Entete1\nx": ""})", "\"Entete1\\nx\": unknown key"},
        DocumentRefuse{"CleMalEcrite", R"({"Tests": [{"dateTest": "01/01/2026"}]})", "Tests[0].dateTest: unknown key"},
        DocumentRefuse{"TexteAttenduNombreDonne", R"({"Tests": [{}, {"TempInfZero": "1"}]})",
                       "Tests[1].TempInfZero: expected an integer, found a string"},
        DocumentRefuse{"NombreAttenduTexteDonne", R"({"Tests": [{"DureeTest": 300}]})",
                       "Tests[0].DureeTest: expected a string, found a number"},
        DocumentRefuse{"TexteNul", R"({"Entete1": null})", "Entete1: expected a string, found null"},
        DocumentRefuse{"EntierAvecDecimale", R"({"Cartouche": {"Cofrac": 1.0}})",
                       "Cartouche.Cofrac: expected an integer, found 1.0"},
        DocumentRefuse{"Octet256", R"({"Tests": [{"Branchements": [{}, {"Position": 256}]}]})",
                       "Tests[0].Branchements[1].Position: 256 is out of range (0 to 255)"},
        DocumentRefuse{"OctetNegatif", R"({"AvecHeure": -1})", "AvecHeure: -1 is out of range (0 to 255)"},
        DocumentRefuse{"Uint16Depasse", R"({"MargeHaute": 65536})", "MargeHaute: 65536 is out of range (0 to 65535)"},
        DocumentRefuse{"Int32Depasse", R"({"NbSignatures": 2147483648})",
                       "NbSignatures: 2147483648 is out of range (-2147483648 to 2147483647)"},
        DocumentRefuse{"EntierImmense", R"({"Cartouche": {"Reserve11": 99999999999999999999}})",
                       "Cartouche.Reserve11: 99999999999999999999 is out of range (0 to 4294967295)"},
        DocumentRefuse{"FlottantTropGrand", R"({"Tests": [{"Mesures": [1, 1e39]}]})",
                       "Tests[0].Mesures[1]: 1e39 does not fit in a 32-bit float"},
        DocumentRefuse{"EchantillonTexte", R"({"Tests": [{"Mesures": ["95.3"]}]})",
                       "Tests[0].Mesures[0]: expected a number or null, found a string"},
        DocumentRefuse{"DateEnTexte", R"({"Cartouche": {"DateDebut": "12/12/2026"}})",
                       "Cartouche.DateDebut: expected a number or null, found a string"},
        DocumentRefuse{"TrenteSixBranchements",
                       TestsVides(3, "{\"Branchements\": [" + Repete("{}", 36) + "]}"),
                       "Tests[3].Branchements: more than 35 entries"},
        DocumentRefuse{"CaractereHorsWindows1252", R"({"Cartouche": {"Commune": "Zürich € 中"}})",
                       "Cartouche.Commune: character U+4E2D cannot be written in Windows-1252"},
        DocumentRefuse{"CaractereHorsWindows1252DansUneLigne",
                       R"({"Tests": [{"Observations": ["ok", "\u2603"]}]})",
                       "Tests[0].Observations[1]: character U+2603 cannot be written in Windows-1252"},
        DocumentRefuse{"TropDeLignes", "{\"Cartouche\": {\"Remarques\": [" + Repete("\"\"", 32768) + "]}}",
                       "Cartouche.Remarques: more than 32767 lines"},
        DocumentRefuse{"TropDeTests", TestsVides(32767, "{}"), "Tests: more than 32767 tests"},
        DocumentRefuse{"Base64Invalide", R"({"Cartouche": {"LogoSuppl": "pas du base64"}})",
                       "Cartouche.LogoSuppl: invalid base64"},
        DocumentRefuse{"ListeEnTexte", R"({"Cartouche": {"Remarques": "une ligne"}})",
                       "Cartouche.Remarques: expected an array, found a string"},
        DocumentRefuse{"TestPasObjet", R"({"Tests": [{}, 3]})", "Tests[1]: expected an object, found a number"},
        DocumentRefuse{"RacineTableau", "[]", "document: expected an object, found an array"},
        DocumentRefuse{"JsonInvalide", R"({"MargeHaute": 10,})", "line 1, column 19: expected a string key, found character '}'"},
        DocumentRefuse{"CleEnDouble", "{\"Cartouche\": {\n  \"Commune\": \"a\",\n  \"Commune\": \"b\"}}",
                       "line 3, column 3: duplicate key \"Commune\""},
        DocumentRefuse{"Latin1AuLieuDUtf8", "{\"Entete1\": \"caf\xE9\"}", "line 1, column 17: invalid UTF-8 sequence"}),
    [](const auto& p) { return std::string(p.param.nom); });

// -o before the input shows that argument order is free. Build replaces the existing file, and
// dump prints JSON whose fields must match what was built.
TEST_F(Qrv, BuildRemplaceLeFichierExistantEtDumpLeRelit) {
    Ecrit(Chemin("SORTIE.QRV"), "ancien");
    Ecrit(Chemin("entree.json"), R"({"Entete1": "Société", "Tests": [{"Resultat": "CONFORME", "Mesures": [99.5]}]})");
    const Sortie b = Execute({"build", "-o", Chemin("SORTIE.QRV"), Chemin("entree.json")});
    ASSERT_EQ(b.statut, cli::kSucces) << b.erreurs;
    EXPECT_EQ(b.sortie + b.erreurs, "");
    const Sortie d = Execute({"dump", Chemin("SORTIE.QRV")});
    ASSERT_EQ(d.statut, cli::kSucces) << d.erreurs;
    const json::Valeur v = json::Analyse(d.sortie);
    EXPECT_EQ(v.Cherche("Entete1")->texte, "Société");
    EXPECT_EQ(v.Cherche("Tests")->elements.at(0).Cherche("Resultat")->texte, "CONFORME");
    // The sample reads back as the lexeme "99.5".
    EXPECT_EQ(v.Cherche("Tests")->elements.at(0).Cherche("Mesures")->Element(0).texte, "99.5");
}

// The accepted side of the list limit: 32767 observation lines go through
// build into a file that reads back whole.
TEST_F(Qrv, BuildPrendUneListeDe32767Lignes) {
    // 32766 copies plus one last line make exactly 32767, the largest count accepted. A non-ASCII
    // last line checks both the order and the text.
    Ecrit(Chemin("entree.json"),
          "{\"Tests\": [{\"Observations\": [" + Repete("\"ligne\"", 32766) + ", \"dernière\"]}]}");
    const Sortie b = Execute({"build", Chemin("entree.json"), "-o", Chemin("SORTIE.QRV")});
    ASSERT_EQ(b.statut, cli::kSucces) << b.erreurs;
    TRapport lu;
    ASSERT_TRUE(lu.Ouvre(Chemin("SORTIE.QRV")));
    ASSERT_EQ(lu.Test(1).Observations.size(), 32767u);
    EXPECT_EQ(lu.Test(1).Observations.back(), "dernière");
}

// A file of an older version lacks fields: dump shows the version read and
// the constructor's values for the page switches it does not hold.
TEST_F(Qrv, DumpDeChaqueVersion) {
    // AvecHeure and NbSignatures are set away from the values older versions show, so each dump
    // tells whether the file held the field. Per the table, AvecHeure is read from 53252 on and
    // NbSignatures from 53255 on; before that, dump shows 1 and 3.
    struct Cas {
        std::int32_t version;
        const char *avecHeure, *nbSignatures;
    };
    for (const Cas& c : {Cas{53249, "1", "3"}, Cas{53251, "1", "3"}, Cas{53252, "0", "3"}, Cas{53254, "0", "3"},
                         Cas{53255, "0", "2"}}) {
        TRapport r;
        r.AvecHeure = 0;
        r.NbSignatures = 2;
        r.AjouteTest().Meteo = "Pluie";
        std::string octets;
        // EncodeDossier writes r in the layout of the given version.
        ASSERT_TRUE(EncodeDossier(r, octets, c.version));
        Ecrit(Chemin("V.QRV"), octets);
        const Sortie s = Execute({"dump", Chemin("V.QRV")});
        ASSERT_EQ(s.statut, cli::kSucces) << c.version << s.erreurs;
        const json::Valeur v = json::Analyse(s.sortie);
        EXPECT_EQ(v.Cherche("version")->texte, std::to_string(c.version));
        EXPECT_EQ(v.Cherche("AvecHeure")->texte, c.avecHeure) << c.version;
        EXPECT_EQ(v.Cherche("NbSignatures")->texte, c.nbSignatures) << c.version;
    }
}

TEST_F(Qrv, StatutsEtSortiesDeLExecutable) {
    // The exact message the executable prints for an unknown version, including its "\n\r" line
    // break.
    const std::string kNonReconnu = "Fichier non reconnu ou réalisé avec\n\rune version plus récente du logiciel...\n";
    std::string futur = "\x08\xD0\x00\x00"s;  // version 53256
    futur += std::string(64, '\0');
    Ecrit(Chemin("FUTUR.QRV"), futur);
    // A five-byte file, too short to read.
    Ecrit(Chemin("TRONQUE.QRV"), "\x07\xD0\x00\x00\x0A"s);

    struct Cas {
        const char* nom;
        std::string args;
        int statut;
        std::string sortie;   // exact, or "*" for any non-empty text
        std::string erreurs;  // exact, or "*" for any non-empty text
    };
    // The cases run in order. Each Build() call writes entree.json while this array is being set
    // up, and the closing "dump" case reads the SORTIE.QRV made by the "build" case just before
    // it.
    const Cas cas[] = {
        {"sans argument", "", 2, "", "*"},
        {"commande inconnue", "list x", 2, "", "*"},
        {"aide", "--help", 0, cli::Usage(), ""},
        {"aide avec argument", "--help dump", 2, "", "*"},
        {"version", "--version", 0, "qrv " QRV_VERSION_PROJET "\n", ""},
        {"version avec argument", "--version dump", 2, "", "*"},
        {"dump sans fichier", "dump", 2, "", "*"},
        {"dump de deux fichiers", "dump a b", 2, "", "*"},
        {"build sans -o", "build x.json", 2, "", "*"},
        {"build -o sans nom", "build x.json -o", 2, "", "*"},
        {"build option inconnue", "build x.json -o y.QRV -f", 2, "", "*"},
        {"dump d'un fichier absent", "dump '" + Chemin("ABSENT.QRV") + "'", 1, "", "*"},
        {"dump d'une version future", "dump '" + Chemin("FUTUR.QRV") + "'", 1, "", kNonReconnu},
        {"dump d'un fichier tronque", "dump '" + Chemin("TRONQUE.QRV") + "'", 1, "", "*"},
        {"build d'un json absent", "build '" + Chemin("absent.json") + "' -o '" + Chemin("X.QRV") + "'", 1, "", "*"},
        {"build", Build(R"({"Cartouche": {"Commune": "Saint-Étienne"}})"), 0, "", ""},
        {"dump", "dump '" + Chemin("SORTIE.QRV") + "'", 0, "*", ""},
    };
    for (const Cas& c : cas) {
        const Sortie s = Lance(c.args);
        EXPECT_EQ(s.statut, c.statut) << c.nom << "\n" << s.erreurs;
        // "*" accepts any output that is not empty, because exact usage and error texts are
        // checked elsewhere.
        if (c.sortie == "*") EXPECT_NE(s.sortie, "") << c.nom;
        else EXPECT_EQ(s.sortie, c.sortie) << c.nom;
        if (c.erreurs == "*") EXPECT_NE(s.erreurs, "") << c.nom;
        else EXPECT_EQ(s.erreurs, c.erreurs) << c.nom;
    }
    // The stdout file still holds the last case's output, the dump, so this checks that the built
    // Commune reads back.
    EXPECT_NE(Lit(Chemin("stdout")).find("\"Commune\": \"Saint-Étienne\""), std::string::npos);
    // A build whose input is missing must not create the output file.
    EXPECT_FALSE(std::filesystem::exists(Chemin("X.QRV")));
}

}  // namespace
}  // namespace qrv
