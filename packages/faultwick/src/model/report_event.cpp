/*
 * Builds the upload JSON of one event from its parts. Id, timestamp, level, platform and sdk are
 * written unconditionally; the rest appears only when set or non-empty, so an absent key means no
 * value. Nested objects come from each part's own toJson, except the message, which is reduced to
 * its formatted text.
 */
#include "model/report_event.h"

#include "model/iso_time.h"

#include <QJsonArray>

namespace faultwick {

namespace {

// Wraps a list in an object with a single "values" array, keeping list order: items a and b give
// {"values": [a, b]}. An empty list would give an empty array, so callers test for that first.
template <class Item> QJsonObject valuesOf(const QList<Item>& items) {
    QJsonArray list;
    for (const Item& item : items) {
        list.append(item.toJson());
    }
    return QJsonObject{{QStringLiteral("values"), list}};
}

void insertText(QJsonObject& json, const QString& key, const std::optional<QString>& text) {
    // A set but empty string is still written; only an unset one leaves the key out.
    if (text) {
        json.insert(key, *text);
    }
}

} // namespace

QJsonObject ReportEvent::toJson() const {
    QJsonObject json{{QStringLiteral("event_id"), eventId.value()},
                     {QStringLiteral("timestamp"), toIsoUtc(timestamp)},
                     {QStringLiteral("level"), reportLevelWireName(level)},
                     {QStringLiteral("platform"), platform},
                     {QStringLiteral("sdk"), sdk.toJson()}};
    insertText(json, QStringLiteral("logger"), logger);
    insertText(json, QStringLiteral("release"), release);
    insertText(json, QStringLiteral("dist"), dist);
    insertText(json, QStringLiteral("environment"), environment);
    insertText(json, QStringLiteral("transaction"), transaction);
    if (message) {
        json.insert(QStringLiteral("message"), message->formatted);
    }
    if (!exceptions.isEmpty()) {
        json.insert(QStringLiteral("exception"), valuesOf(exceptions));
    }
    if (!breadcrumbs.isEmpty()) {
        json.insert(QStringLiteral("breadcrumbs"), valuesOf(breadcrumbs));
    }
    if (user) {
        json.insert(QStringLiteral("user"), user->toJson());
    }
    // Both maps feed one tags object, so either of them being non-empty is enough to write it.
    if (!tags.isEmpty() || !structuredTags.isEmpty()) {
        QJsonObject tagJson;
        for (auto it = tags.cbegin(); it != tags.cend(); ++it) {
            tagJson.insert(it.key(), it.value());
        }
        // A structured tag replaces a plain tag of the same key.
        for (auto it = structuredTags.cbegin(); it != structuredTags.cend(); ++it) {
            tagJson.insert(it.key(), it.value());
        }
        json.insert(QStringLiteral("tags"), tagJson);
    }
    // Tested for being set, not for being empty: a set but empty list is written as [].
    if (fingerprint) {
        json.insert(QStringLiteral("fingerprint"), QJsonArray::fromStringList(*fingerprint));
    }
    const QJsonObject contextJson = contexts.toJson();
    if (!contextJson.isEmpty()) {
        json.insert(QStringLiteral("contexts"), contextJson);
    }
    return json;
}

} // namespace faultwick
