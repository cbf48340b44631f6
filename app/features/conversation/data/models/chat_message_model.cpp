/*
 * Builds chat messages from server JSON and writes a reduced JSON form back. Both public readers
 * unwrap "data" and then go through readMessageObject, which keeps the source object and picks the
 * system or the ordinary path by "message_type". Both paths call readCommon for sender, times,
 * readers and status, and add their own fields around it. Several fields fall back on ones read
 * earlier, so the order of the reading steps matters. Lists of readers, reactions and mentions
 * tolerate odd elements, while attachments and most single values throw on a wrong kind.
 */
#include "features/conversation/data/models/chat_message_model.h"

#include "core/types/json_fields.h"
#include "features/attachment/domain/entities/attachment_model.h"
#include "utils/format/date_time_context.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/text/mention_parser.h"

#include <QJsonArray>
#include <QJsonValue>

#include <climits>
#include <cmath>

using json_fields::isMissing;
using json_fields::strictAppZoneTime;
using json_fields::strictBool;
using json_fields::strictInt32;
using json_fields::strictText;
using json_fields::textOf;
using json_fields::wrongType;

namespace {

// Picks the full list when the server sent it and its shorter "_preview" otherwise; the callers
// pass the keys in that order.
QJsonValue firstPresent(const QJsonObject& json, const QString& key, const QString& fallback) {
    const QJsonValue value = json.value(key);
    return isMissing(value) ? json.value(fallback) : value;
}

// Anything but a list gives no readers, and elements that are not objects are skipped, so the
// result can be shorter than the list. A wrong kind inside an element still throws.
QList<SeenBy> readReaders(const QJsonValue& list, bool withSeenTime) {
    QList<SeenBy> readers;
    if (!list.isArray()) {
        return readers;
    }
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject()) {
            continue;
        }
        const QJsonObject json = element.toObject();
        SeenBy reader;
        reader.userId = strictText(json, QStringLiteral("user_id"), QString());
        reader.name = strictText(json, QStringLiteral("name"), QString());
        reader.profile = strictText(json, QStringLiteral("profile"));
        if (withSeenTime) {
            reader.seenTime = strictAppZoneTime(json, QStringLiteral("seen_at"));
            // A reader in the seen list gets a time in every case: without "seen_at" it is the
            // moment of parsing, so reading the same JSON twice can give different times.
            if (!reader.seenTime) {
                reader.seenTime = DateTimeContext::now();
            }
        }
        readers.append(std::move(reader));
    }
    return readers;
}

// An explicit id list wins even when it is empty: with "seen_user_ids": [] the result is empty
// although `readers` may have entries. Blank ids are dropped from that list, but ids taken from
// `readers` are copied as they are, including empty ones.
QStringList readerIds(const QJsonValue& list, const QList<SeenBy>& readers) {
    QStringList ids;
    if (list.isArray()) {
        for (const QJsonValue& element : list.toArray()) {
            QString id = textOf(element);
            if (!id.isEmpty()) {
                ids.append(std::move(id));
            }
        }
        return ids;
    }
    for (const SeenBy& reader : readers) {
        ids.append(reader.userId);
    }
    return ids;
}

// The id lists are kept apart from the reader lists because they can differ in length: the readers
// may come from a preview while the ids come from their own key.
struct Readers {
    QList<SeenBy> seenBy;
    QList<SeenBy> unseenBy;
    QStringList seenUserIds;
    QStringList unseenUserIds;
};

Readers readAllReaders(const QJsonObject& json) {
    Readers r;
    r.seenBy = readReaders(
        firstPresent(json, QStringLiteral("seen"), QStringLiteral("seen_preview")), true);
    r.unseenBy = readReaders(
        firstPresent(json, QStringLiteral("unseen"), QStringLiteral("unseen_preview")), false);
    // The ids come last, since the reader lists just filled are their fallback.
    r.seenUserIds = readerIds(json.value(QStringLiteral("seen_user_ids")), r.seenBy);
    r.unseenUserIds = readerIds(json.value(QStringLiteral("unseen_user_ids")), r.unseenBy);
    return r;
}

