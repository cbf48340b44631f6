/*
 * Parses notification payloads into models and models into entities. NotificationModel::fromJson
 * first settles the raw event and its kind, then reads the remaining fields with small readers
 * that differ in how strict they are about types and empty texts. Where the payload brings no
 * title or subtitle, Derivation composes one from the kind and the "meta" object. Missing or badly
 * typed data ends in an empty value or a fallback, and the date and kind fallbacks write a log
 * line. toEntity then copies the finished model field by field.
 */
#include "features/notification/domain/notification_model.h"

#include "core/logging/dev_log.h"
#include "core/types/json_fields.h"
#include "utils/common/json_text.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>
#include <QVarLengthArray>

#include <cmath>
#include <initializer_list>

namespace {

using OptText = std::optional<QString>;

constexpr DevLogger kModelLog = devLoggerOf<NotificationModel>();

// The members of one payload object, read once: the parser asks for far more keys than a
// payload has, and a scan of a dozen names (mostly told apart by length) beats a search of
// the object for each.
class Members {
public:
    // Takes its own copies of keys and values, so the object passed in may be a temporary, as it
    // is for "meta" in fromJson.
    explicit Members(const QJsonObject& object) {
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            items_.append({it.key(), it.value()});
        }
    }
    QJsonValue value(QLatin1String key) const {
        for (const auto& [name, value] : items_) {
            // The size test comes first because it rejects most names without comparing
            // characters.
            if (name.size() == key.size() && name == key) {
                return value;
            }
        }
        // Undefined marks a missing key, as opposed to a key that is present with null; isAbsent
        // treats the two alike.
        return QJsonValue(QJsonValue::Undefined);
    }
    QStringList keys() const {
        QStringList names;
        for (const auto& item : items_) {
            names << item.first;
        }
        return names;
    }

private:
    // Up to 16 members fit without a heap allocation; a larger payload still works and moves to
    // the heap.
    QVarLengthArray<std::pair<QString, QJsonValue>, 16> items_;
};

// An empty text is not absent. Readers that want to skip empty texts have to test for that
// themselves.
bool isAbsent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// The payload's shape for a log line: its key names, never its values (they hold names,
// previews and addresses).
QString shapeOf(const Members& json) {
    return QStringLiteral("keys [") + json.keys().join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Accepts 1000 and 1000.0 and rejects 1000.5, infinities and NaN, which guards the casts to an
// integer in the date readers. QJsonValue reports integers as doubles too, so isDouble covers
// both.
bool isWholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) {
        return false;
    }
    const double number = value.toDouble();
    return std::isfinite(number) && std::trunc(number) == number;
}

// Rule 1: the first key holding a value; a non-empty text as it is, anything else by its
// text form.
OptText readString(const Members& json, std::initializer_list<const char*> keys) {
    // The search ends at the first key that is neither missing nor null, even if its text is
    // empty: with {"title": "", "name": "A"} the "name" key is not looked at.
    for (const char* key : keys) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (isAbsent(value)) {
            continue;
        }
        return json_fields::textOf(value);
    }
    return std::nullopt;
}

// Rule 2: a non-empty text, or a scalar's text form; nothing for absent, null or empty.
OptText stringFrom(const QJsonValue& value) {
    if (value.isString()) {
        QString text = value.toString();
        // Unlike readString, an empty text counts as nothing here, so callers can go on to their
        // next key or use a fallback.
        return text.isEmpty() ? OptText() : OptText(std::move(text));
    }
    if (isAbsent(value)) {
        return std::nullopt;
    }
    return json_fields::textOf(value);
}

// The lenient single-key reader: a number is turned into text, whereas readNestedString would
// refuse it.
OptText stringFromMap(const Members& json, const char* key) {
    return stringFrom(json.value(QLatin1String(key)));
}

// Walks from the payload down through nested objects and gives Undefined as soon as a step is
// missing or is not an object. The path must hold at least one key, since its first element is
// read unconditionally. For {"conversation", "name"} the first key is looked up in the Members and
// the second in the nested object.
QJsonValue valueAt(const Members& json, std::initializer_list<const char*> path) {
    QJsonValue current = json.value(QLatin1String(*path.begin()));
    for (auto step = path.begin() + 1; step != path.end(); ++step) {
        const char* key = *step;
        if (!current.isObject()) {
            return QJsonValue(QJsonValue::Undefined);
        }
        const QJsonObject object = current.toObject();
        const auto found = object.constFind(QLatin1String(key));
        if (found == object.constEnd()) {
            return QJsonValue(QJsonValue::Undefined);
        }
        // The iterator points into the local object, which keeps its own share of the data, so
        // overwriting current does not invalidate the value being copied.
        current = *found;
    }
    return current;
}

