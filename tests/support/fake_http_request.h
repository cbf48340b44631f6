#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

using FakeHttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One part of a multipart/form-data body.
struct FakeHttpPart {
    QString name;
    QString fileName;
    QByteArray contentType;
    FakeHttpHeaders headers;
    QByteArray body;
};

// A request as the fake backend received it.
struct FakeHttpRequest {
    QByteArray method;
    QString path;    // percent-decoded
    QString rawPath; // as sent, still percent-encoded
    QUrlQuery query;
    FakeHttpHeaders headers;
    QByteArray body;                // raw bytes, after removing any chunked transfer encoding
    QHash<QString, QString> params; // values of the route's {name} segments
    QHostAddress peerAddress;       // who sent it

    // Header lookups ignore case; the first header of that name wins.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    QString bearerToken() const;
    QString param(const QString& name) const { return params.value(name); }

    // The body parsed as JSON (any value); undefined when it is not JSON.
    QJsonValue json() const;
    QJsonObject jsonObject() const { return json().toObject(); }
    // The body as an application/x-www-form-urlencoded form.
    QUrlQuery form() const;
    // A form field from either a JSON object body or a urlencoded body.
    QString field(const QString& name) const;
    QList<FakeHttpPart> multipartParts() const;
};
