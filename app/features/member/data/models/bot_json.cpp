/*
 * Converts bot JSON into structs and a bot payload back into JSON, with no state kept between
 * calls. The readers go field by field through the json_fields helpers, and companyBotFromJson
 * passes its nested conversation objects on to botConversationFromJson. The writer goes the other
 * way and emits just the fields that are set.
 */
#include "features/member/data/models/bot_json.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

#include <cmath>

CompanyBot companyBotFromJson(const QJsonObject& json) {
    using json_fields::strictBool;
    using json_fields::strictText;
    CompanyBot bot;
    bot.id = strictText(json, QStringLiteral("id"), QString());
    bot.userId = strictText(json, QStringLiteral("user_id"), QString());
    bot.name = strictText(json, QStringLiteral("name"), QString());
    bot.description = strictText(json, QStringLiteral("description"), QString());
    bot.profile = json_fields::lenientNonEmptyText(json, QStringLiteral("profile"));
    bot.webhookUrl = json_fields::lenientNonEmptyText(json, QStringLiteral("webhook_url"));
    bot.hasWebhookSecret = strictBool(json, QStringLiteral("has_webhook_secret")).value_or(false);
    // Read for its type only.
    strictText(json, QStringLiteral("status"));
    const QJsonValue conversations = json.value(QStringLiteral("conversations"));
    // Keeps a missing list apart from an empty one: without "conversations", or with null, this is
    // false, while [] gives true; the list itself is empty in both cases.
    bot.conversationsKnown = conversations.isArray();
    for (const QJsonValue& entry : conversations.toArray()) {
        // Entries of another type are skipped without an error, so [{...}, null, 5] yields one
        // conversation.
        if (entry.isObject()) {
            bot.conversations.append(botConversationFromJson(entry.toObject()));
        }
    }
    return bot;
}

BotConversation botConversationFromJson(const QJsonObject& json) {
    using json_fields::strictText;
    BotConversation conversation;
    conversation.id = strictText(json, QStringLiteral("id"), QString());
    conversation.slug = strictText(json, QStringLiteral("slug"), QString());
    conversation.name = strictText(json, QStringLiteral("name"), QString());
    conversation.image = json_fields::lenientNonEmptyText(json, QStringLiteral("image"));
    conversation.memberCount =
        json_fields::strictTruncatedInt(json, QStringLiteral("member_count"));
    strictText(json, QStringLiteral("type"));
    return conversation;
}

ConversationBot conversationBotFromJson(const QJsonObject& json) {
    using json_fields::strictBool;
    using json_fields::strictText;
    ConversationBot bot;
    bot.id = strictText(json, QStringLiteral("id"), QString());
    bot.name = strictText(json, QStringLiteral("name"), QString());
    bot.status = strictText(json, QStringLiteral("status"), QString());
    bot.profile = json_fields::lenientNonEmptyText(json, QStringLiteral("profile"));
    bot.isAttached = strictBool(json, QStringLiteral("is_attached")).value_or(false);
    bot.canAttach = strictBool(json, QStringLiteral("can_attach")).value_or(false);
    // The value is dropped and no field holds it; the call remains for the type check, as with
    // "status" above.
    strictBool(json, QStringLiteral("can_detach"));
    return bot;
}

OrderedJsonObject botPayloadToJson(const BotPayload& payload) {
    OrderedJsonObject json;
    // Unset and empty differ here: a name of "A", a description of "" and nothing else set gives
    // {"name": "A", "description": ""}, so an empty text is still sent.
    const auto put = [&json](const char* key, const std::optional<QString>& value) {
        if (value) {
            json.insert(QString::fromLatin1(key), *value);
        }
    };
    put("name", payload.name);
    put("description", payload.description);
    put("upload_id", payload.uploadId);
    put("webhook_url", payload.webhookUrl);
    put("webhook_secret", payload.webhookSecret);
    return json;
}