// Only whole reaction objects in "react_ids" replace "reacts"; plain ids are ignored.
QJsonValue reactionSource(const QJsonObject& json) {
    const QJsonValue reactIds = json.value(QStringLiteral("react_ids"));
    // An empty "react_ids" does not mean "no reactions"; the other keys are still consulted.
    if (reactIds.isArray() && !reactIds.toArray().isEmpty()) {
        bool allReactions = true;
        // One element without a text "user_id" rejects the whole list: ["5", {"user_id": "8"}] is
        // not used in part, and "reacts" or its preview is read instead.
        for (const QJsonValue& element : reactIds.toArray()) {
            if (!element.isObject() ||
                !element.toObject().value(QStringLiteral("user_id")).isString()) {
                allReactions = false;
                break;
            }
        }
        if (allReactions) {
            return reactIds;
        }
    }
    return firstPresent(json, QStringLiteral("reacts"), QStringLiteral("reacts_preview"));
}

// The reaction id is read loosely and may stay empty; the other fields must be text when present.
// A source that is no list gives no reactions rather than an error.
QList<MessageReaction> readReactions(const QJsonObject& json) {
    QList<MessageReaction> reactions;
    const QJsonValue source = reactionSource(json);
    if (!source.isArray()) {
        return reactions;
    }
    for (const QJsonValue& element : source.toArray()) {
        if (!element.isObject()) {
            continue;
        }
        const QJsonObject object = element.toObject();
        MessageReaction reaction;
        reaction.id = json_fields::looseText(object, QStringLiteral("id"));
        reaction.type = strictText(object, QStringLiteral("type"), QString());
        reaction.userId = strictText(object, QStringLiteral("user_id"), QString());
        reaction.name = strictText(object, QStringLiteral("user_name"));
        reactions.append(std::move(reaction));
    }
    return reactions;
}

// As with readers, elements that are not objects are passed over. The user id is read loosely and
// becomes empty text when it is missing, so an entry can have a name but no id.
QList<MessageMention> readMentions(const QJsonValue& list) {
    QList<MessageMention> mentions;
    if (!list.isArray()) {
        return mentions;
    }
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject()) {
            continue;
        }
        const QJsonObject object = element.toObject();
        MessageMention mention;
        mention.userId =
            json_fields::looseText(object, QStringLiteral("user_id")).value_or(QString());
        mention.name = strictText(object, QStringLiteral("name"), QString());
        mention.profile = strictText(object, QStringLiteral("profile"));
        mentions.append(std::move(mention));
    }
    return mentions;
}

// Stricter than the other list readers here: a missing key means no attachments, but a value that
// is no list, or a single element that is no object, throws and so fails the whole message.
QList<Attachment> readAttachments(const QJsonObject& json) {
    QList<Attachment> attachments;
    const QJsonValue list = json.value(QStringLiteral("attachments"));
    if (isMissing(list)) {
        return attachments;
    }
    if (!list.isArray()) {
        wrongType(QStringLiteral("attachments"), "a list");
    }
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject()) {
            wrongType(QStringLiteral("attachments"), "a list of objects");
        }
        attachments.append(AttachmentModel::fromJson(element.toObject()));
    }
    return attachments;
}

// The first attachment decides and the declared type counts only when there is none: a message
// declared "text" whose attachments are an image and then a file becomes an image message. Without
// attachments, a type name that is not recognised becomes text.
MessageType typeFromAttachments(const QList<Attachment>& attachments, const QString& typeText) {
    if (attachments.isEmpty()) {
        return messageTypeFromName(typeText).value_or(MessageType::text);
    }
    switch (attachments.first().type) {
    case AttachmentType::image:
        return MessageType::image;
    case AttachmentType::file:
    // Videos share the file type; there is no separate result for them here.
    case AttachmentType::video:
        return MessageType::file;
    case AttachmentType::audio:
        return MessageType::audio;
    // An unknown kind ends as text, even when the server declared something else in
    // "message_type".
    case AttachmentType::unknown:
        break;
    }
    return MessageType::text;
}

// Collects the users mentioned in the text itself, separate from the server's "mentions" list.
// Each id appears once, in order of first mention: users 5, 8 and 5 give 5, 8. Text without an "@"
// skips the parser.
QStringList bodyMentionIdsOf(const QString& content) {
    QStringList ids;
    if (content.isEmpty() || !content.contains(QLatin1Char('@'))) {
        return ids;
    }
    for (const MentionSegment& segment : parseMentions(content)) {
        if (segment.kind == MentionKind::user && segment.id && !segment.id->isEmpty() &&
            !ids.contains(*segment.id)) {
            ids.append(*segment.id);
        }
    }
    return ids;
}

