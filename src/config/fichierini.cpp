/*
 * Keeps an INI file as a vector of lines, stored exactly as read, and rescans them on every call.
 * TrouveSection finds the first header whose name matches regardless of ASCII case and extends
 * that block up to the next header; TrouveCle searches only inside the block. Reads return copies,
 * while writes edit or insert a single line, so comments and unknown keys survive a round trip
 * through DepuisOctets and Texte. The encoding is decided once, at load, for the whole file.
 */
#include "fichierini.h"

#include <limits>

#include "fichiersur.h"
#include "texte.h"

namespace qrv {
namespace {

// Only space and tab count as blanks; any other character, such as a carriage return, is part of
// the text.
bool EstBlanc(char c) { return c == ' ' || c == '\t'; }

std::string_view SansBlancs(std::string_view s) {
    while (!s.empty() && EstBlanc(s.front())) s.remove_prefix(1);
    while (!s.empty() && EstBlanc(s.back())) s.remove_suffix(1);
    return s;
}

// Names compare like the Windows profile functions do for the ASCII names
// the program uses.
bool MemeNom(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Only A to Z are folded. Bytes of 0x80 and above, such as the UTF-8 bytes of accented
        // letters, must match exactly, so "É" and "é" are different names.
        const auto bas = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
        if (bas(x) != bas(y)) return false;
    }
    return true;
}

// The name of a header line "[name]", blanks around it ignored.
std::optional<std::string_view> NomSection(std::string_view ligne) {
    const std::string_view t = SansBlancs(ligne);
    if (t.empty() || t.front() != '[') return std::nullopt;
    // The last "]" closes the name and anything after it is ignored: "[a] x" gives "a", "[a]b]"
    // gives "a]b" and "[]" gives an empty name.
    const auto fin = t.rfind(']');
    if (fin == std::string_view::npos) return std::nullopt;
    return SansBlancs(t.substr(1, fin - 1));
}

// The key of a "key=value" line; nullopt for a line that holds no "=".
std::optional<std::string_view> NomCle(std::string_view ligne) {
    // The key ends at the first "=", so a key can never hold "=" while a value can.
    const auto egal = ligne.find('=');
    if (egal == std::string_view::npos) return std::nullopt;
    return SansBlancs(ligne.substr(0, egal));
}

// A line break inside a written name or value would start a line the reader
// takes for a new key or section.
std::string SurUneLigne(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c == '\r' || c == '\n') c = ' ';
    return r;
}


}  // namespace

FichierIni FichierIni::DepuisOctets(std::string_view octets) {
    // Every byte order mark at the start: one left in front of the first line
    // would hide it until a save writes the file without the mark before it.
    while (octets.substr(0, 3) == "\xEF\xBB\xBF") octets.remove_prefix(3);
    // The whole file is read one way: a single byte that is not valid UTF-8 makes every line be
    // read as Windows-1252.
    const std::string texte = EstUtf8Valide(octets) ? std::string(octets) : Cp1252VersUtf8(octets);
    FichierIni ini;
    for (std::string_view ligne : DecoupeLignes(texte)) ini.lignes_.emplace_back(ligne);
    return ini;
}

FichierIni FichierIni::Lit(const std::string& chemin) {
    const auto octets = ContenuFichier(chemin);
    return octets ? DepuisOctets(*octets) : FichierIni();
}

std::string FichierIni::Texte() const {
    std::string s;
    for (const auto& l : lignes_) {
        // Every line is followed by "\n", so a written file always ends with a line break.
        s += l;
        s += '\n';
    }
    return s;
}

std::optional<std::string> FichierIni::Enregistre(const std::string& chemin) const {
    return RemplaceFichier(chemin, Texte());
}

std::optional<FichierIni::Bloc> FichierIni::TrouveSection(std::string_view section) const {
    for (std::size_t i = 0; i < lignes_.size(); ++i) {
        const auto nom = NomSection(lignes_[i]);
        if (!nom || !MemeNom(*nom, section)) continue;
        std::size_t fin = i + 1;
        while (fin < lignes_.size() && !NomSection(lignes_[fin])) ++fin;
        return Bloc{i, fin};
    }
    return std::nullopt;
}

