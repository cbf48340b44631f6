#include "base_repositories/api/http_request_options.h"

#include <QRegularExpression>

#include <atomic>

namespace {

std::uint64_t nextRequestId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

QByteArray encodeQueryPart(const QString& text) {
    // Everything but the unreserved characters, so "+", "&" and "=" arrive as sent.
    return QUrl::toPercentEncoding(text);
}

void appendQueryItem(QByteArray& query, const QString& key, const QVariant& value) {
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant& item : value.toList()) {
            appendQueryItem(query, key, item);
        }
        return;
    }
    if (!query.isEmpty()) {
        query += '&';
    }
    query += encodeQueryPart(key);
    query += '=';
    if (value.typeId() == QMetaType::Bool) {
        query += value.toBool() ? "true" : "false";
    } else if (!value.isNull()) {
        query += encodeQueryPart(value.toString());
    }
}

bool isAbsoluteHttp(const QString& path) {
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

HttpRequestOptions::HttpRequestOptions() : id(nextRequestId()) {
}

QUrl HttpRequestOptions::url() const {
    QString address;
    if (isAbsoluteHttp(path) || baseUrl.isEmpty()) {
        address = path;
    } else if (path.isEmpty()) {
        address = baseUrl;
    } else {
        const bool baseSlash = baseUrl.endsWith(QLatin1Char('/'));
        const bool pathSlash = path.startsWith(QLatin1Char('/'));
        if (baseSlash && pathSlash) {
            address = baseUrl + path.mid(1);
        } else if (baseSlash || pathSlash) {
            address = baseUrl + path;
        } else {
            address = baseUrl + QLatin1Char('/') + path;
        }
    }
    QUrl url(address, QUrl::TolerantMode);
    if (queryParameters.isEmpty()) {
        return url;
    }
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (auto it = queryParameters.cbegin(); it != queryParameters.cend(); ++it) {
        appendQueryItem(query, it.key(), it.value());
    }
    url.setQuery(QString::fromLatin1(query), QUrl::TolerantMode);
    return url;
}

bool HttpRequestOptions::suppressesBodyLog() const {
    return extra.value(QLatin1String(suppressBodyLogKey)).toBool();
}

bool HttpRequestOptions::acceptsStatus(int status) const {
    if (validateStatus) {
        return validateStatus(status);
    }
    return status >= 200 && status < 300;
}

QByteArray HttpRequestOptions::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool HttpRequestOptions::hasHeader(QByteArrayView name) const {
    for (const auto& entry : headers) {
        if (name.compare(entry.first, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void HttpRequestOptions::setHeader(const QByteArray& name, const QByteArray& value) {
    removeHeader(name);
    headers.append({name, value});
}

void HttpRequestOptions::removeHeader(QByteArrayView name) {
    headers.removeIf(
        [name](const auto& entry) { return name.compare(entry.first, Qt::CaseInsensitive) == 0; });
}

QString urlForLog(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString stripUrlQueries(const QString& text) {
    static const QRegularExpression withQuery(
        QStringLiteral(R"((https?://[^\s?#"']*)[?#][^\s"']*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(withQuery, QStringLiteral("\\1"));
    return result;
}

bool isSameOrigin(const QUrl& a, const QUrl& b) {
    const QString scheme = a.scheme().toLower();
    if (scheme != b.scheme().toLower() || a.host().compare(b.host(), Qt::CaseInsensitive) != 0) {
        return false;
    }
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return a.port(defaultPort) == b.port(defaultPort);
}
