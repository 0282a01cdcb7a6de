// CryptographManager: any text to decrypt (Base64, blocks, padding, UTF-8 of the result), and any
// valid UTF-8 text through encryption and back.
#include "FuzzInput.h"
#include "platform/io/Utf8.h"
#include "services/CryptographManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static faunix::CryptographManager cipher;  // the build's key
    const std::string text(faunix::fuzz::text(data, size));
    try {
        const std::string plain = cipher.Decrypt(text);
        if (!engine::utf8::valid(plain)) __builtin_trap();  // only UTF-8 text comes out
    } catch (const faunix::CryptoError&) {}
    if (engine::utf8::valid(text) && cipher.Decrypt(cipher.Encrypt(text)) != text) __builtin_trap();
    return 0;
}
