#pragma once

#include <QJsonObject>
#include <QString>

// A collection as a socket frame carries it: its id and the object itself (`data`), from
// which the collection feature builds its entity.
struct CollectionFrame {
    QString id;
    QJsonObject data;

    // `id` of any type becomes text (empty when absent or null); a text, flag or count
    // field of the wrong type throws PayloadFormatError.
    static CollectionFrame fromJson(const QJsonObject& json);
};
