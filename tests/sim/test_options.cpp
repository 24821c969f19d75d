// The simulator's command line and the operator's commands.

#include "operateur.h"
#include "options.h"

#include "etalon.h"

#include <gtest/gtest.h>

namespace qrv::sim {
namespace {

const DateCalendrier kAujourdhui{2026, 12, 12};

std::optional<ReglagesSim> Lit(std::vector<std::string> arguments, std::string* erreur = nullptr) {
    std::string e;
    auto r = LitOptions(arguments, kAujourdhui, e);
    if (erreur) *erreur = e;
    return r;
}

TEST(SimOptions, ParDefautUneConsoleBPNGEnDate) {
    const auto r = Lit({});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lien, "/tmp/qrv-console");
    EXPECT_EQ(r->console.type, TypeConsole::BPNG);
    const auto v = DecodeEtalon(r->console.enregistrement);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Numero, "287-0306");
    EXPECT_EQ(v->Capteur, "V00450/14");
    EXPECT_EQ(v->DateEtalonnage, (DateCalendrier{2026, 12, 1}));
    EXPECT_DOUBLE_EQ(v->Gain, 15.5423);
}

TEST(SimOptions, EnregistrementDesChampsDonnes) {
    const auto r = Lit({"--type", "HP", "--numero", "314-0512", "--capteur", "X2633/6", "--etalonnage",
                        "07/01/2008", "--gain", "72.8999", "--delai", "150", "--perte", "4", "--muet-apres",
                        "12.5", "--garbage", "--trames-longues", "--interrogation", "--lien", "/tmp/x"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->console.type, TypeConsole::HP);
    const auto v = DecodeEtalon(r->console.enregistrement);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Numero, "314-0512");
    EXPECT_EQ(v->Capteur, "X02633/06");
    EXPECT_EQ(v->DateEtalonnage, (DateCalendrier{2008, 1, 7}));
    EXPECT_DOUBLE_EQ(v->Gain, 72.8999);
    const Defauts& d = r->console.defauts;
    EXPECT_DOUBLE_EQ(r->console.delai, 0.150);
    EXPECT_EQ(d.perte, 4);
    EXPECT_EQ(d.muetApres, 12.5);
    EXPECT_TRUE(d.garbage && d.tramesLongues && d.interrogation);
    EXPECT_EQ(r->lien, "/tmp/x");
}

TEST(SimOptions, EnregistrementBrutOuFausseSomme) {
    const auto brut = Lit({"--enregistrement", "nkx/&-V%*W2+{+s"});
    ASSERT_TRUE(brut);
    EXPECT_EQ(brut->console.enregistrement, "nkx/&-V%*W2+{+s");

    const auto faux = Lit({"--checksum-faux"});
    const auto juste = Lit({});
    ASSERT_TRUE(faux && juste);
    EXPECT_FALSE(DecodeEtalon(faux->console.enregistrement));
    EXPECT_EQ(faux->console.enregistrement.substr(0, 14), juste->console.enregistrement.substr(0, 14));
}

TEST(SimOptions, ArgumentsRefuses) {
    const std::pair<std::vector<std::string>, const char*> cas[] = {
        {{"--type", "XP"}, "--type: bad value"},
        {{"--type"}, "--type needs a value"},
        {{"--vitesse", "3"}, "unknown option --vitesse"},
        {{"--numero", "199-0306"}, "console number"},
        {{"--numero", "287-0313"}, "console number"},
        {{"--numero", "2870306"}, "console number"},
        {{"--capteur", "v00450/14"}, "sensor"},
        {{"--capteur", "V123456/1"}, "sensor"},
        {{"--gain", "72.9"}, "gain"},
        {{"--gain", "-1"}, "gain"},
        {{"--etalonnage", "31/02/2008"}, "--etalonnage: bad value"},
        {{"--delai", "-5"}, "--delai: bad value"},
        {{"--fuite", "-1"}, "--fuite: bad value"},
    };
    for (const auto& [arguments, message] : cas) {
        std::string erreur;
        EXPECT_FALSE(Lit(arguments, &erreur)) << message;
        EXPECT_EQ(erreur.rfind(message, 0), 0u) << erreur;
    }
}

// "--version" alone is the program's version; with a value, the firmware of
// the simulated console, as scripts give it.
TEST(SimOptions, VersionDuProgrammeOuDeLaConsole) {
    const auto seule = Lit({"--version"});
    ASSERT_TRUE(seule);
    EXPECT_TRUE(seule->version);
    const auto firmware = Lit({"--version", "02.00"});
    ASSERT_TRUE(firmware);
    EXPECT_FALSE(firmware->version);
    EXPECT_EQ(firmware->console.version, "02.00");
    std::string erreur;
    EXPECT_FALSE(Lit({"--type", "BP", "--version"}, &erreur));
    EXPECT_EQ(erreur, "--version needs a value");
}

TEST(SimOperateur, CommandesDeLEntreeStandard) {
    std::vector<std::string> journal;
    ConsoleSimulee c(ReglagesConsole{}, [&](const std::string& l) { journal.push_back(l); });
    EXPECT_NE(CommandeOperateur(c, "p 95").texte.find("pressure 95.00"), std::string::npos);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_TRUE(journal[0].ends_with("operator: p 95")) << journal[0];
    EXPECT_DOUBLE_EQ(c.Pression().Vraie(), 95.0);
    CommandeOperateur(c, "fuite 6");
    EXPECT_DOUBLE_EQ(c.Pression().Parametres().fuite, 6.0);
    CommandeOperateur(c, "perte 5");
    EXPECT_EQ(c.Pannes().perte, 5);
    CommandeOperateur(c, "delai 250");
    EXPECT_DOUBLE_EQ(c.Delai(), 0.25);
    EXPECT_EQ(CommandeOperateur(c, "garbage").texte, "garbage on");
    EXPECT_EQ(CommandeOperateur(c, "garbage").texte, "garbage off");
    EXPECT_EQ(CommandeOperateur(c, "longues").texte, "long frames on");
    EXPECT_TRUE(c.Pannes().tramesLongues);
    CommandeOperateur(c, "interrogation");
    EXPECT_TRUE(c.Pannes().interrogation);
    CommandeOperateur(c, "muet");
    EXPECT_TRUE(c.Muette());
    CommandeOperateur(c, "parle");
    EXPECT_FALSE(c.Muette());
    EXPECT_EQ(CommandeOperateur(c, "p beaucoup").texte, "expected a number");
    EXPECT_EQ(CommandeOperateur(c, "profil /nonexistent/x").texte, "cannot open /nonexistent/x");
    EXPECT_NE(CommandeOperateur(c, "vite").texte.find("unknown command"), std::string::npos);
    EXPECT_NE(CommandeOperateur(c, "aide").texte.find("quitter"), std::string::npos);
    EXPECT_TRUE(CommandeOperateur(c, "quitter").quitter);
    EXPECT_TRUE(CommandeOperateur(c, "  ").texte.empty());
}

}  // namespace
}  // namespace qrv::sim
