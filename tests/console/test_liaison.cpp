#include <gtest/gtest.h>

#include "liaison.h"

using namespace qrv;

namespace {

// The record of console 287-0306 with sensor V00450/14 and the given gain.
std::string Enregistrement(double gain = 15.5423) {
    ChampsEtalon c;
    c.g = static_cast<long>(gain * 10000 + 0.5);
    c.DateEtalonnage = {2008, 1, 14};
    c.Lettre = 'V';
    c.n = 450 * 100 + 14;
    c.NumeroConsole = 287;
    c.q = 306;
    return EncodeChampsEtalon(c);
}

const std::string C8(1, '\xC8'), C9(1, '\xC9'), C7(1, '\xC7'), B8(1, '\xB8'), B1(1, '\xB1'), B2(1, '\xB2');

// Ticks until the cycle sends `attendu`, every command without reply timing
// out; returns false when it never comes.
bool TickJusqua(Liaison& l, const std::string& attendu) {
    for (int i = 0; i < 20; ++i) {
        if (l.Tick() == attendu) return true;
        l.Tick();  // no reply: time out
    }
    return false;
}

}  // namespace

TEST(Trames, ExtractionKeepsTheLast30Characters) {
    ExtracteurTrame e('*');
    std::vector<std::string> trames;
    const std::string flux = "bruit*123.4\r*" + std::string(15, 'a') + std::string(30, 'b') + "\r?12\r*a*b\r";
    for (char c : flux)
        if (auto t = e.Ajoute(c)) trames.push_back(*t);
    EXPECT_EQ(trames, (std::vector<std::string>{"123.4", std::string(30, 'b'), "a*b"}));
}

TEST(Liaison, CreatedNotConnectedWithEmptyPanels) {
    Liaison l(100);
    EXPECT_EQ(l.EtatLiaison, 9);
    EXPECT_FALSE(l.Connecte);
    EXPECT_EQ(l.Affichage.label, "Pas de connection...");
    EXPECT_EQ(l.Affichage.panneaux[0], "Console :");
    EXPECT_EQ(Liaison(0).Frequence(), kPeriodeMinimaleMs);
}

// Without a console the four types are probed in turn, one command every
// reply wait, and the label never changes.
TEST(Liaison, ProbesTheFourTypesInTurn) {
    Liaison l(100);
    struct Pas { std::uint8_t etat; std::string envoi; };
    const Pas attendus[] = {{10, "$1RID\r"}, {11, C8}, {12, "$2RID\r"}, {13, C9}, {10, "$1RID\r"}};
    for (const auto& p : attendus) {
        EXPECT_EQ(l.Tick(), p.envoi);
        EXPECT_EQ(l.EtatLiaison, p.etat);
        EXPECT_EQ(l.Intervalle(), kAttenteReponseMs);
        EXPECT_EQ(l.Tick(), "");  // time out
        EXPECT_EQ(l.Intervalle(), 100);
        EXPECT_EQ(l.EtatLiaison, p.etat == 13 ? 9 : p.etat);
        EXPECT_FALSE(l.Connecte);
    }
}

// The reply wait is a setting of the cycle; it never drops below the
// smallest period. Left as it is, it is the 1500 ms a console needs.
TEST(Liaison, ReplyWaitIsASetting) {
    struct Cas { std::optional<int> constructeur, fixe; int attendu; };
    const Cas cas[] = {{{}, {}, 1500}, {300, {}, 300}, {{}, 250, 250}, {0, {}, kPeriodeMinimaleMs},
                       {{}, -5, kPeriodeMinimaleMs}};
    for (const auto& c : cas) {
        Liaison l = c.constructeur ? Liaison(100, *c.constructeur) : Liaison(100);
        if (c.fixe) l.FixeAttenteReponse(*c.fixe);
        l.Tick();
        EXPECT_EQ(l.Intervalle(), c.attendu) << c.attendu;
    }
}

struct CasConsole {
    const char* nom;
    std::string lecture;      // identification command that this console answers
    std::string apres;        // sent right after the identification
    std::string mesure;       // poll command
    const char* reponse;      // measure reply
    const char* affiche;      // pressure shown
    const char* type;
};

class IdentificationConsole : public ::testing::TestWithParam<CasConsole> {};