// Builds the sentence shown for a system event. `target` may be empty, and the events that name a
// target then use a wording without it.
QString systemText(const QString& event, const QString& actor, const QString& target) {
    if (event == QLatin1String("member_joined")) {
        return actor + QStringLiteral(" joined the group");
    }
    if (event == QLatin1String("member_invited")) {
        return target.isEmpty()
                   ? actor + QStringLiteral(" invited a member to the group")
                   : actor + QStringLiteral(" invited ") + target + QStringLiteral(" to the group");
    }
    if (event == QLatin1String("conversation_created")) {
        return actor + QStringLiteral(" created the conversation");
    }
    if (event == QLatin1String("external_user_joined")) {
        return actor + QStringLiteral(" joined the conversation from an external source");
    }
    if (event == QLatin1String("video_call")) {
        return QStringLiteral("Video call");
    }
    if (event == QLatin1String("voice_call")) {
        return QStringLiteral("Voice call");
    }
    if (event == QLatin1String("missed_call")) {
        return QStringLiteral("Missed call");
    }
    if (event == QLatin1String("missed_video_call")) {
        return QStringLiteral("Missed video call");
    }
    if (event == QLatin1String("bot_added")) {
        return target.isEmpty() ? actor + QStringLiteral(" added a bot")
                                : actor + QStringLiteral(" added ") + target;
    }
    // An event without its own sentence shows its key with spaces, so "topic_changed" reads "topic
    // changed". The replacement works on a copy because `event` is const.
    return QString(event).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The fields that system and ordinary messages read alike.
void readCommon(const QJsonObject& json, ChatMessageModel& m) {
    m.conversationId = strictText(json, QStringLiteral("conversation_id"), QString());
    m.senderId = strictText(json, QStringLiteral("sender_id"), QString());
    m.senderName = strictText(json, QStringLiteral("sender"), QString());
    m.senderAvatar = strictText(json, QStringLiteral("profile"));
    // A missing "created_at" becomes the current time, whereas one that does not parse throws.
    // Both time fields below get this same value.
    const QDateTime created =
        strictAppZoneTime(json, QStringLiteral("created_at")).value_or(DateTimeContext::now());
    m.timestamp = created;
    m.createdAt = created;
    Readers readers = readAllReaders(json);
    // The lists are moved into the message before the counts are read, since the id lists supply
    // the counts the server leaves out.
    m.seenBy = std::move(readers.seenBy);
    m.unseenBy = std::move(readers.unseenBy);
    m.seenUserIds = std::move(readers.seenUserIds);
    m.unseenUserIds = std::move(readers.unseenUserIds);
    // With three seen ids and no "seen_count" the count is 3; with "seen_count": 0 it is 0 and the
    // message does not become read through its list.
    const std::optional<int> seenCount = strictInt32(json, QStringLiteral("seen_count"));
    m.seenCount = seenCount.value_or(m.seenUserIds.size());
    m.unseenCount =
        strictInt32(json, QStringLiteral("unseen_count")).value_or(m.unseenUserIds.size());
    m.isSeen = strictBool(json, QStringLiteral("is_seen")).value_or(false);
    // An explicit count wins over the reader list.
    if (m.seenCount > 0) {
        m.status = MessageStatus::read;
    } else {
        // Reached when nobody has seen the message: "send" marks the user's own message as sent,
        // and another or a missing "type" gives delivered.
        m.status = strictText(json, QStringLiteral("type")) == QStringLiteral("send")
                       ? MessageStatus::sent
                       : MessageStatus::delivered;
    }
}

void readSystem(const QJsonObject& json, ChatMessageModel& m) {
    // Unlike an ordinary message, a system message may lack an id, which then stays empty.
    m.id = strictText(json, QStringLiteral("id"), QString());
    m.messageType = MessageType::system;
    readCommon(json, m);
    const QString event = strictText(json, QStringLiteral("system_message_type"), QString());
    m.systemEventType = event;
    // A target that is not an object is ignored, leaving `systemTarget` empty and the sentence
    // without a name.
    const QJsonValue target = json.value(QStringLiteral("target"));
    if (target.isObject()) {
        const QJsonObject object = target.toObject();
        m.systemTarget = SystemMessageTarget{
            strictText(object, QStringLiteral("id"), QString()),
            strictText(object, QStringLiteral("name"), QString()),
            strictText(object, QStringLiteral("profile")),
        };
    }
    // Has to follow readCommon, which sets the sender name used in the sentence. The text is
    // always built here; a "message" field in the JSON is not read.
    m.content = systemText(event, m.senderName, m.systemTarget ? m.systemTarget->name : QString());
    // These two events can carry a length in "value"; missed calls are left out. The text "95"
    // gives 95 seconds, while "1m" does not convert and leaves the duration unset.
    if (event == QLatin1String("video_call") || event == QLatin1String("voice_call")) {
        const QJsonValue value = json.value(QStringLiteral("value"));
        bool ok = false;
        const int seconds = textOf(value).toInt(&ok);
        if (!isMissing(value) && ok) {
            m.callDurationSeconds = seconds;
        }
    }
}

void readOrdinary(const QJsonObject& json, const QString& typeText, ChatMessageModel& m) {
    // Checked by hand because a missing id must throw as well, not just one of the wrong kind.
    const QJsonValue id = json.value(QStringLiteral("id"));
    if (!id.isString()) {
        wrongType(QStringLiteral("id"), "a text");
    }
    m.id = id.toString();
    // Read before the message type, which depends on the first attachment.
    m.attachments = readAttachments(json);
    m.messageType = typeFromAttachments(m.attachments, typeText);
    const QJsonValue reply = json.value(QStringLiteral("reply_to"));
    if (reply.isObject()) {
        // The reply is parsed like a message of its own, including its "data" wrapper and any
        // reply inside it. An error in it propagates and fails the outer message too. A "reply_to"
        // that is no object is ignored.
        m.replyTo =
            std::make_shared<const ChatMessageModel>(ChatMessageModel::fromJson(reply.toObject()));
    }
    m.content = strictText(json, QStringLiteral("message"), QString());
    m.mentions = readMentions(json.value(QStringLiteral("mentions")));
    m.reactions = readReactions(json);
    readCommon(json, m);
    m.metadata = json_fields::strictObject(json, QStringLiteral("metadata"));
    // The same "type" value that separates sent from delivered in readCommon decides here whether
    // the message is the user's own.
    m.isMe = strictText(json, QStringLiteral("type")) == QStringLiteral("send");
    m.wasForwarded = strictBool(json, QStringLiteral("is_forwarded")).value_or(false);
    m.wasEdited = strictBool(json, QStringLiteral("is_edited")).value_or(false);
    m.seeMore = strictBool(json, QStringLiteral("see_more")).value_or(false);
    // Without a count from the server, the number of reactions read above is used, so
    // readReactions must have run. That number may be low when just a preview was sent.
    m.reactsCount = strictInt32(json, QStringLiteral("reacts_count")).value_or(m.reactions.size());
    m.commentsCount = strictInt32(json, QStringLiteral("comment_count")).value_or(0);
    m.isDeleted = strictBool(json, QStringLiteral("is_deleted")).value_or(false);
    m.isPinned = strictBool(json, QStringLiteral("is_pinned")).value_or(false);
    const QJsonValue autoDelete = json.value(QStringLiteral("auto_delete_seconds"));
    if (!isMissing(autoDelete)) {
        const double seconds = autoDelete.toDouble();
        // The bounds check comes before the cast because converting a double outside the range of
        // int is undefined. Text throws, and so does 3000000000.
        if (!autoDelete.isDouble() || !std::isfinite(seconds) || std::abs(seconds) > INT_MAX) {
            wrongType(QStringLiteral("auto_delete_seconds"), "a number");
        }
        // Fractions are cut toward zero, so 30.9 becomes 30.
        m.autoDeleteSeconds = static_cast<int>(std::trunc(seconds));
    }
    // Works on the content read above, so it must stay after it.
    m.bodyMentionIds = bodyMentionIdsOf(m.content);
}

} // namespace

