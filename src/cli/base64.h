#pragma once
// Base64 (standard alphabet, with padding) for raw bytes carried in JSON.

#include <optional>
#include <string>
#include <string_view>

namespace qrv {

std::string EncodeBase64(std::string_view octets);

// nullopt unless the text is canonical padded base64 (length a multiple of
// four, "=" only at the end, unused bits zero, no blanks).
std::optional<std::string> DecodeBase64(std::string_view texte);

}  // namespace qrv
