/*
 * Matches mention ids, which may be shortened, to pictures and to the signed-in user, and detects
 * deltas with line formats. Both id lookups try the whole id first, then the prefix normalizeId()
 * leaves.
 */
#include "common_widget/delta_content/delta_content_rules.h"

#include <QJsonObject>
#include <QJsonValue>

#include <array>

namespace delta_content_rules {

// "ab12..." becomes "ab12"; an id of full stops alone becomes empty.
QString normalizeId(const QString& id) {
    qsizetype end = id.size();
    while (end > 0 && id[end - 1] == QLatin1Char('.')) {
        --end;
    }
    return id.left(end);
}

std::optional<QString> profileFor(const std::optional<MentionProfiles>& profiles,
                                  const QString& mentionId) {
    if (!profiles || mentionId.isEmpty()) {
        return std::nullopt;
    }
    // An exact entry without a picture does not end the search; the prefix pass still runs.
    if (const MentionProfiles::Entry* exact = profiles->find(mentionId); exact && exact->second) {
        return exact->second;
    }
    const QString normalized = normalizeId(mentionId);
    // An empty prefix would match the first entry, whoever it is.
    if (normalized.isEmpty()) {
        return std::nullopt;
    }
    for (const MentionProfiles::Entry& entry : profiles->entries()) {
        if (entry.first.startsWith(normalized)) {
            return entry.second;
        }
    }
    return std::nullopt;
}

bool isSameId(const std::optional<QString>& mentionId, const std::optional<QString>& userId) {
    if (!mentionId || !userId || mentionId->isEmpty()) {
        return false;
    }
    if (*mentionId == *userId) {
        return true;
    }
    const QString normalized = normalizeId(*mentionId);
    // "abcd1234..." leaves 8 characters and can match; "abcd123..." leaves 7 and cannot, as so
    // short a prefix could fit several users.
    return normalized.size() >= 8 && userId->startsWith(normalized);
}

bool deltaHasBlockAttrs(const QJsonArray& ops) {
    static const std::array<QLatin1String, 6> blockKeys = {
        QLatin1String("header"),     QLatin1String("list"),  QLatin1String("code-block"),
        QLatin1String("blockquote"), QLatin1String("align"), QLatin1String("indent")};
    for (const QJsonValue& op : ops) {
        const QJsonValue attributes = op.toObject().value(QLatin1String("attributes"));
        if (!attributes.isObject()) {
            continue;
        }
        const QJsonObject map = attributes.toObject();
        for (const QLatin1String key : blockKeys) {
            // The key's presence is enough; its value is not read.
            if (map.contains(key)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace delta_content_rules