// Rule 3: only a non-empty text at the end of the path counts.
OptText readNestedString(const Members& json, std::initializer_list<const char*> path) {
    // Numbers are refused: {"conversation": {"id": 42}} gives nothing. It also serves one-key
    // paths such as {"memory_id"} where an id must be a text.
    const QJsonValue value = valueAt(json, path);
    if (value.isString() && !value.toString().isEmpty()) {
        return value.toString();
    }
    return std::nullopt;
}

// Rule 4: the first key whose value decides.
std::optional<bool> readBool(const Members& json, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // The condition tests whether a decision exists, not what it is: a decided false ends the
        // search just as true does, and an undecided value moves on to the next key.
        if (const std::optional<bool> decided = jsonFlagOf(json.value(QLatin1String(key)))) {
            return decided;
        }
    }
    return std::nullopt;
}

// Rule 6: the first key giving a time, in local time; now (logged) when none does.
QDateTime readDate(const Members& json) {
    // The order is the priority. A text that cannot be parsed does not end the search, so a broken
    // "created_at" still lets "timestamp" supply the time.
    for (const char* key : {"created_at", "createdAt", "timestamp", "date"}) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty()) {
            if (const std::optional<QDateTime> parsed =
                    json_fields::parseIsoDateTime(value.toString())) {
                return parsed->toLocalTime();
            }
            continue;
        }
        if (isWholeNumber(value)) {
            // A whole number is read as milliseconds since the epoch, so 1000 means one second
            // after it. The result is already in local time, matching the converted text branch.
            return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(value.toDouble()));
        }
    }
    kModelLog(QStringLiteral("No createdAt field found, defaulting to now. Payload ") +
              shapeOf(json));
    // Parsing the same payload twice can give two different times here, so such models need not
    // compare equal.
    return QDateTime::currentDateTime();
}

// Rule 7: a time as sent (no conversion), or nothing.
std::optional<QDateTime> readOptionalDate(const QJsonValue& value) {
    // A text that cannot be parsed gives nothing rather than the current time, because these dates
    // are optional and an invented one would be shown as real.
    if (value.isString() && !value.toString().isEmpty()) {
        return json_fields::parseIsoDateTime(value.toString());
    }
    if (isWholeNumber(value)) {
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(value.toDouble()));
    }
    return std::nullopt;
}

// Rule 8.
bool readAtIsRead(const Members& json) {
    // A present read time means read. "readAt" is consulted when "read_at" is missing or null, but
    // not when it is an empty text, which means unread at once. A value that is not a text, such
    // as a number, counts as read whatever it is.
    QJsonValue value = json.value(QLatin1String("read_at"));
    if (isAbsent(value)) {
        value = json.value(QLatin1String("readAt"));
    }
    if (value.isString()) {
        return !value.toString().isEmpty();
    }
    return !isAbsent(value);
}

// Lower-casing happens here so that the exact match in notificationTypeOfEvent works and the model
// stores the same form. The first key that is not absent decides, even when its text is empty;
// without such a key the result is empty and resolveType falls back.
QString readRawEvent(const Members& json) {
    for (const char* key : {"event", "type", "notification_type", "kind"}) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!isAbsent(value)) {
            return json_fields::textOf(value).toLower();
        }
    }
    return QString();
}

// Both ways of failing give defaultType but log differently: a missing event logs the payload's
// keys, an unknown one logs the event name. The raw event is kept in the model, so an unknown
// "foo_bar" can still be titled "Foo bar".
NotificationType resolveType(const QString& rawEvent, const Members& json) {
    if (rawEvent.isEmpty()) {
        kModelLog(QStringLiteral("Missing notification event field, falling back to "
                                 "defaultType. Payload ") +
                  shapeOf(json));
        return NotificationType::defaultType;
    }
    if (const std::optional<NotificationType> type = notificationTypeOfEvent(rawEvent)) {
        return *type;
    }
    kModelLog(QStringLiteral("Unmapped notification event \"%1\", falling back to defaultType.")
                  .arg(rawEvent));
    return NotificationType::defaultType;
}