// Reads the object itself; "data" is not looked at here.
static ChatMessageModel readMessageObject(const QJsonObject& json) {
    ChatMessageModel model;
    // Keeps the unwrapped object, without the "data" layer. For a socket message it also holds the
    // "updated_at" that parseSocketNewMessage may have added.
    model.rawJson = json;
    // Only the exact lower-case text takes the system path; "SYSTEM" is an ordinary
    // message whose type name happens to be system.
    const QString typeText =
        strictText(json, QStringLiteral("message_type"), QStringLiteral("text"));
    if (typeText == QLatin1String("system")) {
        readSystem(json, model);
    } else {
        readOrdinary(json, typeText, model);
    }
    return model;
}

namespace {

// A missing "data" means that the object is the message itself. A "data" of another kind, such as
// a list, throws instead of falling back to the outer object.
QJsonObject unwrapData(const QJsonObject& json) {
    const QJsonValue data = json.value(QStringLiteral("data"));
    if (data.isObject()) {
        return data.toObject();
    }
    if (!isMissing(data)) {
        wrongType(QStringLiteral("data"), "an object");
    }
    return json;
}

} // namespace

ChatMessageModel ChatMessageModel::fromJson(const QJsonObject& json) {
    return readMessageObject(unwrapData(json));
}

// Works on its own copy of the payload, so the update time added below does not reach the caller's
// object.
SocketNewMessage ChatMessageModel::parseSocketNewMessage(const QJsonObject& payload) {
    QJsonObject json = unwrapData(payload);
    const auto hasValue = [&json](const char* key) {
        return !isMissing(json.value(QLatin1String(key)));
    };
    const auto isTrue = [&json](const char* key) {
        // Just the JSON value true counts; 1 or "true" does not.
        return json.value(QLatin1String(key)) == QJsonValue(true);
    };
    const QJsonValue messageType = json.value(QStringLiteral("message_type"));
    // The frame is enough by itself only if it shows plain text with nothing left out. An absent
    // "reply_to_id" asks for the detail as much as a filled one, because it does not say that
    // there is no reply. An absent "message_type" also differs from "text" here, although
    // readMessageObject reads it as text.
    const bool needsDetail = !json.contains(QStringLiteral("reply_to_id")) ||
                             hasValue("reply_to_id") || isTrue("see_more") ||
                             isTrue("has_attachments") || hasValue("auto_delete_seconds") ||
                             messageType != QJsonValue(QStringLiteral("text"));
    // The cache's message cursor needs an update time on every row.
    if (!hasValue("updated_at") && hasValue("created_at")) {
        json.insert(QStringLiteral("updated_at"), json.value(QStringLiteral("created_at")));
    }
    // Runs after the insert above so that `rawJson` includes the update time. When "created_at"
    // has no value either, the row goes on without one.
    return SocketNewMessage{readMessageObject(json), needsDetail};
}

