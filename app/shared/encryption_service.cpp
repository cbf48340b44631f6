/*
 * Encrypts and decrypts texts through OpenSSL's EVP interface. Both directions pick the cipher by
 * the key's length and share one layout, the vector in the first 16 bytes and the ciphertext
 * behind it, so a change to one needs its match in the other. Each call fetches the key again and
 * works on its own context and buffers. Failures leave as exceptions, never as an empty result.
 */
#include "shared/encryption_service.h"

#include "shared/env.h"

#include <QByteArray>
#include <QStringDecoder>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// CBC needs a vector of one AES block, which is 16 bytes for all three key sizes; the same number
// therefore serves as the spare block in the output buffers.
constexpr int kIvLength = 16;

// Lets unique_ptr free the context on the paths that throw as well.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

struct AesKey {
    QByteArray bytes;
    const EVP_CIPHER* cipher;
};

AesKey aesKey() {
    QByteArray bytes = Env::encryptionKey().toUtf8();
    // The length counts UTF-8 bytes, not characters, so a non-ASCII character in the setting takes
    // more than one.
    switch (bytes.size()) {
    case 16:
        return {bytes, EVP_aes_128_cbc()};
    case 24:
        return {bytes, EVP_aes_192_cbc()};
    case 32:
        return {bytes, EVP_aes_256_cbc()};
    default:
        throw std::logic_error("Build setting SH_ENCRYPT_KEY must be 16, 24 or 32 bytes long.");
    }
}

[[noreturn]] void cryptoFailure() {
    throw EncryptionError(EncryptionError::Kind::CryptoFailure, "cipher operation failed");
}

const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytesOf(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

} // namespace

EncryptionService& EncryptionService::instance() {
    static EncryptionService service;
    return service;
}

QString EncryptionService::encryptText(const QString& plainText) const {
    const AesKey key = aesKey();
    QByteArray iv(kIvLength, Qt::Uninitialized);
    // A new vector for each call makes equal texts encrypt to different results, so ciphertexts
    // cannot be compared to find equal texts.
    if (RAND_bytes(bytesOf(iv), kIvLength) != 1) {
        cryptoFailure();
    }
    const QByteArray plain = plainText.toUtf8();
    CipherContext context(EVP_CIPHER_CTX_new());
    // Room for one more block of padding.
    QByteArray out(plain.size() + kIvLength, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    // The chain stops at the first failure, so no step runs on a missing or uninitialised context.
    // The final call writes directly behind the bytes that the update produced.
    if (!context ||
        EVP_EncryptInit_ex(context.get(), key.cipher, nullptr, bytesOf(key.bytes), bytesOf(iv)) !=
            1 ||
        EVP_EncryptUpdate(context.get(), bytesOf(out), &written, bytesOf(plain),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), bytesOf(out) + written, &finalWritten) != 1) {
        cryptoFailure();
    }
    // The update writes whole blocks and the final call the padded rest: 20 bytes of text give 16
    // + 16, or 48 bytes with the vector.
    out.truncate(written + finalWritten);
    return QString::fromLatin1((iv + out).toBase64());
}

QString EncryptionService::decryptText(const QString& encryptedText) const {
    const AesKey key = aesKey();
    // Without the abort flag Qt skips characters outside the alphabet and decodes the others, so
    // ordinary text would not be reported as NotBase64.
    const auto decoded = QByteArray::fromBase64Encoding(
        encryptedText.toLatin1(),
        QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns non-Latin-1 characters into '?', which Base64 rejects.
    if (!decoded) {
        throw EncryptionError(EncryptionError::Kind::NotBase64, "not Base64");
    }
    const QByteArray& data = *decoded;
    // Exactly 16 bytes pass with an empty ciphertext; that fails in the cipher steps below, since
    // padding makes real ciphertext at least one block long.
    if (data.size() < kIvLength) {
        throw EncryptionError(EncryptionError::Kind::TooShort, "shorter than the vector");
    }
    const QByteArray iv = data.first(kIvLength);
    const QByteArray cipherText = data.sliced(kIvLength);
    CipherContext context(EVP_CIPHER_CTX_new());
    QByteArray plain(cipherText.size() + kIvLength, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    if (!context ||
        EVP_DecryptInit_ex(context.get(), key.cipher, nullptr, bytesOf(key.bytes), bytesOf(iv)) !=
            1 ||
        EVP_DecryptUpdate(context.get(), bytesOf(plain), &written, bytesOf(cipherText),
                          static_cast<int>(cipherText.size())) != 1) {
        cryptoFailure();
    }
    // Kept apart from the calls above because the padding is checked here, which is where a wrong
    // key or a cut ciphertext usually shows.
    if (EVP_DecryptFinal_ex(context.get(), bytesOf(plain) + written, &finalWritten) != 1) {
        throw EncryptionError(EncryptionError::Kind::BadKeyOrPadding,
                              "does not decrypt with the key");
    }
    plain.truncate(written + finalWritten);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(plain);
    // The decoder replaces invalid bytes instead of stopping, so the error has to be asked for
    // after decoding.
    if (decoder.hasError()) {
        throw EncryptionError(EncryptionError::Kind::NotUtf8, "not UTF-8");
    }
    return text;
}
