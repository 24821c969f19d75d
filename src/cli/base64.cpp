/*
 * Converts bytes to padded base64 with the standard alphabet, and back. Encoding packs up to three
 * bytes into a 24-bit block and writes four symbols for it. Decoding reverses this group by group
 * and returns nullopt for any text that is not in canonical form.
 */
#include "base64.h"

#include <algorithm>

namespace qrv {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet. Any other character, including "=" and blanks, gives -1, and the decoder
// then refuses the whole text.
int ValeurSymbole(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string EncodeBase64(std::string_view octets) {
    std::string o;
    o.reserve((octets.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < octets.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, octets.size() - i);
        unsigned bloc = 0;
        for (std::size_t k = 0; k < 3; ++k)
            bloc = (bloc << 8) | (k < n ? static_cast<unsigned char>(octets[i + k]) : 0u);
        // Symbol k takes the six bits starting at bit 18-6k, so n bytes fill n+1 symbols. One byte
        // 0x4D gives block 0x4D0000, then symbols 19 and 16, then two "=": "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            o += k <= n ? kAlphabet[(bloc >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return o;
}

std::optional<std::string> DecodeBase64(std::string_view texte) {
    if (texte.size() % 4 != 0) return std::nullopt;
    std::string o;
    o.reserve(texte.size() / 4 * 3);
    for (std::size_t i = 0; i < texte.size(); i += 4) {
        const bool dernier = i + 4 == texte.size();
        std::size_t remplissage = 0;
        // Only the last group may hold "=". One anywhere else, or at position 2 without one at
        // position 3, reaches ValeurSymbole and fails.
        if (dernier) {
            if (texte[i + 3] == '=') ++remplissage;
            if (remplissage == 1 && texte[i + 2] == '=') ++remplissage;
        }
        unsigned bloc = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int v = 0;
            if (k < 4 - remplissage) {
                v = ValeurSymbole(texte[i + k]);
                if (v < 0) return std::nullopt;
            }
            bloc = (bloc << 6) | static_cast<unsigned>(v);
        }
        // Bits beyond the last whole byte must be zero (canonical form).
        if ((remplissage == 1 && (bloc & 0xFF) != 0) || (remplissage == 2 && (bloc & 0xFFFF) != 0))
            return std::nullopt;
        for (std::size_t k = 0; k < 3 - remplissage; ++k) o += static_cast<char>((bloc >> (16 - 8 * k)) & 0xFF);
    }
    return o;
}

}  // namespace qrv
