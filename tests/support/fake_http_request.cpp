/*
 * Reads headers, the bearer token and the body of a received request, the body as JSON, as a
 * urlencoded form or as multipart parts. Nothing is cached, so each call parses the stored body
 * again. Lookups that find nothing return an empty value instead of reporting an error.
 * multipartParts() takes its boundary from the Content-Type header and hands each slice of the
 * body to parsePart().
 */
#include "fake_http_request.h"

#include "json_text.h"

namespace {

QByteArray headerValue(const FakeHttpHeaders& headers, QByteArrayView name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

// Tells a header that is present but empty from a missing one; headerValue() returns an empty
// array for both.
bool containsHeader(const FakeHttpHeaders& headers, QByteArrayView name) {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Value of `key=value` or `key="value"` inside a header such as Content-Disposition.
QByteArray headerParameter(const QByteArray& header, const QByteArray& key) {
    // For form-data; name="a" the first piece has no '=' and is skipped; the second yields a,
    // without its quotes.
    for (const QByteArray& piece : header.split(';')) {
        const QByteArray item = piece.trimmed();
        const qsizetype eq = item.indexOf('=');
        if (eq < 0 || item.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) {
            continue;
        }
        QByteArray value = item.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
            value = value.mid(1, value.size() - 2);
        }
        return value;
    }
    return {};
}

FakeHttpPart parsePart(const QByteArray& raw) {
    FakeHttpPart part;
    const qsizetype split = raw.indexOf("\r\n\r\n");
    const QByteArray head = split < 0 ? QByteArray() : raw.left(split);
    // Without a blank line there are no headers and the whole slice counts as the body. Otherwise
    // the 4 skipped bytes are the CRLF CRLF between the two.
    part.body = split < 0 ? raw : raw.mid(split + 4);
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            part.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
    }
    const QByteArray disposition = headerValue(part.headers, "Content-Disposition");
    part.name = QString::fromUtf8(headerParameter(disposition, "name"));
    part.fileName = QString::fromUtf8(headerParameter(disposition, "filename"));
    part.contentType = headerValue(part.headers, "Content-Type");
    return part;
}

} // namespace

QByteArray FakeHttpRequest::header(QByteArrayView name) const {
    return headerValue(headers, name);
}

bool FakeHttpRequest::hasHeader(QByteArrayView name) const {
    return containsHeader(headers, name);
}

QString FakeHttpRequest::bearerToken() const {
    const QByteArray value = header("Authorization").trimmed();
    // The seven characters include the space, so a bare "Bearer" yields no token.
    if (value.left(7).toLower() != "bearer ") {
        return {};
    }
    return QString::fromUtf8(value.mid(7).trimmed());
}

QJsonValue FakeHttpRequest::json() const {
    return parseJsonText(body);
}

QUrlQuery FakeHttpRequest::form() const {
    // '+' stands for a space in forms; QUrlQuery leaves it alone.
    QByteArray text = body;
    // A literal plus arrives as %2B and is not touched: a+b%2Bc becomes a%20b%2Bc, which decodes
    // to "a b+c".
    text.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(text));
}

QString FakeHttpRequest::field(const QString& name) const {
    const QJsonValue value = json();
    if (value.isObject()) {
        const QJsonValue item = value.toObject().value(name);
        // A JSON null reads like a missing field.
        if (item.isUndefined() || item.isNull()) {
            return {};
        }
        return item.isString() ? item.toString() : QString::fromUtf8(toJsonText(item));
    }
    return form().queryItemValue(name, QUrl::FullyDecoded);
}

QList<FakeHttpPart> FakeHttpRequest::multipartParts() const {
    const QByteArray boundary = headerParameter(header("Content-Type"), "boundary");
    if (boundary.isEmpty()) {
        return {};
    }
    const QByteArray delimiter = "--" + boundary;
    QList<FakeHttpPart> parts;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--") {
            break; // closing delimiter
        }
        if (body.mid(pos, 2) == "\r\n") {
            pos += 2;
        }
        // The CRLF before a delimiter belongs to the delimiter, not to the part. Stepping over
        // just those 2 bytes afterwards puts pos on the next delimiter, where the loop expects it.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0) {
            break; // truncated body
        }
        parts.append(parsePart(body.mid(pos, next - pos)));
        pos = next + 2;
    }
    return parts;
}
