// The dossier as JSON: key order, number forms, defaults of missing keys,
// and the round trip through a dossier file.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "base64.h"
#include "dossiertemp.h"
#include "dossierjson.h"
#include "texte.h"

namespace qrv {
namespace {

using json::Type;
using json::Valeur;
using namespace std::string_literals;

const Instant kInstant{2026, 12, 11, 14, 20, 0};
// Each TRapport here is given this clock, which returns kInstant on every call.
TRapport::Horloge Fixe() {
    return [] { return kInstant; };
}

// Collects the member keys in their stored order, so comparing them with a word list checks the
// order as well as the set.
std::vector<std::string> Cles(const Valeur& objet) {
    std::vector<std::string> cles;
    for (const auto& m : objet.membres) cles.push_back(m.cle);
    return cles;
}

std::vector<std::string> Mots(const std::string& texte) {
    std::istringstream s(texte);
    std::vector<std::string> mots;
    // Splits on any whitespace, which lets a long key list be written as one text broken over
    // several lines.
    for (std::string m; s >> m;) mots.push_back(m);
    return mots;
}

TEST(DossierJson, ToutesLesClesDansLOrdreDuFormat) {
    TRapport r(Fixe());
    r.AjouteTest();
    const Valeur v = DossierVersJson(r);
    EXPECT_EQ(Cles(v), Mots("version MargeHaute MargeGauche PremierePage Entete1 Entete2 Entete3 BasDePage1 "
                            "BasDePage2 OptionsValides AvecPageGarde AvecSynthese AvecResultats AvecHeure "
                            "NbSignatures Cartouche Tests"));
    EXPECT_EQ(Cles(*v.Cherche("Cartouche")),
              Mots("Logo Logo2 NumDossier NumSuivi Reserve1 Reserve2 Commune Reserve3 Adresse DateDebut Client "
                   "Objectif TypeReseau Reserve4 Reserve5 Reserve6 Reserve7 Reserve8 Reserve9 Reserve10 "
                   "Reserve11 Reserve12 Reserve13 MaitreOuvrage MaitreOeuvre Entreprise Reserve14 Reserve15 "
                   "Reserve16 Reserve17 Reserve18 Remarques Cofrac NumAccreditation MentionsCofrac LogoSuppl"));
    const Valeur& test = v.Cherche("Tests")->elements.at(0);
    EXPECT_EQ(Cles(test),
              Mots("DateTest HeureTest TypeTest Methode Commune Adresse Reserve1 Operateur Reserve2 "
                   "RefBranchement Regard1 Regard2 VolumeAnnulaire LongueurAmenee DiametreAmenee LongueurTestee "
                   "LongueurTotale Diametre CoteA CoteB VolumeAdditionnel Materiau Impregnation Emplacement "
                   "ProfNappe Resultat NbBranchements Branchements DureeEffective PressionFinale AppointEffectif "
                   "DureeTest PressionDepart ChutePression AppointTolere Reserve3 Reserve4 Stabilisation "
                   "Observations NumCapteur Reserve5 DateEtalonnage NumConsole Meteo TempInfZero SousNappe Voirie "
                   "Remblai TypeReseau Ecoulement NbMesures Mesures"));
    const Valeur& branchements = *test.Cherche("Branchements");
    // Every test dumps all 35 branch slots whatever its count, so the unused 35th slot still
    // carries its default name "BBn°35".
    ASSERT_EQ(branchements.elements.size(), 35u);
    EXPECT_EQ(Cles(branchements.elements[34]), Mots("Nom Longueur Diametre Materiau Distance Position"));
    EXPECT_EQ(branchements.elements[34].Cherche("Nom")->texte, "BBn°35");
}

template <class F>
auto Bits(F x) {
    // Compares by bits, in an unsigned integer of the same size, because == takes -0.0 and 0.0 as
    // equal and cannot check an exact read-back.
    return std::bit_cast<std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>>(x);
}

// What dump writes for a real and what build reads back from that text.
template <class F>
struct Reel {
    F valeur;
    const char* texte;
};

// Each real the text dump gives it: the fewest significant digits that read
// back to the same bits in the field's own type (a 32-bit sample, the 64-bit
// date), without exponent unless the exponent form is shorter (fixed on a
// tie), always with a point or an exponent; NaN and infinities null. Build
// reads every finite text back to the very same bits.
TEST(DossierJson, ReelsSousLeurFormeLaPlusCourteRelusAuBitPres) {
    using Ff = std::numeric_limits<float>;
    using Fd = std::numeric_limits<double>;
    // Lengths are compared before ".0" is added: "100000" has six characters against five for
    // "1e+05", so the exponent form wins. For 123456792, nine significant digits already read back
    // to the same float, so the digits after them are written as zeros.
    const Reel<float> flottants[] = {
        {95.3f, "95.3"},
        {0.1f, "0.1"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {100.0f, "100.0"},
        {16777216.0f, "16777216.0"},
        {123456790.0f, "123456790.0"},  // the float is 123456792
        {-123456790.0f, "-123456790.0"},
        {0.00125f, "0.00125"},
        {0.001f, "0.001"},  // as long as 1e-03
        {10000.0f, "10000.0"},  // as long as 1e+04
        {100000.0f, "1e+05"},
        {1e20f, "1e+20"},
        {1e-40f, "1e-40"},
        {Ff::denorm_min(), "1e-45"},
        {Ff::max(), "3.4028235e+38"},
        {Ff::lowest(), "-3.4028235e+38"},
        {Ff::quiet_NaN(), "null"},
        {Ff::infinity(), "null"},
        {-Ff::infinity(), "null"},
    };
    // 2^60 has 19 digits, but 16 significant ones read it back, so the last three are written as
    // zeros; the fixed form is kept because it is shorter than "1.152921504606847e+18".
    const Reel<double> doubles[] = {
        {46367.0, "46367.0"},
        {46367.123456789, "46367.123456789"},
        {0.1, "0.1"},
        {-0.0, "-0.0"},
        {1152921504606846976.0, "1152921504606847000.0"},  // 2^60
        {Fd::denorm_min(), "5e-324"},
        {Fd::max(), "1.7976931348623157e+308"},
        {Fd::quiet_NaN(), "null"},
    };
    const auto relu = [](const Valeur& document) {
        TRapport r(Fixe());
        // Goes through the written text and a fresh parse into a new report, so the check covers
        // the text form and not only the Valeur in memory.
        JsonVersDossier(json::Analyse(json::Ecrit(document)), r);
        return r;
    };

    TRapport r(Fixe());
    TTest& t = r.AjouteTest();
    for (const auto& f : flottants) t.Mesures.push_back(f.valeur);
    const Valeur v = DossierVersJson(r);
    const Valeur& mesures = *v.Cherche("Tests")->elements.at(0).Cherche("Mesures");
    // The measures stay a packed list of numbers; Element(i) yields one of them as a Valeur, and
    // Taille counts them.
    ASSERT_EQ(mesures.nombres.size(), std::size(flottants));  // packed, not one Valeur each
    const TRapport construit = relu(v);
    for (std::size_t i = 0; i < mesures.Taille(); ++i) {
        SCOPED_TRACE(flottants[i].texte);
        const Valeur m = mesures.Element(i);
        EXPECT_EQ(m.type == Type::Nul ? "null" : m.texte, flottants[i].texte);
        const float lu = construit.Test(1).Mesures.at(i);
        // Finite values must come back bit for bit. A null, written for NaN and for both
        // infinities, reads back as NaN, so an infinity does not survive the trip.
        if (std::isfinite(flottants[i].valeur)) EXPECT_EQ(Bits(lu), Bits(flottants[i].valeur));
        else EXPECT_TRUE(std::isnan(lu));
    }
    for (const auto& d : doubles) {
        SCOPED_TRACE(d.texte);
        // The same report is reused each round, and only DateDebut, the 64-bit field of the
        // sample, changes.
        r.Cartouche.DateDebut = d.valeur;
        const Valeur w = DossierVersJson(r);
        const Valeur& date = *w.Cherche("Cartouche")->Cherche("DateDebut");
        EXPECT_EQ(date.type == Type::Nul ? "null" : date.texte, d.texte);
        const double lu = relu(w).Cartouche.DateDebut;
        if (std::isfinite(d.valeur)) EXPECT_EQ(Bits(lu), Bits(d.valeur));
        else EXPECT_TRUE(std::isnan(lu));
    }
}

// The other scalars: integers as they are, raw bytes as base64.
TEST(DossierJson, EntiersEtOctets) {
    TRapport r(Fixe());
    TTest& t = r.AjouteTest();
    t.TempInfZero = 1;
    t.Branchement(1).Distance = 12.5f;
    r.Cartouche.Reserve11 = 4294967295u;
    // The s suffix makes a std::string that keeps the embedded zero byte, so all four bytes reach
    // the field and its base64.
    r.Cartouche.LogoSuppl = "\xFF\xD8\0\x01"s;

    const Valeur v = DossierVersJson(r);
    const Valeur& test = v.Cherche("Tests")->elements.at(0);
    EXPECT_EQ(test.Cherche("TempInfZero")->texte, "1");
    EXPECT_EQ(test.Cherche("Branchements")->elements[0].Cherche("Distance")->texte, "12.5");
    // Slot 1's position was never set, so this is its default, written as a bare integer.
    EXPECT_EQ(test.Cherche("Branchements")->elements[0].Cherche("Position")->texte, "3");
    const Valeur& cartouche = *v.Cherche("Cartouche");
    EXPECT_EQ(cartouche.Cherche("Reserve11")->texte, "4294967295");
    EXPECT_EQ(cartouche.Cherche("LogoSuppl")->texte, "/9gAAQ==");
    EXPECT_EQ(v.Cherche("version")->texte, "53255");
}

TEST(DossierJson, ReelsLusDirectementDansLeurType) {
    // Just above the midpoint between 1 and the next float: read as a double
    // first, it would round to the midpoint and then to 1.
    TRapport r(Fixe());
    // A null reads as NaN both in the packed measures and in a branch's Distance, and 1e-45 rounds
    // to the smallest denormal float.
    JsonVersDossier(json::Analyse(R"({"Tests": [{"Mesures": [1.0000000596046447753906251, null, 1e-45],
                                       "Branchements": [{"Distance": null}]}],
                                      "Cartouche": {"DateDebut": 0.1}})"),
                    r);
    const TTest& t = r.Test(1);
    ASSERT_EQ(t.Mesures.size(), 3u);
    // nextafter(1.0f, 2.0f) is 1 + 2^-23, the float just above 1.
    EXPECT_EQ(t.Mesures[0], std::nextafter(1.0f, 2.0f));
    EXPECT_TRUE(std::isnan(t.Mesures[1]));
    EXPECT_EQ(t.Mesures[2], std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isnan(t.Branchement(1).Distance));
    EXPECT_EQ(r.Cartouche.DateDebut, 0.1);
}

