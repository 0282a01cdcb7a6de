#pragma once
// Base64 and AES-256 in ECB mode with PKCS #7 padding, on OpenSSL's EVP interface.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

// Standard Base64 with "=" padding, no line breaks: 4 * ceil(n / 3) characters.
std::string base64Encode(std::span<const std::uint8_t> bytes);
// Strict: a length that is a multiple of 4, only the standard alphabet, "=" only as the last one
// or two characters. Anything else gives nothing and *error.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text, std::string* error = nullptr);

inline constexpr std::size_t aes256KeyBytes = 32;

// The input padded to the next multiple of 16 bytes (a whole block more when it already is one)
// and encrypted. Nothing and *error for a key that is not 32 bytes or a cipher failure.
std::optional<std::vector<std::uint8_t>> aes256EcbEncrypt(std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> plain,
                                                          std::string* error = nullptr);
// Decrypts and strips the padding. Nothing and *error for a wrong key size, a length that is not
// a positive multiple of 16, or bad padding.
std::optional<std::vector<std::uint8_t>> aes256EcbDecrypt(std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> cipher,
                                                          std::string* error = nullptr);

}  // namespace engine::crypto
