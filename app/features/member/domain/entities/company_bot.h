#pragma once

#include "features/member/domain/entities/bot_conversation.h"

#include <QList>
#include <QString>

#include <optional>

// A bot the server runs for the company. It is also a roster member whose id is `userId`.
struct CompanyBot {
    QString id;
    QString userId;
    QString name;
    QString description;
    std::optional<QString> profile;
    std::optional<QString> webhookUrl;
    // The server holds a secret; no record ever carries it.
    bool hasWebhookSecret = false;
    QList<BotConversation> conversations;
    // False when the reply's "conversations" was missing or not a list: the attachments are
    // then unknown, and `conversations` must not be the base of a full-set write.
    bool conversationsKnown = true;

    bool operator==(const CompanyBot&) const = default;
};