TEST(DossierJson, ReelsPlusPetitsQueLeTypeDeviennentZeroLesTropGrandsSontRefuses) {
    // A number nearer to zero than to the smallest value of the type rounds to
    // a zero of its sign, as any number rounds to the nearest value; only a
    // number too large for the type does not fit.
    struct Cas {
        const char* nombre;
        bool accepte;
        float attendu;
    };
    // The smallest float, denorm_min, is about 1.401e-45, so the midpoint to zero is about
    // 7.006e-46: 7e-46 falls below it and becomes 0, while 7.1e-46 lies above it and becomes
    // denorm_min. The magnitude 3.4028236e38 lies past the rounding limit above the largest float,
    // while 3.4028235e38 rounds down to that float.
    const Cas cas[] = {
        {"7e-46", true, 0.0f},
        {"-1e-50", true, -0.0f},
        {"0.00000000000000000000000000000000000000000000001", true, 0.0f},
        {"1e-99999999999999999999", true, 0.0f},
        {"7.1e-46", true, std::numeric_limits<float>::denorm_min()},
        {"3.4028235e38", true, std::numeric_limits<float>::max()},
        {"1e39", false, 0.0f},
        {"-340282360000000000000000000000000000000", false, 0.0f},
        {"1e99999999999999999999", false, 0.0f},
    };
    for (const auto& c : cas) {
        TRapport r(Fixe());
        const std::string doc = R"({"Tests": [{"Mesures": [)"s + c.nombre + "]}]}";
        if (!c.accepte) {
            // A refused number must throw ErreurChamp, and no measure is checked after it.
            EXPECT_THROW(JsonVersDossier(json::Analyse(doc), r), ErreurChamp) << c.nombre;
            continue;
        }
        JsonVersDossier(json::Analyse(doc), r);
        ASSERT_EQ(r.Test(1).Mesures.size(), 1u) << c.nombre;
        EXPECT_EQ(r.Test(1).Mesures[0], c.attendu) << c.nombre;
        // The sign is checked on its own because == treats -0.0 and 0.0 as equal.
        EXPECT_EQ(std::signbit(r.Test(1).Mesures[0]), std::signbit(c.attendu)) << c.nombre;
    }
    TRapport r(Fixe());
    JsonVersDossier(json::Analyse(R"({"Cartouche": {"DateDebut": -2e-324}})"), r);
    // The same rule holds for the 64-bit date: -2e-324 is under half of 5e-324, the smallest
    // double, so it reads as a negative zero, while 2e308 is past the largest double and is
    // refused.
    EXPECT_EQ(r.Cartouche.DateDebut, 0.0);
    EXPECT_TRUE(std::signbit(r.Cartouche.DateDebut));
    EXPECT_THROW(JsonVersDossier(json::Analyse(R"({"Cartouche": {"DateDebut": 2e308}})"), r), ErreurChamp);
}

