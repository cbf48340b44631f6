#include "base_repositories/api/http_body.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

HttpBody HttpBody::fromJson(const QJsonValue& value) {
    HttpBody body;
    body.type = Type::Json;
    body.json = value;
    return body;
}

HttpBody HttpBody::fromBytes(const QByteArray& bytes, const QByteArray& contentType) {
    HttpBody body;
    body.type = Type::Bytes;
    body.bytes = bytes;
    body.contentType = contentType;
    return body;
}

HttpBody HttpBody::fromForm(HttpFormData form) {
    HttpBody body;
    body.type = Type::Form;
    body.form = std::make_shared<const HttpFormData>(std::move(form));
    return body;
}

HttpBody HttpBody::fromStream(std::shared_ptr<QIODevice> device, const QByteArray& contentType) {
    HttpBody body;
    body.type = Type::Stream;
    body.stream = std::move(device);
    body.contentType = contentType;
    return body;
}

QByteArray HttpBody::encoded() const {
    switch (type) {
    case Type::Json:
        if (json.isObject()) {
            return QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
        }
        if (json.isArray()) {
            return QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
        }
        {
            // A scalar: encode it inside a list and drop the brackets.
            const QByteArray wrapped =
                QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
            return wrapped.mid(1, wrapped.size() - 2);
        }
    case Type::Bytes:
        return bytes;
    default:
        return {};
    }
}