// Keeps what follows the last backslash, slash or dot and lower-cases it, so "models/Task" and
// "models.Task" both become "task". A text without a separator is used whole, and one that ends in
// a separator, such as "task/", gives nothing.
OptText normalizeMentionableType(const OptText& raw) {
    if (!raw) {
        return std::nullopt;
    }
    static const QRegularExpression separators(QStringLiteral(R"([\\/.])"));
    const qsizetype last = raw->lastIndexOf(separators);
    const QString kind = (last < 0 ? *raw : raw->mid(last + 1)).toLower();
    return kind.isEmpty() ? OptText() : OptText(kind);
}

// The order is the priority: the conversation's picture comes before that of a person, so with
// both conversation.profile and sender.profile present the former is used. Nested values must be
// non-empty texts, while the flat keys go through the more lenient stringFromMap.
OptText readAvatarUrl(const Members& meta) {
    for (const char* holder : {"conversation", "mentioned_by", "replied_by", "commented_by",
                               "reacted_by", "sender", "buzzed_by"}) {
        if (OptText url = readNestedString(meta, {holder, "profile"})) {
            return url;
        }
    }
    if (OptText url = stringFromMap(meta, "inviter_profile")) {
        return url;
    }
    if (OptText url = readNestedString(meta, {"user", "profile"})) {
        return url;
    }
    if (OptText url = stringFromMap(meta, "user_profile")) {
        return url;
    }
    if (OptText url = readNestedString(meta, {"author", "profile"})) {
        return url;
    }
    return stringFromMap(meta, "profile");
}

// The nested flag wins whenever it decides, so a nested false beats a flat true. An empty result
// means that neither place states it, which is kept apart from false.
std::optional<bool> readIsExternalEnabled(const Members& meta) {
    const QJsonValue nested = valueAt(meta, {"conversation", "is_external_enabled"});
    if (const std::optional<bool> decided = jsonFlagOf(nested)) {
        return decided;
    }
    return jsonFlagOf(meta.value(QLatin1String("is_external_enabled")));
}

// --- derived texts ---

QString humanizeEventName(const QString& event) {
    // Works on a copy because replace changes the text in place. "task_assigned" becomes "Task
    // assigned": just the first letter is raised, unlike in titleCaseSnake.
    QString text = QString(event).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    // Covers an empty event and one made of underscores alone; it also protects the access to
    // text[0] below.
    if (text.isEmpty()) {
        return QStringLiteral("Notification");
    }
    text[0] = text[0].toUpper();
    return text;
}

// Raises the first letter of each word and leaves the rest as sent: "in_review" becomes "In
// Review". Empty parts are skipped, so doubled or leading underscores add no extra spaces.
QString titleCaseSnake(const QString& text) {
    QStringList words;
    for (const QString& piece : text.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
        words << piece.left(1).toUpper() + piece.mid(1);
    }
    return words.join(QLatin1Char(' '));
}

QString stripMentionTokens(const QString& text) {
    // A cheap test that spares texts without a mention the regular expression.
    if (!text.contains(QLatin1String("@["))) {
        return text.trimmed();
    }
    // Matches @[label](target) and keeps the label: "@[All](7) look" becomes "All look". Both
    // parts need at least one character, otherwise the token stays in the text.
    static const QRegularExpression mention(QStringLiteral(R"(@\[([^\]]+)\]\([^)]+\))"));
    return QString(text).replace(mention, QStringLiteral("\\1")).trimmed();
}

// Composes the title and subtitle for a payload that lacks them. It holds references to the meta
// members and the raw event, so it must not outlive either; fromJson keeps it as a local beside
// both. The rules rest on two readers: text for flat keys, which accepts numbers as well, and
// nested for paths, which demands non-empty texts.
class Derivation {
public:
    Derivation(const Members& meta, NotificationType type, const QString& rawEvent)
        : meta_(meta), type_(type), rawEvent_(rawEvent) {}

    QString title() const;
    QString subtitle() const;

private:
    OptText text(const char* key) const { return stringFromMap(meta_, key); }
    OptText nested(std::initializer_list<const char*> path) const {
        return readNestedString(meta_, path);
    }
    QString metaTitle(const char* fallback) const {
        return text("title").value_or(QString::fromLatin1(fallback));
    }
    // Appends the code when there is one: "Received" with the code "T-12" becomes "Received ·
    // T-12", and without a code the label stands alone.
    QString withTrackingCode(const QString& label) const {
        if (const OptText code = text("tracking_code")) {
            return label + QStringLiteral(" · ") + *code;
        }
        return label;
    }
    QString trackingCodeOrEmpty() const { return text("tracking_code").value_or(QString()); }
    // An empty result means there was no preview. A preview of blanks is still present, as an
    // empty text after trimming.
    OptText strippedPreview() const {
        const OptText preview = text("preview");
        if (!preview) {
            return std::nullopt;
        }
        return stripMentionTokens(*preview);
    }
    QString mentionRule() const;
    QString previewRule(const char* verb) const;
    QString buzzRule() const;
    QString memberJoinedRule() const;
    QString invitationRule() const;
    QString acceptedRule() const;
    QString directChatRule() const;
    QString reminderRule() const;
    QString statusRule() const;
    QString decisionRule() const;
    QString dueRule(const char* word) const;
    QString updatedRule() const;
    QString clientInvitedSubtitle() const;

