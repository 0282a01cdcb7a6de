/*
 * Encrypts text to Base64 and decrypts it again with one fixed key, taken from the build or from
 * the caller. Both directions check the key first, then leave their input and output bytes in
 * members that the next call overwrites.
 */
#include "services/CryptographManager.h"

#include "platform/io/Crypto.h"
#include "platform/io/Utf8.h"

#ifndef FAUNIX_CRYPTOGRAPH_KEY
#error "FAUNIX_CRYPTOGRAPH_KEY (the build's 32-character cipher key) is not set"
#endif

namespace faunix {

CryptographManager::CryptographManager() : CryptographManager(FAUNIX_CRYPTOGRAPH_KEY) {}

CryptographManager::CryptographManager(std::string_view key) : _key(key.begin(), key.end()) {
    if (_key.size() != engine::crypto::aes256KeyBytes)
        throw std::invalid_argument("the cipher key must be 32 bytes, not " + std::to_string(_key.size()));
}

void CryptographManager::StartCrypt() const {
    if (_key.size() != engine::crypto::aes256KeyBytes) throw CryptoError("the cipher key is not 32 bytes");
}

// Padding adds 1 to 16 bytes: a 16-byte text becomes 32 cipher bytes and 44 Base64 characters.
std::string CryptographManager::Encrypt(const std::string& stringToEncrypt) {
    StartCrypt();
    _toEncryptArr.assign(stringToEncrypt.begin(), stringToEncrypt.end());
    std::string error;
    auto out = engine::crypto::aes256EcbEncrypt(_key, _toEncryptArr, &error);
    if (!out) throw CryptoError("cannot encrypt: " + error);
    _resultArr = std::move(*out);
    return engine::crypto::base64Encode(_resultArr);
}

std::string CryptographManager::Decrypt(const std::string& stringToDecrypt) {
    StartCrypt();
    std::string error;
    auto bytes = engine::crypto::base64Decode(stringToDecrypt, &error);
    if (!bytes) throw CryptoError("cannot decrypt: " + error);
    // Stored before the cipher runs, so after a failure lastInput() has the new bytes while
    // lastOutput() still has the earlier result.
    _toEncryptArr = std::move(*bytes);
    auto out = engine::crypto::aes256EcbDecrypt(_key, _toEncryptArr, &error);
    if (!out) throw CryptoError("cannot decrypt: " + error);
    // A different key can yield valid padding by chance; this check still refuses bytes that are
    // not text.
    if (!engine::utf8::valid(std::string_view(reinterpret_cast<const char*>(out->data()), out->size())))
        throw CryptoError("cannot decrypt: the result is not UTF-8 text");
    _resultArr = std::move(*out);
    return std::string(_resultArr.begin(), _resultArr.end());
}

}  // namespace faunix
