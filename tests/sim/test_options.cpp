// The simulator's command line and the operator's commands.

#include "operateur.h"
#include "options.h"

#include "etalon.h"

#include <gtest/gtest.h>

namespace qrv::sim {
namespace {

// A fixed current date handed to LitOptions on every parse, so anything it derives from the date
// is the same from run to run.
const DateCalendrier kAujourdhui{2026, 12, 12};

// Always collects LitOptions' message in a local string and copies it out only when the caller
// passes somewhere to put it; an empty optional means the arguments were refused.
std::optional<ReglagesSim> Lit(std::vector<std::string> arguments, std::string* erreur = nullptr) {
    std::string e;
    auto r = LitOptions(arguments, kAujourdhui, e);
    if (erreur) *erreur = e;
    return r;
}

// With no argument at all, the settings carry a link path, the BPNG type and a ready-made record
// that decodes to a full console identity.
TEST(SimOptions, ParDefautUneConsoleBPNGEnDate) {
    const auto r = Lit({});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lien, "/tmp/qrv-console");
    EXPECT_EQ(r->console.type, TypeConsole::BPNG);
    // Going through DecodeEtalon checks that the stored record is well formed and its checksum
    // holds, not just that a string was stored.
    const auto v = DecodeEtalon(r->console.enregistrement);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Numero, "287-0306");
    EXPECT_EQ(v->Capteur, "V00450/14");
    EXPECT_EQ(v->DateEtalonnage, (DateCalendrier{2026, 12, 1}));
    EXPECT_DOUBLE_EQ(v->Gain, 15.5423);
}

TEST(SimOptions, EnregistrementDesChampsDonnes) {
    // Valued options and bare flags ("--garbage", "--trames-longues", "--interrogation") are mixed
    // in one line, so a flag must not swallow the option after it.
    const auto r = Lit({"--type", "HP", "--numero", "314-0512", "--capteur", "X2633/6", "--etalonnage",
                        "07/01/2008", "--gain", "72.8999", "--delai", "150", "--perte", "4", "--muet-apres",
                        "12.5", "--garbage", "--trames-longues", "--interrogation", "--lien", "/tmp/x"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->console.type, TypeConsole::HP);
    const auto v = DecodeEtalon(r->console.enregistrement);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Numero, "314-0512");
    // The record holds the sensor with zero-padded parts, so "X2633/6" decodes as "X02633/06".
    EXPECT_EQ(v->Capteur, "X02633/06");
    // The date is read day first: "07/01/2008" is 7 January 2008.
    EXPECT_EQ(v->DateEtalonnage, (DateCalendrier{2008, 1, 7}));
    EXPECT_DOUBLE_EQ(v->Gain, 72.8999);
    const Defauts& d = r->console.defauts;
    // "--delai" is given in milliseconds and kept in seconds: 150 becomes 0.150.
    EXPECT_DOUBLE_EQ(r->console.delai, 0.150);
    EXPECT_EQ(d.perte, 4);
    EXPECT_EQ(d.muetApres, 12.5);
    EXPECT_TRUE(d.garbage && d.tramesLongues && d.interrogation);
    EXPECT_EQ(r->lien, "/tmp/x");
}

TEST(SimOptions, EnregistrementBrutOuFausseSomme) {
    // A raw record is stored exactly as given, neither checked nor re-encoded.
    const auto brut = Lit({"--enregistrement", "nkx/&-V%*W2+{+s"});
    ASSERT_TRUE(brut);
    EXPECT_EQ(brut->console.enregistrement, "nkx/&-V%*W2+{+s");

    // "--checksum-faux" makes a record that no longer decodes, while its first 14 characters still
    // match the default one, so the change lies beyond them.
    const auto faux = Lit({"--checksum-faux"});
    const auto juste = Lit({});
    ASSERT_TRUE(faux && juste);
    EXPECT_FALSE(DecodeEtalon(faux->console.enregistrement));
    EXPECT_EQ(faux->console.enregistrement.substr(0, 14), juste->console.enregistrement.substr(0, 14));
}

