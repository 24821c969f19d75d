#pragma once
// A Windows-style INI file, read and written the way the Windows program's
// profile functions do it, so that a file carried over from Windows means
// the same thing here:
// - section and key names compare without regard to case; the first
//   matching section, and the first matching key inside it, win;
// - the value is the whole rest of the line after the first "=": no quotes,
//   no escapes, no inline comment (a ";" inside a value is part of it);
// - blanks around a key name do not count;
// - lines before the first section header belong to no section;
// - updating a key rewrites only that line and leaves every other line,
//   known or not, where it was.
// Texts are UTF-8 in memory. A file that is not valid UTF-8 was written by
// the Windows program and is read as Windows-1252; files are written UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

class FichierIni {
public:
    FichierIni() = default;
    // Raw file bytes; the encoding is recognised as described above.
    static FichierIni DepuisOctets(std::string_view octets);
    // An absent or unreadable file gives an empty one.
    static FichierIni Lit(const std::string& chemin);

    // The file as it would be written (UTF-8, one "\n" after every line).
    std::string Texte() const;
    // Writes the file safely (see RemplaceFichier); nullopt on success,
    // otherwise the French message for the operator.
    std::optional<std::string> Enregistre(const std::string& chemin) const;

    std::optional<std::string> Valeur(std::string_view section, std::string_view cle) const;
    std::string LitTexte(std::string_view section, std::string_view cle, std::string_view defaut) const;
    // A 32-bit integer in decimal; anything else (including a number out of
    // 32-bit range) gives the default.
    std::int32_t LitEntier(std::string_view section, std::string_view cle, std::int32_t defaut) const;
    // An integer, true when not zero.
    bool LitBooleen(std::string_view section, std::string_view cle, bool defaut) const;

    // Line breaks inside the value become blanks, so that no value can ever
    // start a new key or section on the next line.
    void EcritTexte(std::string_view section, std::string_view cle, std::string_view valeur);
    void EcritEntier(std::string_view section, std::string_view cle, long long valeur);
    void EcritBooleen(std::string_view section, std::string_view cle, bool valeur);

    // Section names in file order, as spelt in their headers.
    std::vector<std::string> Sections() const;
    // The "key=value" lines of the first matching section, unchanged.
    std::vector<std::string> LignesSection(std::string_view section) const;
    // Removes the first matching section: its header and all its lines.
    // Returns false when there is no such section.
    bool EffaceSection(std::string_view section);

private:
    struct Bloc {
        std::size_t entete;  // index of the header line
        std::size_t fin;     // one past the section's last line
    };
    std::optional<Bloc> TrouveSection(std::string_view section) const;
    std::optional<std::size_t> TrouveCle(const Bloc& bloc, std::string_view cle) const;

    std::vector<std::string> lignes_;
};

// Replaces a file's content without ever leaving it half written: the bytes
// go to a temporary file in the same folder, which is flushed to disk and
// then renamed over the target. On any failure the previous file is left
// as it was. nullopt on success, otherwise the French message.
std::optional<std::string> RemplaceFichier(const std::string& chemin, std::string_view octets);

// The whole content of a file; nullopt when it cannot be read.
std::optional<std::string> ContenuFichier(const std::string& chemin);

}  // namespace qrv
