#pragma once
// A small strict JSON reader and writer (RFC 8259), enough for the dossier
// exchange of qrv. Numbers keep the text they were written with, so that the
// reader of a field converts them straight into the field's own type.
//
// An array made only of numbers and nulls (the samples of a test: millions
// of them) keeps its elements packed in `nombres`, not one Valeur each in
// `elements`: read arrays through Taille, Element or PourChaqueElement, or
// through `nombres` for the packed ones.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::json {

enum class Type { Nul, Booleen, Nombre, Chaine, Tableau, Objet };

struct Membre;

// The lexemes of numbers and nulls end to end in one text, each followed by
// a comma (a null is a lone comma): about as many bytes as the document
// spends on them, without a Valeur per element.
class Nombres {
public:
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }

    void AjouteNombre(std::string_view lexeme);  // must be a valid JSON number
    void AjouteNul();

    // Calls f(i, lexeme) for each element in order; the lexeme of a null is
    // empty.
    template <class F>
    void PourChacun(F&& f) const {
        std::size_t debut = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            const std::size_t fin = lexemes_.find(',', debut);
            f(i, std::string_view(lexemes_).substr(debut, fin - debut));
            debut = fin + 1;
        }
    }

    // The lexeme of element i ("" for a null); i < size().
    std::string_view Lexeme(std::size_t i) const;

private:
    static constexpr std::size_t kPasRepere = 64;  // elements between two marks
    std::string lexemes_;
    std::vector<std::size_t> reperes_;  // where elements 0, 64, 128... start
    std::size_t n_ = 0;
};

struct Valeur {
    Type type = Type::Nul;
    bool booleen = false;
    std::string texte;  // a string's UTF-8 content, or a number's lexeme
    std::vector<Valeur> elements;  // array, unless all its elements are numbers or nulls
    Nombres nombres;               // array of numbers and nulls only (then `elements` is empty)
    std::vector<Membre> membres;   // object, in document order, keys unique

    static Valeur Nul();
    static Valeur Booleen(bool b);
    static Valeur Chaine(std::string s);
    static Valeur Nombre(std::string lexeme);  // must be a valid JSON number
    static Valeur Tableau();
    static Valeur Objet();

    // Appends a member to an object (the caller keeps keys unique).
    Valeur& Ajoute(std::string cle, Valeur v);
    const Valeur* Cherche(std::string_view cle) const;
    Valeur* Cherche(std::string_view cle);

    // Appends an element to an array: packed in `nombres` while the array
    // holds only numbers and nulls, all of them moved to `elements` when
    // anything else joins them.
    void AjouteElement(Valeur v);
    // The number of elements of an array, and a copy of element i (throws
    // std::out_of_range past the end; a packed element is found in at most
    // 64 steps).
    std::size_t Taille() const { return elements.size() + nombres.size(); }
    Valeur Element(std::size_t i) const;
    // Calls f(const Valeur&) for each element of an array, in order.
    template <class F>
    void PourChaqueElement(F&& f) const;
};

struct Membre {
    std::string cle;
    Valeur valeur;
};

// Defined once Membre is complete: a Valeur holds a vector of them.
inline Valeur Valeur::Nul() { return {}; }

template <class F>
void Valeur::PourChaqueElement(F&& f) const {
    for (const Valeur& e : elements) f(e);
    nombres.PourChacun([&](std::size_t, std::string_view lexeme) {
        f(lexeme.empty() ? Valeur::Nul() : Valeur::Nombre(std::string(lexeme)));
    });
}

// "null", "true", "a number", "a string", "an array", "an object".
const char* NomType(Type t);

inline constexpr int kProfondeurMax = 64;

// A syntax error, with the 1-based line and column (in characters) where it
// was found.
class ErreurSyntaxe : public std::runtime_error {
public:
    ErreurSyntaxe(std::size_t ligne, std::size_t colonne, const std::string& quoi);
    std::size_t ligne, colonne;
};

// Reads one complete document: a single value with only blanks around it
// (a leading UTF-8 byte order mark is skipped). Throws ErreurSyntaxe.
Valeur Analyse(std::string_view document);

// Writes a document, two-space indented; a container holding only scalars
// goes on one line. Ends with a newline.
std::string Ecrit(const Valeur& v);

// A JSON string literal, quotes included.
std::string Guillemets(std::string_view utf8);

// A text quoted in a message (a number, a key): whole up to
// kCaracteresCites characters, otherwise its first kCaracteresCites
// characters followed by "…", so that a huge value does not flood the
// message. Extrait gives the text as it is, GuillemetsExtrait as a JSON
// string literal with the "…" after the closing quote.
inline constexpr std::size_t kCaracteresCites = 40;
std::string Extrait(std::string_view utf8);
std::string GuillemetsExtrait(std::string_view utf8);

}  // namespace qrv::json
