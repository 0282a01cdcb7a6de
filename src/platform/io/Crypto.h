#pragma once
// Base64, AES-256 in ECB mode with PKCS #7 padding, and MD5 digests (to compare a download with the
// ETag an object store gives it), on OpenSSL's EVP interface.

#include <cstdint>
#include <filesystem>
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

// The MD5 digest of a file's bytes as 32 lower-case hex digits, read in slices (a file of any size
// takes little memory). Nothing and *error when the file cannot be read.
std::optional<std::string> md5HexOfFile(const std::filesystem::path& file, std::string* error = nullptr);
std::string md5Hex(std::span<const std::uint8_t> bytes);

}  // namespace engine::crypto
