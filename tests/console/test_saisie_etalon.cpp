// Calibration entry: the checks of the OK button, the record it builds, the
// access code and the predefined consoles.

#include "saisie_etalon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrv {
namespace {

// Fixed "today" for every test here. The access code and the rules are checked against it, and its
// code is "622111", the password that SaisieValide sets.
const Instant kAujourdhui{2026, 12, 11, 9, 30, 0};

// An entry that passes every rule on kAujourdhui. Each case below changes a copy of it, so a
// failure points only at the field that case touched.
SaisieEtalon SaisieValide() {
    SaisieEtalon s;
    s.NumeroConsole = "286-0306";
    s.LettreCapteur = "V";
    s.NumeroCapteur = "00450";
    s.SuffixeCapteur = "13";
    s.DateEtalonnage = {2008, 1, 10};
    s.Gain = "59.7683";
    s.MotDePasse = "622111";
    return s;
}

// Builds a byte string from values 0 to 255. The cast through unsigned char stores values above
// 127 as that same byte, whatever the signedness of char.
std::string Octets(std::initializer_list<int> valeurs) {
    std::string r;
    for (int v : valeurs) r += static_cast<char>(static_cast<unsigned char>(v));
    return r;
}

// The code is the day, month and two-digit year written backwards: 11/12/2026 reads 111226,
// reversed 622111; 01/01/2000 reads 010100, reversed 001010.
TEST(CodeAcces, JourEcritAlEnvers) {
    const std::vector<std::pair<Instant, const char*>> cas = {
        {{2026, 12, 11}, "622111"},
        {{2026, 11, 12}, "621121"},
        {{2000, 1, 1}, "001010"},
        {{2009, 7, 31}, "907013"},
        {{1999, 10, 5}, "990150"},
    };
    // SCOPED_TRACE adds the expected code to any failure message, so the failing date can be told
    // apart from the others in the loop.
    for (const auto& [jour, code] : cas) {
        SCOPED_TRACE(code);
        EXPECT_EQ(CodeAcces(jour), code);
    }
}

TEST(EncodeEtalon, OctetsDuneSaisie) {
    // Console 286-0306, sensor V00450/13, 10/01/2008, gain 59.7683.
    EXPECT_EQ(EncodeEtalon(SaisieValide(), kAujourdhui), "nkx/&-V%*W2+{+s");
}

// Only the first three bytes of the record are compared. Every other field stays as SaisieValide
// sets it, so only the gain changes those bytes.
TEST(EncodeEtalon, ChiffresDuGain) {
    struct Cas {
        const char* gain;
        std::string octets;  // positions 0 to 2
    };
    const std::vector<Cas> cas = {
        {"72.8999", Octets({126, 126, 126})},  // g 728999: 89 89 89
        {"0", Octets({37, 37, 37})},
        {"1.0000", Octets({38, 58, 47})},      // g 10000: 1 21 10
        {"0.03125", Octets({37, 40, 79})},     // 312.5 to 312 (tie to even): 0 3 42
        {"0.09375", Octets({37, 47, 75})},     // 937.5 to 938 (tie to even): 0 10 38
        {"0.00004", Octets({37, 37, 37})},     // 0.4 to 0
        {"0.00006", Octets({37, 37, 38})},     // 0.6 to 1
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.gain);
        SaisieEtalon s = SaisieValide();
        s.Gain = c.gain;
        const auto r = EncodeEtalon(s, kAujourdhui);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->substr(0, 3), c.octets);
    }
}

