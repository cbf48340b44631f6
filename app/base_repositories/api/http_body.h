#pragma once

#include "base_repositories/api/http_form_data.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <memory>

class QIODevice;

// The body of a request. Form and stream bodies cannot be replayed, so they are never
// retried.
struct HttpBody {
    enum class Type { None, Json, Bytes, Form, Stream };

    HttpBody() = default;
    // JSON maps and lists, and multipart forms, convert implicitly: post(path, QJsonObject{...}).
    HttpBody(const QJsonObject& object) : type(Type::Json), json(object) {}
    HttpBody(const QJsonArray& array) : type(Type::Json), json(array) {}
    HttpBody(HttpFormData formData)
        : type(Type::Form), form(std::make_shared<const HttpFormData>(std::move(formData))) {}

    Type type = Type::None;
    QJsonValue json;
    QByteArray bytes;
    QByteArray contentType; // Bytes and Stream bodies
    std::shared_ptr<const HttpFormData> form;
    std::shared_ptr<QIODevice> stream;

    static HttpBody fromJson(const QJsonValue& value);
    static HttpBody fromBytes(const QByteArray& bytes, const QByteArray& contentType);
    static HttpBody fromForm(HttpFormData form);
    static HttpBody fromStream(std::shared_ptr<QIODevice> device, const QByteArray& contentType);

    bool isEmpty() const { return type == Type::None; }
    bool isReplayable() const { return type != Type::Form && type != Type::Stream; }
    // The bytes a Json or Bytes body sends.
    QByteArray encoded() const;
};
