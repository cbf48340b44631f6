#include "http/http_capture_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <cmath>

namespace faultwick {

namespace {

const QString kFormContentType = QStringLiteral("application/x-form-data+meta");

// A body as captured, with the length it had before the cap.
struct Captured {
    std::optional<HttpBody> body;
    qint64 fullSize = 0;
};

bool isNone(const QVariant& value) {
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

// The value's text form, the way a log line would show it.
QString textForm(const QVariant& value) {
    if (isNone(value)) {
        return QStringLiteral("null");
    }
    if (value.canConvert<QString>()) {
        return value.toString();
    }
    return QStringLiteral("Instance of '%1'").arg(QString::fromLatin1(value.typeName()));
}

// JSON of a value, or none for a value that JSON cannot hold (unknown types, NaN).
std::optional<QJsonValue> toJson(const QVariant& value) {
    if (isNone(value)) {
        return QJsonValue(QJsonValue::Null);
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QJsonValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
        return QJsonValue(number);
    }
    case QMetaType::QString:
    case QMetaType::QChar:
        return QJsonValue(value.toString());
    case QMetaType::QByteArray: {
        QJsonArray list;
        for (char byte : value.toByteArray()) {
            list.append(static_cast<int>(static_cast<unsigned char>(byte)));
        }
        return list;
    }
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QVariantList: {
        QJsonArray list;
        for (const QVariant& item : value.toList()) {
            auto json = toJson(item);
            if (!json) {
                return std::nullopt;
            }
            list.append(*json);
        }
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            auto json = toJson(it.value());
            if (!json) {
                return std::nullopt;
            }
            object.insert(it.key(), *json);
        }
        return object;
    }
    case QMetaType::QJsonValue: {
        const QJsonValue json = value.toJsonValue();
        if (json.isUndefined()) {
            return std::nullopt;
        }
        return json;
    }
    case QMetaType::QJsonObject:
        return QJsonValue(value.toJsonObject());
    case QMetaType::QJsonArray:
        return QJsonValue(value.toJsonArray());
    case QMetaType::QJsonDocument: {
        const QJsonDocument document = value.toJsonDocument();
        if (document.isObject()) {
            return QJsonValue(document.object());
        }
        if (document.isArray()) {
            return QJsonValue(document.array());
        }
        return QJsonValue(QJsonValue::Null);
    }
    default:
        return std::nullopt;
    }
}

QString compactJson(const QJsonValue& value) {
    if (value.isObject()) {
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    if (value.isArray()) {
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    }
    // QJsonDocument holds only objects and arrays: write the scalar inside one and unwrap it.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// Keeps at most `maxBytes` bytes (0: all); text is cut before a UTF-8 continuation byte.
HttpBody capped(QByteArray bytes, HttpBodyEncoding encoding,
                const std::optional<QString>& contentType, qint64 maxBytes) {
    HttpBody body{contentType, encoding, false, {}};
    if (maxBytes > 0 && bytes.size() > maxBytes) {
        qsizetype cut = maxBytes;
        if (encoding == HttpBodyEncoding::Utf8) {
            while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80) {
                --cut;
            }
        }
        bytes.truncate(cut);
        body.truncated = true;
    }
    body.bytes = std::move(bytes);
    return body;
}

Captured capture(QByteArray bytes, HttpBodyEncoding encoding,
                 const std::optional<QString>& contentType, qint64 maxBytes) {
    const qint64 fullSize = bytes.size();
    return Captured{capped(std::move(bytes), encoding, contentType, maxBytes), fullSize};
}

Captured captureText(const QString& text, const std::optional<QString>& contentType,
                     qint64 maxBytes) {
    return capture(text.toUtf8(), HttpBodyEncoding::Utf8, contentType, maxBytes);
}

QString jsonText(const QString& text) {
    return compactJson(QJsonValue(text));
}

QString mediaTypeWithoutParameters(const QString& contentType) {
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed();
    return type.isEmpty() ? QStringLiteral("application/octet-stream") : type;
}

// Written by hand so the keys keep the documented order.
QString formJson(const HttpFormData& form) {
    QStringList fields;
    for (const auto& [name, value] : form.fields) {
        fields << QStringLiteral("{\"name\":%1,\"value\":%2}").arg(jsonText(name), jsonText(value));
    }
    QStringList files;
    for (const HttpFormFile& file : form.files) {
        files << QStringLiteral("{\"name\":%1,\"filename\":%2,\"content_type\":%3,\"size\":%4}")
                     .arg(jsonText(file.name),
                          file.filename ? jsonText(*file.filename) : QStringLiteral("null"),
                          jsonText(mediaTypeWithoutParameters(file.contentType)))
                     .arg(file.size);
    }
    return QStringLiteral("{\"fields\":[%1],\"files\":[%2]}")
        .arg(fields.join(QLatin1Char(',')), files.join(QLatin1Char(',')));
}

Captured captureRequestBody(const HttpRequestInfo& request,
                            const std::optional<QString>& requestContentType, qint64 maxBytes) {
    if (request.formData) {
        return captureText(formJson(*request.formData), kFormContentType, maxBytes);
    }
    const QVariant& data = request.data;
    if (isNone(data)) {
        return {};
    }
    if (data.typeId() == QMetaType::QString) {
        return captureText(data.toString(), requestContentType, maxBytes);
    }
    if (data.typeId() == QMetaType::QByteArray) {
        return capture(data.toByteArray(), HttpBodyEncoding::Binary, requestContentType, maxBytes);
    }
    if (auto json = toJson(data)) {
        return captureText(compactJson(*json), QStringLiteral("application/json"), maxBytes);
    }
    return captureText(textForm(data), QStringLiteral("text/plain"), maxBytes);
}

Captured captureResponseBody(const HttpResponseInfo& response, qint64 maxBytes) {
    const QVariant& data = response.data;
    if (isNone(data)) {
        return {};
    }
    const std::optional<QString> contentType = HttpCaptureRules::contentTypeOf(response.headers);
    if (data.typeId() == QMetaType::QString) {
        return captureText(data.toString(), contentType, maxBytes);
    }
    if (data.typeId() == QMetaType::QByteArray) {
        return capture(data.toByteArray(), HttpBodyEncoding::Binary, contentType, maxBytes);
    }
    if (auto json = toJson(data)) {
        return captureText(compactJson(*json), contentType, maxBytes);
    }
    return captureText(textForm(data), QStringLiteral("text/plain"), maxBytes);
}

} // namespace

QString HttpCaptureRules::clientLabel() {
    return QStringLiteral("qt_network");
}

QString HttpCaptureRules::redactedValue() {
    return QStringLiteral("***REDACTED***");
}

HttpCall HttpCaptureRules::toStartCall(const HttpRequestInfo& request, const QDateTime& now,
                                       qint64 maxBodyBytes) {
    HttpCall call;
    call.url = maskQuery(request.url);
    call.request = requestPayload(request, maxBodyBytes);
    call.callId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    call.client = clientLabel();
    call.method = request.method.toUpper();
    call.secure = call.url.scheme() == QLatin1String("https");
    call.sentAt = now.toUTC();
    call.loading = true;
    return call;
}

HttpPayload HttpCaptureRules::requestPayload(const HttpRequestInfo& request, qint64 maxBodyBytes) {
    HttpPayload payload;
    payload.headers = normaliseHeaders(request.headers);
    payload.contentType = contentTypeOf(payload.headers);
    Captured captured = captureRequestBody(request, payload.contentType, maxBodyBytes);
    payload.body = std::move(captured.body);
    payload.size = captured.fullSize;
    return payload;
}

HttpPayload HttpCaptureRules::responsePayload(const HttpResponseInfo& response,
                                              qint64 maxBodyBytes) {
    HttpPayload payload;
    payload.headers = response.headers;
    Captured captured = captureResponseBody(response, maxBodyBytes);
    payload.body = std::move(captured.body);
    payload.contentType = contentTypeOf(payload.headers);
    payload.size = captured.fullSize;
    return payload;
}

std::optional<HttpBody> HttpCaptureRules::serializeRequestBody(const HttpRequestInfo& request,
                                                               qint64 maxBodyBytes) {
    return captureRequestBody(request, contentTypeOf(normaliseHeaders(request.headers)),
                              maxBodyBytes)
        .body;
}

std::optional<HttpBody> HttpCaptureRules::serializeResponseBody(const HttpResponseInfo& response,
                                                                qint64 maxBodyBytes) {
    return captureResponseBody(response, maxBodyBytes).body;
}

HttpBody HttpCaptureRules::utf8Body(const QString& text, const std::optional<QString>& contentType,
                                    qint64 maxBodyBytes) {
    return capped(text.toUtf8(), HttpBodyEncoding::Utf8, contentType, maxBodyBytes);
}

HttpHeaders HttpCaptureRules::normaliseHeaders(const QList<std::pair<QString, QVariant>>& headers) {
    HttpHeaders normalised;
    for (const auto& [name, value] : headers) {
        if (isNone(value)) {
            continue;
        }
        QStringList values;
        if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
            for (const QVariant& item : value.toList()) {
                values << textForm(item);
            }
        } else {
            values << textForm(value);
        }
        normalised.append({name, values});
    }
    return normalised;
}

