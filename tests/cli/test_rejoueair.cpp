// qrv rejoue-air: one air test of a small dossier replayed from a readings
// file, its event lines and the dossier it writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "commandes.h"
#include "dossiertemp.h"
#include "rapport.h"
#include "rejoueair.h"
#include "vocabulaire.h"

namespace qrv {
namespace {

// Exit status of cli::Execute, with what it wrote to the output and error streams, each captured
// in full.
struct Sortie {
    int statut;
    std::string sortie, erreurs;
};

// Test 1 is a water test, test 2 an air test of 2 s at 100 mbar.
class RejoueAir : public test::DossierTemporaire {
protected:
    // Points XDG_CONFIG_HOME at the scratch "xdg" folder so the command reads only the settings a
    // test writes there. It then saves ENTREE.QRV with two tests: test 1 of type kEauCanalisation,
    // and test 2 with DureeTest "2" and the single observation "garde", which EvenementsEtDossier
    // later expects to find intact. ASSERT_TRUE stops the test at once if the save fails, so no
    // replay runs on a missing dossier.
    void SetUp() override {
        DossierTemporaire::SetUp();
        const char* ancien = std::getenv("XDG_CONFIG_HOME");
        // Kept as an optional so TearDown can tell an unset variable from an empty one and restore
        // whichever it was.
        xdgAvant_ = ancien ? std::optional<std::string>(ancien) : std::nullopt;
        setenv("XDG_CONFIG_HOME", Chemin("xdg").c_str(), 1);
        TRapport rapport;
        rapport.AjouteTest().TypeTest = kEauCanalisation;
        TTest& air = rapport.AjouteTest();
        air.DureeTest = "2";
        air.Observations = {"garde"};
        rapport.NomFichier = Chemin("ENTREE.QRV");
        ASSERT_TRUE(rapport.Enregistre());
    }
    // Restores the environment before the base class tears down the scratch folder, so no later
    // test sees a path into a removed folder.
    void TearDown() override {
        if (xdgAvant_) setenv("XDG_CONFIG_HOME", xdgAvant_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        DossierTemporaire::TearDown();
    }

    // `cible`: the file given to -o, a full path.
    Sortie Rejoue(const std::string& lectures, std::vector<std::string> options, std::string cible = {}) {
        Ecrit(Chemin("lectures.txt"), lectures);
        if (cible.empty()) cible = Chemin("SORTIE.QRV");
        std::vector<std::string> args = {"rejoue-air", Chemin("ENTREE.QRV"), "--pressions", Chemin("lectures.txt"),
                                         "-o", cible, "--test", "2"};
        args.insert(args.end(), options.begin(), options.end());
        std::ostringstream sortie, erreurs;
        const int statut = cli::Execute(args, sortie, erreurs);
        return {statut, sortie.str(), erreurs.str()};
    }

    // EXPECT rather than ASSERT because ASSERT cannot return a value. A failed open is recorded as
    // a failure, and the TRapport is returned as far as it was read.
    TRapport Resultat() {
        TRapport r;
        EXPECT_TRUE(r.Ouvre(Chemin("SORTIE.QRV")));
        return r;
    }

private:
    std::optional<std::string> xdgAvant_;
};

// One replay case: `attendu` is the exact text expected on standard output, `verdict` is the
// Resultat that test 2 must hold afterwards, and `nbMesures` is its NbMesures.
struct Cas {
    const char* nom;
    std::string lectures;
    std::vector<std::string> options;
    std::string attendu;
    std::string_view verdict;
    int nbMesures;
};
// Makes gtest print a failing parameter by its name instead of a byte dump.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class Rejeu : public RejoueAir, public testing::WithParamInterface<Cas> {};

// Checks the event lines exactly, then the dossier written. It must still have two tests. Test 2
// takes the case's verdict and count and keeps its observations. Test 1 keeps its type and an
// empty result.
TEST_P(Rejeu, EvenementsEtDossier) {
    const Cas& c = GetParam();
    const Sortie s = Rejoue(c.lectures, c.options);
    ASSERT_EQ(s.statut, cli::kSucces) << s.erreurs;
    EXPECT_EQ(s.sortie, c.attendu);
    TRapport r = Resultat();
    ASSERT_EQ(r.NbTests(), 2);
    const TTest& t = r.Test(2);
    EXPECT_EQ(t.Resultat, c.verdict);
    EXPECT_EQ(t.NbMesures, c.nbMesures);
    // Ten slots are expected in every case, while NbMesures ranges from 3 to 10 across the cases.
    EXPECT_EQ(t.Mesures.size(), 10u);
    EXPECT_EQ(t.Observations, std::vector<std::string>{"garde"});
    EXPECT_EQ(r.Test(1).TypeTest, kEauCanalisation);
    EXPECT_EQ(r.Test(1).Resultat, "");
}

// Event lines that open each --phase-test run whose console is not BP, all at instant 0.
const std::string kDebutPhaseTest =
    "0 resultat NON EFFECTUE\n0 phase 3\n0 phase 4\n0 fleche-descend on\n0 console BA 00 64\n";

// Each reading line is "PRESSURE" or "PRESSURE COUNT", with "#" comments and blank lines allowed,
// and each reading takes one instant. In stabilisation_puis_essai, "0" fills instant 0 and "110
// 1501" fills 1 to 1501. The first 95 therefore comes at 1502, which opens phase 3, and eleven 95s
// later phase 5 starts at 1502 + 11 = 1513. With --console=BP no console lines appear. When the
// readings run out, the state stays "en cours" and the verdict NON EFFECTUE.
INSTANTIATE_TEST_SUITE_P(
    Cli, Rejeu,
    testing::Values(
        Cas{"phase_test_conforme", "# held at 95\n95 11\n\n10\n", {"--phase-test"},
            kDebutPhaseTest +
                "1 fleche-descend off\n1 console B8\n"
                "11 phase 5\n11 depressurisation debut\n11 fleche-descend on\n11 console BB 00 0F\n"
                "12 depressurisation fin\n12 console B8\n12 resultat CONFORME\netat: termine\n",
            kConforme, 10},
        Cas{"stabilisation_puis_essai", "0\n110 1501\n95 11\n10\n", {},
            "0 resultat NON EFFECTUE\n0 phase 2\n0 console B9 00 6E\n"
            "1 fleche-monte on\n2 fleche-monte off\n"
            "1502 phase 3\n1502 phase 4\n1502 fleche-descend on\n1502 console BA 00 64\n"
            "1503 fleche-descend off\n1503 console B8\n"
            "1513 phase 5\n1513 depressurisation debut\n1513 fleche-descend on\n1513 console BB 00 0F\n"
            "1514 depressurisation fin\n1514 console B8\n1514 resultat CONFORME\netat: termine\n",
            kConforme, 10},
        Cas{"console_texte_hors_bande", "95 3\n84.9\n50\n15\n99 4\n", {"--phase-test", "--console=BP"},
            "0 resultat NON EFFECTUE\n0 phase 3\n0 phase 4\n0 fleche-descend on\n"
            "1 fleche-descend off\n"
            "4 phase 5\n4 resultat NON CONFORME\n4 depressurisation debut\n4 fleche-descend on\n"
            "6 depressurisation fin\n6 depressurisation debut\n6 depressurisation fin\netat: termine\n",
            kNonConforme, 3},
        Cas{"lectures_epuisees", "95 5\n", {"--phase-test"},
            kDebutPhaseTest + "1 fleche-descend off\n1 console B8\netat: en cours\n", kNonEffectue, 4}),
    [](const auto& i) { return std::string(i.param.nom); });

// The deflation limit comes from Configuration.ini, written with CRLF line endings under the
// scratch XDG_CONFIG_HOME that SetUp set. The readings are 95 twice, then 80, then 21, so the last
// one stays above the limit.
TEST_F(RejoueAir, PressionDeSecuriteDesReglages) {
    std::filesystem::create_directories(Chemin("xdg/Quorvel2"));
    Ecrit(Chemin("xdg/Quorvel2/Configuration.ini"), "[Testeur]\r\nPressionMaxDegonflage=20\r\n");
    const Sortie s = Rejoue("95 2\n80\n21\n", {"--phase-test", "--console", "HP/NG"});
    ASSERT_EQ(s.statut, cli::kSucces) << s.erreurs;
    EXPECT_NE(s.sortie.find("3 console BB 00 14\n"), std::string::npos) << s.sortie;
    EXPECT_TRUE(s.sortie.ends_with("etat: en cours\n")) << s.sortie;  // 21 > 20: still deflating
}

// `args` may hold the words LECTURES, MAUVAISES and SORTIE, which the test replaces with paths in
// the scratch folder.
struct Refus {
    const char* nom;
    std::vector<std::string> args;  // after the dossier
    int statut;
};
void PrintTo(const Refus& r, std::ostream* os) { *os << r.nom; }

class Refuse : public RejoueAir, public testing::WithParamInterface<Refus> {};

// Both readings files exist before the run, so only the case's arguments decide the refusal. A
// refusal must print nothing on the output, say something on errors and create no SORTIE.QRV.
TEST_P(Refuse, StatutEtMessage) {
    const Refus& c = GetParam();
    Ecrit(Chemin("lectures.txt"), "95\n");
    Ecrit(Chemin("mauvaises.txt"), "95 x\n");
    std::vector<std::string> args = {"rejoue-air", Chemin("ENTREE.QRV")};
    // Taken by value so the substitution changes a copy and leaves the shared parameter alone.
    for (std::string a : c.args) {
        if (a == "LECTURES") a = Chemin("lectures.txt");
        if (a == "MAUVAISES") a = Chemin("mauvaises.txt");
        if (a == "SORTIE") a = Chemin("SORTIE.QRV");
        args.push_back(a);
    }
    std::ostringstream sortie, erreurs;
    EXPECT_EQ(cli::Execute(args, sortie, erreurs), c.statut);
    EXPECT_EQ(sortie.str(), "");
    EXPECT_NE(erreurs.str(), "");
    EXPECT_FALSE(std::filesystem::exists(Chemin("SORTIE.QRV")));
}

// Malformed command lines give kUsage. Lines that parse but name test 1 (a water test), a test -1
// that is absent, or the unreadable "95 x" file give kEchec. "--test=-1" is written in one piece
// so -1 is not taken for an option.
INSTANTIATE_TEST_SUITE_P(
    Cli, Refuse,
    testing::Values(
        Refus{"sans_test", {"--pressions", "LECTURES", "-o", "SORTIE"}, cli::kUsage},
        Refus{"test_pas_entier", {"--test", "2.5", "--pressions", "LECTURES", "-o", "SORTIE"}, cli::kUsage},
        Refus{"sans_pressions", {"--test", "2", "-o", "SORTIE"}, cli::kUsage},
        Refus{"sans_sortie", {"--test", "2", "--pressions", "LECTURES"}, cli::kUsage},
        Refus{"console_inconnue", {"--test", "2", "--pressions", "LECTURES", "--console", "NG", "-o", "SORTIE"},
              cli::kUsage},
        Refus{"option_inconnue", {"--test", "2", "--pressions", "LECTURES", "--vite", "-o", "SORTIE"}, cli::kUsage},
        Refus{"pas_un_essai_a_l_air", {"--test", "1", "--pressions", "LECTURES", "-o", "SORTIE"}, cli::kEchec},
        Refus{"test_absent", {"--test=-1", "--pressions", "LECTURES", "-o", "SORTIE"}, cli::kEchec},
        Refus{"lecture_illisible", {"--test", "2", "--pressions", "MAUVAISES", "-o", "SORTIE"}, cli::kEchec}),
    [](const auto& i) { return std::string(i.param.nom); });

// Overwrites test 2's duration with text that is not a number and saves again, so the replay is
// refused before any reading is used. Only a fragment of the message is checked.
TEST_F(RejoueAir, DureeQuiNEstPasUnNombre) {
    TRapport r;
    ASSERT_TRUE(r.Ouvre(Chemin("ENTREE.QRV")));
    r.Test(2).DureeTest = "####";
    ASSERT_TRUE(r.Enregistre());
    const Sortie s = Rejoue("95\n", {});
    EXPECT_EQ(s.statut, cli::kEchec);
    EXPECT_NE(s.erreurs.find("doivent être des nombres"), std::string::npos);
}

// Readings files at and past their bounds. `ligne`: the line the message
// names, 0 when the file is accepted.
struct Bornes {
    const char* nom;
    std::string lectures;
    int ligne;
    std::string motif;  // the message after "line N: "
};
void PrintTo(const Bornes& b, std::ostream* os) { *os << b.nom; }

// Concatenates `n` copies of `ligne`; any n of 0 or less gives an empty string.
std::string Fois(const std::string& ligne, int n) {
    std::string texte;
    for (int i = 0; i < n; ++i) texte += ligne;
    return texte;
}

// Derived from the constant so the boundary cases move with it. The accepted and refused cases
// around it pin it to 432000, the top of kCompte's range.
const std::string kParLigne = std::to_string(cli::kMaxLecturesParLigne);
const std::string kCompte = "the count must be a whole number from 1 to 432000 (24 h of readings)";
const std::string kPression = "the pressure must be a finite number from -100000 to 100000 mbar";

class BornesDesLectures : public RejoueAir, public testing::WithParamInterface<Bornes> {};

// An accepted file needs only success and a written dossier. A refused one must name the file and
// line exactly, print nothing on the output and leave no dossier.
TEST_P(BornesDesLectures, AccepteesOuRefuseesEnNommantLaLigne) {
    const Bornes& b = GetParam();
    const Sortie s = Rejoue(b.lectures, {"--phase-test"});
    if (b.ligne == 0) {
        ASSERT_EQ(s.statut, cli::kSucces) << s.erreurs;
        EXPECT_TRUE(std::filesystem::exists(Chemin("SORTIE.QRV")));
        return;
    }
    EXPECT_EQ(s.statut, cli::kEchec);
    EXPECT_EQ(s.sortie, "");
    EXPECT_EQ(s.erreurs, "qrv: " + Chemin("lectures.txt") + ", line " + std::to_string(b.ligne) + ": " + b.motif + "\n");
    EXPECT_FALSE(std::filesystem::exists(Chemin("SORTIE.QRV")));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, BornesDesLectures,
    testing::Values(
        Bornes{"compte_zero", "95 0\n", 1, kCompte},
        Bornes{"compte_negatif", "95\n95 -3\n", 2, kCompte},
        Bornes{"compte_au_maximum", "10 " + kParLigne + "\n", 0, ""},
        Bornes{"compte_un_de_plus", "10 " + std::to_string(cli::kMaxLecturesParLigne + 1) + "\n", 1, kCompte},
        Bornes{"compte_1e18", "# long\n\n95 1000000000000000000\n", 3, kCompte},
        Bornes{"compte_au_dela_des_entiers", "95 99999999999999999999\n", 1, kCompte},
        Bornes{"compte_fractionnaire", "95 2.5\n", 1, kCompte},
        Bornes{"total_au_maximum", Fois("10 " + kParLigne + "\n", 7), 0, ""},
        Bornes{"total_un_de_plus", Fois("10 " + kParLigne + "\n", 7) + "# encore\n10\n", 9,
               "more than 3024000 readings in all (7 days of readings)"},
        Bornes{"pression_1e308", "1e308\n", 1, kPression},
        Bornes{"pression_nan", "95\nnan\n", 2, kPression},
        Bornes{"pression_inf", "-inf 3\n", 1, kPression},
        Bornes{"pression_infinity", "95 2\nInfinity\n", 2, kPression},
        Bornes{"pression_au_maximum", "100000\n-100000\n10\n", 0, ""},
        Bornes{"pression_au_dela", "100000.1\n", 1, kPression},
        Bornes{"pression_negative_au_dela", "95\n-100001 2\n", 2, kPression},
        Bornes{"pression_hors_des_doubles", "1e400\n", 1, "expected PRESSURE or PRESSURE COUNT"},
        Bornes{"compte_pas_un_nombre", "95 nan\n", 1, "expected PRESSURE or PRESSURE COUNT"}),
    [](const auto& i) { return std::string(i.param.nom); });

// The dossier written replaces neither the dossier read nor the readings
// file, whatever name -o gives them; nothing is written.
struct Garde {
    const char* nom;
    std::string cible;  // in the scratch folder
    std::string raison;
};
void PrintTo(const Garde& g, std::ostream* os) { *os << g.nom; }

class GardeDeLaSortie : public RejoueAir, public testing::WithParamInterface<Garde> {};

// Sets up every other name for the same files: a symbolic link and a hard link to ENTREE.QRV, and
// a relative symbolic link to lectures.txt. It records the dossier's contents and the folder's
// names, so it can check afterwards that nothing was overwritten, added or removed.
TEST_P(GardeDeLaSortie, RefuseSansRienEcrire) {
    const Garde& g = GetParam();
    Ecrit(Chemin("lectures.txt"), "95\n");
    std::filesystem::create_symlink(Chemin("ENTREE.QRV"), Chemin("lien.QRV"));
    std::filesystem::create_hard_link(Chemin("ENTREE.QRV"), Chemin("physique.QRV"));
    // A relative target, resolved against the link's own folder.
    std::filesystem::create_symlink("lectures.txt", Chemin("lien.txt"));
    const std::string dossier = Lit(Chemin("ENTREE.QRV"));
    const auto noms = test::NomsDans(Chemin("."));
    const std::string cible = Chemin(g.cible);
    // Rejoue rewrites lectures.txt with the same "95\n", so the content check on the readings
    // still holds.
    const Sortie s = Rejoue("95\n", {}, cible);
    EXPECT_EQ(s.statut, cli::kEchec);
    EXPECT_EQ(s.sortie, "");
    EXPECT_EQ(s.erreurs, "Impossible d'enregistrer le fichier " + cible + " : " + g.raison + "\n");
    EXPECT_EQ(Lit(Chemin("ENTREE.QRV")), dossier);
    EXPECT_EQ(Lit(Chemin("lectures.txt")), "95\n");
    EXPECT_EQ(test::NomsDans(Chemin(".")), noms);
}

// The four names for ENTREE.QRV must each be recognised as the dossier read, and the two for
// lectures.txt as the readings file. Each is refused with the matching reason.
INSTANTIATE_TEST_SUITE_P(
    Cli, GardeDeLaSortie,
    testing::Values(Garde{"le_dossier", "ENTREE.QRV", "c'est le document lu."},
                    Garde{"autre_chemin_du_dossier", "./ENTREE.QRV", "c'est le document lu."},
                    Garde{"lien_vers_le_dossier", "lien.QRV", "c'est le document lu."},
                    Garde{"lien_physique_du_dossier", "physique.QRV", "c'est le document lu."},
                    Garde{"les_lectures", "lectures.txt", "c'est le fichier des pressions lu."},
                    Garde{"lien_vers_les_lectures", "lien.txt", "c'est le fichier des pressions lu."}),
    [](const auto& i) { return std::string(i.param.nom); });

}  // namespace
}  // namespace qrv