// Every predefined console, and entries at the ends of each range, come back
// unchanged through the record.
TEST(EncodeEtalon, AllerRetour) {
    // Each case carries an entry and, when the decoded sensor text is not just the typed fields
    // joined, the exact text it must read back as.
    struct Cas {
        const char* nom;
        SaisieEtalon saisie;
        const char* capteur;
    };
    std::vector<Cas> cas;
    // Predefined consoles are filled by RemplitSaisie and given today's code. Their sensor is
    // expected as letter, number, slash and suffix exactly as stored, hence nullptr.
    for (const auto& p : kConsolesPredefinies) {
        SaisieEtalon s;
        s.NumeroConsole = p.Numero;
        RemplitSaisie(s, p);
        s.MotDePasse = CodeAcces(kAujourdhui);
        cas.push_back({p.Numero.data(), s, nullptr});
    }
    auto ajoute = [&](const char* nom, const char* numero, const char* lettre, const char* capteur, const char* suffixe,
                      DateCalendrier date, const char* gain, const char* attendu) {
        SaisieEtalon s{numero, lettre, capteur, suffixe, date, gain, CodeAcces(kAujourdhui)};
        cas.push_back({nom, s, attendu});
    };
    // Short sensor numbers and suffixes come back zero-padded to five and two digits: "0" and "0"
    // decode as A00000/00, and "450" and "7" decode as B00450/07.
    ajoute("plus petits", "200-0001", "A", "0", "0", {2000, 1, 1}, "0", "A00000/00");
    ajoute("plus grands", "919-9912", "Z", "99999", "99", {2099, 12, 31}, "72.8999", "Z99999/99");
    ajoute("mois 12, partie haute 1", "379-0012", "B", "450", "7", {2026, 2, 28}, "1.0000", "B00450/07");
    ajoute("mois 1, partie haute 1", "290-2601", "C", "12345", "78", {2024, 2, 29}, "10.5", "C12345/78");
    ajoute("annee console 97", "500-9706", "D", "1", "1", {2010, 6, 15}, "1", "D00001/01");

    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto r = EncodeEtalon(c.saisie, kAujourdhui);
        ASSERT_TRUE(r);
        // Every accepted entry gives a record of kLongueurEnregistrement bytes, whatever the
        // lengths of its fields.
        EXPECT_EQ(r->size(), kLongueurEnregistrement);
        const auto v = DecodeEtalon(*r);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Numero, c.saisie.NumeroConsole);
        const std::string capteur =
            c.capteur ? c.capteur : c.saisie.LettreCapteur + c.saisie.NumeroCapteur + "/" + c.saisie.SuffixeCapteur;
        EXPECT_EQ(v->Capteur, capteur);
        EXPECT_EQ(v->DateEtalonnage, c.saisie.DateEtalonnage);
        // The gain is compared as the number LitNombre reads from the typed text, so "1" and
        // "1.0000" must both decode to 1.
        EXPECT_DOUBLE_EQ(v->Gain, *LitNombre(c.saisie.Gain));
    }
}

TEST(EncodeEtalon, Regles) {
    using R = RegleSaisie;
    // modifie is a plain function pointer; the captureless lambdas below convert to it implicitly.
    struct Cas {
        const char* nom;
        void (*modifie)(SaisieEtalon&);
        std::vector<R> echecs;
    };
    // Cases sit at each edge of the accepted ranges: console prefix 200 to 919, last two digits of
    // the console number 01 to 12, sensor number 0 to 99999, suffix up to 99 and not empty, gain
    // from 0 to below 72.9 written with a dot, and a password equal to today's code.
    const std::vector<Cas> cas = {
        {"saisie valide", [](SaisieEtalon&) {}, {}},
        {"console 199", [](SaisieEtalon& s) { s.NumeroConsole = "199-0306"; }, {R::NumeroConsole}},
        {"console 920", [](SaisieEtalon& s) { s.NumeroConsole = "920-0306"; }, {R::NumeroConsole}},
        {"console 200", [](SaisieEtalon& s) { s.NumeroConsole = "200-0306"; }, {}},
        {"console 919", [](SaisieEtalon& s) { s.NumeroConsole = "919-0306"; }, {}},
        {"console non numerique", [](SaisieEtalon& s) { s.NumeroConsole = "2a5-0306"; }, {R::NumeroConsole}},
        {"mois console 13", [](SaisieEtalon& s) { s.NumeroConsole = "286-0313"; }, {R::DateConsole}},
        {"mois console 0", [](SaisieEtalon& s) { s.NumeroConsole = "286-0300"; }, {R::DateConsole}},
        {"q 9912", [](SaisieEtalon& s) { s.NumeroConsole = "286-9912"; }, {}},
        {"q 9913", [](SaisieEtalon& s) { s.NumeroConsole = "286-9913"; }, {R::DateConsole}},
        {"date console non numerique", [](SaisieEtalon& s) { s.NumeroConsole = "286-03x6"; }, {R::DateConsole}},
        {"masque vide", [](SaisieEtalon& s) { s.NumeroConsole = "   -    "; }, {R::NumeroConsole, R::DateConsole}},
        {"numero vide", [](SaisieEtalon& s) { s.NumeroConsole = ""; }, {R::NumeroConsole, R::DateConsole}},
        {"lettre minuscule", [](SaisieEtalon& s) { s.LettreCapteur = "v"; }, {R::LettreCapteur}},
        {"deux lettres", [](SaisieEtalon& s) { s.LettreCapteur = "AB"; }, {R::LettreCapteur}},
        {"lettre vide", [](SaisieEtalon& s) { s.LettreCapteur = ""; }, {R::LettreCapteur}},
        {"lettre accentuee", [](SaisieEtalon& s) { s.LettreCapteur = "É"; }, {R::LettreCapteur}},
        {"chiffre pour lettre", [](SaisieEtalon& s) { s.LettreCapteur = "1"; }, {R::LettreCapteur}},
        {"capteur 100000", [](SaisieEtalon& s) { s.NumeroCapteur = "100000"; }, {R::NumeroCapteur}},
        {"capteur 99999", [](SaisieEtalon& s) { s.NumeroCapteur = "99999"; }, {}},
        {"capteur -1", [](SaisieEtalon& s) { s.NumeroCapteur = "-1"; }, {R::NumeroCapteur}},
        {"capteur non numerique", [](SaisieEtalon& s) { s.NumeroCapteur = "12a"; }, {R::NumeroCapteur}},
        {"suffixe 100", [](SaisieEtalon& s) { s.SuffixeCapteur = "100"; }, {R::SuffixeCapteur}},
        {"suffixe 0", [](SaisieEtalon& s) { s.SuffixeCapteur = "0"; }, {}},
        {"suffixe vide", [](SaisieEtalon& s) { s.SuffixeCapteur = ""; }, {R::SuffixeCapteur}},
        {"gain 72.9", [](SaisieEtalon& s) { s.Gain = "72.9"; }, {R::Gain}},
        {"gain 72.8999", [](SaisieEtalon& s) { s.Gain = "72.8999"; }, {}},
        {"gain 0", [](SaisieEtalon& s) { s.Gain = "0"; }, {}},
        {"gain -0.1", [](SaisieEtalon& s) { s.Gain = "-0.1"; }, {R::Gain}},
        {"gain abc", [](SaisieEtalon& s) { s.Gain = "abc"; }, {R::Gain}},
        {"gain a virgule", [](SaisieEtalon& s) { s.Gain = "5,5"; }, {R::Gain}},
        {"gain vide", [](SaisieEtalon& s) { s.Gain = ""; }, {R::Gain}},
        {"mauvais mot de passe", [](SaisieEtalon& s) { s.MotDePasse = "111226"; }, {R::CodeAcces}},
        {"code de la veille", [](SaisieEtalon& s) { s.MotDePasse = "621111"; }, {R::CodeAcces}},
        {"mot de passe avec blanc", [](SaisieEtalon& s) { s.MotDePasse = "622111 "; }, {R::CodeAcces}},
        {"tout faux",
         [](SaisieEtalon& s) {
             // Replaces the whole entry. Only the date is left valid, so all seven rules fail at
             // once.
             s = SaisieEtalon{"abc-defg", "ab", "x", "y", {2000, 1, 1}, "z", ""};
         },
         {R::NumeroConsole, R::DateConsole, R::LettreCapteur, R::NumeroCapteur, R::SuffixeCapteur, R::Gain, R::CodeAcces}},
    };
    // Failed rules are expected in one fixed order, the order listed in "tout faux". EncodeEtalon
    // must give a record exactly when no rule fails.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        SaisieEtalon s = SaisieValide();
        c.modifie(s);
        EXPECT_EQ(ReglesEnEchec(s, kAujourdhui), c.echecs);
        EXPECT_EQ(EncodeEtalon(s, kAujourdhui).has_value(), c.echecs.empty());
    }
}

