// Any bytes given to the dossier reader: no crash, no hang, no allocation out
// of proportion to the input, and whatever opens saves and reopens the same.
#include <cstdint>
#include <string>

#include "fichierqrv.h"

namespace {
qrv::Instant Fixe() { return {2026, 12, 11, 14, 20, 0}; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qrv::TRapport r(Fixe);
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    if (!qrv::DecodeDossier(r, octets, "fuzz.QRV")) return 0;
    std::string une, deux;
    if (!qrv::EncodeDossier(r, une)) __builtin_trap();
    qrv::TRapport relu(Fixe);
    if (!qrv::DecodeDossier(relu, une, "fuzz.QRV")) __builtin_trap();
    if (!qrv::EncodeDossier(relu, deux) || une != deux) __builtin_trap();
    return 0;
}
