// The JSON reader and writer of qrv, and the base64 of raw bytes.

#include <gtest/gtest.h>

#include <string>

#include "base64.h"
#include "json.h"

namespace qrv::json {
namespace {

using namespace std::string_literals;

struct Document {
    const char* nom;
    std::string texte;
};

void PrintTo(const Document& d, std::ostream* os) { *os << d.nom; }

std::string Imbrique(int niveaux) { return std::string(niveaux, '[') + std::string(niveaux, ']'); }

// Documents that must be read, and read back identically after writing.
class DocumentValide : public testing::TestWithParam<Document> {};

TEST_P(DocumentValide, EstLuEtSeRelitIdentique) {
    const Valeur v = Analyse(GetParam().texte);
    const std::string ecrit = Ecrit(v);
    EXPECT_EQ(Ecrit(Analyse(ecrit)), ecrit);
}

// Each case's name becomes its test's name through the closing lambda, so names must stay unique
// and be valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Json, DocumentValide,
    testing::Values(Document{"ObjetVide", "{}"}, Document{"TableauVide", " [ ] "},
                    Document{"Litteraux", "[true,false,null]"},
                    Document{"Nombres", "[0, -0, 12, -3.25, 1e5, 2E-3, 4.5e+10, 123456789012345678901234567890]"},
                    Document{"ScalaireSeul", "\"texte\""},
                    Document{"BlancsPermis", "\t\r\n {\"a\" : [ 1 , 2 ] } \r\n"},
                    Document{"Echappements", R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC", "a\u0000b"])"},
                    Document{"PaireDeSubstitution", R"("\ud83d\ude00")"},
                    Document{"Utf8Brut", "\"Maître d'œuvre ☃ 😀\""},
                    Document{"MarqueOrdreOctets", "\xEF\xBB\xBF{\"a\":1}"},
                    Document{"ProfondeurMaximale", Imbrique(kProfondeurMax)},
                    Document{"ClesEgalesDansDesObjetsDifferents", R"({"a":{"a":1},"b":{"a":2}})"}),
    [](const auto& p) { return std::string(p.param.nom); });

// An invalid JSON text with where the parser must place the error and a piece of its message.
struct DocumentFaux {
    const char* nom;
    std::string texte;
    // Line and column are 1-based, and the column counts characters, not bytes: in
    // ColonneEnCaracteres, [ " é " , space x puts x at column 7, where a byte count would say 8.
    std::size_t ligne, colonne;
    const char* message;  // part of the message
};

void PrintTo(const DocumentFaux& d, std::ostream* os) { *os << d.nom; }

class DocumentInvalide : public testing::TestWithParam<DocumentFaux> {};

// The error must be an ErreurSyntaxe at exactly the expected place; any other exception type
// escapes the catch and gtest reports it as an error.
TEST_P(DocumentInvalide, EstRefuseALaBonnePlace) {
    const auto& c = GetParam();
    try {
        Analyse(c.texte);
        FAIL() << "accepted: " << c.texte;
    } catch (const ErreurSyntaxe& e) {
        EXPECT_EQ(e.ligne, c.ligne) << e.what();
        EXPECT_EQ(e.colonne, c.colonne) << e.what();
        // The message is matched only on a substring, so its wording around that piece may change.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Json, DocumentInvalide,
    testing::Values(
        DocumentFaux{"Vide", "", 1, 1, "expected a value"},
        DocumentFaux{"QueDesBlancs", " \n ", 2, 2, "end of document"},
        DocumentFaux{"ObjetNonFerme", "{\"a\":1", 1, 7, "',' or '}'"},
        DocumentFaux{"VirguleFinaleTableau", "[1,]", 1, 4, "expected a value"},
        DocumentFaux{"VirguleFinaleObjet", "{\"a\":1,}", 1, 8, "expected a string key"},
        DocumentFaux{"VirguleManquante", "[1 2]", 1, 4, "',' or ']'"},
        DocumentFaux{"DeuxPointsManquants", "{\"a\" 1}", 1, 6, "':'"},
        DocumentFaux{"CleSansGuillemets", "{a:1}", 1, 2, "expected a string key"},
        DocumentFaux{"ApostrophesPourGuillemets", "['a']", 1, 2, "expected a value"},
        DocumentFaux{"ZeroEnTete", "[01]", 1, 3, "leading zero"},
        DocumentFaux{"PointSansDecimale", "1.", 1, 3, "after the decimal point"},
        DocumentFaux{"PointInitial", ".5", 1, 1, "expected a value"},
        DocumentFaux{"MoinsSeul", "-", 1, 2, "expected a digit"},
        DocumentFaux{"ExposantVide", "1e+", 1, 4, "exponent"},
        DocumentFaux{"PlusInitial", "+1", 1, 1, "expected a value"},
        DocumentFaux{"NaN", "NaN", 1, 1, "expected a value"},
        DocumentFaux{"Infini", "[-Infinity]", 1, 3, "expected a digit"},
        DocumentFaux{"LitteralTronque", "[tru]", 1, 2, "invalid literal"},
        DocumentFaux{"ChaineNonFermee", "[\n\"abc", 2, 1, "unterminated string"},
        DocumentFaux{"TabulationBrute", "\"a\tb\"", 1, 3, "control character U+0009"},
        DocumentFaux{"NulBrut", "\"a\0b\""s, 1, 3, "control character U+0000"},
        DocumentFaux{"EchappementInconnu", R"("\x")", 1, 3, "invalid escape"},
        DocumentFaux{"EchappementUnicodeCourt", R"("\u12")", 1, 6, "four hexadecimal digits"},
        DocumentFaux{"SubstitutHautSeul", R"("\ud800")", 1, 2, "high surrogate"},
        DocumentFaux{"SubstitutHautSuiviDAutreChose", R"("\ud800\u0041")", 1, 2, "high surrogate"},
        DocumentFaux{"SubstitutBasSeul", R"("\udc00")", 1, 2, "lone low surrogate"},
        DocumentFaux{"Utf8Tronque", "\"\xC3\"", 1, 2, "invalid UTF-8 sequence"},
        DocumentFaux{"Utf8SurLong", "\"\xC0\xAF\"", 1, 2, "invalid UTF-8 byte 0xC0"},
        DocumentFaux{"Utf8SurLongTroisOctets", "\"\xE0\x80\xAF\"", 1, 2, "overlong"},
        DocumentFaux{"Utf8Substitut", "\"\xED\xA0\x80\"", 1, 2, "surrogate"},
        DocumentFaux{"Utf8AuDelaDe10FFFF", "\"\xF4\x90\x80\x80\"", 1, 2, "beyond U+10FFFF"},
        DocumentFaux{"OctetFF", "\"\xFF\"", 1, 2, "invalid UTF-8 byte 0xFF"},
        DocumentFaux{"Latin1HorsChaine", "[\xE9]", 1, 2, "byte 0xE9"},
        DocumentFaux{"CleEnDouble", "{\"a\":1,\n \"a\":2}", 2, 2, "duplicate key \"a\""},
        DocumentFaux{"DeuxDocuments", "{}{}", 1, 3, "after the document"},
        DocumentFaux{"CaracteresApres", "[1] x", 1, 5, "after the document"},
        DocumentFaux{"NulApres", "[1]\0"s, 1, 4, "byte 0x00"},
        DocumentFaux{"Commentaire", "// note\n{}", 1, 1, "expected a value"},
        DocumentFaux{"TropProfond", Imbrique(kProfondeurMax + 1), 1, kProfondeurMax + 1, "nesting deeper"},
        DocumentFaux{"ColonneEnCaracteres", "[\"é\", x]", 1, 7, "expected a value"}),
    [](const auto& p) { return std::string(p.param.nom); });

// Cherche returns a pointer into the object, or nullptr for an absent key.
TEST(Json, ChainesEtNombresGardentLeurContenu) {
    const Valeur v = Analyse(R"({"t": "\"\\\/\b\f\n\r\t\u00e9\u0000\ud83d\ude00", "n": -0.50e+01})");
    ASSERT_EQ(v.type, Type::Objet);
    EXPECT_EQ(v.Cherche("t")->texte, "\"\\/\b\f\n\r\t\xC3\xA9\0\xF0\x9F\x98\x80"s);
    EXPECT_EQ(v.Cherche("n")->type, Type::Nombre);
    EXPECT_EQ(v.Cherche("n")->texte, "-0.50e+01");  // the lexeme, for the field's own conversion
    EXPECT_EQ(v.Cherche("absent"), nullptr);
}

// Ecrit indents two spaces per level and puts ": " after a key. A container holding only scalars,
// or nothing, stays on one line with ", " between items, as with o. A container holding a
// container, like t here, is spread over lines. The output ends with a newline.
TEST(Json, EcritureIndenteeAvecConteneursDeScalairesSurUneLigne) {
    Valeur v = Valeur::Objet();
    v.Ajoute("a", Valeur::Nombre("1"));
    // Ajoute returns a reference to the value it inserted, so t is filled in place inside v.
    Valeur& t = v.Ajoute("t", Valeur::Tableau());
    Valeur o = Valeur::Objet();
    o.Ajoute("x", Valeur::Nul());
    o.Ajoute("y", Valeur::Booleen(true));
    t.elements.push_back(o);
    t.elements.push_back(Valeur::Tableau());
    v.Ajoute("s", Valeur::Chaine("é"));
    EXPECT_EQ(Ecrit(v),
              "{\n"
              "  \"a\": 1,\n"
              "  \"t\": [\n"
              "    {\"x\": null, \"y\": true},\n"
              "    []\n"
              "  ],\n"
              "  \"s\": \"é\"\n"
              "}\n");
}

TEST(Json, GuillemetsEchappentLesCaracteresDeControle) {
    EXPECT_EQ(Guillemets("a\"b\\c/"), R"("a\"b\\c/")");
    EXPECT_EQ(Guillemets("\b\f\n\r\t"), R"("\b\f\n\r\t")");
    EXPECT_EQ(Guillemets("\0\x1F\x7F"s), R"("\u0000\u001F\u007F")");
    // C1 controls, among them the bytes Windows-1252 leaves undefined.
    EXPECT_EQ(Guillemets("\xC2\x81\xC2\x9F\xC2\xA0"), "\"\\u0081\\u009F\xC2\xA0\"");
    // Printable non-ASCII characters are written as raw UTF-8, not escaped.
    EXPECT_EQ(Guillemets("€ÿ"), "\"€ÿ\"");
}

// Arrays of numbers and nulls keep their lexemes packed; anything else
// joining them puts every element back into `elements`, in order.
TEST(Json, TableauxDeNombresGroupes) {
    // A groupes count of 0 means the array was not packed, so every element sits in `elements`.
    const struct {
        const char* texte;
        std::size_t groupes;  // elements in `nombres`
        const char* ecrit;
    } cas[] = {
        {"[1, null, -2.50e3]", 3, "[1, null, -2.50e3]\n"},
        {"[null]", 1, "[null]\n"},
        {"[1, 2, \"a\", null]", 0, "[1, 2, \"a\", null]\n"},
        {"[true, 1]", 0, "[true, 1]\n"},
        {"[1, [2]]", 0, "[\n  1,\n  [2]\n]\n"},
        {"[]", 0, "[]\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const Valeur v = Analyse(c.texte);
        EXPECT_EQ(v.nombres.size(), c.groupes);
        // `elements` is empty in two cases: when the array is packed, or when it has no elements
        // at all, as with "[]".
        EXPECT_EQ(v.elements.empty(), c.groupes > 0 || v.Taille() == 0);
        EXPECT_EQ(Ecrit(v), c.ecrit);
        std::string relu;
        // Packed or not, PourChaqueElement must give the same elements, in the same order, as
        // Element(i).
        v.PourChaqueElement([&](const Valeur& e) { relu += Ecrit(e); });
        std::string attendu;
        for (std::size_t i = 0; i < v.Taille(); ++i) attendu += Ecrit(v.Element(i));
        EXPECT_EQ(relu, attendu);
    }
    // Element(i) rebuilds a Valeur from the packed lexemes: a null comes back as Type::Nul and a
    // number keeps its text as written. An index past the end throws std::out_of_range.
    const Valeur v = Analyse("[1, null, -2.50e3]");
    EXPECT_EQ(v.Element(1).type, Type::Nul);
    EXPECT_EQ(v.Element(2).type, Type::Nombre);
    EXPECT_EQ(v.Element(2).texte, "-2.50e3");
    EXPECT_THROW(v.Element(3), std::out_of_range);
}

// Element i is found from the mark of its group of 64, on either side of one.
TEST(Json, ElementDUnGrandTableauGroupe) {
    std::string texte = "[";
    // A null at every i with i % 7 == 3 (3, 10, 17…) and numbers elsewhere, so all 200 are numbers
    // or nulls and the whole array is packed.
    for (int i = 0; i < 200; ++i) texte += (i ? "," : "") + (i % 7 == 3 ? "null"s : std::to_string(i));
    const Valeur v = Analyse(texte + "]");
    ASSERT_EQ(v.nombres.size(), 200u);
    // The indices sit on either side of the boundaries at 64 and 128. Index 199 (199 % 7 == 3)
    // checks a null at the very end.
    for (std::size_t i : {0u, 1u, 63u, 64u, 65u, 127u, 128u, 199u}) {
        SCOPED_TRACE(i);
        const Valeur e = v.Element(i);
        if (i % 7 == 3) EXPECT_EQ(e.type, Type::Nul);
        else EXPECT_EQ(e.texte, std::to_string(i));
    }
}

// A text quoted in a message keeps at most 40 characters (not bytes).
TEST(Json, ExtraitsCourtsDansLesMessages) {
    // Forty 'é' make 80 bytes, so a byte limit would keep only 20 of them; the first check shows
    // all 40 stay.
    const std::string e40 = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "é";
        return s;
    }();
    EXPECT_EQ(Extrait(e40), e40);
    // At 41 characters, the first 40 are kept and an ellipsis is added.
    EXPECT_EQ(Extrait(e40 + "x"), e40 + "…");
    EXPECT_EQ(Extrait(std::string(100000, '9')), std::string(40, '9') + "…");
    EXPECT_EQ(GuillemetsExtrait(std::string(40, 'a')), '"' + std::string(40, 'a') + '"');
    // The 40-character limit applies before escaping: the 39 'a' and the newline are kept, the
    // newline is written as \n, and the ellipsis goes after the closing quote.
    EXPECT_EQ(GuillemetsExtrait(std::string(39, 'a') + "\n!"), '"' + std::string(39, 'a') + "\\n\"…");

    const std::string cle(100000, 'k');
    try {
        Analyse("{\"" + cle + "\": 1, \"" + cle + "\": 2}");
        FAIL() << "duplicate key accepted";
    } catch (const ErreurSyntaxe& e) {
        // The column points at the opening quote of the second key. '{' and '"' take columns 1 and
        // 2, the key columns 3 to 100002, then '"', ':', ' ', '1', ',' and ' ' take 100003 to
        // 100008, so that quote is at 100009. Only 40 characters of the key are quoted.
        EXPECT_EQ(std::string(e.what()), "line 1, column 100009: duplicate key \"" + std::string(40, 'k') + "\"…");
    }
}

struct CasBase64 {
    std::string octets, texte;
};

TEST(Base64, EncodeEtDecode) {
    // The inputs run from 0 to 4 bytes, covering both padding lengths and none. The last input has
    // a NUL byte (kept by the s suffix), and its text uses both '/' and '+'.
    const CasBase64 cas[] = {{"", ""},         {"f", "Zg=="},       {"fo", "Zm8="},
                             {"foo", "Zm9v"},  {"foob", "Zm9vYg=="}, {"\0\xFF\xFE"s, "AP/+"}};
    for (const auto& c : cas) {
        EXPECT_EQ(EncodeBase64(c.octets), c.texte);
        EXPECT_EQ(DecodeBase64(c.texte), c.octets) << c.texte;
    }
}

TEST(Base64, RefuseCeQuiNEstPasCanonique) {
    // DecodeBase64 gives an empty optional for any text that is not canonical: short or missing
    // padding, too much padding, unused low bits that are not zero ("Zh==", "Zm9="), a trailing
    // newline, padding in the middle or at the start, or a character outside the alphabet.
    for (const char* faux : {"Zg=", "Zg", "Z===", "Zh==", "Zm9=", "Zm9v\n", "Zg==Zg==", "Zm9*", "=Zm9"})
        EXPECT_FALSE(DecodeBase64(faux).has_value()) << faux;
}

}  // namespace
}  // namespace qrv::json
