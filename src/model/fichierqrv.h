#pragma once
// The bytes of a dossier file. Saving and opening go through TRapport;
// this is for tools that need the bytes themselves.

#include <cstdint>
#include <string>
#include <string_view>

#include "rapport.h"

namespace qrv {

// Encodes the dossier in the layout of `version` (the program writes only the
// current one; older layouts leave out the fields they did not have).
// Fails, naming the field, on what the format cannot hold, and on a dossier
// larger than the reader takes (kTailleMaxDossier, "fichier trop volumineux
// (plus de 256 Mo)"); these are found before any byte is produced.
ResultatFichier EncodeDossier(TRapport& r, std::string& octets, std::int32_t version = kVersionCourante);

// The size in bytes of the file EncodeDossier would produce, counted without
// producing it. Fails as EncodeDossier does: on a field the format cannot
// hold, and on a dossier larger than kTailleMaxDossier (`taille` is then the
// size counted).
ResultatFichier TailleEncodee(const TRapport& r, std::uint64_t& taille, std::int32_t version = kVersionCourante);

// What opening does once the file's bytes are in memory; `nom` becomes the
// dossier's file name. The dossier is unchanged unless the result is Ok.
ResultatFichier DecodeDossier(TRapport& r, std::string_view octets, const std::string& nom);

}  // namespace qrv
