/*
 * Builds request bodies of each kind and turns the JSON and byte kinds into what goes over the
 * wire. The type field says which of the other fields count.
 */
#include "base_repositories/api/http_body.h"
#include "utils/common/json_text.h"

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
    // Shared and const, so copies of a request refer to one form.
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
        return compactJsonText(json).toUtf8();
    case Type::Bytes:
        return bytes;
    // Form and stream bodies give no bytes here; the client uploads those from devices.
    default:
        return {};
    }
}