TEST_P(IdentificationConsole, IdentifiesPollsAndShows) {
    const CasConsole& c = GetParam();
    Liaison l(100);
    ASSERT_TRUE(TickJusqua(l, c.lecture));
    const bool ng = c.apres == B8;
    const double gain = ng ? 15.5423 : 1.0;
    EXPECT_EQ(l.Trame(Enregistrement(gain)).aEnvoyer, c.apres);
    if (ng) {
        EXPECT_FALSE(l.Connecte);  // not before its version
        EXPECT_EQ(l.Tick(), C7);
        l.Trame("01.04");
        EXPECT_EQ(l.ConsoleVersion, "01.04");
    }
    EXPECT_TRUE(l.Connecte);
    EXPECT_EQ(l.Affichage.label, "Connection établie");
    EXPECT_EQ(l.Affichage.panneaux[0], "Console :   287-0306");
    EXPECT_EQ(l.Affichage.panneaux[2], "Capteur :   V00450/14");
    EXPECT_EQ(l.Affichage.panneaux[3], c.type);
    EXPECT_EQ(l.Affichage.panneaux[4], "Etalonnage :   14/01/2008");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.Tick(), c.mesure);
        EXPECT_EQ(l.EtatLiaison, 1);
        EXPECT_TRUE(l.Trame(c.reponse).nouvellePression);
    }
    EXPECT_EQ(l.TextePression, c.affiche);
    EXPECT_EQ(l.Affichage.panneaux[5], std::string("Pression actuelle :   ") + c.affiche);
    // Letters as a reading: the previous pressure stays.
    l.Tick();
    l.Trame("abc");
    EXPECT_EQ(l.TextePression, c.affiche);
}

INSTANTIATE_TEST_SUITE_P(
    Types, IdentificationConsole,
    ::testing::Values(CasConsole{"BP", "$1RID\r", "", "$1ND\r", "95.42", "95.4 mB", "Type :   BP"},
                      CasConsole{"HP", "$2RID\r", "", "$2ND\r", "0.1", "100.0 mB", "Type :   HP"},
                      CasConsole{"BPNG", C8, B8, B1, "12.3", "12.30 mB", "Type :   BP/NG"},
                      CasConsole{"HPNG", C9, B8, B2, "185.126", "185.13 mB", "Type :   HP/NG"}),
    [](const auto& ligne) { return std::string(ligne.param.nom); });

TEST(Liaison, TextFamilyReadingUsesTheGain) {
    Liaison l(100);
    ASSERT_TRUE(TickJusqua(l, "$1RID\r"));
    l.Trame(Enregistrement(2.0));
    l.Tick();
    l.Trame("40");
    EXPECT_DOUBLE_EQ(l.PressionActuelle, 80.0);
}

// A reply that reads as a number no console gives keeps the previous
// pressure, as letters do; the bound itself is a reading.
TEST(Liaison, ReadingsNoConsoleGivesKeepThePrevious) {
    Liaison l(100);
    ASSERT_TRUE(TickJusqua(l, C8));
    l.Trame(Enregistrement());
    l.Tick();
    l.Trame("01.04");
    l.Tick();
    l.Trame("95.5");
    for (const char* lu : {"1e308", "inf", "-nan", "100000.01", "-100000.01"}) {
        l.Tick();
        l.Trame(lu);
        EXPECT_DOUBLE_EQ(l.PressionActuelle, 95.5) << lu;
        EXPECT_EQ(l.TextePression, "95.50 mB") << lu;
    }
    l.Tick();
    l.Trame("-100000");
    EXPECT_DOUBLE_EQ(l.PressionActuelle, -100000.0);
}

// Unplugged while polling: one reply wait later the identity is gone and
// probing starts again with the first type.
TEST(Liaison, LosingTheConsoleResetsItsIdentity) {
    Liaison l(100);
    ASSERT_TRUE(TickJusqua(l, "$2RID\r"));
    l.Trame(Enregistrement(1.0));
    l.Tick();
    l.Trame("0.05");
    EXPECT_EQ(l.Tick(), "$2ND\r");
    EXPECT_EQ(l.Tick(), "");  // no reply
    EXPECT_FALSE(l.Connecte);
    EXPECT_EQ(l.EtatLiaison, 9);
    EXPECT_EQ(l.Console, ValeursSansConsole());
    EXPECT_EQ(l.Affichage.panneaux, AffichageLiaison{}.panneaux);
    EXPECT_DOUBLE_EQ(l.PressionActuelle, 50.0);  // the last pressure is kept
    EXPECT_EQ(l.Tick(), "$1RID\r");
}

TEST(Liaison, UnreadableRecordLeavesTheProbeWhereItIs) {
    std::string faux = Enregistrement();
    faux.back() = static_cast<char>(faux.back() + 1);
    // Command of each probe state, and what the next tick sends.
    struct Cas { std::uint8_t etat; std::string lecture, suivant; };
    const Cas cas[] = {{10, "$1RID\r", C8}, {11, C8, "$2RID\r"}, {12, "$2RID\r", C9}, {13, C9, ""}};
    for (const auto& c : cas) {
        Liaison l(100);
        ASSERT_TRUE(TickJusqua(l, c.lecture));
        EXPECT_TRUE(l.Trame(faux).enregistrementIllisible);
        EXPECT_EQ(l.EtatLiaison, c.etat);
        EXPECT_FALSE(l.Connecte);
        EXPECT_EQ(l.Console, ValeursSansConsole());
        EXPECT_EQ(l.Tick(), c.suivant);
        if (c.etat == 13) {
            // Nothing to ask: the wait runs out back to the start of the cycle.
            EXPECT_EQ(l.EtatLiaison, 14);
            EXPECT_EQ(l.Intervalle(), 1500);  // a full reply wait, as for a command
            l.Tick();
            EXPECT_EQ(l.EtatLiaison, 9);
            EXPECT_EQ(l.Tick(), "$1RID\r");  // and the first type again
            EXPECT_EQ(l.EtatLiaison, 10);
        }
    }
}