    const Members& meta_;
    NotificationType type_;
    const QString& rawEvent_;
};

// There is no default case, so a compiler that warns about unhandled enumerators can point out a
// newly added kind; the return after the switch covers a value outside the enum. Kinds that use
// metaTitle prefer the "title" inside meta over the fixed wording.
QString Derivation::title() const {
    using T = NotificationType;
    switch (type_) {
    case T::defaultType:
        return humanizeEventName(rawEvent_);
    case T::comment:
        return QStringLiteral("New Comment");
    case T::taskAssigned:
        return QStringLiteral("New Task Assigned");
    case T::mention:
        return QStringLiteral("You were mentioned");
    case T::privateMessage:
        return nested({"sender", "name"}).value_or(QStringLiteral("New Message"));
    case T::messageReplied:
        if (const OptText name = nested({"replied_by", "name"})) {
            return *name + QStringLiteral(" replied");
        }
        return QStringLiteral("New Reply");
    case T::messageCommented:
        if (const OptText name = nested({"commented_by", "name"})) {
            return *name + QStringLiteral(" commented");
        }
        return QStringLiteral("New Comment");
    // The braces give name its own scope; without them the later case labels would jump over its
    // initialisation and the code would not compile. A reaction is mentioned only together with a
    // name, so without a name the generic title is used.
    case T::messageReacted: {
        const OptText name = nested({"reacted_by", "name"});
        if (!name) {
            return QStringLiteral("New Reaction");
        }
        if (const OptText reaction = text("react_type")) {
            return *name + QStringLiteral(" reacted ") + *reaction;
        }
        return *name + QStringLiteral(" reacted");
    }
    case T::messageBuzzed:
        return QStringLiteral("You were buzzed");
    case T::companyMemberJoined:
        return QStringLiteral("New Company Member");
    case T::conversationMemberJoined:
        return QStringLiteral("New Conversation Member");
    case T::conversationInvitation:
        return QStringLiteral("Conversation Invitation");
    case T::conversationInvitationAccepted:
        return QStringLiteral("Invitation Accepted");
    case T::conversationExternalInvitation:
        return QStringLiteral("External Invitation");
    case T::directChatExternalInvitation:
        return QStringLiteral("Direct Chat Invitation");
    case T::calendarReminder:
        return metaTitle("Calendar Reminder");
    case T::companyMemory:
        return metaTitle("New Announcement");
    case T::workRequestAwaitingDecision:
    case T::workRequestStatusChanged:
    case T::workRequestDecided:
    case T::workRequestOverdue:
    case T::workRequestReceived:
        return metaTitle("Ticket");
    case T::workRequestTaskAssigned:
        return metaTitle("New Task Assigned");
    case T::workRequestTaskDueSoon:
        return metaTitle("Task Due Soon");
    case T::workRequestTaskOverdue:
        return metaTitle("Task Overdue");
    case T::workRequestTaskUpdated:
        return metaTitle("Task Updated");
    case T::workRequestTaskUnassigned:
        return metaTitle("Task Unassigned");
    case T::workRequestTaskStatusChanged:
        return metaTitle("Task Status Changed");
    case T::workRequestTaskCompleted:
        return metaTitle("Task Completed");
    case T::workRequestCommented:
        return metaTitle("New Comment");
    case T::workRequestClientInvited:
        return text("host_company_name").value_or(QStringLiteral("Client Invitation"));
    }
    return humanizeEventName(rawEvent_);
}

