// qrv en1610 air: the EN 1610 parameters as the definition form shows them,
// in text and JSON, and the command-line errors. qrv en1610 eau: the water
// window's texts for a section, a length, branches and a measure.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>

#include "commandes.h"
#include "json.h"

namespace qrv {
namespace {

// Result of one in-process run of the command: its return code and everything it wrote to standard
// output and to standard error, each captured as a string.
struct Sortie {
    int statut;
    std::string sortie, erreurs;
};

// Puts "en1610" "air" in front so each test lists only the options. It calls cli::Execute with
// string streams in place of the real outputs, so no process starts and the test reads both texts
// directly.
Sortie Execute(std::vector<std::string> args) {
    args.insert(args.begin(), {"en1610", "air"});
    std::ostringstream sortie, erreurs;
    const int statut = cli::Execute(args, sortie, erreurs);
    return {statut, sortie.str(), erreurs.str()};
}

// Adds --json and expects success. The EXPECT does not stop the test, so on failure whatever
// standard output holds is still handed to json::Analyse and later checks report the differences.
json::Valeur Json(const std::vector<std::string>& args) {
    std::vector<std::string> a = args;
    a.push_back("--json");
    const Sortie s = Execute(a);
    EXPECT_EQ(s.statut, cli::kSucces) << s.erreurs;
    return json::Analyse(s.sortie);
}

// Turns a member into a comparable string. A missing key gives "<absent>" and a JSON null gives
// "null", so the tables can name both. Any other value, numbers included, is read through its
// texte, which is why duree_s is written "570" in the tables and not 570.
std::string Chaine(const json::Valeur& v, std::string_view cle) {
    const json::Valeur* m = v.Cherche(cle);
    if (!m) return "<absent>";
    if (m->type == json::Type::Nul) return "null";
    return m->texte;
}

// In text mode each method is one tab-separated line: code, pressure label, p0, dp, final pressure
// and duration in seconds. For LA, 10 − 2.5 gives the 7.5 shown.
TEST(En1610Air, TexteUneLigneParMethode) {
    const Sortie s = Execute({"--type", "canalisation", "--diametre", "300", "--materiau", "PVC"});
    EXPECT_EQ(s.statut, cli::kSucces);
    EXPECT_EQ(s.erreurs, "");
    EXPECT_EQ(s.sortie,
              "LA\t10mB-7,5mB\tp0=10\tdp=2.5\tpression_finale=7.5\tduree=420\n"
              "LB\t50mB-40mB\tp0=50\tdp=10\tpression_finale=40.0\tduree=360\n"
              "LC\t100mB-85mB\tp0=100\tdp=15\tpression_finale=85.0\tduree=240\n"
              "LD\t200mB-185mB\tp0=200\tdp=15\tpression_finale=185.0\tduree=120\n");
    // Unreadable values still give exit success and a single non-standard line. The diameter "x"
    // leaves the duration "####", and dp "y" leaves the final pressure empty instead of failing.
    const Sortie ns = Execute({"--type", "regard", "--diametre", "x", "--materiau", "PVC", "--p0", "-100", "--dp", "y"});
    EXPECT_EQ(ns.sortie, "-\tNon Standard\tp0=-100\tdp=y\tpression_finale=\tduree=####\n");
}

// Mixes --name=value with the bare --impregnation flag, which on concrete gives "AVEC". A negative
// p0 makes the final pressure p0 + dp (−100 + 15 = −85.0), uses the rise label and has no norme.
// The negative duration −150 is displayed as "####".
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

// One parameterized JSON case. The name is only for failure output and test printing. Each method
// line lists its seven expected strings in the order the test reads them.
struct CasJson {
    const char* nom;
    std::vector<std::string> args;
    const char* impregnation;
    // Per method line: norme, p0, dp, pression_finale, libelle_dp, duree_s, duree_affichee.
    std::vector<std::array<const char*, 7>> methodes;
};

// gtest calls this to print a parameter, so failures show the case name and not a byte dump of the
// struct.
void PrintTo(const CasJson& c, std::ostream* os) { *os << c.nom; }

class En1610AirJson : public testing::TestWithParam<CasJson> {};

// Label for a pressure drop; the expected rows use it whenever p0 is positive, and kElevation when
// p0 is negative.
constexpr const char* kChute = "Chute de pression tolérée (mB) :";
constexpr const char* kElevation = "Elévation de pression tolérée (mB) :";

// The method count is asserted before the loop, so a missing or extra line stops the case before
// elements is indexed past its end.
TEST_P(En1610AirJson, ChampsDuFormulaire) {
    const CasJson& c = GetParam();
    const json::Valeur v = Json(c.args);
    EXPECT_EQ(Chaine(v, "impregnation"), c.impregnation);
    const json::Valeur* methodes = v.Cherche("methodes");
    ASSERT_TRUE(methodes);
    ASSERT_EQ(methodes->elements.size(), c.methodes.size());
    for (std::size_t i = 0; i < c.methodes.size(); ++i) {
        // Tags every failure inside the loop with the method index, since all lines are checked
        // with the same EXPECTs.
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

// Test names come from the index (cas0, cas1, …) because the case names hold spaces and accents,
// which gtest names cannot take. Among the cases, p0 = dp gives a final 0.0 and p0 < dp gives
// −10.0; both leave duree_s null and the display "####".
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

// A value that starts with '-' must be read as a value both after a separate option word and after
// '='. The two forms must print the same line: −100 + (−5) gives −105.0 with a duration of 90.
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

// Every case must give the usage status, nothing on standard output and a message containing
// "usage:". Cases marked sansBase stand alone; the others are added after a valid command, so
// "option repetee" repeats --type and "argument en trop" adds a stray positional word.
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
        // The base goes in front, so the faulty option is always the last thing the parser reads.
        if (!c.sansBase) args.insert(args.begin(), base.begin(), base.end());
        const Sortie s = Execute(args);
        EXPECT_EQ(s.statut, cli::kUsage);
        EXPECT_EQ(s.sortie, "");
        EXPECT_NE(s.erreurs.find("usage:"), std::string::npos);
    }
    // Both calls share the same streams: one has no subcommand, the other an unknown one. Only the
    // absence of any standard output is checked after both.
    std::ostringstream sortie, erreurs;
    EXPECT_EQ(cli::Execute({"en1610"}, sortie, erreurs), cli::kUsage);
    EXPECT_EQ(cli::Execute({"en1610", "vapeur"}, sortie, erreurs), cli::kUsage);
    EXPECT_EQ(sortie.str(), "");
}

// A lone byte 0xE9 is not valid UTF-8. It gives the failure status kEchec, not kUsage, with no
// output and an error naming UTF-8.
TEST(En1610Air, TexteQuiNEstPasDeLUtf8) {
    const Sortie s = Execute({"--type", "canalisation", "--diametre", "300", "--materiau", "B\xE9ton"});
    EXPECT_EQ(s.statut, cli::kEchec);
    EXPECT_EQ(s.sortie, "");
    EXPECT_NE(s.erreurs.find("UTF-8"), std::string::npos);
}


// --- en1610 eau -------------------------------------------------------------

Sortie ExecuteEau(std::vector<std::string> args) {
    // Same as Execute but for the water subcommand, with "en1610" "eau" put in front.
    args.insert(args.begin(), {"en1610", "eau"});
    std::ostringstream sortie, erreurs;
    const int statut = cli::Execute(args, sortie, erreurs);
    return {statut, sortie.str(), erreurs.str()};
}

// The expected figures fit a pipe's wall area: π × 0.3 m × 50 m = 47.12 m², and 47.12 × 0.15 =
// 7.07 tolerated. The 0.88 l volume equals the DN300 cross-section, 0.0707 m², times 12.5 mm. The
// measure is above 7.07, so conforme is false, and theorique is null outside METHODE W.
TEST(En1610Eau, JsonComplet) {
    const Sortie s = ExecuteEau({"--type", "canalisation", "--methode", "4 METRES C.E", "--longueur", "50",
                                 "--diametre", "300", "--nb-branchements", "0", "--mesure", "12.5", "--json"});
    EXPECT_EQ(s.statut, cli::kSucces) << s.erreurs;
    EXPECT_EQ(s.sortie,
              "{\n"
              "  \"type\": \"TEST A L'EAU DE CANALISATION\",\n"
              "  \"methode\": \"4 METRES C.E\",\n"
              "  \"surface\": \"47.12 m²\",\n"
              "  \"taux\": \"(0.15 l/m²)\",\n"
              "  \"avec_sans\": \"avec\",\n"
              "  \"appoint_tolere\": \"7.07\",\n"
              "  \"appoint_tolere_rouge\": false,\n"
              "  \"theorique\": null,\n"
              "  \"mesure\": {\"volume\": \"( soit 0.88 l )\", \"appoint_effectif\": \"12.50\", \"rouge\": false, "
              "\"conforme\": false}\n"
              "}\n");
}

// A number typed with a French decimal comma reads as with a point.
TEST(En1610, VirguleDecimale) {
    // Each case runs once with commas and once with points. The comma run must succeed and print
    // exactly what the point run prints; the point run's status is not checked on its own.
    const struct {
        bool eau;
        std::vector<std::string> virgule, point;
    } cas[] = {
        {false, {"--type=regard", "--diametre=800,5", "--materiau=PVC"}, {"--type=regard", "--diametre=800.5", "--materiau=PVC"}},
        {false, {"--type=canalisation", "--diametre=300", "--materiau=PVC", "--p0=-99,5", "--dp=7,5"},
         {"--type=canalisation", "--diametre=300", "--materiau=PVC", "--p0=-99.5", "--dp=7.5"}},
        {true,
         {"--type=canalisation", "--methode=4 METRES C.E", "--longueur=50,5", "--cotes=300,5x200", "--branche=160:2,5",
          "--mesure=8,5"},
         {"--type=canalisation", "--methode=4 METRES C.E", "--longueur=50.5", "--cotes=300.5x200", "--branche=160:2.5",
          "--mesure=8.5"}},
    };
    for (const auto& c : cas) {
        const Sortie v = c.eau ? ExecuteEau(c.virgule) : Execute(c.virgule);
        const Sortie p = c.eau ? ExecuteEau(c.point) : Execute(c.point);
        EXPECT_EQ(v.statut, cli::kSucces) << v.erreurs;
        EXPECT_EQ(v.sortie, p.sortie);
    }
}

// Text mode prints key=value lines in a fixed order. For a DN1000 chamber 3 m deep the expected
// 10.21 m² is the wall, π × 3, plus the floor, π × 0.5². The measure 4.08 equals the tolerated
// 4.08, so the result is conforme.
TEST(En1610Eau, Texte) {
    const Sortie s = ExecuteEau({"--type=regard", "--methode=METHODE W", "--longueur=3", "--diametre=1000",
                                 "--mesure=4.08"});
    EXPECT_EQ(s.statut, cli::kSucces);
    EXPECT_EQ(s.sortie,
              "type=TEST A L'EAU DE REGARD\nmethode=METHODE W\nsurface=10.21 m²\ntaux=(0.40 l/m²)\navec_sans=sans\n"
              "appoint_tolere=4.08\nappoint_tolere_rouge=false\ntheorique=(Théorique : 300mB)\n"
              "volume=( soit 3.20 l )\nappoint_effectif=4.08\nrouge=false\nconforme=true\n");
}

// One parameterized water case. The measure block is optional, and its expected values are present
// exactly when the arguments carry --mesure.
struct CasEau {
    const char* nom;
    std::vector<std::string> args;
    // surface, taux, avec_sans, appoint_tolere, appoint_tolere_rouge, theorique
    std::array<const char*, 6> attendu;
    // volume, appoint_effectif, rouge, conforme; or nothing without --mesure
    std::optional<std::array<const char*, 4>> mesure;
};

void PrintTo(const CasEau& c, std::ostream* os) { *os << c.nom; }

class En1610EauJson : public testing::TestWithParam<CasEau> {};

// Accepts only a real JSON boolean: a missing key or a string "false" gives "<pas un booleen>" and
// cannot match the expected "true"/"false".
std::string Booleen(const json::Valeur& v, std::string_view cle) {
    const json::Valeur* m = v.Cherche(cle);
    if (!m || m->type != json::Type::Booleen) return "<pas un booleen>";
    return m->booleen ? "true" : "false";
}

// The mesure object must exist exactly when the case expects one. When it is absent the test
// returns early, after the top-level fields are checked.
TEST_P(En1610EauJson, TextesDeLaFenetre) {
    const CasEau& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const Sortie s = ExecuteEau(args);
    ASSERT_EQ(s.statut, cli::kSucces) << s.erreurs;
    const json::Valeur v = json::Analyse(s.sortie);
    EXPECT_EQ(Chaine(v, "surface"), c.attendu[0]);
    EXPECT_EQ(Chaine(v, "taux"), c.attendu[1]);
    EXPECT_EQ(Chaine(v, "avec_sans"), c.attendu[2]);
    EXPECT_EQ(Chaine(v, "appoint_tolere"), c.attendu[3]);
    EXPECT_EQ(Booleen(v, "appoint_tolere_rouge"), c.attendu[4]);
    EXPECT_EQ(Chaine(v, "theorique"), c.attendu[5]);
    const json::Valeur* mesure = v.Cherche("mesure");
    ASSERT_EQ(mesure != nullptr, c.mesure.has_value());
    if (!mesure) return;
    EXPECT_EQ(Chaine(*mesure, "volume"), (*c.mesure)[0]);
    EXPECT_EQ(Chaine(*mesure, "appoint_effectif"), (*c.mesure)[1]);
    EXPECT_EQ(Booleen(*mesure, "rouge"), (*c.mesure)[2]);
    EXPECT_EQ(Booleen(*mesure, "conforme"), (*c.mesure)[3]);
}

using A4 = std::array<const char*, 4>;

// Worked sums behind the rows: two 150:5 branches add 2 × π × 0.15 × 5 = 4.71 to 47.12, giving
// 51.84 m². A 1000 mm square 2 m deep gives 4 × 2 + 1 = 9.00 m², and 1000x500 gives 3 × 2 + 0.5 =
// 6.50 m². Exfiltration of 5 mm over π × 0.5² gives 3.93 l. The measure 7.07, equal to the
// tolerated value, still counts as conforme.
INSTANTIATE_TEST_SUITE_P(
    Cas, En1610EauJson,
    testing::Values(
        CasEau{"deux branchements: compte par defaut",
               {"--type", "canalisation", "--methode", "5 METRES C.E", "--longueur", "50", "--diametre", "300",
                "--branche", "150:5", "--branche=150:5"},
               {"51.84 m²", "(0.15 l/m²)", "avec", "7.78", "false", "null"}, std::nullopt},
        CasEau{"aucun branchement: compte 0, avec",
               {"--type", "canalisation", "--methode", "NON STANDARD", "--longueur", "50", "--diametre", "300"},
               {"47.12 m²", "(0.15 l/m²)", "avec", "7.07", "false", "null"}, std::nullopt},
        CasEau{"compte vide: sans, branchements ignores",
               {"--type", "canalisation", "--methode", "4 METRES C.E", "--longueur", "50", "--diametre", "300",
                "--branche", "150:5", "--nb-branchements", ""},
               {"47.12 m²", "(0.15 l/m²)", "sans", "7.07", "false", "null"}, std::nullopt},
        CasEau{"longueur de branchement vide: echec",
               {"--type", "canalisation", "--methode", "4 METRES C.E", "--longueur", "50", "--diametre", "300",
                "--branche", "160:"},
               {"?.?? m²", "(?.?? l/m²)", "avec", "0.00", "true", "null"}, std::nullopt},
        CasEau{"compte 36: au-dela des emplacements, echec",
               {"--type", "canalisation", "--methode", "4 METRES C.E", "--longueur", "50", "--diametre", "300",
                "--nb-branchements", "36"},
               {"?.?? m²", "(?.?? l/m²)", "avec", "0.00", "true", "null"}, std::nullopt},
        CasEau{"branchement sur regard: la reference ne compte pas",
               {"--type", "branchement-regard", "--methode", "4 METRES C.E", "--longueur", "10", "--diametre", "160",
                "--nb-branchements", "BR1"},
               {"5.03 m²", "(0.15 l/m²)", "sans", "0.75", "false", "null"}, std::nullopt},
        CasEau{"regard carre: cote A copiee",
               {"--type", "regard", "--methode", "4 METRES C.E", "--longueur", "2", "--cotes", "1000"},
               {"9.00 m²", "(0.40 l/m²)", "sans", "3.60", "false", "null"}, std::nullopt},
        CasEau{"regard rectangulaire",
               {"--type", "regard", "--methode", "4 METRES C.E", "--longueur", "2", "--cotes", "1000x500",
                "--mesure", "3"},
               {"6.50 m²", "(0.40 l/m²)", "sans", "2.60", "false", "null"}, A4{"( soit 1.50 l )", "3.00", "false", "false"}},
        CasEau{"cote B laissee vide",
               {"--type", "branchement-canalisation", "--methode", "4 METRES C.E", "--longueur", "2", "--cotes",
                "1000x"},
               {"4.00 m²", "(0.15 l/m²)", "sans", "0.60", "false", "null"}, std::nullopt},
        CasEau{"exfiltration 5 mm sur DN1000",
               {"--type", "regard", "--methode", "PAR EXFILTRATION", "--longueur", "3", "--diametre", "1000",
                "--mesure", "5"},
               {"10.21 m²", "(0.40 l/m²)", "sans", "4.08", "false", "null"}, A4{"( soit 3.93 l )", "3.93", "false", "true"}},
        CasEau{"longueur vide: surface du fond, pression ???",
               {"--type", "regard", "--methode", "METHODE W", "--longueur", "", "--diametre", "1000"},
               {"0.79 m²", "(0.40 l/m²)", "sans", "0.31", "false", "(Théorique : ???mB)"}, std::nullopt},
        // The length is typed before the section: the label keeps the
        // pressure it showed before the diameter made the computation fail.
        CasEau{"diametre illisible en methode W",
               {"--type", "regard", "--methode", "METHODE W", "--longueur", "3", "--diametre", "abc"},
               {"?.?? m²", "(?.?? l/m²)", "sans", "0.00", "true", "(Théorique : 300mB)"}, std::nullopt},
        CasEau{"longueur et diametre illisibles en methode W",
               {"--type", "regard", "--methode", "METHODE W", "--longueur", "x", "--diametre", "abc"},
               {"?.?? m²", "(?.?? l/m²)", "sans", "0.00", "true", "(Théorique : ???mB)"}, std::nullopt},
        CasEau{"longueur negative",
               {"--type", "canalisation", "--methode", "4 METRES C.E", "--longueur", "-5", "--diametre", "300",
                "--mesure", "1"},
               {"?.?? m²", "(?.?? l/m²)", "avec", "0.00", "true", "null"}, A4{"( soit 0.07 l )", "1.00", "false", "false"}},
        CasEau{"mesure illisible",
               {"--type", "canalisation", "--methode", "4 METRES C.E", "--longueur", "50", "--diametre", "300",
                "--mesure", "abc"},
               {"47.12 m²", "(0.15 l/m²)", "avec", "7.07", "false", "null"}, A4{"( soit 0 l )", "0.00", "true", "true"}},
        CasEau{"mesure egale a l'appoint tolere: conforme",
               {"--type", "canalisation", "--methode", "4 METRES C.E", "--longueur", "50", "--diametre", "300",
                "--mesure", "7.07"},
               {"47.12 m²", "(0.15 l/m²)", "avec", "7.07", "false", "null"}, A4{"( soit 0.50 l )", "7.07", "false", "true"}}),
    [](const testing::TestParamInfo<CasEau>& i) { return "cas" + std::to_string(i.index); });

// Every case must end with the usage status, no output and a "usage:" message. Unlike the JSON
// case that sets --nb-branchements to 36 and still succeeds, 36 real --branche options are refused
// here. Method names are matched exactly, so lower case is rejected.
TEST(En1610Eau, ErreursDeLigneDeCommande) {
    const std::vector<std::string> base = {"--type", "regard", "--methode", "4 METRES C.E", "--longueur", "3"};
    std::vector<std::string> trenteSix;
    for (int i = 0; i < 36; ++i) trenteSix.push_back("--branche=100:1");
    const struct {
        const char* nom;
        std::vector<std::string> args;
        bool sansBase;
    } cas[] = {
        {"type manquant", {"--methode", "4 METRES C.E", "--longueur", "3", "--diametre", "1000"}, true},
        {"methode manquante", {"--type", "regard", "--longueur", "3", "--diametre", "1000"}, true},
        {"longueur manquante", {"--type", "regard", "--methode", "4 METRES C.E", "--diametre", "1000"}, true},
        {"type inconnu", {"--type", "boite", "--methode", "4 METRES C.E", "--longueur", "3", "--diametre", "1"}, true},
        {"type d'air", {"--type", "joint", "--methode", "4 METRES C.E", "--longueur", "3", "--diametre", "1"}, true},
        {"methode inconnue", {"--type", "regard", "--methode", "SANS APPOINT", "--longueur", "3", "--diametre", "1"},
         true},
        {"methode en minuscules", {"--type", "regard", "--methode", "methode w", "--longueur", "3", "--diametre", "1"},
         true},
        {"ni diametre ni cotes", {}, false},
        {"diametre et cotes", {"--diametre", "1000", "--cotes", "1000"}, false},
        {"branche sans deux-points", {"--diametre", "1000", "--branche", "160"}, false},
        {"36 branches", trenteSix, false},
        {"methode repetee", {"--diametre", "1000", "--methode", "METHODE W"}, false},
        {"option de l'air", {"--diametre", "1000", "--materiau", "PVC"}, false},
        {"drapeau avec valeur", {"--diametre", "1000", "--json=oui"}, false},
        {"valeur manquante en fin", {"--diametre", "1000", "--mesure"}, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<std::string> args = c.args;
        if (!c.sansBase) args.insert(args.begin(), base.begin(), base.end());
        // The branch list carries no section, so --diametre goes in front here. That way the
        // branch count is the only fault in the command.
        if (std::string(c.nom) == "36 branches") args.insert(args.begin(), {"--diametre", "1000"});
        const Sortie s = ExecuteEau(args);
        EXPECT_EQ(s.statut, cli::kUsage);
        EXPECT_EQ(s.sortie, "");
        EXPECT_NE(s.erreurs.find("usage:"), std::string::npos);
    }
    // 35 branches are the most a test holds.
    std::vector<std::string> trenteCinq(trenteSix.begin() + 1, trenteSix.end());
    // Drops the first of the 36 branches, then wraps the remaining 35 in the base options and a
    // diameter, giving a command that is valid apart from the branch count.
    trenteCinq.insert(trenteCinq.begin(), base.begin(), base.end());
    trenteCinq.insert(trenteCinq.end(), {"--diametre", "1000"});
    EXPECT_EQ(ExecuteEau(trenteCinq).statut, cli::kSucces);
}

TEST(En1610Eau, ValeursCommencantParUnTiretEtUtf8) {
    const Sortie tiret = ExecuteEau({"--type", "regard", "--methode", "METHODE W", "--longueur", "-1", "--diametre",
                                     "1000", "--json"});
    EXPECT_EQ(tiret.statut, cli::kSucces);
    const json::Valeur v = json::Analyse(tiret.sortie);
    EXPECT_EQ(Chaine(v, "surface"), "?.?? m²");
    const Sortie latin1 = ExecuteEau({"--type", "regard", "--methode", "4 METRES C.E", "--longueur", "3",
                                      "--diametre", "1000", "--mesure", "\xE9"});
    EXPECT_EQ(latin1.statut, cli::kEchec);
    EXPECT_EQ(latin1.sortie, "");
    EXPECT_NE(latin1.erreurs.find("UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace qrv
