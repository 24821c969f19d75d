#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <string>
#include <string_view>

namespace qrv {

// Reads the whole file into `octets`; on failure returns false and a French
// reason ("fichier introuvable", ...) in `erreur`.
bool LitFichier(const std::string& chemin, std::string& octets, std::string& erreur);

// Writes a temporary file in the same folder, flushes it to the disk, then
// renames it over `chemin`. On any failure the previous file is untouched,
// the temporary file is removed, and a French reason is returned in `erreur`.
bool EcritFichierSur(const std::string& chemin, std::string_view octets, std::string& erreur);

}  // namespace qrv