// Follows the same scheme as title, but an empty text is a valid answer here: it means that there
// is nothing more to say. The longer rules have methods of their own, and several kinds share one
// rule with a different leading word.
QString Derivation::subtitle() const {
    using T = NotificationType;
    switch (type_) {
    case T::defaultType:
    case T::comment:
    case T::taskAssigned:
        return QString();
    case T::mention:
        return mentionRule();
    case T::privateMessage:
        return strippedPreview().value_or(QString());
    case T::messageReplied:
        return previewRule("Replied in");
    case T::messageCommented:
        return previewRule("Commented in");
    case T::messageReacted:
        return previewRule("Reacted in");
    case T::messageBuzzed:
        return buzzRule();
    case T::companyMemberJoined:
        if (const OptText user = text("user_name")) {
            return *user + QStringLiteral(" joined your company");
        }
        return QStringLiteral("A new member joined your company");
    case T::conversationMemberJoined:
        return memberJoinedRule();
    case T::conversationInvitation:
    case T::conversationExternalInvitation:
        return invitationRule();
    case T::conversationInvitationAccepted:
        return acceptedRule();
    case T::directChatExternalInvitation:
        return directChatRule();
    case T::calendarReminder:
        return reminderRule();
    case T::companyMemory:
        if (const OptText author = nested({"author", "name"})) {
            return QStringLiteral("Shared by ") + *author;
        }
        return QString();
    case T::workRequestAwaitingDecision: {
        const OptText step = text("step_name");
        // The label is complete with or without a step name: the step "Budget" gives "Budget is
        // waiting for your decision", and the tracking code follows in either case when present.
        return withTrackingCode(step ? *step + QStringLiteral(" is waiting for your decision")
                                     : QStringLiteral("Waiting for your decision"));
    }
    case T::workRequestStatusChanged:
    case T::workRequestTaskStatusChanged:
        return statusRule();
    case T::workRequestDecided:
        return decisionRule();
    case T::workRequestOverdue:
    case T::workRequestTaskOverdue:
        return dueRule("Overdue since");
    case T::workRequestReceived:
        return withTrackingCode(QStringLiteral("Received"));
    case T::workRequestTaskAssigned:
        return trackingCodeOrEmpty();
    case T::workRequestTaskDueSoon:
        return dueRule("Due");
    case T::workRequestTaskUpdated:
        return updatedRule();
    case T::workRequestTaskUnassigned:
        return withTrackingCode(QStringLiteral("Unassigned"));
    case T::workRequestTaskCompleted:
        return withTrackingCode(QStringLiteral("Completed"));
    case T::workRequestCommented:
        if (const OptText preview = text("preview")) {
            return *preview;
        }
        return trackingCodeOrEmpty();
    case T::workRequestClientInvited:
        return clientInvitedSubtitle();
    }
    return QString();
}

// A conversation name without a mentioner is not used; the rule then goes to the preview, and to
// an empty text if that is missing too.
QString Derivation::mentionRule() const {
    const OptText mentioner = nested({"mentioned_by", "name"});
    const OptText conversation = nested({"conversation", "name"});
    if (mentioner && conversation) {
        return *mentioner + QStringLiteral(" mentioned you in ") + *conversation;
    }
    if (mentioner) {
        return *mentioner + QStringLiteral(" mentioned you");
    }
    return strippedPreview().value_or(QString());
}

// The verb appears only when there is no preview. For the conversation "General" and the preview
// "hello" the result is "in General: hello"; with the preview alone it is "hello"; with the
// conversation alone it is, for example, "Replied in General".
QString Derivation::previewRule(const char* verb) const {
    const OptText conversation = nested({"conversation", "name"});
    const OptText preview = strippedPreview();
    if (conversation && preview) {
        return QStringLiteral("in ") + *conversation + QStringLiteral(": ") + *preview;
    }
    if (preview) {
        return *preview;
    }
    if (conversation) {
        return QString::fromLatin1(verb) + QLatin1Char(' ') + *conversation;
    }
    return QString();
}

QString Derivation::buzzRule() const {
    OptText buzzer = nested({"buzzed_by", "name"});
    // The sender stands in when "buzzed_by" has no usable name. If both fail, the conversation's
    // name is all that can be shown.
    if (!buzzer) {
        buzzer = nested({"sender", "name"});
    }
    const OptText conversation = nested({"conversation", "name"});
    if (!buzzer) {
        return conversation.value_or(QString());
    }
    // A conversation with the same name as the buzzer is left out, so the text does not repeat the
    // name, as in "Kim buzzed you in Kim".
    if (conversation && *conversation != *buzzer) {
        return *buzzer + QStringLiteral(" buzzed you in ") + *conversation;
    }
    return *buzzer + QStringLiteral(" buzzed you");
}

// Reads the flat "user_name" and "conversation_name" keys of meta, not the nested conversation
// object used by the message rules. Each of the four combinations has its own sentence, so the
// result is not empty.
QString Derivation::memberJoinedRule() const {
    const OptText user = text("user_name");
    const OptText conversation = text("conversation_name");
    if (user && conversation) {
        return *user + QStringLiteral(" joined ") + *conversation;
    }
    if (user) {
        return *user + QStringLiteral(" joined the conversation");
    }
    if (conversation) {
        return QStringLiteral("A new member joined ") + *conversation;
    }
    return QStringLiteral("A new member joined the conversation");
}

