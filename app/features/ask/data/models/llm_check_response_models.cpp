/*
 * Parses the replies to a check for changes and to a request for a page of changed messages. Both
 * go through one unwrapping step, then read members with strict type checks that let
 * JsonShapeError out to the caller. A page is split into deleted ids and messages, the latter
 * built by LlmMessageMapper.
 */
#include "features/ask/data/models/llm_check_response_models.h"

#include "core/types/json_fields.h"
#include "features/ask/data/models/llm_message_mapper.h"

#include <QJsonArray>

namespace ask {

namespace {

// The reply's `data` object when it has one, else the reply itself.
QJsonObject llmReplyBody(const QJsonObject& json) {
    // An array under data is not unwrapped, which the sync reader relies on: {"data": [..]} stays
    // whole and its list is read from it, while {"data": {"data": [..], "has_next": true}} is
    // opened once first.
    const QJsonValue data = json.value(QStringLiteral("data"));
    return data.isObject() ? data.toObject() : json;
}

} // namespace

LlmCheckResponseModel LlmCheckResponseModel::fromJson(const QJsonObject& json) {
    const QJsonObject body = llmReplyBody(json);
    LlmCheckResponseModel model;
    model.latestUpdatedAt = json_fields::textTime(body, QStringLiteral("latest_updated_at"));
    model.reset = json_fields::strictBool(body, QStringLiteral("reset")).value_or(false);
    const QJsonValue needToSync = body.value(QStringLiteral("need_to_sync"));
    // Absent or null leaves the optional empty, so a caller can tell no answer from false.
    if (!needToSync.isUndefined() && !needToSync.isNull()) {
        model.needToSync =
            json_fields::strictBool(body, QStringLiteral("need_to_sync")).value_or(false);
    }
    return model;
}

LlmMessageSyncResponseModel LlmMessageSyncResponseModel::fromJson(const QJsonObject& json,
                                                                  const QString& sessionId) {
    const QJsonObject body = llmReplyBody(json);
    LlmMessageSyncResponseModel model;
    const std::optional<QJsonArray> elements =
        json_fields::strictArray(body, QStringLiteral("data"));
    // A page without a list is valid and gives no messages and no deletions; its cursor and flags
    // are still read.
    if (elements) {
        for (const QJsonObject& element : json_fields::objectElements(*elements)) {
            // Only the JSON value true flags a deletion; the text "true" does not.
            if (element.value(QStringLiteral("is_deleted")) == QJsonValue(true)) {
                // A deletion without an id names nothing to remove, so it is dropped. It still
                // skips the mapping below, or the deleted row would come back as a message.
                const QString id = json_fields::strictText(element, QStringLiteral("id"), {});
                if (!id.isEmpty()) {
                    model.deletedIds.append(id);
                }
                continue;
            }
            // The session id fills in for rows that do not carry their own.
            model.messages.append(LlmMessageMapper::toChatMessage(element, sessionId));
        }
    }
    model.hasNext = json_fields::strictBool(body, QStringLiteral("has_next")).value_or(false);
    model.nextSince = json_fields::strictText(body, QStringLiteral("next_since"));
    model.nextSinceId = json_fields::strictText(body, QStringLiteral("next_since_id"));
    model.reset = json_fields::strictBool(body, QStringLiteral("reset")).value_or(false);
    return model;
}

} // namespace ask
