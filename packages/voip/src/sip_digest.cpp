/*
 * Answers SIP Digest challenges using MD5. A challenge header value is split into name/value
 * pairs, from which a SipDigestChallenge is filled in or refused. That struct, the credentials and
 * the request's method and URI then go to sipAuthorizationValue, which hashes them through
 * sipDigestResponse and assembles the header value. No state is kept between calls, so the caller
 * has to supply the nonce count and the cnonce.
 */
#include "sip_digest.h"

#include <QCryptographicHash>

namespace {

// The hex digits are lower case, which matters because two of these digests are themselves text
// input to the final hash.
QByteArray md5Hex(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

// Splits "a=1, b=\"x, y\"" into name/value pairs, unquoting the values.
QList<std::pair<QByteArray, QByteArray>> digestParams(QByteArrayView text) {
    QList<std::pair<QByteArray, QByteArray>> params;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // Swallowing runs of commas and blanks lets empty items, as in "a=1,,b=2", go by without
        // producing a pair.
        while (i < n && (text.at(i) == ' ' || text.at(i) == ',' || text.at(i) == '\t'))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && text.at(i) != '=' && text.at(i) != ',')
            ++i;
        const QByteArray name = text.sliced(nameStart, i - nameStart).trimmed().toByteArray();
        QByteArray value;
        if (i < n && text.at(i) == '=') {
            ++i;
            while (i < n && text.at(i) == ' ')
                ++i;
            if (i < n && text.at(i) == '"') {
                ++i;
                while (i < n && text.at(i) != '"') {
                    // The backslash is dropped and the character after it taken literally, so \"
                    // does not end the value.
                    if (text.at(i) == '\\' && i + 1 < n)
                        ++i;
                    value.append(text.at(i));
                    ++i;
                }
                ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && text.at(i) != ',')
                    ++i;
                value = text.sliced(valueStart, i - valueStart).trimmed().toByteArray();
            }
        }
        // Names are lower-cased here so that parse can compare them with plain literals.
        if (!name.isEmpty())
            params.append({name.toLower(), value});
    }
    return params;
}

} // namespace

std::optional<SipDigestChallenge> SipDigestChallenge::parse(const QByteArray& headerValue) {
    const QByteArray trimmed = headerValue.trimmed();
    const qsizetype space = trimmed.indexOf(' ');
    if (space < 0 || trimmed.left(space).compare("Digest", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    SipDigestChallenge challenge;
    for (const auto& [name, value] : digestParams(QByteArrayView(trimmed).sliced(space + 1))) {
        if (name == "realm")
            challenge.realm = value;
        else if (name == "nonce")
            challenge.nonce = value;
        else if (name == "opaque")
            challenge.opaque = value;
        else if (name == "algorithm")
            challenge.algorithm = value;
        else if (name == "stale")
            challenge.stale = value.compare("true", Qt::CaseInsensitive) == 0;
        else if (name == "qop") {
            // A quoted "auth,auth-int" arrives as one value, since its comma sat inside quotes,
            // and becomes two entries. Lower-casing them lets offersAuthQop use an exact match.
            for (const auto& option : value.split(','))
                challenge.qop.append(option.trimmed().toLower());
        }
    }
    if (challenge.nonce.isEmpty())
        return std::nullopt;
    // A missing algorithm passes as MD5, while "MD5-sess" or "SHA-256" is refused because
    // sipDigestResponse computes plain MD5 alone.
    if (!challenge.algorithm.isEmpty() &&
        challenge.algorithm.compare("MD5", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return challenge;
}

bool SipDigestChallenge::offersAuthQop() const {
    return qop.contains("auth");
}

QByteArray sipDigestResponse(const QByteArray& username, const QByteArray& realm,
                             const QByteArray& password, const QByteArray& method,
                             const QByteArray& uri, const QByteArray& nonce,
                             const QByteArray& nonceCount, const QByteArray& cnonce,
                             const QByteArray& qop) {
    const QByteArray ha1 = md5Hex(username + ':' + realm + ':' + password);
    const QByteArray ha2 = md5Hex(method + ':' + uri);
    // In this form nonceCount and cnonce do not enter the hash, so their values make no
    // difference.
    if (qop.isEmpty())
        return md5Hex(ha1 + ':' + nonce + ':' + ha2);
    return md5Hex(ha1 + ':' + nonce + ':' + nonceCount + ':' + cnonce + ':' + qop + ':' + ha2);
}

QByteArray sipAuthorizationValue(const SipDigestChallenge& challenge,
                                 const SipDigestCredentials& credentials, const QByteArray& method,
                                 const QByteArray& uri, int nonceCount, const QByteArray& cnonce) {
    const bool withQop = challenge.offersAuthQop();
    // Eight hex digits, zero-padded: 1 gives "00000001" and 26 gives "0000001a". The same text
    // must go into both the hash and the nc parameter, or the server computes a different
    // response.
    const QByteArray nc = QByteArray::number(nonceCount, 16).rightJustified(8, '0');
    const QByteArray response =
        sipDigestResponse(credentials.username, challenge.realm, credentials.password, method, uri,
                          challenge.nonce, nc, cnonce, withQop ? "auth" : QByteArray());
    QByteArray value = "Digest username=\"" + credentials.username + "\", realm=\"" +
                       challenge.realm + "\", nonce=\"" + challenge.nonce + "\", uri=\"" + uri +
                       "\", response=\"" + response + "\", algorithm=MD5";
    if (!challenge.opaque.isEmpty())
        value += ", opaque=\"" + challenge.opaque + '"';
    if (withQop)
        value += ", qop=auth, nc=" + nc + ", cnonce=\"" + cnonce + '"';
    return value;
}