std::optional<QString> HttpCaptureRules::contentTypeOf(const HttpHeaders& headers) {
    for (const auto& [name, values] : headers) {
        if (name.compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0 &&
            !values.isEmpty()) {
            return values.first();
        }
    }
    return std::nullopt;
}

bool HttpCaptureRules::isSensitiveQueryKey(const QString& name) {
    static const QSet<QString> kWords{QStringLiteral("token"),     QStringLiteral("password"),
                                      QStringLiteral("secret"),    QStringLiteral("key"),
                                      QStringLiteral("apikey"),    QStringLiteral("credential"),
                                      QStringLiteral("otp"),       QStringLiteral("verifier"),
                                      QStringLiteral("signature"), QStringLiteral("sig")};
    static const QRegularExpression kSeparators(QStringLiteral("[-_.]"));
    const QStringList words = name.toLower().split(kSeparators, Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (kWords.contains(word)) {
            return true;
        }
    }
    return false;
}

QUrl HttpCaptureRules::maskQuery(const QUrl& url) {
    if (!url.hasQuery()) {
        return url;
    }
    QStringList parts = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    bool changed = false;
    for (QString& part : parts) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0 || equals == part.size() - 1) {
            continue;
        }
        const QString name = QUrl::fromPercentEncoding(part.left(equals).toUtf8());
        if (isSensitiveQueryKey(name)) {
            part = part.left(equals + 1) + redactedValue();
            changed = true;
        }
    }
    if (!changed) {
        return url;
    }
    QUrl masked = url;
    masked.setQuery(parts.join(QLatin1Char('&')), QUrl::TolerantMode);
    return masked;
}

HttpPayload HttpCaptureRules::redactHeaders(const HttpPayload& payload,
                                            const QStringList& denyList) {
    if (denyList.isEmpty()) {
        return payload;
    }
    QSet<QString> denied;
    for (const QString& name : denyList) {
        denied.insert(name.toLower());
    }
    HttpPayload redacted = payload;
    for (auto& [name, values] : redacted.headers) {
        if (denied.contains(name.toLower())) {
            for (QString& value : values) {
                value = redactedValue();
            }
        }
    }
    return redacted;
}

HttpCall HttpCaptureRules::redactCall(const HttpCall& call, const QStringList& requestDenyList,
                                      const QStringList& responseDenyList) {
    HttpCall redacted = call;
    if (redacted.request) {
        redacted.request = redactHeaders(*redacted.request, requestDenyList);
    }
    if (redacted.response) {
        redacted.response = redactHeaders(*redacted.response, responseDenyList);
    }
    return redacted;
}

} // namespace faultwick
