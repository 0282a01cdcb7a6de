#pragma once
// CryptographManager: turns a text into the Base64 text of its AES-256 (ECB, PKCS #7) encryption
// and back. The key is the UTF-8 bytes of a 32-character text, a setting of the build
// (FAUNIX_CRYPTOGRAPH_KEY); a key of any other length is refused. The key is never logged or put
// into an error message.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace faunix {

class CryptoError : public engine::ScriptError {
public:
    using engine::ScriptError::ScriptError;
};

class CryptographManager {
public:
    // The key of this build.
    CryptographManager();
    // Throws std::invalid_argument unless the key is 32 bytes.
    explicit CryptographManager(std::string_view key);

    // Throws CryptoError when the cipher fails.
    std::string Encrypt(const std::string& stringToEncrypt);
    // Throws CryptoError for a text that is not Base64, a length that is not whole blocks, bad
    // padding or a result that is not UTF-8.
    std::string Decrypt(const std::string& stringToDecrypt);
    // Checks the key before each operation.
    void StartCrypt() const;

    const std::vector<std::uint8_t>& lastInput() const { return _toEncryptArr; }
    const std::vector<std::uint8_t>& lastOutput() const { return _resultArr; }

private:
    std::vector<std::uint8_t> _key;
    std::vector<std::uint8_t> _toEncryptArr;
    std::vector<std::uint8_t> _resultArr;
};

}  // namespace faunix
