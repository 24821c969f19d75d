/*
 * Parses a JSON document into a Valeur tree and writes a tree back as indented text. Analyseur
 * reads the text with one cursor p_, and Val recurses into Objet and Tableau, each one level
 * deeper. Every error goes through Erreur, which turns a byte offset into a line and a character
 * column and throws ErreurSyntaxe. Arrays are built through AjouteElement, so numbers and nulls
 * stay packed in Nombres until another kind of value joins them. On output, EcritValeur dispatches
 * and EcritConteneur puts a container on one line or one item per line.
 */
#include "json.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "texte.h"

namespace qrv::json {

Valeur Valeur::Booleen(bool b) {
    Valeur v;
    v.type = Type::Booleen;
    v.booleen = b;
    return v;
}

Valeur Valeur::Chaine(std::string s) {
    Valeur v;
    v.type = Type::Chaine;
    v.texte = std::move(s);
    return v;
}

Valeur Valeur::Nombre(std::string lexeme) {
    Valeur v;
    v.type = Type::Nombre;
    v.texte = std::move(lexeme);
    return v;
}

Valeur Valeur::Tableau() {
    Valeur v;
    v.type = Type::Tableau;
    return v;
}

Valeur Valeur::Objet() {
    Valeur v;
    v.type = Type::Objet;
    return v;
}

// Marks the start of every 64th element, then stores the lexeme and a comma. After adding 1, null
// and 2.5 the text is "1,,2.5," and reperes_ holds {0}.
void Nombres::AjouteNombre(std::string_view lexeme) {
    if (n_ % kPasRepere == 0) reperes_.push_back(lexemes_.size());
    lexemes_.append(lexeme);
    lexemes_ += ',';
    ++n_;
}

void Nombres::AjouteNul() { AjouteNombre({}); }

// Jumps to the mark of the block that holds i, then skips i % 64 commas. For i = 130 it starts at
// reperes_[2], where element 128 begins, and skips two commas.
std::string_view Nombres::Lexeme(std::size_t i) const {
    std::size_t debut = reperes_[i / kPasRepere];
    for (std::size_t k = i % kPasRepere; k > 0; --k) debut = lexemes_.find(',', debut) + 1;
    return std::string_view(lexemes_).substr(debut, lexemes_.find(',', debut) - debut);
}

// Keeps at most one of nombres and elements non-empty. For [1, null, "a", 2], the values 1 and
// null are packed, the string moves both into elements, and 2 then follows them there.
void Valeur::AjouteElement(Valeur v) {
    const bool scalaireGroupe = v.type == Type::Nombre || v.type == Type::Nul;
    if (scalaireGroupe && elements.empty()) {
        if (v.type == Type::Nombre) nombres.AjouteNombre(v.texte);
        else nombres.AjouteNul();
        return;
    }
    // PourChaqueElement rebuilds each packed lexeme as a Nombre or Nul Valeur, and nombres is
    // emptied before elements takes the copies.
    if (!nombres.empty()) {
        std::vector<Valeur> tous;
        tous.reserve(nombres.size() + 1);
        PourChaqueElement([&](const Valeur& e) { tous.push_back(e); });
        nombres = Nombres();
        elements = std::move(tous);
    }
    elements.push_back(std::move(v));
}

// Since only one of elements and nombres holds anything, the index falls wholly in one of them. An
// empty packed lexeme comes back as null.
Valeur Valeur::Element(std::size_t i) const {
    if (i >= Taille()) throw std::out_of_range("JSON array element " + std::to_string(i) + " of " + std::to_string(Taille()));
    if (i < elements.size()) return elements[i];
    const std::string_view lexeme = nombres.Lexeme(i - elements.size());
    return lexeme.empty() ? Nul() : Nombre(std::string(lexeme));
}

// The returned reference points into membres, so a later Ajoute that grows the vector can leave it
// dangling.
Valeur& Valeur::Ajoute(std::string cle, Valeur v) {
    membres.push_back({std::move(cle), std::move(v)});
    return membres.back().valeur;
}

const Valeur* Valeur::Cherche(std::string_view cle) const {
    for (const auto& m : membres)
        if (m.cle == cle) return &m.valeur;
    return nullptr;
}

Valeur* Valeur::Cherche(std::string_view cle) {
    return const_cast<Valeur*>(std::as_const(*this).Cherche(cle));
}

const char* NomType(Type t) {
    switch (t) {
        case Type::Nul: return "null";
        case Type::Booleen: return "a boolean";
        case Type::Nombre: return "a number";
        case Type::Chaine: return "a string";
        case Type::Tableau: return "an array";
        case Type::Objet: return "an object";
    }
    return "?";
}

ErreurSyntaxe::ErreurSyntaxe(std::size_t l, std::size_t c, const std::string& quoi)
    : std::runtime_error("line " + std::to_string(l) + ", column " + std::to_string(c) + ": " + quoi),
      ligne(l),
      colonne(c) {}

namespace {

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }


// Recursive-descent parser over a view: the document text must outlive Document, while the strings
// and numbers it returns are copies.
class Analyseur {
public:
    explicit Analyseur(std::string_view d) : d_(d) {}

