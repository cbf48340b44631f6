#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// A JSON object that keeps its keys in insertion order. QJsonObject sorts its keys; bodies
// whose key order the server (or a reader of the request) relies on are written with this.
class OrderedJsonObject {
public:
    // A key inserted again keeps its first place and takes the new value.
    OrderedJsonObject& insert(const QString& key, const QJsonValue& value);
    OrderedJsonObject& insert(const QString& key, const OrderedJsonObject& value);
    OrderedJsonObject& insert(const QString& key, const QList<OrderedJsonObject>& values);

    QList<QString> keys() const;
    bool isEmpty() const { return entries_.isEmpty(); }

    // Compact JSON text, keys in insertion order.
    QString toJsonText() const;
    QByteArray toJsonBytes() const { return toJsonText().toUtf8(); }
    // The same content as a QJsonObject (keys sorted).
    QJsonObject toJsonObject() const;

    bool operator==(const OrderedJsonObject& other) const = default;

private:
    struct Entry {
        QString key;
        QString jsonText;
        bool operator==(const Entry& other) const = default;
    };
    void put(const QString& key, QString jsonText);

    QList<Entry> entries_;
};