TEST(Liaison, FramesOutsideTheirStateOnlyRearm) {
    Liaison l(250);
    l.ActiverAcquisition(false);
    EXPECT_FALSE(l.TimerActif());
    l.Trame("*anything");
    EXPECT_TRUE(l.TimerActif());
    EXPECT_EQ(l.Intervalle(), 250);
    EXPECT_EQ(l.EtatLiaison, 9);
}

TEST(Sequences, CalibrationWriteByProbeState) {
    const std::string r = Enregistrement();
    struct Cas { std::uint8_t etat; std::vector<std::pair<std::string, int>> etapes; };
    const Cas cas[] = {
        {10, {{"$1WE\r", 100}, {"$1ID" + r + "\r", 0}}},
        {11, {{"\xCA" + r, 0}}},
        {12, {{"$2WE\r", 100}, {"$2ID" + r + "\r", 0}}},
        {13, {{"\xCB" + r, 0}}},
    };
    for (const auto& c : cas) {
        std::vector<std::pair<std::string, int>> obtenu;
        for (const auto& e : SequenceEcritureEtalon(c.etat, r)) obtenu.emplace_back(e.octets, e.attenteMs);
        EXPECT_EQ(obtenu, c.etapes) << int(c.etat);
    }
}

TEST(Sequences, ZeroingByTypeAndFirmware) {
    struct Cas { TypeDeConsole type; const char* version; std::string premier; bool avertit; };
    const Cas cas[] = {
        {TypeDeConsole::BP, "", "$1WE\r", false},     {TypeDeConsole::HP, "", "$2WE\r", false},
        {TypeDeConsole::BPNG, "01.03", "", true},     {TypeDeConsole::HPNG, "", "", true},
        {TypeDeConsole::BPNG, "01.0", "", true},      {TypeDeConsole::BPNG, "01.04", "\xB5", false},
        {TypeDeConsole::HPNG, "01.10", "\xB5", false},
    };
    for (const auto& c : cas) {
        const RemiseAZero z = SequenceRemiseAZero(c.type, c.version);
        EXPECT_EQ(!z.avertissement.empty(), c.avertit) << c.version;
        EXPECT_EQ(z.etapes.empty() ? "" : z.etapes[0].octets, c.premier) << c.version;
    }
    EXPECT_EQ(SequenceRemiseAZero(TypeDeConsole::BP, "").etapes[1].octets, "$1TZ+00000.00\r");
    EXPECT_EQ(SequenceRemiseAZero(TypeDeConsole::BPNG, "01.03").avertissement,
              "La version actuelle du firmware de la console ne supporte pas cette fonction.\n Version actuelle : "
              "01.03\n Version minimum : 01.04");
}

// The table of console types: one row per type, found by its name as the
// program prints it, by the probe state of the link's cycle; only the byte
// family is driven by a run's orders.
TEST(TypesConsole, OneRowPerTypeFoundByNameAndProbe) {
    struct Cas { TypeDeConsole type; const char* nom; int etatSonde; bool pilotee; };
    const Cas cas[] = {{TypeDeConsole::BP, "BP", 10, false},
                       {TypeDeConsole::HP, "HP", 12, false},
                       {TypeDeConsole::BPNG, "BP/NG", 11, true},
                       {TypeDeConsole::HPNG, "HP/NG", 13, true}};
    for (const auto& c : cas) {
        const DescriptionConsole& d = DescriptionDe(c.type);
        EXPECT_EQ(d.type, c.type) << c.nom;
        EXPECT_STREQ(NomDuType(c.type), c.nom);
        EXPECT_EQ(TypeDeNom(c.nom), &d) << c.nom;
        EXPECT_EQ(TypeSondeEn(static_cast<std::uint8_t>(c.etatSonde)), &d) << c.nom;
        EXPECT_EQ(d.piloteeParOrdres, c.pilotee) << c.nom;
    }
    EXPECT_EQ(TypesDeConsole().size(), 5u);
    EXPECT_STREQ(NomDuType(TypeDeConsole::Aucun), "");
    EXPECT_FALSE(DescriptionDe(TypeDeConsole::Aucun).piloteeParOrdres);
    for (const char* inconnu : {"", "NG", "BPNG", "bp", "BP/"}) EXPECT_EQ(TypeDeNom(inconnu), nullptr) << inconnu;
    for (int etat : {0, 1, 9, 14, 19, 20}) EXPECT_EQ(TypeSondeEn(static_cast<std::uint8_t>(etat)), nullptr) << etat;
    EXPECT_EQ(DernierEtatSonde(), 13);
}