std::optional<std::size_t> FichierIni::TrouveCle(const Bloc& bloc, std::string_view cle) const {
    for (std::size_t i = bloc.entete + 1; i < bloc.fin; ++i) {
        const auto nom = NomCle(lignes_[i]);
        if (nom && MemeNom(*nom, cle)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> FichierIni::Valeur(std::string_view section, std::string_view cle) const {
    const auto bloc = TrouveSection(section);
    if (!bloc) return std::nullopt;
    const auto i = TrouveCle(*bloc, cle);
    if (!i) return std::nullopt;
    // "=" is sure to be found because TrouveCle matched this line through NomCle. The value is not
    // trimmed: "Port = 2" gives " 2".
    return lignes_[*i].substr(lignes_[*i].find('=') + 1);
}

std::string FichierIni::LitTexte(std::string_view section, std::string_view cle, std::string_view defaut) const {
    auto v = Valeur(section, cle);
    return v ? std::move(*v) : std::string(defaut);
}

std::int32_t FichierIni::LitEntier(std::string_view section, std::string_view cle, std::int32_t defaut) const {
    const auto v = Valeur(section, cle);
    if (!v) return defaut;
    const auto n = qrv::LitEntier(*v);
    // A number out of range gives the default; for example 3000000000 is refused.
    if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
        return defaut;
    return static_cast<std::int32_t>(*n);
}

bool FichierIni::LitBooleen(std::string_view section, std::string_view cle, bool defaut) const {
    // "2" reads as true, while "oui" is no integer and gives the default.
    return LitEntier(section, cle, defaut ? 1 : 0) != 0;
}

void FichierIni::EcritTexte(std::string_view section, std::string_view cle, std::string_view valeur) {
    const std::string v = SurUneLigne(valeur);
    const auto bloc = TrouveSection(section);
    if (!bloc) {
        // A blank line is added before the new section only when the file does not already end
        // with one; an empty file starts directly with the header.
        if (!lignes_.empty() && !SansBlancs(lignes_.back()).empty()) lignes_.emplace_back();
        lignes_.push_back("[" + SurUneLigne(section) + "]");
        lignes_.push_back(SurUneLigne(cle) + "=" + v);
        return;
    }
    if (const auto i = TrouveCle(*bloc, cle)) {
        // The key keeps its spelling and its place; only the value changes.
        std::string& ligne = lignes_[*i];
        // Everything after the first "=" is replaced, blanks included.
        ligne.replace(ligne.find('=') + 1, std::string::npos, v);
        return;
    }
    // A new key goes after the section's last non-blank line, before the
    // blank lines that separate it from the next section.
    std::size_t pos = bloc->fin;
    while (pos > bloc->entete + 1 && SansBlancs(lignes_[pos - 1]).empty()) --pos;
    lignes_.insert(lignes_.begin() + static_cast<std::ptrdiff_t>(pos), SurUneLigne(cle) + "=" + v);
}

void FichierIni::EcritEntier(std::string_view section, std::string_view cle, long long valeur) {
    EcritTexte(section, cle, std::to_string(valeur));
}

void FichierIni::EcritBooleen(std::string_view section, std::string_view cle, bool valeur) {
    EcritTexte(section, cle, valeur ? "1" : "0");
}

std::vector<std::string> FichierIni::Sections() const {
    std::vector<std::string> noms;
    for (const auto& l : lignes_)
        if (const auto nom = NomSection(l)) noms.emplace_back(*nom);
    return noms;
}

std::vector<std::string> FichierIni::LignesSection(std::string_view section) const {
    std::vector<std::string> r;
    const auto bloc = TrouveSection(section);
    if (!bloc) return r;
    for (std::size_t i = bloc->entete + 1; i < bloc->fin; ++i)
        if (NomCle(lignes_[i])) r.push_back(lignes_[i]);
    return r;
}

bool FichierIni::EffaceSection(std::string_view section) {
    const auto bloc = TrouveSection(section);
    if (!bloc) return false;
    // The blank lines before the next header go as well, since they belong to the block; any later
    // section of the same name remains.
    lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(bloc->entete),
                  lignes_.begin() + static_cast<std::ptrdiff_t>(bloc->fin));
    return true;
}

std::optional<std::string> RemplaceFichier(const std::string& chemin, std::string_view octets) {
    std::string raison;
    if (EcritFichierSur(chemin, octets, raison)) return std::nullopt;
    return "Impossible d'enregistrer le fichier " + chemin + " : " + raison + ".";
}

std::optional<std::string> ContenuFichier(const std::string& chemin) {
    std::string octets, raison;
    // The reason for the failure is dropped; callers only see that nothing was read.
    if (!LitFichier(chemin, octets, raison)) return std::nullopt;
    return octets;
}

}  // namespace qrv
