/*
 * Reads the replies to the two note sync questions: whether something changed, and what changed. A
 * check arrives as JSON or as a socket result, and both end in the same result type. A sync reply
 * is walked once, sorting its rows into changed notes and deleted ids while the latest
 * "updated_at" is tracked.
 */
#include "features/notes/data/models/note_sync_response_model.h"

#include "core/types/json_fields.h"
#include "features/notes/data/models/note_model.h"

#include <QJsonArray>

namespace {

QJsonObject noteReplyUnwrapped(const QJsonObject& json) {
    const QJsonValue data = json.value(QStringLiteral("data"));
    return data.isObject() ? data.toObject() : json;
}

} // namespace

NoteCheckResult NoteCheckResponseModel::fromJson(const QJsonObject& given) {
    const QJsonObject json = noteReplyUnwrapped(given);
    NoteCheckResult result;
    if (const std::optional<QString> latest =
            json_fields::strictText(json, QStringLiteral("latest_updated_at"))) {
        result.latestUpdatedAt = json_fields::parseIsoDateTime(*latest);
    }
    result.reset = json_fields::strictBool(json, QStringLiteral("reset")).value_or(false);
    // Kept optional, unlike reset, so a reply that does not say stays distinct from one that says
    // false.
    result.needToSync = json_fields::strictBool(json, QStringLiteral("need_to_sync"));
    return result;
}

NoteCheckResult NoteCheckResponseModel::fromSocketCheck(const SocketCheckResult& socket) {
    NoteCheckResult result;
    // An invalid date is not copied, so it cannot pass for a known time.
    if (socket.latestUpdatedAt.isValid()) {
        result.latestUpdatedAt = socket.latestUpdatedAt;
    }
    result.reset = socket.reset;
    result.needToSync = socket.needToSync;
    return result;
}

NoteSyncResult NoteSyncResponseModel::fromJson(const QJsonObject& given) {
    const QJsonObject json = noteReplyUnwrapped(given);
    NoteSyncResult result;
    // Unwrapping opens an object but not an array. {"data": […]} therefore stays whole and
    // {"data": {"data": […]}} is opened once; both leave the rows under "data" here.
    const QJsonValue rows = json.value(QStringLiteral("data"));
    std::optional<QDateTime> latest;
    if (rows.isArray()) {
        for (const QJsonValue& entry : rows.toArray()) {
            if (!entry.isObject()) {
                continue;
            }
            const QJsonObject row = entry.toObject();
            // Read before the deletion test so that deleted rows move the cursor too: a change at
            // 10:00 and a deletion at 10:05 give the 10:05 text. The server's own text is kept,
            // not a reformatted date.
            if (const std::optional<QString> updated =
                    json_fields::strictText(row, QStringLiteral("updated_at"))) {
                const std::optional<QDateTime> time = json_fields::parseIsoDateTime(*updated);
                // On equal times the earlier row's text stays.
                if (time && (!latest || *time > *latest)) {
                    latest = time;
                    result.updatedAt = *updated;
                }
            }
            if (row.value(QStringLiteral("is_deleted")).toBool(false)) {
                const QString id =
                    json_fields::looseText(row, QStringLiteral("id")).value_or(QString());
                if (!id.isEmpty()) {
                    result.deletedIds.append(id);
                }
                continue;
            }
            // A malformed note throws and ends the whole read, whereas an entry that is no object
            // is skipped above.
            result.notes.append(NoteModel::fromJson(row));
        }
    }
    result.reset = json_fields::strictBool(json, QStringLiteral("reset")).value_or(false);
    return result;
}
