// qrv en1610 air: the EN 1610 parameters as the definition form shows them,
// in text and JSON, and the command-line errors.

#include <gtest/gtest.h>

#include <sstream>

#include "commandes.h"
#include "json.h"

namespace qrv {
namespace {

struct Sortie {
    int statut;
    std::string sortie, erreurs;
};

Sortie Execute(std::vector<std::string> args) {
    args.insert(args.begin(), {"en1610", "air"});
    std::ostringstream sortie, erreurs;
    const int statut = cli::Execute(args, sortie, erreurs);
    return {statut, sortie.str(), erreurs.str()};
}

json::Valeur Json(const std::vector<std::string>& args) {
    std::vector<std::string> a = args;
    a.push_back("--json");
    const Sortie s = Execute(a);
    EXPECT_EQ(s.statut, cli::kSucces) << s.erreurs;
    return json::Analyse(s.sortie);
}

std::string Chaine(const json::Valeur& v, std::string_view cle) {
    const json::Valeur* m = v.Cherche(cle);
    if (!m) return "<absent>";
    if (m->type == json::Type::Nul) return "null";
    return m->texte;
}

TEST(En1610Air, TexteUneLigneParMethode) {
    const Sortie s = Execute({"--type", "canalisation", "--diametre", "300", "--materiau", "PVC"});
    EXPECT_EQ(s.statut, cli::kSucces);
    EXPECT_EQ(s.erreurs, "");
    EXPECT_EQ(s.sortie,
              "LA\t10mB-7,5mB\tp0=10\tdp=2.5\tpression_finale=7.5\tduree=420\n"
              "LB\t50mB-40mB\tp0=50\tdp=10\tpression_finale=40.0\tduree=360\n"
              "LC\t100mB-85mB\tp0=100\tdp=15\tpression_finale=85.0\tduree=240\n"
              "LD\t200mB-185mB\tp0=200\tdp=15\tpression_finale=185.0\tduree=120\n");
    const Sortie ns = Execute({"--type", "regard", "--diametre", "x", "--materiau", "PVC", "--p0", "-100", "--dp", "y"});
    EXPECT_EQ(ns.sortie, "-\tNon Standard\tp0=-100\tdp=y\tpression_finale=\tduree=####\n");
}

TEST(En1610Air, JsonComplet) {
    const Sortie s = Execute({"--json", "--type=branchement-regard", "--diametre=200", "--materiau=Béton", "--impregnation",
                              "--p0=-100", "--dp=15"});
    EXPECT_EQ(s.statut, cli::kSucces);
    EXPECT_EQ(s.sortie,
              "{\n"
              "  \"type\": \"TEST A L'AIR DE BRANCHEMENT (REGARD)\",\n"
              "  \"diametre\": \"200\",\n"
              "  \"materiau\": \"Béton\",\n"
              "  \"impregnation\": \"AVEC\",\n"
              "  \"methodes\": [\n"
              "    {\"methode\": \"Non Standard\", \"norme\": null, \"p0\": \"-100\", \"dp\": \"15\", "
              "\"pression_finale\": \"-85.0\", \"libelle_dp\": \"Elévation de pression tolérée (mB) :\", "
              "\"duree_s\": -150, \"duree_affichee\": \"####\"}\n"
              "  ]\n"
              "}\n");
}

struct CasJson {
    const char* nom;
    std::vector<std::string> args;
    const char* impregnation;
    // Per method line: norme, p0, dp, pression_finale, libelle_dp, duree_s, duree_affichee.
    std::vector<std::array<const char*, 7>> methodes;
};

void PrintTo(const CasJson& c, std::ostream* os) { *os << c.nom; }

class En1610AirJson : public testing::TestWithParam<CasJson> {};

constexpr const char* kChute = "Chute de pression tolérée (mB) :";
constexpr const char* kElevation = "Elévation de pression tolérée (mB) :";

TEST_P(En1610AirJson, ChampsDuFormulaire) {
    const CasJson& c = GetParam();
    const json::Valeur v = Json(c.args);
    EXPECT_EQ(Chaine(v, "impregnation"), c.impregnation);
    const json::Valeur* methodes = v.Cherche("methodes");
    ASSERT_TRUE(methodes);
    ASSERT_EQ(methodes->elements.size(), c.methodes.size());
    for (std::size_t i = 0; i < c.methodes.size(); ++i) {
        SCOPED_TRACE(i);
        const json::Valeur& m = methodes->elements[i];
        const auto& a = c.methodes[i];
        EXPECT_EQ(Chaine(m, "norme"), a[0]);
        EXPECT_EQ(Chaine(m, "p0"), a[1]);
        EXPECT_EQ(Chaine(m, "dp"), a[2]);
        EXPECT_EQ(Chaine(m, "pression_finale"), a[3]);
        EXPECT_EQ(Chaine(m, "libelle_dp"), a[4]);
        EXPECT_EQ(Chaine(m, "duree_s"), a[5]);
        EXPECT_EQ(Chaine(m, "duree_affichee"), a[6]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, En1610AirJson,
    testing::Values(
        CasJson{"regard DN800 PVC: durees divisees par deux",
                {"--type", "regard", "--diametre", "800", "--materiau", "PVC"},
                "SANS",
                {{"LA", "10", "2.5", "7.5", kChute, "570", "570"},
                 {"LB", "50", "10", "40.0", kChute, "450", "450"},
                 {"LC", "100", "15", "85.0", kChute, "330", "330"},
                 {"LD", "200", "15", "185.0", kChute, "150", "150"}}},
        CasJson{"beton non impregne LA et LC",
                {"--type", "canalisation", "--diametre", "400", "--materiau", "Béton"},
                "SANS",
                {{"LA", "10", "2.5", "7.5", kChute, "420", "420"},
                 {"LB", "50", "10", "40.0", kChute, "360", "360"},
                 {"LC", "100", "15", "85.0", kChute, "240", "240"},
                 {"LD", "200", "15", "185.0", kChute, "120", "120"}}},
        CasJson{"impregnation sans effet hors beton",
                {"--type", "canalisation", "--diametre", "300", "--materiau", "Segments de béton", "--impregnation"},
                "SANS",
                {{"LA", "10", "2.5", "7.5", kChute, "420", "420"},
                 {"LB", "50", "10", "40.0", kChute, "360", "360"},
                 {"LC", "100", "15", "85.0", kChute, "240", "240"},
                 {"LD", "200", "15", "185.0", kChute, "120", "120"}}},
        CasJson{"diametre illisible: 0 et ####",
                {"--type", "branchement-canalisation", "--diametre", "", "--materiau", ""},
                "SANS",
                {{"LA", "10", "2.5", "7.5", kChute, "0", "####"},
                 {"LB", "50", "10", "40.0", kChute, "0", "####"},
                 {"LC", "100", "15", "85.0", kChute, "0", "####"},
                 {"LD", "200", "15", "185.0", kChute, "0", "####"}}},
        CasJson{"non standard depression",
                {"--type", "canalisation", "--diametre", "300", "--materiau", "PVC", "--p0", "-100", "--dp", "15"},
                "SANS",
                {{"null", "-100", "15", "-85.0", kElevation, "-210", "####"}}},
        CasJson{"non standard DN100 hors tableau",
                {"--type", "canalisation", "--diametre", "100", "--materiau", "PVC", "--p0", "30", "--dp", "6"},
                "SANS",
                {{"null", "30", "6", "24.0", kChute, "240", "240"}}},
        CasJson{"non standard p0 egal a la chute: formule sans valeur",
                {"--type", "canalisation", "--diametre", "300", "--materiau", "PVC", "--p0", "10", "--dp", "10"},
                "SANS",
                {{"null", "10", "10", "0.0", kChute, "null", "####"}}},
        CasJson{"non standard chute plus grande que p0",
                {"--type", "canalisation", "--diametre", "300", "--materiau", "PVC", "--p0", "10", "--dp", "20"},
                "SANS",
                {{"null", "10", "20", "-10.0", kChute, "null", "####"}}},
        // A field that is not a number leaves the form's last readable values
        // (50 / 10 of LB, selected when the form opens) for the duration.
        CasJson{"non standard p0 '-' en cours de saisie",
                {"--type", "canalisation", "--diametre", "300", "--materiau", "PVC", "--p0", "-", "--dp", "15"},
                "SANS",
                {{"null", "-", "15", "", kChute, "360", "360"}}},
        CasJson{"non standard chute vide: -100 / 10",
                {"--type", "canalisation", "--diametre", "300", "--materiau", "PVC", "--p0=-100", "--dp="},
                "SANS",
                {{"null", "-100", "", "", kElevation, "-150", "####"}}}),
    [](const testing::TestParamInfo<CasJson>& i) { return "cas" + std::to_string(i.index); });

TEST(En1610Air, ValeursCommencantParUnTiret) {
    const Sortie separe = Execute({"--type", "canalisation", "--diametre", "300", "--materiau", "PVC", "--p0", "-100",
                                   "--dp", "-5"});
    const Sortie egal = Execute({"--type=canalisation", "--diametre=300", "--materiau=PVC", "--p0=-100", "--dp=-5"});
    EXPECT_EQ(separe.statut, cli::kSucces);
    EXPECT_EQ(separe.sortie, egal.sortie);
    EXPECT_EQ(separe.sortie, "-\tNon Standard\tp0=-100\tdp=-5\tpression_finale=-105.0\tduree=90\n");
    // The word after an option is its value, whatever it looks like.
    const Sortie valeur = Execute({"--type", "canalisation", "--materiau", "--json", "--diametre", "300"});
    EXPECT_EQ(valeur.statut, cli::kSucces);
    EXPECT_EQ(valeur.sortie.substr(0, 3), "LA\t");
}

TEST(En1610Air, ErreursDeLigneDeCommande) {
    const std::vector<std::string> base = {"--type", "canalisation", "--diametre", "300", "--materiau", "PVC"};
    const struct {
        const char* nom;
        std::vector<std::string> args;
        bool sansBase;
    } cas[] = {
        {"type inconnu", {"--type", "tuyau", "--diametre", "300", "--materiau", "PVC"}, true},
        {"type manquant", {"--diametre", "300", "--materiau", "PVC"}, true},
        {"diametre manquant", {"--type", "regard", "--materiau", "PVC"}, true},
        {"materiau manquant", {"--type", "regard", "--diametre", "300"}, true},
        {"p0 sans dp", {"--p0", "100"}, false},
        {"dp sans p0", {"--dp", "15"}, false},
        {"valeur manquante en fin", {"--p0", "100", "--dp"}, false},
        {"option inconnue", {"--pression", "100"}, false},
        {"drapeau avec valeur", {"--json=oui"}, false},
        {"option repetee", {"--type", "regard"}, false},
        {"argument en trop", {"300"}, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<std::string> args = c.args;
        if (!c.sansBase) args.insert(args.begin(), base.begin(), base.end());
        const Sortie s = Execute(args);
        EXPECT_EQ(s.statut, cli::kUsage);
        EXPECT_EQ(s.sortie, "");
        EXPECT_NE(s.erreurs.find("usage:"), std::string::npos);
    }
    std::ostringstream sortie, erreurs;
    EXPECT_EQ(cli::Execute({"en1610"}, sortie, erreurs), cli::kUsage);
    EXPECT_EQ(cli::Execute({"en1610", "vapeur"}, sortie, erreurs), cli::kUsage);
    EXPECT_EQ(sortie.str(), "");
}

TEST(En1610Air, TexteQuiNEstPasDeLUtf8) {
    const Sortie s = Execute({"--type", "canalisation", "--diametre", "300", "--materiau", "B\xE9ton"});
    EXPECT_EQ(s.statut, cli::kEchec);
    EXPECT_EQ(s.sortie, "");
    EXPECT_NE(s.erreurs.find("UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace qrv
