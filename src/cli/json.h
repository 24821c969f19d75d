#pragma once
// A small strict JSON reader and writer (RFC 8259), enough for the dossier
// exchange of qrv. Numbers keep the text they were written with, so that the
// reader of a field converts them straight into the field's own type.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::json {

enum class Type { Nul, Booleen, Nombre, Chaine, Tableau, Objet };

struct Membre;

struct Valeur {
    Type type = Type::Nul;
    bool booleen = false;
    std::string texte;  // a string's UTF-8 content, or a number's lexeme
    std::vector<Valeur> elements;  // array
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
};

struct Membre {
    std::string cle;
    Valeur valeur;
};

// Defined once Membre is complete: a Valeur holds a vector of them.
inline Valeur Valeur::Nul() { return {}; }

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

}  // namespace qrv::json
