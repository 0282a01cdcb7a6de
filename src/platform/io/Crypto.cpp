/*
 * Converts bytes to Base64 and back, encrypts and decrypts them with a 32-byte key, and hashes
 * buffers or files, with OpenSSL doing the arithmetic. Both cipher directions share one helper,
 * which checks the key, runs OpenSSL's init, update and final steps in that order and trims the
 * buffer to the bytes produced. Functions that can report failure return an empty optional and
 * fill the caller's error text if there is one. Nothing is kept between calls.
 */
#include "platform/io/Crypto.h"

#include <climits>
#include <fstream>
#include <memory>

#include <openssl/evp.h>

namespace engine::crypto {

namespace {

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

bool base64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::vector<std::uint8_t>> run(bool encrypt, std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> input, std::string* error) {
    if (key.size() != aes256KeyBytes) {
        setError(error, "the key is not 32 bytes");
        return std::nullopt;
    }
    // OpenSSL takes and reports lengths as int, so the input plus its padding must fit in one; the
    // margin of 32 leaves room for the extra block.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - 32) {
        setError(error, "the input is too large");
        return std::nullopt;
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) {
        setError(error, "no cipher context");
        return std::nullopt;
    }
    // The last argument is the IV, null because ECB uses none. OpenSSL's default PKCS #7 padding
    // stays on.
    const int init = encrypt ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr)
                             : EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr);
    if (init != 1) {
        setError(error, "the cipher could not be set up");
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough. Encrypting 20 bytes takes a
    // 36-byte buffer; update fills 16, final another 16, and the resize leaves 32.
    std::vector<std::uint8_t> out(input.size() + 16);
    int written = 0, last = 0;
    const int length = static_cast<int>(input.size());
    const int update = encrypt ? EVP_EncryptUpdate(ctx.get(), out.data(), &written, input.data(), length)
                               : EVP_DecryptUpdate(ctx.get(), out.data(), &written, input.data(), length);
    if (update != 1) {
        setError(error, "the cipher failed");
        return std::nullopt;
    }
    // Final writes right behind update's output. When decrypting, update holds back the last block
    // until its padding is checked here.
    const int final = encrypt ? EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &last)
                              : EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &last);
    if (final != 1) {
        setError(error, encrypt ? "the cipher failed" : "the padding is wrong");
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    // The extra character is for the terminating zero EVP_EncodeBlock writes; the next slice
    // overwrites it and the final resize cuts it off. Five bytes need 4 * ((5 + 2) / 3) + 1 = 9,
    // of which 8 remain.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    std::size_t done = 0;
    // EVP_EncodeBlock takes an int length: encode in slices that are whole groups of three.
    constexpr std::size_t slice = 3 * (1u << 20);
    for (std::size_t at = 0; at < bytes.size(); at += slice) {
        const std::size_t n = std::min(slice, bytes.size() - at);
        done += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + done),
                                                         bytes.data() + at, static_cast<int>(n)));
    }
    out.resize(done);
    return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text, std::string* error) {
    if (text.size() % 4 != 0) {
        setError(error, "the Base64 text's length is not a multiple of 4");
        return std::nullopt;
    }
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        setError(error, "the Base64 text is too long");
        return std::nullopt;
    }
    std::size_t padding = 0;
    // At most two trailing '=' count as padding. A third falls to the alphabet check below, so
    // "A===" is refused at index 1.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!base64Char(text[i])) {
            setError(error,
                     "the text is not Base64 (a '" + std::string(1, text[i]) + "' at " + std::to_string(i) + ")");
            return std::nullopt;
        }
    }
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    if (text.empty()) return out;
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) {
        setError(error, "the text is not Base64");
        return std::nullopt;
    }
    // EVP_DecodeBlock counts three bytes for each group of four, padded or not: "TQ==" gives n = 3
    // and padding = 2, leaving one byte.
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

std::optional<std::vector<std::uint8_t>> aes256EcbEncrypt(std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> plain, std::string* error) {
    return run(true, key, plain, error);
}

std::optional<std::vector<std::uint8_t>> aes256EcbDecrypt(std::span<const std::uint8_t> key,
                                                          std::span<const std::uint8_t> cipher, std::string* error) {
    // Padding makes even an empty plaintext one block long, so aes256EcbEncrypt never yields empty
    // data.
    if (cipher.empty() || cipher.size() % 16 != 0) {
        setError(error, "the encrypted data is not a whole number of 16-byte blocks");
        return std::nullopt;
    }
    return run(false, key, cipher, error);
}

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// High half first: 0xAF becomes "af", and a 16-byte MD5 gives 32 digits.
std::string hexOf(const unsigned char* digest, unsigned length) {
    constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace

std::string md5Hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return hexOf(digest, length);
}

std::optional<std::string> md5HexOfFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    DigestContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) {
        if (error) *error = "no MD5 digest";
        return std::nullopt;
    }
    std::vector<char> slice(1 << 16);
    // A short last read sets eof and fail together, so the bytes it did deliver are hashed before
    // the stream is tested again. A file of 70000 bytes arrives as 65536 and then 4464.
    while (in) {
        in.read(slice.data(), static_cast<std::streamsize>(slice.size()));
        const std::streamsize got = in.gcount();
        if (got > 0) EVP_DigestUpdate(ctx.get(), slice.data(), static_cast<std::size_t>(got));
    }
    // Reaching the end sets eof and fail but not bad, so bad marks a real read error.
    if (in.bad()) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &length);
    return hexOf(digest, length);
}

}  // namespace engine::crypto