    // After the optional byte order mark, exactly one value is read. Anything but blanks after it,
    // such as the 2 in "1 2", is an error at its position.
    Valeur Document() {
        if (d_.substr(0, 3) == "\xEF\xBB\xBF") p_ = 3;
        Blancs();
        Valeur v = Val(1);
        Blancs();
        if (p_ < d_.size()) Erreur("unexpected " + Decrit() + " after the document");
        return v;
    }

private:
    std::string_view d_;
    std::size_t p_ = 0;

    // Newlines start a new line, and UTF-8 continuation bytes do not move the column. In "é:" the
    // colon, at byte 2, is in column 2.
    [[noreturn]] void Erreur(const std::string& quoi, std::size_t ou) const {
        std::size_t ligne = 1, colonne = 1;
        for (std::size_t i = 0; i < ou && i < d_.size(); ++i) {
            const auto b = static_cast<unsigned char>(d_[i]);
            if (b == '\n') {
                ++ligne;
                colonne = 1;
            } else if ((b & 0xC0) != 0x80) {
                ++colonne;  // continuation bytes belong to the character before
            }
        }
        throw ErreurSyntaxe(ligne, colonne, quoi);
    }
    [[noreturn]] void Erreur(const std::string& quoi) const { Erreur(quoi, p_); }

    // What stands at the current position, for messages.
    std::string Decrit() const {
        if (p_ >= d_.size()) return "end of document";
        const auto b = static_cast<unsigned char>(d_[p_]);
        char tampon[32];
        // Only printable ASCII other than space is shown as a character. A space, a control or any
        // byte of 0x80 or more is shown in hex, for example "byte 0x20".
        if (b >= 0x21 && b < 0x7F)
            std::snprintf(tampon, sizeof tampon, "character '%c'", b);
        else
            std::snprintf(tampon, sizeof tampon, "byte 0x%02X", b);
        return tampon;
    }

    bool Fin() const { return p_ >= d_.size(); }
    char Courant() const { return Fin() ? '\0' : d_[p_]; }

    void Blancs() {
        while (!Fin() && (d_[p_] == ' ' || d_[p_] == '\t' || d_[p_] == '\n' || d_[p_] == '\r')) ++p_;
    }

    void Attend(char c, const char* quoi) {
        if (Courant() != c || Fin()) Erreur(std::string("expected ") + quoi + ", found " + Decrit());
        ++p_;
    }

    // profondeur is 1 for the top value. A truncated literal such as "tru" fails in Litteral, and
    // anything else, including the end of the document, fails with what was found.
    Valeur Val(int profondeur) {
        switch (Courant()) {
            case '{': return Objet(profondeur);
            case '[': return Tableau(profondeur);
            case '"': return Valeur::Chaine(Chaine());
            case 't': Litteral("true"); return Valeur::Booleen(true);
            case 'f': Litteral("false"); return Valeur::Booleen(false);
            case 'n': Litteral("null"); return Valeur::Nul();
            default:
                if (!Fin() && (Courant() == '-' || EstChiffre(Courant()))) return Nombre();
                Erreur("expected a value, found " + Decrit());
        }
    }

    void Litteral(std::string_view mot) {
        if (d_.substr(p_, mot.size()) != mot) Erreur("invalid literal (expected " + std::string(mot) + ")");
        p_ += mot.size();
    }

    // With the top value at depth 1, 64 nested containers are accepted and a 65th is rejected
    // before it is entered, which bounds the recursion.
    void Profondeur(int profondeur) const {
        if (profondeur > kProfondeurMax)
            Erreur("nesting deeper than " + std::to_string(kProfondeurMax) + " levels");
    }

