/*
 * Builds a meeting minute from a server object, field by field, with helpers for the recording
 * time, the people and the recording addresses. fromJson first picks the object to read, then
 * fills plain fields, then the nested members, creator and recordings. An exception from a helper
 * is not caught here, so one bad field ends the whole read and no partial minute is returned. The
 * nested containers themselves are treated more leniently than their fields.
 */
#include "features/meeting_minute/data/models/meeting_minute_model.h"

#include "core/types/json_fields.h"
#include "utils/common/markdown_utils.h"
#include "utils/format/date_time_parser.h"

#include <QJsonArray>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using namespace json_fields;

// Numbers (and numeric texts) are seconds, rounded; other texts are clock texts.
std::chrono::seconds readRecordingTime(const QJsonValue& value) {
    if (isMissing(value)) {
        return std::chrono::seconds{0};
    }
    if (!value.isDouble() && !value.isString()) {
        throw JsonShapeError("\"recording_time\" is not a number or a text");
    }
    // Numbers and texts share one path from here, so 90 and " 90 " both mean ninety seconds.
    const QString text = textOf(value);
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    if (isNumber) {
        // Qt also parses "inf" and "nan" as numbers, for which llround has no meaningful result;
        // they become zero, as do negative values.
        if (!std::isfinite(number) || number <= 0) {
            return std::chrono::seconds{0};
        }
        // Halves round away from zero: "90.5" gives 91 seconds.
        return std::chrono::seconds{static_cast<qint64>(std::llround(number))};
    }
    // A text such as "1:30" fails the number test and arrives here; the cast drops any fraction of
    // a second instead of rounding it.
    return std::chrono::duration_cast<std::chrono::seconds>(parseClockDuration(text));
}

MeetingMinuteUser readMinuteUser(const QJsonObject& json) {
    MeetingMinuteUser user;
    user.id = looseText(json, QStringLiteral("id")).value_or(QString());
    user.name = strictText(json, QStringLiteral("name"), QString());
    user.profile = strictText(json, QStringLiteral("profile"));
    return user;
}

MeetingMinuteMember readMinuteMember(const QJsonObject& json) {
    MeetingMinuteMember member;
    // Assigns only the base part, so id, name and profile follow the same rules for members and
    // creators; the member's own fields are filled afterwards.
    static_cast<MeetingMinuteUser&>(member) = readMinuteUser(json);
    member.keyNote = strictText(json, QStringLiteral("key_note"), QString());
    member.isTruncated = strictBool(json, QStringLiteral("is_truncated")).value_or(false);
    member.status = meeting_note_status::fromApi(strictText(json, QStringLiteral("status")));
    return member;
}

QStringList readRecordingUrls(const QJsonArray& recordings) {
    std::vector<std::pair<qint64, QString>> segments;
    for (const QJsonValue& element : recordings) {
        // An element that is not an object is skipped, while a wrong kind inside an object throws.
        if (!element.isObject()) {
            continue;
        }
        const QJsonObject recording = element.toObject();
        const QJsonValue sequence = recording.value(QStringLiteral("sequence"));
        // A recording without a sequence counts as 0 and so comes before those numbered from 1.
        qint64 order = 0;
        if (!isMissing(sequence)) {
            if (!sequence.isDouble()) {
                throw JsonShapeError("\"sequence\" is not a number");
            }
            // Fractions are cut off, so 2.9 sorts as 2.
            order = static_cast<qint64>(std::trunc(sequence.toDouble()));
        }
        QString url = strictText(recording, QStringLiteral("url"), QString());
        // Entries without an address are dropped, so the result can be shorter than the array and
        // its indexes need not match.
        if (!url.isEmpty()) {
            segments.emplace_back(order, std::move(url));
        }
    }
    // The stable sort keeps the array's order among equal numbers: sequences 2, missing, 1 come
    // out as missing, 1, 2.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList urls;
    urls.reserve(static_cast<qsizetype>(segments.size()));
    for (auto& segment : segments) {
        urls.append(std::move(segment.second));
    }
    return urls;
}

} // namespace

QDateTime MeetingMinuteModel::unknownMeetingAt() {
    return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

// Reads the given object only; unlike fromJson, it does not step into "data".
bool MeetingMinuteModel::isDeleted(const QJsonObject& json) {
    return strictBool(json, QStringLiteral("is_deleted")).value_or(false);
}

MeetingMinuteModel MeetingMinuteModel::fromJson(const QJsonObject& outer) {
    const QJsonValue data = outer.value(QStringLiteral("data"));
    // A "data" that is missing, null or an array is ignored and the outer object is read instead.
    const QJsonObject json = data.isObject() ? data.toObject() : outer;

    MeetingMinuteModel minute;
    minute.json = json;
    minute.id = looseText(json, QStringLiteral("id")).value_or(QString());
    minute.title = strictText(json, QStringLiteral("title"), QString());
    minute.location = strictText(json, QStringLiteral("location"), QString());
    minute.meetingAt =
        json_fields::textTime(json, QStringLiteral("meeting_at")).value_or(unknownMeetingAt());
    // Falls back to the meeting time, so meetingAt must be set first; with both times missing,
    // both are the epoch.
    minute.updatedAt =
        json_fields::textTime(json, QStringLiteral("updated_at")).value_or(minute.meetingAt);
    minute.recordingDuration = readRecordingTime(json.value(QStringLiteral("recording_time")));
    minute.transcript = strictText(json, QStringLiteral("transcript"), QString());
    // The summary has its backend escapes decoded, whereas the transcript above is kept as read.
    minute.aiSummary = MarkdownUtils::decodeBackendEscapes(
        strictText(json, QStringLiteral("ai_summary"), QString()));
    minute.hasTranscript = strictBool(json, QStringLiteral("has_transcript")).value_or(false);
    minute.hasSummary = strictBool(json, QStringLiteral("has_summary")).value_or(false);
    minute.hasRecording = strictBool(json, QStringLiteral("has_recording")).value_or(false);
    // Checked for their kind only.
    strictText(json, QStringLiteral("calendar_event_id"));
    strictText(json, QStringLiteral("status"));

    const QJsonValue members = json.value(QStringLiteral("members"));
    // A value that is not an array leaves the list empty without throwing; creator and recordings
    // below are passed over in the same way when their kind does not fit.
    if (members.isArray()) {
        for (const QJsonValue& element : members.toArray()) {
            if (element.isObject()) {
                minute.members.append(readMinuteMember(element.toObject()));
            }
        }
    }
    const QJsonValue creator = json.value(QStringLiteral("creator"));
    if (creator.isObject()) {
        minute.creator = readMinuteUser(creator.toObject());
    }
    const QJsonValue recordings = json.value(QStringLiteral("recordings"));
    if (recordings.isArray()) {
        minute.recordingUrls = readRecordingUrls(recordings.toArray());
    }
    return minute;
}