// Absent optional values are written as null, so the set of keys is the same for every message.
QJsonObject ChatMessageModel::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("conversation_id"), conversationId);
    json.insert(QStringLiteral("sender_id"), senderId);
    json.insert(QStringLiteral("sender"), senderName);
    json.insert(QStringLiteral("profile"), json_fields::orNull(senderAvatar));
    json.insert(QStringLiteral("message"), content);
    json.insert(QStringLiteral("message_type"), messageTypeName(messageType));
    // Turns `isMe` back into the wording that readOrdinary tests, where "send" marks the user's
    // own message.
    json.insert(QStringLiteral("type"), isMe ? QStringLiteral("send") : QStringLiteral("receive"));
    json.insert(QStringLiteral("created_at"), UtilDateTimeParser::formatForApiUtc(timestamp));
    json.insert(QStringLiteral("seen_user_ids"), QJsonArray::fromStringList(seenUserIds));
    json.insert(QStringLiteral("unseen_user_ids"), QJsonArray::fromStringList(unseenUserIds));
    json.insert(QStringLiteral("metadata"),
                metadata ? QJsonValue(*metadata) : QJsonValue(QJsonValue::Null));
    QJsonArray files;
    for (const Attachment& attachment : attachments) {
        // The list holds plain attachments, so each is wrapped in the model type that can write
        // JSON.
        files.append(AttachmentModel(attachment).toJson());
    }
    json.insert(QStringLiteral("attachments"), files);
    json.insert(QStringLiteral("is_edited"), wasEdited);
    json.insert(QStringLiteral("see_more"), seeMore);
    json.insert(QStringLiteral("is_deleted"), isDeleted);
    json.insert(QStringLiteral("is_seen"), isSeen);
    json.insert(QStringLiteral("is_pinned"), isPinned);
    json.insert(QStringLiteral("auto_delete_seconds"),
                autoDeleteSeconds ? QJsonValue(*autoDeleteSeconds) : QJsonValue(QJsonValue::Null));
    return json;
}

// The base class applies the changes, and its result is assigned to the base part of a new model.
// `rawJson` lies outside that part and has to be carried over by hand. After a change it still
// holds the server's earlier values, so it can disagree with the fields.
ChatMessageModel ChatMessageModel::copyWith(const ChatMessageChanges& changes) const {
    ChatMessageModel copy;
    static_cast<ChatMessage&>(copy) = ChatMessage::copyWith(changes);
    copy.rawJson = rawJson;
    return copy;
}