    // Skips the '{' that Val already saw. After a comma a key is required, so a trailing comma as
    // in {"a": 1,} fails at the '}'. cles holds the keys read so far.
    Valeur Objet(int profondeur) {
        Profondeur(profondeur);
        ++p_;
        Valeur v = Valeur::Objet();
        std::unordered_set<std::string> cles;
        Blancs();
        if (Courant() == '}' && !Fin()) {
            ++p_;
            return v;
        }
        for (;;) {
            Blancs();
            const std::size_t debut = p_;
            if (Courant() != '"' || Fin()) Erreur("expected a string key, found " + Decrit());
            std::string cle = Chaine();
            // A duplicate key is reported at its opening quote rather than where reading stopped,
            // and it is quoted cut to 40 characters.
            if (!cles.insert(cle).second) Erreur("duplicate key " + GuillemetsExtrait(cle), debut);
            Blancs();
            Attend(':', "':' after the key");
            Blancs();
            v.Ajoute(std::move(cle), Val(profondeur + 1));
            Blancs();
            if (Courant() == ',' && !Fin()) {
                ++p_;
                continue;
            }
            Attend('}', "',' or '}' in an object");
            return v;
        }
    }

    // Follows the same shape as Objet, without keys. A trailing comma fails because Val then finds
    // ']'.
    Valeur Tableau(int profondeur) {
        Profondeur(profondeur);
        ++p_;
        Valeur v = Valeur::Tableau();
        Blancs();
        if (Courant() == ']' && !Fin()) {
            ++p_;
            return v;
        }
        for (;;) {
            Blancs();
            v.AjouteElement(Val(profondeur + 1));
            Blancs();
            if (Courant() == ',' && !Fin()) {
                ++p_;
                continue;
            }
            Attend(']', "',' or ']' in an array");
            return v;
        }
    }

    // Keeps the exact text that follows the JSON number grammar, so "-0.50E+3" is stored as
    // written. "01", "-", "1." and "1e" are rejected at the first byte that breaks the grammar.
    Valeur Nombre() {
        const std::size_t debut = p_;
        if (Courant() == '-') ++p_;
        if (Fin() || !EstChiffre(Courant())) Erreur("expected a digit in a number, found " + Decrit());
        if (Courant() == '0') {
            ++p_;
            if (!Fin() && EstChiffre(Courant())) Erreur("leading zero in a number");
        } else {
            while (!Fin() && EstChiffre(Courant())) ++p_;
        }
        if (Courant() == '.' && !Fin()) {
            ++p_;
            if (Fin() || !EstChiffre(Courant())) Erreur("expected a digit after the decimal point, found " + Decrit());
            while (!Fin() && EstChiffre(Courant())) ++p_;
        }
        if (!Fin() && (Courant() == 'e' || Courant() == 'E')) {
            ++p_;
            if (!Fin() && (Courant() == '+' || Courant() == '-')) ++p_;
            if (Fin() || !EstChiffre(Courant())) Erreur("expected a digit in the exponent, found " + Decrit());
            while (!Fin() && EstChiffre(Courant())) ++p_;
        }
        return Valeur::Nombre(std::string(d_.substr(debut, p_ - debut)));
    }

    // Reads four hex digits in either case, most significant first, so "00e9" gives 0xE9. At the
    // end of the text Courant gives '\0', which fails.
    unsigned Hex4() {
        unsigned v = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            const char c = Courant();
            v <<= 4;
            if (!Fin() && EstChiffre(c)) v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else Erreur("expected four hexadecimal digits after \\u");
        }
        return v;
    }

    char32_t EchappementUnicode() {
        const std::size_t debut = p_ - 2;
        const char32_t haut = Hex4();
        if (haut >= 0xDC00 && haut <= 0xDFFF) Erreur("lone low surrogate in \\u escape", debut);
        if (haut < 0xD800 || haut > 0xDBFF) return haut;
        if (d_.substr(p_, 2) != "\\u") Erreur("high surrogate not followed by a low surrogate", debut);
        p_ += 2;
        const char32_t bas = Hex4();
        if (bas < 0xDC00 || bas > 0xDFFF) Erreur("high surrogate not followed by a low surrogate", debut);
        return 0x10000 + ((haut - 0xD800) << 10) + (bas - 0xDC00);
    }