// A refused document names the field; a number or a key it quotes keeps at
// most 40 characters. Packed numbers where objects or texts are expected are
// refused like any other element.
TEST(DossierJson, MessagesNommentLeChampEtCitentCourt) {
    // n40 is exactly the 40 characters that a quote may keep; one digit more and the message shows
    // those 40 followed by "…". The cut counts a key's own characters, so 39 k and a newline are
    // kept and only then escaped inside quotes.
    const std::string n40 = "1" + std::string(39, '0');
    const std::string k40(40, 'k');
    const struct {
        std::string document, message;
    } cas[] = {
        {R"({"PremierePage": )" + n40 + "}", "PremierePage: " + n40 + " is out of range (-2147483648 to 2147483647)"},
        {R"({"PremierePage": )" + n40 + "0}", "PremierePage: " + n40 + "… is out of range (-2147483648 to 2147483647)"},
        {R"({"PremierePage": 1.)" + std::string(100000, '5') + "}",
         "PremierePage: expected an integer, found 1." + std::string(38, '5') + "…"},
        {R"({"Tests": [{"Mesures": [1, null, 1e39]}]})", "Tests[0].Mesures[2]: 1e39 does not fit in a 32-bit float"},
        {R"({"Tests": [{"Mesures": [)" + n40 + "0]}]}",
         "Tests[0].Mesures[0]: " + n40 + "… does not fit in a 32-bit float"},
        {R"({"Tests": [{"Mesures": [1, "95.3"]}]})", "Tests[0].Mesures[1]: expected a number or null, found a string"},
        {R"({"Cartouche": {")" + k40 + R"(": 1}})", "Cartouche." + k40 + ": unknown key"},
        {R"({"Cartouche": {")" + k40 + R"(k": 1}})", "Cartouche." + k40 + "…: unknown key"},
        {R"({"Cartouche": {")" + std::string(39, 'k') + R"(\nk": 1}})",
         "Cartouche.\"" + std::string(39, 'k') + "\\n\"…: unknown key"},
        {R"({"Tests": [1]})", "Tests[0]: expected an object, found a number"},
        {R"({"Tests": [{}, {"Branchements": [null]}]})", "Tests[1].Branchements[0]: expected an object, found null"},
        {R"({"Tests": [{"Observations": ["a", 2]}]})", "Tests[0].Observations[1]: expected a string, found a number"},
        {R"({"Cartouche": {"Remarques": [2]}})", "Cartouche.Remarques[0]: expected a string, found a number"},
    };
    for (const auto& c : cas) {
        TRapport r(Fixe());
        try {
            JsonVersDossier(json::Analyse(c.document), r);
            // Reached only when the document is accepted, which none of these may be.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ErreurChamp& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(DossierJson, ClesAbsentesPrennentLesValeursDUnNouvelObjet) {
    TRapport attendu(Fixe());
    attendu.AjouteTest();
    attendu.AjouteTest().Branchement(1).Nom = "B1";
    attendu.Test(2).Branchement(2).Position = 9;

    TRapport lu(Fixe());
    // "version" is skipped whatever its type, and an empty Cartouche or an empty test takes
    // new-object values. Branch entries fill the slots in order, so {"Position": 9} lands in slot
    // 2.
    JsonVersDossier(json::Analyse(R"({"version": "ignored", "Cartouche": {},
        "Tests": [{}, {"Branchements": [{"Nom": "B1"}, {"Position": 9}]}]})"),
                    lu);
    // Comparing the two dumps as text checks every field at once against a report built in code.
    EXPECT_EQ(json::Ecrit(DossierVersJson(lu)), json::Ecrit(DossierVersJson(attendu)));
    // Slots past the given entries keep their default names.
    EXPECT_EQ(lu.Test(2).Branchement(3).Nom, "BBn°03");
}

class AllerRetour : public test::DossierTemporaire {};

// Every byte value a text can hold in the file.
std::string TexteBrut(int n) {
    // The number n keeps each field's text apart, so a field written into another's place would
    // show; the s suffix keeps the zero byte in the literal.
    return Cp1252VersUtf8("T" + std::to_string(n) + " \xE9\xE8\xC7 \x00\x81\x8D\x8F\x90\x9D\xFF\x80\x9F\t\n"s);
}

std::string TousLesOctets() {
    std::string o;
    // Holds each byte value from 0 to 255 once, in order.
    for (int b = 0; b < 256; ++b) o += static_cast<char>(b);
    return o;
}

// Gives every field of a dumped dossier a value other than its default.
void ChangeTout(Valeur& v, const std::string& cle, int& n) {
    // n rises on every value visited, numbers included, so fields next to each other get different
    // values.
    ++n;
    switch (v.type) {
        case Type::Chaine:
            if (cle == "Logo" || cle == "Logo2") v.texte = "LOGO" + std::to_string(n) + ".BMP";
            else if (cle == "LogoSuppl") v.texte = EncodeBase64(TousLesOctets());
            else v.texte = TexteBrut(n);
            break;
        case Type::Nombre:
            // "version" is left as dumped, since reading skips it.
            if (cle == "version") break;
            // A number dumped with a point or an exponent is a real and gets n.25, which is exact
            // in binary. Any other number is an integer kept to 2..201, so it also fits the byte
            // of Position; for example, n = 250 gives 52.
            if (v.texte.find_first_of(".e") != std::string::npos) v.texte = std::to_string(n) + ".25";
            else v.texte = std::to_string(n % 200 + 2);
            break;
        case Type::Tableau:
            if (cle == "Mesures") {
                // The measures get a fixed list that includes a null, a denormal, a negative zero
                // and the largest float.
                v = json::Analyse("[1.5, null, 1e-40, -0.0, 95.3, 3.4028235e+38, 100.0]");
            } else if (v.elements.empty()) {  // a list of lines
                v.elements = {Valeur::Chaine(TexteBrut(n)), Valeur::Chaine(""), Valeur::Chaine("fin")};
            } else {
                // Other arrays, the tests and their branches, are walked element by element under
                // the array's own key.
                for (auto& e : v.elements) ChangeTout(e, cle, n);
            }
            break;
        case Type::Objet:
            for (auto& m : v.membres) ChangeTout(m.valeur, m.cle, n);
            break;
        default: break;
    }
}

TEST_F(AllerRetour, ChaqueChampTraverseLeFichierEtDumpBuildDumpEstIdentique) {
    TRapport modele(Fixe());
    modele.AjouteTest();
    modele.AjouteTest();
    Valeur attendu = DossierVersJson(modele);
    int n = 0;
    ChangeTout(attendu, "", n);
    // In the second test, member 4 of branch 5 is Distance in the dumped order; it is set to null
    // so that a NaN distance also crosses the file.
    attendu.Cherche("Tests")->elements[1].Cherche("Branchements")->elements[4].membres[4].valeur = Valeur::Nul();
    const std::string texteAttendu = json::Ecrit(attendu);

    TRapport construit(Fixe());
    JsonVersDossier(attendu, construit);
    construit.NomFichier = Chemin("UN.QRV");
    // Build, save and reopen: the reopened dump must equal the changed text, so each field crosses
    // the file unchanged.
    ASSERT_TRUE(construit.Enregistre());
    TRapport ouvert(Fixe());
    ASSERT_TRUE(ouvert.Ouvre(Chemin("UN.QRV")));
    const std::string premier = json::Ecrit(DossierVersJson(ouvert));
    EXPECT_EQ(premier, texteAttendu);

    TRapport reconstruit(Fixe());
    JsonVersDossier(json::Analyse(premier), reconstruit);
    reconstruit.NomFichier = Chemin("DEUX.QRV");
    ASSERT_TRUE(reconstruit.Enregistre());
    // A second save, from the reparsed dump, gives the same file byte for byte.
    EXPECT_EQ(Lit(Chemin("DEUX.QRV")), Lit(Chemin("UN.QRV")));
    TRapport rouvert(Fixe());
    ASSERT_TRUE(rouvert.Ouvre(Chemin("DEUX.QRV")));
    EXPECT_EQ(json::Ecrit(DossierVersJson(rouvert)), premier);

    // The bytes a text holds in memory are the file's, one to one.
    const std::string octets = Utf8VersCp1252(ouvert.Entete1).value();
    EXPECT_EQ(octets.substr(octets.find(' ')), " \xE9\xE8\xC7 \x00\x81\x8D\x8F\x90\x9D\xFF\x80\x9F\t\n"s);
    // After the trip, the supplementary logo holds every byte value once.
    EXPECT_EQ(ouvert.Cartouche.LogoSuppl, TousLesOctets());
}

}  // namespace
}  // namespace qrv