// Shared by the internal and the external conversation invitation. It names whatever is known and
// is empty when neither the inviter nor the conversation is.
QString Derivation::invitationRule() const {
    const OptText inviter = text("inviter_name");
    const OptText conversation = text("conversation_name");
    if (inviter && conversation) {
        return *inviter + QStringLiteral(" invited you to ") + *conversation;
    }
    if (inviter) {
        return *inviter + QStringLiteral(" invited you");
    }
    if (conversation) {
        return QStringLiteral("Invited to ") + *conversation;
    }
    return QString();
}

QString Derivation::acceptedRule() const {
    const OptText user = text("user_name");
    const OptText conversation = text("conversation_name");
    if (user && conversation) {
        return *user + QStringLiteral(" joined ") + *conversation;
    }
    if (conversation) {
        return QStringLiteral("Joined ") + *conversation;
    }
    // Both cases with a conversation name have returned by now, so what remains is a user alone or
    // nothing at all.
    if (!user) {
        return QString();
    }
    // Comparing the optional with true makes an unstated flag behave like false, so the direct
    // chat wording needs an explicit yes.
    if (readIsExternalEnabled(meta_) == true) {
        return *user + QStringLiteral(" accepted your direct chat invitation");
    }
    return *user + QStringLiteral(" joined the conversation");
}

// Here the company can stand in for a missing inviter: with the company alone the text is "Direct
// chat invitation from " and its name.
QString Derivation::directChatRule() const {
    const OptText inviter = text("inviter_name");
    const OptText company = text("company_name");
    if (inviter && company) {
        return *inviter + QStringLiteral(" from ") + *company +
               QStringLiteral(" invited you to a direct chat");
    }
    if (inviter) {
        return *inviter + QStringLiteral(" invited you to a direct chat");
    }
    if (company) {
        return QStringLiteral("Direct chat invitation from ") + *company;
    }
    return QString();
}

QString Derivation::reminderRule() const {
    OptText time;
    if (const OptText startsAt = text("starts_at")) {
        // A start time that cannot be parsed leaves time empty, so the rule goes on as if none had
        // been sent and shows the location alone or nothing.
        if (const std::optional<QDateTime> parsed = json_fields::parseIsoDateTime(*startsAt)) {
            time = UtilDateTimeParser::formatEventReminderTime(*parsed);
        }
    }
    const OptText location = text("location");
    if (location && time) {
        return *location + QStringLiteral(" · ") + *time;
    }
    if (time) {
        return QStringLiteral("Starts at ") + *time;
    }
    return location.value_or(QString());
}

// The status "in_review" with the code "T-12" gives "Moved to In Review · T-12". Without a status
// the code alone remains, or an empty text.
QString Derivation::statusRule() const {
    if (const OptText status = text("board_status")) {
        return withTrackingCode(QStringLiteral("Moved to ") + titleCaseSnake(*status));
    }
    return trackingCodeOrEmpty();
}

QString Derivation::decisionRule() const {
    // Lower-cased so that the comparisons below also match "Approve" or "APPROVE". A missing verb
    // becomes an empty text and ends in the same branch as an unknown one.
    const QString verb = text("verb").value_or(QString()).toLower();
    QString label;
    if (verb == QLatin1String("approve")) {
        label = QStringLiteral("Approved");
    } else if (verb == QLatin1String("revise")) {
        label = QStringLiteral("Sent back for revision");
    } else if (verb == QLatin1String("reject")) {
        label = QStringLiteral("Rejected");
    } else if (verb == QLatin1String("accept")) {
        label = QStringLiteral("Accepted");
    } else {
        return trackingCodeOrEmpty();
    }
    // For a known verb the remark takes the second place and the tracking code is not shown:
    // "reject" with the remark "Too late" gives "Rejected · Too late".
    if (const OptText remark = text("remark")) {
        return label + QStringLiteral(" · ") + *remark;
    }
    return label;
}

