#include "platform/io/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(Base64, EncodesAndDecodesStrictly) {
    for (const char* text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        const std::string encoded = engine::crypto::base64Encode(bytesOf(text));
        EXPECT_EQ(encoded.size(), 4 * ((std::string_view(text).size() + 2) / 3));
        EXPECT_EQ(engine::crypto::base64Decode(encoded), bytesOf(text)) << text;
    }
    EXPECT_EQ(engine::crypto::base64Encode(bytesOf("foobar")), "Zm9vYmFy");
    EXPECT_EQ(engine::crypto::base64Encode(bytesOf("fo")), "Zm8=");
    for (const char* bad : {"Zm9", "Zm9v YmFy", "Zm=v", "Zm9v!mFy", "=Zm9", "Z==="}) {
        std::string error;
        EXPECT_FALSE(engine::crypto::base64Decode(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Aes256Ecb, KnownVectorAndPadding) {
    // FIPS-197 appendix C.3: AES-256 of one block.
    Bytes key(32), block(16);
    for (int i = 0; i < 32; ++i) key[i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 16; ++i) block[i] = static_cast<std::uint8_t>(i * 0x11);
    auto out = engine::crypto::aes256EcbEncrypt(key, block);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), 32u);  // a whole padding block follows a full block
    const Bytes expected{0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                         0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
    EXPECT_EQ(Bytes(out->begin(), out->begin() + 16), expected);
    EXPECT_EQ(engine::crypto::aes256EcbDecrypt(key, *out), block);

    std::string error;
    EXPECT_FALSE(engine::crypto::aes256EcbEncrypt(Bytes(16), block, &error));
    EXPECT_FALSE(engine::crypto::aes256EcbDecrypt(key, Bytes(15), &error));
    EXPECT_FALSE(engine::crypto::aes256EcbDecrypt(key, Bytes(), &error));
    Bytes tampered = *out;
    tampered.back() ^= 1;
    EXPECT_FALSE(engine::crypto::aes256EcbDecrypt(key, tampered, &error));
}

}  // namespace
