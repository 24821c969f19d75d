#pragma once
// The bytes of a dossier file. Saving and opening go through TRapport;
// this is for tools that need the bytes themselves.

#include <string>
#include <string_view>

#include "rapport.h"

namespace qrv {

// Encodes the dossier in the layout of `version` (the program writes only the
// current one; older layouts leave out the fields they did not have).
// Fails, naming the field, on what the format cannot hold.
ResultatFichier EncodeDossier(TRapport& r, std::string& octets, std::int32_t version = kVersionCourante);

// What opening does once the file's bytes are in memory; `nom` becomes the
// dossier's file name. The dossier is unchanged unless the result is Ok.
ResultatFichier DecodeDossier(TRapport& r, std::string_view octets, const std::string& nom);

}  // namespace qrv