// Each case pairs refused arguments with the start of the expected message; a missing value and a
// bad value give different messages, and "31/02/2008" is refused because February has no 31st day.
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
        {{"--perte-aleatoire", "-0.0001"}, "--perte-aleatoire: bad value \"-0.0001\" (expected a probability"},
        {{"--perte-aleatoire", "1.0001"}, "--perte-aleatoire: bad value"},
        {{"--perte-aleatoire", "0,5"}, "--perte-aleatoire: bad value"},
        {{"--perte-aleatoire", "5%"}, "--perte-aleatoire: bad value"},
        {{"--perte-aleatoire"}, "--perte-aleatoire needs a value"},
        {{"--graine", "-1"}, "--graine: bad value \"-1\" (expected a whole number"},
        {{"--graine", "4294967296"}, "--graine: bad value"},
        {{"--graine", "2.5"}, "--graine: bad value"},
        {{"--graine", "sept"}, "--graine: bad value"},
    };
    for (const auto& [arguments, message] : cas) {
        std::string erreur;
        EXPECT_FALSE(Lit(arguments, &erreur)) << message;
        // rfind with position 0 can only match at the very start, so 0 means the error begins with
        // the expected text.
        EXPECT_EQ(erreur.rfind(message, 0), 0u) << erreur;
    }
}

// The random loss and its seed, at their limits and between them.
TEST(SimOptions, PerteAleatoireEtGraine) {
    // Without the options, nothing is lost at random and the seed is 1.
    const auto defaut = Lit({});
    ASSERT_TRUE(defaut);
    EXPECT_EQ(defaut->console.defauts.perteAleatoire, 0.0);
    EXPECT_EQ(defaut->console.graine, 1u);

    // The cases reach both ends of each range: probability 0 and 1, and seeds 0 and 4294967295,
    // the largest 32-bit unsigned value. They also cover a leading "+" on the seed and the
    // exponent form "5e-2".
    const struct {
        const char* perte;
        double probabilite;
        const char* graine;
        unsigned valeur;
    } cas[] = {
        {"0", 0.0, "0", 0u},
        {"1", 1.0, "4294967295", 4294967295u},
        {"0.05", 0.05, "+42", 42u},
        {"5e-2", 0.05, "7", 7u},
        {"1.0", 1.0, "1", 1u},
    };
    for (const auto& c : cas) {
        std::string erreur;
        const auto r = Lit({"--perte-aleatoire", c.perte, "--graine", c.graine}, &erreur);
        ASSERT_TRUE(r) << c.perte << " " << c.graine << ": " << erreur;
        // A double comparison, because "0.05" and "5e-2" must both come out as the same nearest
        // double.
        EXPECT_DOUBLE_EQ(r->console.defauts.perteAleatoire, c.probabilite) << c.perte;
        EXPECT_EQ(r->console.graine, c.valeur) << c.graine;
    }
    // The usage text has to document both options with their placeholders.
    EXPECT_NE(std::string(kUsage).find("--perte-aleatoire P"), std::string::npos);
    EXPECT_NE(std::string(kUsage).find("--graine N"), std::string::npos);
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
    // A valueless "--version" asks for the program's version only when it is the only argument;
    // after other options it is refused as lacking a value.
    EXPECT_FALSE(Lit({"--type", "BP", "--version"}, &erreur));
    EXPECT_EQ(erreur, "--version needs a value");
}