// Puts the code first and the date after it, the reverse of withTrackingCode. The word is part of
// the date text, so it disappears together with a missing or unreadable date; "T-12" with a due
// date reads "T-12 · Due " and the formatted time.
QString Derivation::dueRule(const char* word) const {
    const OptText code = text("tracking_code");
    OptText due;
    if (const OptText dueDate = text("due_date")) {
        if (const std::optional<QDateTime> parsed = json_fields::parseIsoDateTime(*dueDate)) {
            due = QString::fromLatin1(word) + QLatin1Char(' ') +
                  UtilDateTimeParser::formatEventReminderTime(*parsed);
        }
    }
    if (code && due) {
        return *code + QStringLiteral(" · ") + *due;
    }
    if (code) {
        return *code;
    }
    return due.value_or(QString());
}

QString Derivation::updatedRule() const {
    // This is the "keys" member of meta, the list of changed fields, and not the key names that
    // Members::keys returns.
    const QJsonValue keys = meta_.value(QLatin1String("keys"));
    if (keys.isArray()) {
        QStringList names;
        for (const QJsonValue& key : keys.toArray()) {
            // Entries that are not texts, or are blank once underscores become spaces, are dropped
            // instead of spoiling the list.
            if (!key.isString()) {
                continue;
            }
            const QString name =
                QString(key.toString()).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
            if (!name.isEmpty()) {
                names << name;
            }
        }
        QString joined = names.join(QStringLiteral(", "));
        // Guards joined[0] when no name is left, and lets the rule fall through to the code. Only
        // the first letter of the whole list is raised: ["due_date", "title"] gives "Due date,
        // title updated".
        if (!joined.isEmpty()) {
            joined[0] = joined[0].toUpper();
            return withTrackingCode(joined + QStringLiteral(" updated"));
        }
    }
    return trackingCodeOrEmpty();
}

QString Derivation::clientInvitedSubtitle() const {
    // This local hides the member function text() for the rest of the method, so meta has to be
    // read through meta_ here.
    QString text = QStringLiteral("Invited you as a client");
    // Reads the date with readOptionalDate, so a time in milliseconds works as well as an ISO
    // text; without a usable date the sentence simply ends earlier.
    if (const std::optional<QDateTime> expires =
            readOptionalDate(meta_.value(QLatin1String("expires_at")))) {
        text +=
            QStringLiteral(" · Expires ") + UtilDateTimeParser::formatEventReminderTime(*expires);
    }
    return text;
}

} // namespace

// Makes the file-local humanizeEventName available to other parts of the program, so that they
// word event names in the same way.
QString humanizeNotificationEvent(const QString& event) {
    return humanizeEventName(event);
}

// The order at the top matters: the raw event decides the kind, and the kind decides how the
// mentioned object is read and which derived texts apply. No field is mandatory; whatever cannot
// be read stays empty or takes its fallback.
NotificationModel NotificationModel::fromJson(const QJsonObject& payload) {
    NotificationModel model;
    const Members json(payload);
    model.rawEvent = readRawEvent(json);
    model.type = resolveType(model.rawEvent, json);
    const QJsonValue metaValue = json.value(QLatin1String("meta"));
    // When "meta" is missing or not an object an empty set of members takes its place, so the
    // reads below need no check of their own and find nothing.
    const Members meta(metaValue.isObject() ? metaValue.toObject() : QJsonObject());

    using T = NotificationType;
    const bool aboutAMessage = model.type == T::messageReplied ||
                               model.type == T::messageCommented ||
                               model.type == T::messageReacted || model.type == T::messageBuzzed;
    // For the four message kinds a usable "message_id" replaces the mentionable pair. Type and id
    // are set together in each branch, so an id is not combined with the type from the other
    // source: "message_id" "m1" beside the type "conversation" gives "message" and "m1".
    const OptText messageId = aboutAMessage ? readNestedString(meta, {"message_id"}) : OptText();
    if (messageId) {
        model.mentionableId = messageId;
        model.mentionableType = QStringLiteral("message");
    } else {
        model.mentionableType =
            normalizeMentionableType(readNestedString(meta, {"mentionable_type"}));
        model.mentionableId = readNestedString(meta, {"mentionable_id"});
    }

    model.id = readString(json, {"id", "notification_id", "uuid"}).value_or(QString());
    // Refers to meta and model.rawEvent, so both have to be final before the derived texts are
    // asked for.
    const Derivation derived(meta, model.type, model.rawEvent);
    // A text sent by the backend wins, and the derived one is composed only if none of the keys
    // holds a value. A present but empty title still counts as sent.
    if (OptText title = readString(json, {"title", "name", "subject"})) {
        model.title = std::move(*title);
    } else {
        model.title = derived.title();
    }
    if (OptText subtitle = readString(json, {"subtitle", "message", "body", "description"})) {
        model.subtitle = std::move(*subtitle);
    } else {
        model.subtitle = derived.subtitle();
    }
    model.createdAt = readDate(json);
    // Empty labels are skipped here, so {"badge_label": "", "status": "new"} gives "new". The
    // break keeps a later key from replacing the first hit.
    for (const char* key : {"badge_label", "badgeLabel", "badge", "status"}) {
        if (OptText label = stringFromMap(json, key)) {
            model.badgeLabel = std::move(label);
            break;
        }
    }
    // An explicit flag outranks the read time: "is_read" false together with a filled "read_at"
    // means unread. The read time decides when none of the four flags does.
    model.isRead =
        readBool(json, {"is_read", "isRead", "read", "seen"}).value_or(readAtIsRead(json));
    model.avatarUrl = readAvatarUrl(meta);
    model.conversationSlug = readNestedString(meta, {"conversation", "slug"});
    model.conversationId = readNestedString(meta, {"conversation", "id"});
    const QJsonValue conversation = meta.value(QLatin1String("conversation"));
    // Without a conversation object the hint stays empty, which means that nothing is known about
    // a collection.
    if (conversation.isObject()) {
        model.collectionHint = collectionHintFrom(conversation.toObject());
    }
    // The ids are read with the strict reader, so an id sent as a number is treated as missing.
    model.memoryId = readNestedString(meta, {"memory_id"});
    // Taken from the payload itself, whereas the three names that follow come from meta.
    model.actionUrl = stringFromMap(json, "action_url");
    model.conversationName = stringFromMap(meta, "conversation_name");
    model.inviterName = stringFromMap(meta, "inviter_name");
    model.companyName = stringFromMap(meta, "company_name");
    model.isExternalEnabled = readIsExternalEnabled(meta);
    model.eventId = readNestedString(meta, {"event_id"});
    model.workRequestId = readNestedString(meta, {"work_request_id"});
    model.taskId = readNestedString(meta, {"task_id"});
    model.startsAt = readOptionalDate(meta.value(QLatin1String("starts_at")));
    return model;
}