TEST(ConsolesPredefinies, RechercheParNumero) {
    const auto* c = ConsolePredefinieParNumero("287-0306");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->LettreCapteur, "V");
    EXPECT_EQ(c->NumeroCapteur, "00450");
    EXPECT_EQ(c->SuffixeCapteur, "14");
    EXPECT_EQ(c->DateEtalonnage, (DateCalendrier{2008, 1, 14}));
    EXPECT_EQ(c->Gain, "15.5423");
    // Comparing addresses shows the lookup returns a pointer into kConsolesPredefinies itself,
    // here its fourth entry.
    EXPECT_EQ(ConsolePredefinieParNumero("314-0512"), &kConsolesPredefinies[3]);

    // Lookup needs the whole number as stored: a nearby number, a trailing space, an empty string
    // or the prefix alone all give nullptr.
    for (const char* inconnu : {"288-0306", "287-0306 ", "", "287"}) {
        SCOPED_TRACE(inconnu);
        EXPECT_EQ(ConsolePredefinieParNumero(inconnu), nullptr);
    }
}

// RemplitSaisie copies the sensor fields, date and gain of the predefined console but leaves the
// console number and the password as they were.
TEST(ConsolesPredefinies, RemplitSansToucherNumeroNiCode) {
    SaisieEtalon s;
    s.NumeroConsole = "287-0306";
    RemplitSaisie(s, *ConsolePredefinieParNumero(s.NumeroConsole));
    EXPECT_EQ(s.NumeroConsole, "287-0306");
    EXPECT_EQ(s.LettreCapteur, "V");
    EXPECT_EQ(s.SuffixeCapteur, "14");
    EXPECT_EQ(s.Gain, "15.5423");
    EXPECT_EQ(s.MotDePasse, "");
    // Without the access code the filled entry is refused on that rule alone.
    EXPECT_EQ(ReglesEnEchec(s, kAujourdhui), std::vector<RegleSaisie>{RegleSaisie::CodeAcces});
}

}  // namespace
}  // namespace qrv
