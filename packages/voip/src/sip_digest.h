#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// A WWW-Authenticate or Proxy-Authenticate challenge of the Digest scheme.
struct SipDigestChallenge {
    QByteArray realm;
    QByteArray nonce;
    QByteArray opaque;
    QByteArray algorithm; // empty means MD5
    QList<QByteArray> qop;
    bool stale = false;

    // None for another scheme, an algorithm other than MD5, or a challenge without a nonce.
    static std::optional<SipDigestChallenge> parse(const QByteArray& headerValue);
    bool offersAuthQop() const;
};

// The credentials a request answers a challenge with.
struct SipDigestCredentials {
    QByteArray username;
    QByteArray password;
};

// The request-digest of RFC 2617 (MD5; qop "auth" when `qop` is not empty, else the
// RFC 2069 form). Lower-case hex.
QByteArray sipDigestResponse(const QByteArray& username, const QByteArray& realm,
                             const QByteArray& password, const QByteArray& method,
                             const QByteArray& uri, const QByteArray& nonce,
                             const QByteArray& nonceCount, const QByteArray& cnonce,
                             const QByteArray& qop);

// The Authorization (or Proxy-Authorization) value for one request; `nonceCount` counts the
// uses of this nonce from 1. Never log it.
QByteArray sipAuthorizationValue(const SipDigestChallenge& challenge,
                                 const SipDigestCredentials& credentials, const QByteArray& method,
                                 const QByteArray& uri, int nonceCount, const QByteArray& cnonce);
