#pragma once

#include <QString>

#include <stdexcept>

// Why a text could not be decrypted; kind() is safe to log, the text never is.
class EncryptionError : public std::runtime_error {
public:
    enum class Kind { NotBase64, TooShort, BadKeyOrPadding, NotUtf8, CryptoFailure };

    EncryptionError(Kind kind, const char* what) : std::runtime_error(what), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Encrypts the texts kept encrypted on disk (the signed-in user's record) with
// AES-CBC and PKCS#7 padding under the SH_ENCRYPT_KEY build setting. The result
// is standard Base64 of a fresh random 16-byte vector followed by the ciphertext,
// the format earlier installations wrote. Stateless; safe on any thread.
class EncryptionService {
public:
    // The process-wide service.
    static EncryptionService& instance();

    // Throws std::logic_error when SH_ENCRYPT_KEY is empty (naming it) or is not
    // 16, 24 or 32 bytes long; EncryptionError(CryptoFailure) when OpenSSL fails.
    QString encryptText(const QString& plainText) const;
    // The same key errors, and EncryptionError for text that is not Base64, is
    // shorter than the vector, does not decrypt with the key or is not UTF-8.
    QString decryptText(const QString& encryptedText) const;
};
