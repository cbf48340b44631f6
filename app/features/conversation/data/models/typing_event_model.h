#pragma once

#include <QJsonObject>
#include <QString>

// The payload of "client-user-typing" on a conversation's presence channel.
struct TypingEventModel {
    QString userId;
    bool typing = false;

    static TypingEventModel fromJson(const QJsonObject& json);
    bool operator==(const TypingEventModel&) const = default;
};
