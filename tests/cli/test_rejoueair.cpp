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

struct Sortie {
    int statut;
    std::string sortie, erreurs;
};

// Test 1 is a water test, test 2 an air test of 2 s at 100 mbar.
class RejoueAir : public test::DossierTemporaire {
protected:
    void SetUp() override {
        DossierTemporaire::SetUp();
        const char* ancien = std::getenv("XDG_CONFIG_HOME");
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
    void TearDown() override {
        if (xdgAvant_) setenv("XDG_CONFIG_HOME", xdgAvant_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        DossierTemporaire::TearDown();
    }

    Sortie Rejoue(const std::string& lectures, std::vector<std::string> options) {
        Ecrit(Chemin("lectures.txt"), lectures);
        std::vector<std::string> args = {"rejoue-air", Chemin("ENTREE.QRV"), "--pressions", Chemin("lectures.txt"),
                                         "-o", Chemin("SORTIE.QRV"), "--test", "2"};
        args.insert(args.end(), options.begin(), options.end());
        std::ostringstream sortie, erreurs;
        const int statut = cli::Execute(args, sortie, erreurs);
        return {statut, sortie.str(), erreurs.str()};
    }

    TRapport Resultat() {
        TRapport r;
        EXPECT_TRUE(r.Ouvre(Chemin("SORTIE.QRV")));
        return r;
    }

private:
    std::optional<std::string> xdgAvant_;
};

struct Cas {
    const char* nom;
    std::string lectures;
    std::vector<std::string> options;
    std::string attendu;
    std::string_view verdict;
    int nbMesures;
};
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class Rejeu : public RejoueAir, public testing::WithParamInterface<Cas> {};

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
    EXPECT_EQ(t.Mesures.size(), 10u);
    EXPECT_EQ(t.Observations, std::vector<std::string>{"garde"});
    EXPECT_EQ(r.Test(1).TypeTest, kEauCanalisation);
    EXPECT_EQ(r.Test(1).Resultat, "");
}

const std::string kDebutPhaseTest =
    "0 resultat NON EFFECTUE\n0 phase 3\n0 phase 4\n0 fleche-descend on\n0 console BA 00 64\n";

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

TEST_F(RejoueAir, PressionDeSecuriteDesReglages) {
    std::filesystem::create_directories(Chemin("xdg/Quorvel2"));
    Ecrit(Chemin("xdg/Quorvel2/Configuration.ini"), "[Testeur]\r\nPressionMaxDegonflage=20\r\n");
    const Sortie s = Rejoue("95 2\n80\n21\n", {"--phase-test", "--console", "HP/NG"});
    ASSERT_EQ(s.statut, cli::kSucces) << s.erreurs;
    EXPECT_NE(s.sortie.find("3 console BB 00 14\n"), std::string::npos) << s.sortie;
    EXPECT_TRUE(s.sortie.ends_with("etat: en cours\n")) << s.sortie;  // 21 > 20: still deflating
}

struct Refus {
    const char* nom;
    std::vector<std::string> args;  // after the dossier
    int statut;
};
void PrintTo(const Refus& r, std::ostream* os) { *os << r.nom; }

class Refuse : public RejoueAir, public testing::WithParamInterface<Refus> {};

TEST_P(Refuse, StatutEtMessage) {
    const Refus& c = GetParam();
    Ecrit(Chemin("lectures.txt"), "95\n");
    Ecrit(Chemin("mauvaises.txt"), "95 x\n");
    std::vector<std::string> args = {"rejoue-air", Chemin("ENTREE.QRV")};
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

TEST_F(RejoueAir, DureeQuiNEstPasUnNombre) {
    TRapport r;
    ASSERT_TRUE(r.Ouvre(Chemin("ENTREE.QRV")));
    r.Test(2).DureeTest = "####";
    ASSERT_TRUE(r.Enregistre());
    const Sortie s = Rejoue("95\n", {});
    EXPECT_EQ(s.statut, cli::kEchec);
    EXPECT_NE(s.erreurs.find("not a number"), std::string::npos);
}

}  // namespace
}  // namespace qrv