    // For an unknown escape letter the cursor steps back onto it, so Decrit names that letter.
    void Echappement(std::string& s) {
        ++p_;  // the backslash
        const char c = Courant();
        if (Fin()) Erreur("unterminated string");
        ++p_;
        switch (c) {
            case '"': s += '"'; break;
            case '\\': s += '\\'; break;
            case '/': s += '/'; break;
            case 'b': s += '\b'; break;
            case 'f': s += '\f'; break;
            case 'n': s += '\n'; break;
            case 'r': s += '\r'; break;
            case 't': s += '\t'; break;
            case 'u': AjouteUtf8(s, EchappementUnicode()); break;
            default: --p_; Erreur("invalid escape \\" + Decrit());
        }
    }

    // Copies one well-formed UTF-8 sequence (shortest form, no surrogate,
    // at most U+10FFFF) starting at a byte of 0x80 or more.
    void SequenceUtf8(std::string& s) {
        const auto b0 = static_cast<unsigned char>(d_[p_]);
        int n;
        char32_t cp;
        // The lead byte gives the number n of continuation bytes: C2–DF one, E0–EF two, F0–F4
        // three. The bytes 80–C1 and F5–FF are refused as leads.
        if (b0 >= 0xC2 && b0 <= 0xDF) { n = 1; cp = b0 & 0x1Fu; }
        else if (b0 >= 0xE0 && b0 <= 0xEF) { n = 2; cp = b0 & 0x0Fu; }
        else if (b0 >= 0xF0 && b0 <= 0xF4) { n = 3; cp = b0 & 0x07u; }
        else Erreur("invalid UTF-8 byte 0x" + Hex(b0));
        for (int k = 1; k <= n; ++k) {
            if (p_ + k >= d_.size()) Erreur("truncated UTF-8 sequence");
            const auto b = static_cast<unsigned char>(d_[p_ + k]);
            if ((b & 0xC0) != 0x80) Erreur("invalid UTF-8 sequence");
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // kMin[n] is the smallest code point that needs n continuation bytes. E0 80 80 decodes to
        // 0 with n = 2 and so is rejected as overlong. Valid bytes are copied unchanged.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n]) Erreur("overlong UTF-8 sequence");
        if (cp >= 0xD800 && cp <= 0xDFFF) Erreur("UTF-8 encoded surrogate");
        if (cp > 0x10FFFF) Erreur("UTF-8 sequence beyond U+10FFFF");
        s.append(d_.substr(p_, static_cast<std::size_t>(n) + 1));
        p_ += static_cast<std::size_t>(n) + 1;
    }

    static std::string Hex(unsigned b) {
        char t[8];
        std::snprintf(t, sizeof t, "%02X", b);
        return t;
    }

    // ASCII is copied byte by byte, escapes are decoded, raw bytes below 0x20 are refused, and
    // bytes of 0x80 or more reach s only as a well-formed UTF-8 sequence.
    std::string Chaine() {
        const std::size_t debut = p_;
        ++p_;
        std::string s;
        for (;;) {
            if (Fin()) Erreur("unterminated string", debut);
            const auto b = static_cast<unsigned char>(d_[p_]);
            if (b == '"') {
                ++p_;
                return s;
            }
            if (b == '\\') {
                Echappement(s);
            } else if (b < 0x20) {
                Erreur("control character U+00" + Hex(b) + " in a string (it must be escaped)");
            } else if (b < 0x80) {
                s += static_cast<char>(b);
                ++p_;
            } else {
                SequenceUtf8(s);
            }
        }
    }
};

void EcritValeur(std::string& o, const Valeur& v, int retrait);

bool EstScalaire(const Valeur& v) { return v.type != Type::Tableau && v.type != Type::Objet; }

// Also true for an empty container, so "[]" and "{}" are written inline.
bool NeContientQueDesScalaires(const Valeur& v) {
    // Packed numbers and nulls are scalars.
    for (const auto& e : v.elements)
        if (!EstScalaire(e)) return false;
    for (const auto& m : v.membres)
        if (!EstScalaire(m.valeur)) return false;
    return true;
}

void Saut(std::string& o, int retrait) {
    o += '\n';
    o.append(static_cast<std::size_t>(retrait) * 2, ' ');
}

// Items are written as members, then unpacked elements, then packed lexemes. Inline they are
// separated by ", "; otherwise each goes on its own line at retrait + 1. For {"a": [1, 2], "b":
// true} the array makes the object multi-line, while [1, 2] stays on one line.
void EcritConteneur(std::string& o, const Valeur& v, int retrait) {
    const bool objet = v.type == Type::Objet;
    o += objet ? '{' : '[';
    const bool enLigne = NeContientQueDesScalaires(v);
    std::size_t k = 0;  // elements written so far
    const auto separe = [&] {
        if (k++ > 0) o += enLigne ? ", " : ",";
        if (!enLigne) Saut(o, retrait + 1);
    };
    for (std::size_t i = 0; i < v.membres.size(); ++i) {
        separe();
        o += Guillemets(v.membres[i].cle);
        o += ": ";
        EcritValeur(o, v.membres[i].valeur, retrait + 1);
    }
    for (std::size_t i = 0; i < v.elements.size(); ++i) {
        separe();
        EcritValeur(o, v.elements[i], retrait + 1);
    }
    v.nombres.PourChacun([&](std::size_t, std::string_view lexeme) {
        separe();
        o += lexeme.empty() ? "null" : lexeme;
    });
    if (!enLigne && k > 0) Saut(o, retrait);
    o += objet ? '}' : ']';
}

// A number is written from its stored lexeme, so 1.0E2 comes back as it was read.
void EcritValeur(std::string& o, const Valeur& v, int retrait) {
    switch (v.type) {
        case Type::Nul: o += "null"; break;
        case Type::Booleen: o += v.booleen ? "true" : "false"; break;
        case Type::Nombre: o += v.texte; break;
        case Type::Chaine: o += Guillemets(v.texte); break;
        case Type::Tableau:
        case Type::Objet: EcritConteneur(o, v, retrait); break;
    }
}

}  // namespace

