/*
 * Tests Base64, AES-256 in ECB mode and MD5 against known values, and the first two also by round
 * trips. Refused input gives an empty result, and callers may pass a string to receive the reason.
 * MD5 is computed both from memory and from a file, and the two paths must agree.
 */
#include "platform/io/Crypto.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(Base64, EncodesAndDecodesStrictly) {
    for (const char* text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        const std::string encoded = engine::crypto::base64Encode(bytesOf(text));
        // Every started group of three bytes takes four characters: "foob" has 4 bytes, (4 + 2) /
        // 3 = 2 groups, so 8 characters; empty text gives 0.
        EXPECT_EQ(encoded.size(), 4 * ((std::string_view(text).size() + 2) / 3));
        EXPECT_EQ(engine::crypto::base64Decode(encoded), bytesOf(text)) << text;
    }
    EXPECT_EQ(engine::crypto::base64Encode(bytesOf("foobar")), "Zm9vYmFy");
    EXPECT_EQ(engine::crypto::base64Encode(bytesOf("fo")), "Zm8=");
    // In turn: a length that is no multiple of four, a space inside, data after padding, a
    // character outside the alphabet, padding in front, and three padding characters, which leave
    // too few bits for a byte.
    for (const char* bad : {"Zm9", "Zm9v YmFy", "Zm=v", "Zm9v!mFy", "=Zm9", "Z==="}) {
        std::string error;
        EXPECT_FALSE(engine::crypto::base64Decode(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Aes256Ecb, KnownVectorAndPadding) {
    // FIPS-197 appendix C.3: AES-256 of one block.
    Bytes key(32), block(16);
    for (std::size_t i = 0; i < 32; ++i) key[i] = static_cast<std::uint8_t>(i);
    for (std::size_t i = 0; i < 16; ++i) block[i] = static_cast<std::uint8_t>(i * 0x11);
    auto out = engine::crypto::aes256EcbEncrypt(key, block);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), 32u);  // a whole padding block follows a full block
    const Bytes expected{0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                         0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
    EXPECT_EQ(Bytes(out->begin(), out->begin() + 16), expected);
    EXPECT_EQ(engine::crypto::aes256EcbDecrypt(key, *out), block);

    std::string error;
    // The key must be 32 bytes, and ciphertext must be a non-empty whole number of 16-byte blocks.
    EXPECT_FALSE(engine::crypto::aes256EcbEncrypt(Bytes(16), block, &error));
    EXPECT_FALSE(engine::crypto::aes256EcbDecrypt(key, Bytes(15), &error));
    EXPECT_FALSE(engine::crypto::aes256EcbDecrypt(key, Bytes(), &error));
    Bytes tampered = *out;
    // The last block holds only padding, and one changed bit scrambles all of it on decryption, so
    // the padding no longer checks out.
    tampered.back() ^= 1;
    EXPECT_FALSE(engine::crypto::aes256EcbDecrypt(key, tampered, &error));
}

TEST(Md5, KnownDigestsOfBytesAndFilesAgree) {
    const fs::path file = faunix::testing::freshTestFolder("md5") / "body";
    struct Case {
        std::string bytes;
        // Null when there is no digest to compare with; the file and memory results are still
        // compared.
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {std::string(200000, 'a'), nullptr},  // over several read slices: the file and the bytes agree
    };
    for (const Case& c : cases) {
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                                  c.bytes.size());
        if (c.digest) {
            EXPECT_EQ(engine::crypto::md5Hex(bytes), c.digest);
        }
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is hashed.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(engine::crypto::md5HexOfFile(file), engine::crypto::md5Hex(bytes));
    }
    std::string error;
    EXPECT_FALSE(engine::crypto::md5HexOfFile(file.parent_path() / "missing", &error));
    EXPECT_FALSE(error.empty());
    faunix::testing::removeTestFolder(file.parent_path());
}

}  // namespace
