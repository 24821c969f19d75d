// The simulated console as a program sees it: which commands each type
// answers, what its replies hold, what its orders do to the pressure.

#include "console_simulee.h"
#include "identite.h"
#include "lecteur.h"

#include "etalon.h"
#include "texte.h"

#include <gtest/gtest.h>

#include <set>

namespace qrv::sim {
namespace {

using essai::Echange;
using essai::Octets;

// The error text is dropped and the result dereferenced, so every identity passed here has to
// build a record.
std::string Record(const Identite& id = {}) {
    std::string erreur;
    return *EnregistrementDe(id, erreur);
}

// Only the calibration date is set; the number, sensor and gain the decoding test expects come
// from the defaults of Identite.
Identite IdentiteEssai() {
    Identite id;
    id.etalonnage = {2008, 1, 14};
    return id;
}

// A leak of zero keeps the pressure at its initial value for the whole test.
ConsoleSimulee Console(TypeConsole type, double pression = 0.0, std::string record = Record(IdentiteEssai())) {
    ReglagesConsole r;
    r.type = type;
    r.enregistrement = std::move(record);
    r.pression.initiale = pression;
    r.pression.fuite = 0.0;
    return ConsoleSimulee(r);
}

// Aucune is among the types so that every row also checks it stays silent.
constexpr TypeConsole kTypes[] = {TypeConsole::BP, TypeConsole::HP, TypeConsole::BPNG, TypeConsole::HPNG,
                                  TypeConsole::Aucune};

TEST(ConsoleSimulee, ChaqueTypeNeRepondQuASesCommandes) {
    const std::string C7 = Octets({0xC7}), C8 = Octets({0xC8}), C9 = Octets({0xC9});
    const std::string B1 = Octets({0xB1}), B2 = Octets({0xB2});
    const struct {
        std::string commande;
        std::set<TypeConsole> repondent;
    } cas[] = {
        {"$1RID\r", {TypeConsole::BP}},    {"$2RID\r", {TypeConsole::HP}},
        {C8, {TypeConsole::BPNG}},         {C9, {TypeConsole::HPNG}},
        {"$1ND\r", {TypeConsole::BP}},     {"$2ND\r", {TypeConsole::HP}},
        {B1, {TypeConsole::BPNG}},         {B2, {TypeConsole::HPNG}},
        {C7, {TypeConsole::BPNG, TypeConsole::HPNG}},
        {"$3RID\r", {}},                   {"$1XYZ\r", {}},
    };
    for (const auto& c : cas)
        for (TypeConsole type : kTypes) {
            auto console = Console(type);
            // The number of frames is 1 for a type in the row's set and 0 otherwise; 0xC7 is the
            // one command both byte types answer.
            EXPECT_EQ(Echange(console, c.commande).size(), c.repondent.count(type))
                << NomType(type) << " " << Lisible(c.commande);
        }
}

// Text and byte consoles are expected to send the same record, so one decoding check covers all
// four.
TEST(ConsoleSimulee, EnregistrementLuSeDecodeEnSesChamps) {
    const std::pair<TypeConsole, std::string> lectures[] = {
        {TypeConsole::BP, "$1RID\r"}, {TypeConsole::HP, "$2RID\r"},
        {TypeConsole::BPNG, Octets({0xC8})}, {TypeConsole::HPNG, Octets({0xC9})}};
    for (const auto& [type, commande] : lectures) {
        auto console = Console(type);
        const auto trames = Echange(console, commande);
        ASSERT_EQ(trames.size(), 1u) << NomType(type);
        const auto v = DecodeEtalon(trames[0]);
        ASSERT_TRUE(v) << NomType(type);
        EXPECT_EQ(v->Numero, "287-0306");
        EXPECT_EQ(v->Capteur, "V00450/14");
        EXPECT_EQ(v->DateEtalonnage, (DateCalendrier{2008, 1, 14}));
        EXPECT_DOUBLE_EQ(v->Gain, 15.5423);
    }
}

TEST(ConsoleSimulee, FausseSommeNeSeDecodePas) {
    auto console = Console(TypeConsole::BP, 0.0, AvecFausseSomme(Record(IdentiteEssai())));
    const auto trames = Echange(console, "$1RID\r");
    ASSERT_EQ(trames.size(), 1u);
    EXPECT_FALSE(DecodeEtalon(trames[0]));
    // The first 14 characters match the good record, so only the tail carries the wrong sum.
    EXPECT_EQ(trames[0].substr(0, 14), Record(IdentiteEssai()).substr(0, 14));
}

// A text console sends the reading before the gain; the program multiplies
// by the gain, and by 1000 more for the HP range.
TEST(ConsoleSimulee, MesureTexteAvantLeGain) {
    Identite gainUn = IdentiteEssai();
    // With a gain of 1 the replies are exact: the HP reply 0.1000000 times 1000 gives 100, and the
    // BP reply is the pressure itself, -12.5000.
    gainUn.gain = "1";
    const struct {
        TypeConsole type;
        Identite id;
        double pression, facteur;
        const char* texte;  // the exact reply, when it matters
    } cas[] = {
        {TypeConsole::BP, IdentiteEssai(), 95.0, 15.5423, nullptr},
        {TypeConsole::HP, IdentiteEssai(), 95.0, 15542.3, nullptr},
        {TypeConsole::HP, gainUn, 100.0, 1000.0, "0.1000000"},
        {TypeConsole::BP, gainUn, -12.5, 1.0, "-12.5000"},
    };
    for (const auto& c : cas) {
        auto console = Console(c.type, c.pression, Record(c.id));
        const auto trames = Echange(console, c.type == TypeConsole::BP ? "$1ND\r" : "$2ND\r");
        ASSERT_EQ(trames.size(), 1u);
        const auto lue = LitNombre(trames[0]);
        ASSERT_TRUE(lue) << trames[0];
        // The 0.01 tolerance allows for the digits the reply rounds away when the reading is the
        // pressure divided by the gain.
        EXPECT_NEAR(*lue * c.facteur, c.pression, 0.01) << trames[0];
        if (c.texte) {
            EXPECT_EQ(trames[0], c.texte);
        }
    }
}

TEST(ConsoleSimulee, MesureOctetEnMillibarADeuxDecimales) {
    for (double p : {95.0, 0.0, -5.25, 1234.567}) {
        auto console = Console(TypeConsole::HPNG, p);
        const auto trames = Echange(console, Octets({0xB2}));
        ASSERT_EQ(trames.size(), 1u);
        char attendu[32];
        // The expected reply is the pressure printed with %.2f, so 1234.567 becomes 1234.57 and
        // -5.25 stays -5.25.
        std::snprintf(attendu, sizeof attendu, "%.2f", p);
        EXPECT_EQ(trames[0], attendu);
    }
}

TEST(ConsoleSimulee, VersionDuMicrologiciel) {
    ReglagesConsole r;
    // Only the version is set, and the expected reply shows that 0xC7 is answered under the other
    // default settings.
    r.version = "01.03";
    ConsoleSimulee console(r);
    EXPECT_EQ(Echange(console, Octets({0xC7})), std::vector<std::string>{"01.03"});
}

// The write enable holds for the next command only.
TEST(ConsoleSimulee, EcritureDeLEnregistrementApresAutorisation) {
    Identite autre = IdentiteEssai();
    autre.numero = "314-0512";
    const std::string nouveau = Record(autre);
    const struct {
        const char* nom;
        std::vector<std::string> commandes;
        bool ecrit;
    } cas[] = {
        {"autorisee", {"$1WE\r", "$1ID" + nouveau + "\r"}, true},
        {"sans autorisation", {"$1ID" + nouveau + "\r"}, false},
        {"autorisation perdue", {"$1WE\r", "$1ND\r", "$1ID" + nouveau + "\r"}, false},
        {"autorisation d'une autre console", {"$2WE\r", "$1ID" + nouveau + "\r"}, false},
    };
    // Each case sends its commands in one go, lets a second pass and discards their replies, so
    // the read below returns only the record.
    for (const auto& c : cas) {
        auto console = Console(TypeConsole::BP);
        for (const auto& commande : c.commandes) console.Recoit(commande);
        console.Avance(1.0);
        console.Emet();  // replies to the commands before
        const auto trames = Echange(console, "$1RID\r");
        ASSERT_EQ(trames.size(), 1u) << c.nom;
        EXPECT_EQ(trames[0] == nouveau, c.ecrit) << c.nom;
        // Both records are valid, so the decode is dereferenced without a check.
        EXPECT_EQ(DecodeEtalon(trames[0])->Numero, c.ecrit ? "314-0512" : "287-0306") << c.nom;
    }
}

TEST(ConsoleSimulee, EcritureDeLEnregistrementParOctets) {
    Identite autre = IdentiteEssai();
    autre.capteur = "X02633/06";
    const std::string nouveau = Record(autre);
    auto bp = Console(TypeConsole::BPNG);
    bp.Recoit(Octets({0xCA}) + nouveau.substr(0, 6));  // the record may come in pieces
    bp.Recoit(nouveau.substr(6));
    EXPECT_EQ(Echange(bp, Octets({0xC8})), std::vector<std::string>{nouveau});

    auto hp = Console(TypeConsole::HPNG);
    hp.Recoit(Octets({0xCA}) + nouveau);  // the BP/NG write: not for this console
    EXPECT_EQ(Echange(hp, Octets({0xC9})), std::vector<std::string>{Record(IdentiteEssai())});
}

TEST(ConsoleSimulee, RemiseAZeroDuCapteur) {
    auto texte = Console(TypeConsole::BP, 3.0, Record(IdentiteEssai()));
    texte.Recoit("$1TZ+00000.00\r");  // without a write enable: refused
    EXPECT_DOUBLE_EQ(texte.Pression().Lue(), 3.0);
    // Zeroing a text console needs WE first; here both arrive in one chunk and the pressure falls
    // to 0.
    texte.Recoit("$1WE\r$1TZ+00000.00\r");
    EXPECT_DOUBLE_EQ(texte.Pression().Lue(), 0.0);

    auto octet = Console(TypeConsole::HPNG, 3.0);
    // The byte console zeroes on 0xB5 with no write enable before it.
    octet.Recoit(Octets({0xB5}));
    EXPECT_EQ(Echange(octet, Octets({0xB2})), std::vector<std::string>{"0.00"});
}

TEST(ConsoleSimulee, AucuneNeRepondJamais) {
    auto console = Console(TypeConsole::Aucune);
    for (const std::string& c : {std::string("$1RID\r"), std::string("$2ND\r"), Octets({0xC8, 0xC9, 0xC7, 0xB1})})
        EXPECT_TRUE(Echange(console, c).empty());
}

TEST(ConsoleSimulee, ReponseApresLeDelai) {
    // With a 0.2 s delay nothing is sent at 0.19 s; at 0.21 s the whole frame, star and carriage
    // return included, comes out and nothing stays pending.
    auto console = Console(TypeConsole::BP);
    console.Delai() = 0.2;
    console.Recoit("$1ND\r");
    ASSERT_TRUE(console.ProchaineEmission());
    EXPECT_DOUBLE_EQ(*console.ProchaineEmission(), 0.2);
    console.Avance(0.19);
    EXPECT_EQ(console.Emet(), "");
    console.Avance(0.02);
    EXPECT_EQ(console.Emet(), "*0.0000\r");
    EXPECT_FALSE(console.ProchaineEmission());
}

TEST(ConsoleSimulee, JournalDesCommandes) {
    std::vector<std::string> lignes;
    ReglagesConsole r;
    // The callback gets one line per received chunk: the ignored preamble, the byte command with
    // its meaning, and the text command flagged as not for this console, its carriage return
    // logged escaped.
    ConsoleSimulee console(r, [&](const std::string& l) { lignes.push_back(l); });
    console.Recoit(Octets({0x7E, 0x7E, 0x7E, 0x01}));
    console.Recoit(Octets({0xB9, 0x00, 0x6E}));
    console.Recoit("$1RID\r");
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_NE(lignes[0].find("ignored bytes: 7E 7E 7E 01"), std::string::npos) << lignes[0];
    EXPECT_NE(lignes[1].find("B9 00 6E  (pressurise to 110 mbar)"), std::string::npos) << lignes[1];
    EXPECT_NE(lignes[2].find("$1RID\\r  (not for this console)"), std::string::npos) << lignes[2];
}

}  // namespace
}  // namespace qrv::sim