// CommandeOperateur applies one line to the console and returns a reply text and a flag asking to
// quit.
TEST(SimOperateur, CommandesDeLEntreeStandard) {
    std::vector<std::string> journal;
    // The callback collects the console's journal, so the test can check that each command is
    // logged.
    ConsoleSimulee c(ReglagesConsole{}, [&](const std::string& l) { journal.push_back(l); });
    EXPECT_NE(CommandeOperateur(c, "p 95").texte.find("pressure 95.00"), std::string::npos);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_TRUE(journal[0].ends_with("operator: p 95")) << journal[0];
    EXPECT_DOUBLE_EQ(c.Pression().Vraie(), 95.0);
    CommandeOperateur(c, "fuite 6");
    EXPECT_DOUBLE_EQ(c.Pression().Parametres().fuite, 6.0);
    CommandeOperateur(c, "perte 5");
    EXPECT_EQ(c.Pannes().perte, 5);
    // As on the command line, "delai" is in milliseconds: 250 becomes 0.25 s.
    CommandeOperateur(c, "delai 250");
    EXPECT_DOUBLE_EQ(c.Delai(), 0.25);
    // "garbage" toggles, so two calls in a row turn it on, then off.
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
    // Bad input is answered in the reply text and the console is left running.
    EXPECT_EQ(CommandeOperateur(c, "p beaucoup").texte, "expected a number");
    EXPECT_EQ(CommandeOperateur(c, "profil /nonexistent/x").texte, "cannot open /nonexistent/x");
    EXPECT_NE(CommandeOperateur(c, "vite").texte.find("unknown command"), std::string::npos);
    EXPECT_NE(CommandeOperateur(c, "aide").texte.find("quitter"), std::string::npos);
    EXPECT_TRUE(CommandeOperateur(c, "quitter").quitter);
    // A blank line is ignored with an empty reply.
    EXPECT_TRUE(CommandeOperateur(c, "  ").texte.empty());
}

// A bad value is answered and changes nothing; the probability and the seed
// stay what they were.
TEST(SimOperateur, PerteAleatoireEtGraine) {
    // One console serves every case in turn, so each line acts on the state the previous lines
    // left. This is how the refused lines show that the probability stays at 1.0 and the seed
    // stays at 0.
    ConsoleSimulee c(ReglagesConsole{});
    const struct {
        const char* ligne;
        const char* reponse;
        double probabilite;
        unsigned graine;
    } cas[] = {
        {"perte-aleatoire 0.05", "each reply lost with probability 0.05", 0.05, 1u},
        {"perte-aleatoire 1", "each reply lost with probability 1", 1.0, 1u},
        {"perte-aleatoire 1.0001", "expected a probability from 0 to 1", 1.0, 1u},
        {"perte-aleatoire -0.0001", "expected a probability from 0 to 1", 1.0, 1u},
        {"perte-aleatoire", "expected a probability from 0 to 1", 1.0, 1u},
        {"perte-aleatoire un", "expected a probability from 0 to 1", 1.0, 1u},
        {"perte-aleatoire 0", "no reply lost at random", 0.0, 1u},
        {"graine 4294967295", "seed 4294967295: random bytes and losses drawn afresh", 0.0, 4294967295u},
        {"graine 0", "seed 0: random bytes and losses drawn afresh", 0.0, 0u},
        {"graine 4294967296", "expected a whole number from 0 to 4294967295", 0.0, 0u},
        {"graine -1", "expected a whole number from 0 to 4294967295", 0.0, 0u},
        {"graine 2.5", "expected a whole number from 0 to 4294967295", 0.0, 0u},
    };
    for (const auto& k : cas) {
        EXPECT_EQ(CommandeOperateur(c, k.ligne).texte, k.reponse) << k.ligne;
        EXPECT_DOUBLE_EQ(c.Pannes().perteAleatoire, k.probabilite) << k.ligne;
        EXPECT_EQ(c.Graine(), k.graine) << k.ligne;
    }
    const std::string aide = CommandeOperateur(c, "aide").texte;
    EXPECT_NE(aide.find("perte-aleatoire P"), std::string::npos);
    EXPECT_NE(aide.find("graine N"), std::string::npos);
}

}  // namespace
}  // namespace qrv::sim