// Copies field by field, so a field added to both types has to be added here too; otherwise the
// entity silently keeps its default.
NotificationItem NotificationModel::toEntity() const {
    NotificationItem item;
    item.id = id;
    item.title = title;
    item.subtitle = subtitle;
    item.createdAt = createdAt;
    item.type = type;
    item.rawEvent = rawEvent;
    item.badgeLabel = badgeLabel;
    item.isRead = isRead;
    item.avatarUrl = avatarUrl;
    item.conversationSlug = conversationSlug;
    item.conversationId = conversationId;
    item.collectionHint = collectionHint;
    item.memoryId = memoryId;
    item.eventId = eventId;
    item.startsAt = startsAt;
    item.workRequestId = workRequestId;
    item.taskId = taskId;
    item.mentionableType = mentionableType;
    item.mentionableId = mentionableId;
    item.actionUrl = actionUrl;
    item.conversationName = conversationName;
    item.inviterName = inviterName;
    item.companyName = companyName;
    item.isExternalEnabled = isExternalEnabled;
    return item;
}

std::optional<ConversationCollectionHint>
NotificationModel::collectionHintFrom(const QJsonObject& payload) {
    // Reads the object directly because missing and null have to stay apart here: value gives
    // Undefined for a missing key, for which isNull is false.
    const QJsonValue value = payload.value(QStringLiteral("collection_id"));
    if (value.isString() && !value.toString().isEmpty()) {
        return ConversationCollectionHint{value.toString()};
    }
    // A text that reaches this line is empty. Like null, it states that there is no collection, so
    // the hint is present but has no id: "c1" gives a hint with that id, null or "" one without.
    if (value.isNull() || value.isString()) {
        return ConversationCollectionHint{};
    }
    // Missing, or a value that is no id: whether it sits in a collection is not known, so
    // the opener looks it up rather than ruling collections out.
    return std::nullopt;
}

// Keeps the order of the rows and passes the page data on unchanged; a page without rows gives an
// empty list.
PaginatedNotifications NotificationPageModel::toEntity() const {
    PaginatedNotifications page;
    page.items.reserve(items.size());
    for (const NotificationModel& model : items) {
        page.items.append(model.toEntity());
    }
    page.meta = meta;
    return page;
}

NotificationEventModel NotificationEventModel::fromJson(const QJsonObject& json) {
    // The braces fill the model by position. Both values are texts, so swapping them would still
    // compile.
    return {json_fields::strictText(json, QStringLiteral("event"), QString()),
            json_fields::strictText(json, QStringLiteral("title"), QString())};
}