Valeur Analyse(std::string_view document) { return Analyseur(document).Document(); }

std::string Guillemets(std::string_view s) {
    std::string o;
    o.reserve(s.size() + 2);
    o += '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        // C1 controls (U+0080..U+009F, bytes C2 80..C2 9F) are escaped too,
        // so that the undefined Windows-1252 bytes stay visible.
        unsigned controle = 0x100;
        if (b < 0x20 || b == 0x7F) controle = b;
        else if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0 &&
                 static_cast<unsigned char>(s[i + 1]) >= 0x80)
            controle = static_cast<unsigned char>(s[++i]);
        // controle stays 0x100, beyond any byte, when no control escape is needed. '/' is not
        // escaped.
        switch (controle) {
            case '\b': o += "\\b"; break;
            case '\f': o += "\\f"; break;
            case '\n': o += "\\n"; break;
            case '\r': o += "\\r"; break;
            case '\t': o += "\\t"; break;
            case 0x100:
                if (b == '"') o += "\\\"";
                else if (b == '\\') o += "\\\\";
                else o += static_cast<char>(b);
                break;
            default: {
                char t[8];
                std::snprintf(t, sizeof t, "\\u%04X", controle);
                o += t;
            }
        }
    }
    o += '"';
    return o;
}

namespace {

// Where the first kCaracteresCites characters of a UTF-8 text end.
std::size_t FinExtrait(std::string_view s) {
    // Counts lead bytes only and returns the offset where character 41 begins. A 45-character
    // ASCII text ends at 40, and a shorter text ends at its size.
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // within a character
        if (caracteres == kCaracteresCites) return i;
        ++caracteres;
    }
    return s.size();
}

constexpr std::string_view kPointsDeSuspension = "\xE2\x80\xA6";  // …

}  // namespace

std::string Extrait(std::string_view s) {
    const std::size_t fin = FinExtrait(s);
    std::string e(s.substr(0, fin));
    if (fin < s.size()) e += kPointsDeSuspension;
    return e;
}

// Cuts the raw text before quoting, so no escape is split and the ellipsis comes after the closing
// quote.
std::string GuillemetsExtrait(std::string_view s) {
    const std::size_t fin = FinExtrait(s);
    std::string e = Guillemets(s.substr(0, fin));
    if (fin < s.size()) e += kPointsDeSuspension;
    return e;
}

std::string Ecrit(const Valeur& v) {
    std::string o;
    EcritValeur(o, v, 0);
    o += '\n';
    return o;
}

}  // namespace qrv::json
