/*
 * Turns one server draft, bare or wrapped in "data", into a model in a single pass. Plain texts
 * are read strictly, so a wrong kind stops the whole draft, while list entries and dates that do
 * not fit are dropped.
 */
#include "features/conversation/data/models/message_draft_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

MessageDraftModel MessageDraftModel::fromJson(const QJsonObject& outer) {
    const QJsonValue inner = outer.value(QStringLiteral("data"));
    // {"data":{"id":"5"}} and {"id":"5"} both give id "5"; a "data" that is not an object leaves
    // the outer object in use.
    const QJsonObject json = inner.isObject() ? inner.toObject() : outer;
    using json_fields::strictText;
    MessageDraftModel draft;
    draft.id = strictText(json, QStringLiteral("id"), QString());
    draft.conversationId = strictText(json, QStringLiteral("conversation_id"), QString());
    draft.conversationSlug = strictText(json, QStringLiteral("conversation_slug"), QString());
    draft.messageType = strictText(json, QStringLiteral("message_type"), QStringLiteral("text"));
    draft.message = strictText(json, QStringLiteral("message"), QString());
    // Read without a fallback, so a draft that answers nothing stays apart from one with an empty
    // id.
    draft.replyToId = strictText(json, QStringLiteral("reply_to_id"));
    const QJsonValue uploads = json.value(QStringLiteral("upload_ids"));
    if (uploads.isArray()) {
        for (const QJsonValue& entry : uploads.toArray()) {
            // ["a", 7, "b"] gives "a" and "b", in that order.
            if (entry.isString()) {
                draft.uploadIds.append(entry.toString());
            }
        }
    }
    const QJsonValue attachments = json.value(QStringLiteral("attachments"));
    if (attachments.isArray()) {
        for (const QJsonValue& entry : attachments.toArray()) {
            if (entry.isObject()) {
                draft.attachments.append(AttachmentModel::fromJson(entry.toObject()));
            }
        }
    }
    draft.scheduledAt = json_fields::lenientAppZoneTime(json.value(QStringLiteral("scheduled_at")));
    // A missing or unreadable creation time becomes the local time of parsing, so two parses of
    // the same reply can differ here.
    draft.createdAt = json_fields::lenientAppZoneTime(json.value(QStringLiteral("created_at")))
                          .value_or(QDateTime::currentDateTime());
    return draft;
}
