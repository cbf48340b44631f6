/*
 * Checks text encryption by round trips, by one stored ciphertext made outside the service, and by
 * inputs that must fail. The encrypted form is Base64 over a 16-byte vector followed by AES-CBC
 * blocks, and the size and slicing checks rely on that layout. The key comes from an Env override
 * set before each test and cleared after it. Several tests replace the key midway and expect the
 * shared service to use the new one on its next call.
 */
#include "shared/encryption_service.h"
#include "shared/env.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Sixteen characters, one byte each, which selects AES-128; the stored ciphertext below can be
// read only with this key.
const QString kKey = QStringLiteral("0123456789abcdef");

class EncryptionServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"), kKey); }
    void TearDown() override { Env::clearOverridesForTesting(); }

    const EncryptionService& service = EncryptionService::instance();
};

// QByteArray::fromBase64 skips invalid characters by default, so this suits only text the service
// itself produced and cannot serve to test for bad input.
QByteArray decoded(const QString& text) {
    return QByteArray::fromBase64(text.toLatin1());
}

// Returns nullopt when decryption succeeds. Only EncryptionError is caught; another exception,
// such as the logic_error for an unusable key, passes through and fails the test.
std::optional<EncryptionError::Kind> decryptFailure(const QString& text) {
    try {
        EncryptionService::instance().decryptText(text);
    } catch (const EncryptionError& error) {
        return error.kind();
    }
    return std::nullopt;
}

} // namespace

TEST_F(EncryptionServiceTest, TextsRoundTripUnderAFreshVectorEachTime) {
    const QString texts[] = {
        QString(),
        QStringLiteral("hello"),
        QString::fromUtf8("{\"name\":\"\xE1\x80\x99\xE1\x80\xBC\xE1\x80\x94\xE1\x80\xBA\","
                          "\"mood\":\"\xF0\x9F\x99\x82\"}"),
        QString(1000, QLatin1Char('x')),
        QString(16, QLatin1Char('y')), // exactly one block: padding adds a whole block
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(20).toStdString());
        const QString first = service.encryptText(text);
        const QString second = service.encryptText(text);
        EXPECT_NE(first, second);
        // Compares the vectors alone. Different vectors are what make equal texts encrypt
        // differently under the same key.
        EXPECT_NE(decoded(first).first(16), decoded(second).first(16));
        EXPECT_EQ(service.decryptText(first), text);
        EXPECT_EQ(service.decryptText(second), text);
        // Vector plus the padded blocks of the UTF-8 bytes.
        EXPECT_EQ(decoded(first).size(), 16 + (text.toUtf8().size() / 16 + 1) * 16);
    }
    EXPECT_EQ(decoded(service.encryptText(QString())).size(), 32);
}

TEST_F(EncryptionServiceTest, ReadsTheFormatEarlierInstallationsWrote) {
    // openssl enc -aes-128-cbc -K <hex of the key> -iv 000102…0f, vector prepended, Base64.
    const QString stored =
        QStringLiteral("AAECAwQFBgcICQoLDA0OD8klEuKtQxB/mBhHnpqcG220GPBwHaCSGUcJnQCo2CKb");
    // A round trip would still pass if both directions changed together; this fixed text fails as
    // soon as the stored format can no longer be read.
    EXPECT_EQ(service.decryptText(stored), QStringLiteral("{\"id\":42,\"name\":\"Aung\"}"));
}

TEST_F(EncryptionServiceTest, KeysOf16And24And32BytesWorkOthersAreRefused) {
    for (int length : {16, 24, 32}) {
        Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"),
                                   QString(length, QLatin1Char('k')));
        EXPECT_EQ(service.decryptText(service.encryptText(QStringLiteral("t"))),
                  QStringLiteral("t"));
    }
    // Seventeen bytes match no AES key size. The key is refused with logic_error, not with the
    // EncryptionError used for bad texts.
    Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"), QString(17, QLatin1Char('k')));
    EXPECT_THROW(service.encryptText(QStringLiteral("t")), std::logic_error);
}

TEST_F(EncryptionServiceTest, UndecryptableTextsFailWithTheirKind) {
    const QString good = service.encryptText(QStringLiteral("some user record"));
    // The plain text is 16 characters, so this holds 48 bytes: the vector and two blocks. Cutting
    // one byte leaves 31 bytes of ciphertext, which is not a whole number of blocks, while keeping
    // just the first 16 passes the length check but leaves no padding to verify.
    const QByteArray bytes = decoded(good);
    using Kind = EncryptionError::Kind;
    const struct {
        const char* label;
        QString text;
        Kind kind;
    } cases[] = {
        {"not base64", QStringLiteral("not base64!"), Kind::NotBase64},
        {"non-latin", QString::fromUtf8("\xE1\x80\x99\xE1\x80\xBC"), Kind::NotBase64},
        {"empty", QString(), Kind::TooShort},
        {"15 bytes", QString::fromLatin1(QByteArray(15, 'a').toBase64()), Kind::TooShort},
        {"vector only", QString::fromLatin1(bytes.first(16).toBase64()), Kind::BadKeyOrPadding},
        {"cut block", QString::fromLatin1(bytes.first(bytes.size() - 1).toBase64()),
         Kind::BadKeyOrPadding},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(decryptFailure(c.text), c.kind);
    }

    // Under another key the padding almost never checks out; when it does by
    // chance, the bytes are not UTF-8. Either way it fails.
    Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"),
                               QStringLiteral("fedcba9876543210"));
    // Asks only that some kind is reported, because which one depends on the random vector and the
    // resulting bytes.
    EXPECT_TRUE(decryptFailure(good).has_value());
}

TEST_F(EncryptionServiceTest, AnEmptyKeyFailsNamingTheSetting) {
    const QString good = service.encryptText(QStringLiteral("x"));
    Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"), QStringLiteral(""));
    // Both directions must refuse, so each pass reaches ADD_FAILURE if its call returns normally.
    for (bool encrypting : {true, false}) {
        try {
            if (encrypting) {
                service.encryptText(QStringLiteral("x"));
            } else {
                service.decryptText(good);
            }
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find("SH_ENCRYPT_KEY"), std::string::npos);
        }
    }
}
