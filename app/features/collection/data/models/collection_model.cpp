/*
 * Turns the JSON of collection replies into entities. CollectionModel::fromJson reads one
 * collection object and serves both the sync page and the detail, so a shape error in one row
 * aborts the reply that holds it. Check and sync replies first go through collectionReplyBody,
 * which unwraps an envelope, while the detail is read from the object it is given.
 */
#include "features/collection/data/models/collection_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

namespace {

// The reply's inner "data" object, else the reply itself.
QJsonObject collectionReplyBody(const QJsonObject& json) {
    // Tested for being an object, not for being present, because a sync page has its list under
    // the same name: {"data": {"data": [...]}} yields the inner object, while {"data": [...],
    // "has_next": true} is returned whole, so has_next is still found.
    const QJsonValue inner = json.value(QStringLiteral("data"));
    return inner.isObject() ? inner.toObject() : json;
}

} // namespace

Collection CollectionModel::fromJson(const QJsonObject& json) {
    using namespace json_fields;
    Collection collection;
    collection.id = textOf(json.value(QStringLiteral("id")));
    collection.title = strictText(json, QStringLiteral("title"), QString());
    collection.colorCode = strictText(json, QStringLiteral("color_code"), QString());
    collection.icon = strictText(json, QStringLiteral("icon"), QString());
    collection.isPasswordProtected =
        strictBool(json, QStringLiteral("is_password_protected")).value_or(false);
    collection.isDeleted = strictBool(json, QStringLiteral("is_deleted")).value_or(false);
    // Without a count the field stays unset, which keeps "not told" distinct from 0.
    if (const std::optional<qint64> count =
            strictTruncatedInt(json, QStringLiteral("conversations_count"))) {
        collection.conversationsCount = int(*count);
    }
    if (const std::optional<QString> created = looseText(json, QStringLiteral("created_at"))) {
        collection.createdAt = parseIsoDateTime(*created);
    }
    if (const std::optional<QString> updated = strictText(json, QStringLiteral("updated_at"))) {
        collection.updatedAt = parseIsoDateTime(*updated);
        collection.updatedAtRaw = *updated;
    }
    return collection;
}

CollectionCheckResponseModel CollectionCheckResponseModel::fromJson(const QJsonObject& json) {
    using namespace json_fields;
    const QJsonObject body = collectionReplyBody(json);
    CollectionCheckResponseModel result;
    if (const std::optional<QString> latest =
            strictText(body, QStringLiteral("latest_updated_at"))) {
        result.latestUpdatedAt = parseIsoDateTime(*latest);
        result.latestUpdatedAtRaw = *latest;
    }
    result.reset = strictBool(body, QStringLiteral("reset")).value_or(false);
    // Kept optional, unlike reset: an explicit false ends hasChangesSince with "no changes", while
    // an absent verdict lets it go on to compare times.
    result.needToSync = strictBool(body, QStringLiteral("need_to_sync"));
    return result;
}

CollectionSyncResponseModel CollectionSyncResponseModel::fromJson(const QJsonObject& json) {
    using namespace json_fields;
    const QJsonObject body = collectionReplyBody(json);
    CollectionSyncResponseModel page;
    const QJsonValue rows = body.value(QStringLiteral("data"));
    // A "data" that is no array leaves the page without rows; the paging fields below are still
    // read.
    if (rows.isArray()) {
        for (const QJsonObject& row : objectElements(rows.toArray())) {
            page.rows.append(CollectionModel::fromJson(row));
        }
    }
    page.hasNext = strictBool(body, QStringLiteral("has_next")).value_or(false);
    page.nextSince = strictText(body, QStringLiteral("next_since"));
    page.nextSinceId = strictText(body, QStringLiteral("next_since_id"));
    page.reset = strictBool(body, QStringLiteral("reset")).value_or(false);
    return page;
}

CollectionWithChats CollectionDetailMapper::fromData(const QJsonObject& data) {
    CollectionWithChats detail{CollectionModel::fromJson(data), {}};
    const std::optional<QJsonArray> conversations =
        json_fields::strictArray(data, QStringLiteral("conversations"));
    if (conversations) {
        for (const QJsonValue& entry : *conversations) {
            // Stricter than the sync page, which skips such entries: here one bad entry fails the
            // whole detail. A missing list is no error and gives no conversations.
            if (!entry.isObject()) {
                throw JsonShapeError("a conversation of the collection is not an object");
            }
            detail.conversations.append(ConversationModel::fromJson(entry.toObject()));
        }
    }
    return detail;
}
