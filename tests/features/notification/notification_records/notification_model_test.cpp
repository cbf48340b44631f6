/*
 * Checks how JSON from the server becomes a notification: its type, its written title and
 * subtitle, the fields read beside them, and the texts of a push. Payloads come by name from one
 * fixture file, pass through NotificationModel::fromJson and toEntity, and are compared with
 * tables of expected values. A smaller group covers the table of event names, the stricter event
 * model, copying with changes, and what the log may contain. The last test sends a push through
 * the installed parser and expects the same wording as for a listed notification.
 */
#include "core/push/push_payload.h"
#include "core/types/json_fields.h"
#include "dev_log_capture.h"
#include "features/notification/domain/notification_model.h"
#include "features/notification/presentation/notification_push_parser.h"
#include "json_fixture.h"
#include "pinned_local_zone.h"
#include "test_env_path.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace {

using T = NotificationType;

// The file is read once, on the first call, and shared by the later ones. An unknown name fails
// the test but does not stop it: the caller goes on with an empty object, so further failures
// after "no fixture" may only follow from that.
QJsonObject payload(const char* name) {
    static const QJsonObject all =
        jsonFixture(testEnvPath("NOTIFICATION_FIXTURES_DIR"), QStringLiteral("payloads.json"))
            .toObject();
    const QJsonValue value = all.value(QLatin1String(name));
    EXPECT_TRUE(value.isObject()) << "no fixture " << name;
    return value.toObject();
}

// A row names a payload in the fixture file and the type and texts it must give. An empty subtitle
// is an expected result too: where a payload lacks the names or texts for a sentence, none is made
// up.
struct TextCase {
    const char* fixture;
    T type;
    const char* title;
    const char* subtitle;
};

// One row per rule of the written titles and subtitles, read in Yangon time.
const TextCase kTextCases[] = {
    {"unmapped_event", T::defaultType, "Quota reached", ""},
    {"missing_event", T::defaultType, "Notification", ""},
    {"comment", T::comment, "New Comment", ""},
    {"task_assigned", T::taskAssigned, "New Task Assigned", ""},
    {"mention_full", T::mention, "You were mentioned", "Hnin Wai Phyo mentioned you in Sales Team"},
    {"mention_mentioner_only", T::mention, "You were mentioned", "Hnin Wai Phyo mentioned you"},
    {"mention_preview_only", T::mention, "You were mentioned", "Hi Aung Min Thu please check"},
    {"mention_nothing", T::mention, "You were mentioned", ""},
    {"private_message", T::privateMessage, "Ko Zaw", "Su Myat Noe ok"},
    {"private_message_bare", T::privateMessage, "New Message", ""},
    {"replied_both", T::messageReplied, "Ko Zaw replied", "in Sales Team: on it Aung Min Thu"},
    {"replied_conversation_only", T::messageReplied, "New Reply", "Replied in Sales Team"},
    {"commented_text_only", T::messageCommented, "New Comment", "looks fine"},
    {"commented_named_nothing", T::messageCommented, "Ko Zaw commented", ""},
    {"reacted_full", T::messageReacted, "Ko Zaw reacted ❤️", "Reacted in Sales Team"},
    {"reacted_no_reaction", T::messageReacted, "Ko Zaw reacted", ""},
    {"reacted_no_name", T::messageReacted, "New Reaction", ""},
    {"buzz_group", T::messageBuzzed, "You were buzzed", "Ko Zaw buzzed you in Sales Team"},
    {"buzz_direct", T::messageBuzzed, "You were buzzed", "Ko Zaw buzzed you"},
    {"buzz_no_conversation", T::messageBuzzed, "You were buzzed", "Ko Zaw buzzed you"},
    {"buzz_no_buzzer", T::messageBuzzed, "You were buzzed", "Sales Team"},
    {"company_joined_named", T::companyMemberJoined, "New Company Member",
     "Thida joined your company"},
    {"company_joined_bare", T::companyMemberJoined, "New Company Member",
     "A new member joined your company"},
    {"member_joined_both", T::conversationMemberJoined, "New Conversation Member",
     "Thida joined Yard B"},
    {"member_joined_user", T::conversationMemberJoined, "New Conversation Member",
     "Thida joined the conversation"},
    {"member_joined_conversation", T::conversationMemberJoined, "New Conversation Member",
     "A new member joined Yard B"},
    {"member_joined_neither", T::conversationMemberJoined, "New Conversation Member",
     "A new member joined the conversation"},
    {"invitation_both", T::conversationInvitation, "Conversation Invitation",
     "Ko Zaw invited you to Yard B"},
    {"invitation_inviter", T::conversationInvitation, "Conversation Invitation",
     "Ko Zaw invited you"},
    {"invitation_conversation", T::conversationInvitation, "Conversation Invitation",
     "Invited to Yard B"},
    {"invitation_neither", T::conversationInvitation, "Conversation Invitation", ""},
    {"external_invitation", T::conversationExternalInvitation, "External Invitation",
     "Ko Zaw invited you to Shwe Pyi × Mandalay"},
    {"accepted_both", T::conversationInvitationAccepted, "Invitation Accepted",
     "Thida joined Yard B"},
    {"accepted_conversation", T::conversationInvitationAccepted, "Invitation Accepted",
     "Joined Yard B"},
    {"accepted_neither", T::conversationInvitationAccepted, "Invitation Accepted", ""},
    {"accepted_user_external", T::conversationInvitationAccepted, "Invitation Accepted",
     "Thida accepted your direct chat invitation"},
    {"accepted_user_internal", T::conversationInvitationAccepted, "Invitation Accepted",
     "Thida joined the conversation"},
    {"direct_chat_both", T::directChatExternalInvitation, "Direct Chat Invitation",
     "Ko Zaw from Mandalay Cement invited you to a direct chat"},
    {"direct_chat_inviter", T::directChatExternalInvitation, "Direct Chat Invitation",
     "Ko Zaw invited you to a direct chat"},
    {"direct_chat_company", T::directChatExternalInvitation, "Direct Chat Invitation",
     "Direct chat invitation from Mandalay Cement"},
    {"direct_chat_neither", T::directChatExternalInvitation, "Direct Chat Invitation", ""},
    {"reminder_full", T::calendarReminder, "Site visit", "Yard B · Mar 5 at 10:00"},
    {"reminder_time_only", T::calendarReminder, "Calendar Reminder", "Starts at Mar 5 at 10:00"},
    {"reminder_location_only", T::calendarReminder, "Calendar Reminder", "Yard B"},
    {"reminder_nothing", T::calendarReminder, "Calendar Reminder", ""},
    {"memory_full", T::companyMemory, "Holiday schedule", "Shared by Thida"},
    {"memory_bare", T::companyMemory, "New Announcement", ""},
    {"awaiting_full", T::workRequestAwaitingDecision, "Cement order",
     "Manager review is waiting for your decision · TK-12"},
    {"awaiting_bare", T::workRequestAwaitingDecision, "Ticket", "Waiting for your decision"},
    {"status_moved", T::workRequestStatusChanged, "Ticket", "Moved to In Review · TK-12"},
    {"status_code_only", T::workRequestStatusChanged, "Ticket", "TK-12"},
    {"status_nothing", T::workRequestStatusChanged, "Ticket", ""},
    {"decided_approve", T::workRequestDecided, "Ticket", "Approved · Looks good"},
    {"decided_revise", T::workRequestDecided, "Ticket", "Sent back for revision"},
    {"decided_reject", T::workRequestDecided, "Ticket", "Rejected"},
    {"decided_accept", T::workRequestDecided, "Ticket", "Accepted"},
    {"decided_unknown", T::workRequestDecided, "Ticket", "TK-12"},
    {"overdue_both", T::workRequestOverdue, "Ticket", "TK-12 · Overdue since Mar 5 at 10:00"},
    {"overdue_due_only", T::workRequestOverdue, "Ticket", "Overdue since Mar 5 at 10:00"},
    {"received", T::workRequestReceived, "Ticket", "Received · TK-12"},
    {"received_bare", T::workRequestReceived, "Ticket", "Received"},
    {"task_assigned_code", T::workRequestTaskAssigned, "New Task Assigned", "TK-12"},
    {"task_assigned_bare", T::workRequestTaskAssigned, "New Task Assigned", ""},
    {"task_due_soon", T::workRequestTaskDueSoon, "Task Due Soon", "TK-12 · Due Mar 5 at 10:00"},
    {"task_overdue_code", T::workRequestTaskOverdue, "Task Overdue", "TK-12"},
    {"task_updated_keys", T::workRequestTaskUpdated, "Task Updated",
     "Due date, priority updated · TK-12"},
    {"task_updated_no_list", T::workRequestTaskUpdated, "Task Updated", "TK-12"},
    {"task_updated_empty_keys", T::workRequestTaskUpdated, "Task Updated", ""},
    {"task_unassigned", T::workRequestTaskUnassigned, "Task Unassigned", "Unassigned · TK-12"},
    {"task_status", T::workRequestTaskStatusChanged, "Task Status Changed", "Moved to Todo"},
    {"task_completed", T::workRequestTaskCompleted, "Task Completed", "Completed"},
    // The ticket comment keeps its mention tokens.
    {"ticket_commented_preview", T::workRequestCommented, "New Comment",
     "@[Thida](5) see the quote"},
    {"ticket_commented_code", T::workRequestCommented, "New Comment", "TK-12"},
    {"client_invited_full", T::workRequestClientInvited, "Mandalay Cement",
     "Invited you as a client · Expires Mar 5 at 10:00"},
    {"client_invited_bare", T::workRequestClientInvited, "Client Invitation",
     "Invited you as a client"},
    // Edge cases of the event and the texts sent.
    {"event_in_capitals", T::mention, "You were mentioned", "Hnin Wai Phyo mentioned you"},
    {"event_from_type", T::messageReplied, "New Reply", ""},
    {"empty_title", T::mention, "", ""},
    {"server_title", T::mention, "Server title", "Server body"},
    {"number_title", T::comment, "7", ""},
    {"meta_as_text", T::mention, "You were mentioned", ""},
};

// Written texts contain local times, so these tests need a known zone to compare them with fixed
// strings.
class NotificationModelTest : public ::testing::Test {
protected:
    // Being a member, the zone is in place before a test body runs. Yangon is at UTC+6:30, so a
    // start at 03:30 UTC on 5 March is written as "Mar 5 at 10:00". The half hour would also
    // expose a conversion that handles whole hours only.
    PinnedLocalZone zone{"Asia/Yangon"};
};

TEST_F(NotificationModelTest, EveryRuleWritesItsTitleAndSubtitle) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.fixture);
        const NotificationItem item = NotificationModel::fromJson(payload(c.fixture)).toEntity();
        // Compared by name, so a failure prints a readable type and not a bare number.
        EXPECT_EQ(notificationTypeName(item.type), notificationTypeName(c.type));
        // The expected texts hold characters outside ASCII, such as the middle dot and the heart,
        // so they are decoded as UTF-8. Reading them as Latin-1 would turn each into several wrong
        // characters.
        EXPECT_EQ(item.title, QString::fromUtf8(c.title));
        EXPECT_EQ(item.subtitle, QString::fromUtf8(c.subtitle));
    }
}

// Pairs a payload with its own check. The fields differ too much from row to row for a table of
// values, and a fixture may serve here as well as in the table of texts.
struct FieldCase {
    const char* fixture;
    std::function<void(const NotificationItem&)> check;
};

TEST_F(NotificationModelTest, FieldsReadThroughTheirRules) {
    // Stands for 14:30 on the same day in Yangon. QDateTime compares moments, so it equals the
    // local time read from the payload although its own zone is UTC.
    const QDateTime sent = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    // Some rows belong together and show a rule only by their difference. The two read_yes rows,
    // for example, must disagree: with an empty read time the item stays unread, with one set it
    // is read. A number can mark an item as read, while the text "false" does not.
    const FieldCase cases[] = {
        {"numeric_id", [](const NotificationItem& i) { EXPECT_EQ(i.id, "42"); }},
        {"fields_numbers",
         [](const NotificationItem& i) {
             // A path reads only texts; a single member reads numbers as text.
             EXPECT_EQ(i.workRequestId, std::nullopt);
             EXPECT_EQ(i.eventId, std::nullopt);
             EXPECT_EQ(i.conversationName, QStringLiteral("42"));
         }},
        {"bad_created_at_with_timestamp",
         [](const NotificationItem& i) {
             // A creation time that cannot be read is not replaced by the current time as long as
             // a timestamp is there to fall back on. Milliseconds since the epoch make the
             // comparison independent of the zone.
             EXPECT_EQ(i.createdAt.toMSecsSinceEpoch(), 1767225600000);
             EXPECT_EQ(i.createdAt.timeSpec(), Qt::LocalTime);
         }},
        {"mention_full",
         [sent](const NotificationItem& i) {
             EXPECT_EQ(i.createdAt, sent);
             // Checked apart from the moment, because the equality above would also hold for a UTC
             // value.
             EXPECT_EQ(i.createdAt.timeSpec(), Qt::LocalTime);
             EXPECT_EQ(i.rawEvent, "user_mentioned");
             EXPECT_EQ(i.conversationSlug, QStringLiteral("shwe-pyi-sales"));
             EXPECT_FALSE(i.isRead);
         }},
        {"event_in_capitals",
         [](const NotificationItem& i) { EXPECT_EQ(i.rawEvent, "user_mentioned"); }},
        {"read_yes_read_at_empty", [](const NotificationItem& i) { EXPECT_FALSE(i.isRead); }},
        {"read_yes_read_at_set", [](const NotificationItem& i) { EXPECT_TRUE(i.isRead); }},
        {"read_number", [](const NotificationItem& i) { EXPECT_TRUE(i.isRead); }},
        {"read_text_false", [](const NotificationItem& i) { EXPECT_FALSE(i.isRead); }},
        {"replied_message_id",
         [](const NotificationItem& i) {
             // The type and id of the mentioned thing are filled together, so the reader of an
             // item can tell what the id refers to.
             EXPECT_EQ(i.mentionableType, QStringLiteral("message"));
             EXPECT_EQ(i.mentionableId, QStringLiteral("msg-77"));
         }},
        {"mention_mentionable",
         [](const NotificationItem& i) {
             EXPECT_EQ(i.mentionableType, QStringLiteral("message"));
             EXPECT_EQ(i.mentionableId, QStringLiteral("msg-5"));
         }},
        {"collection_none",
         [](const NotificationItem& i) {
             // A hint that is present but empty is not the same as no hint. Here the payload says
             // something about the collection without naming one; in collection_number and
             // mention_nothing the optional itself is empty. Treating the two alike would lose
             // that difference.
             EXPECT_EQ(i.collectionHint, ConversationCollectionHint{});
             EXPECT_EQ(i.conversationId, QStringLiteral("c-1"));
         }},
        {"collection_number",
         [](const NotificationItem& i) { EXPECT_EQ(i.collectionHint, std::nullopt); }},
        {"collection_named",
         [](const NotificationItem& i) {
             EXPECT_EQ(i.collectionHint, ConversationCollectionHint{QStringLiteral("col-3")});
         }},
        {"mention_nothing",
         [](const NotificationItem& i) { EXPECT_EQ(i.collectionHint, std::nullopt); }},
        {"avatar_order",
         [](const NotificationItem& i) {
             // When several pictures are sent, the conversation's own is the one taken.
             EXPECT_EQ(i.avatarUrl, QStringLiteral("avatars/conv.png"));
         }},
        {"avatar_inviter",
         [](const NotificationItem& i) {
             EXPECT_EQ(i.avatarUrl, QStringLiteral("avatars/inviter.png"));
         }},
        {"avatar_plain",
         [](const NotificationItem& i) {
             EXPECT_EQ(i.avatarUrl, QStringLiteral("avatars/plain.png"));
         }},
        {"memory_full",
         [](const NotificationItem& i) {
             // The picture goes with the person in the subtitle, "Shared by Thida".
             EXPECT_EQ(i.avatarUrl, QStringLiteral("avatars/thida.png"));
             EXPECT_EQ(i.memoryId, QStringLiteral("m-4"));
         }},
        {"badge_fallbacks",
         [](const NotificationItem& i) { EXPECT_EQ(i.badgeLabel, QStringLiteral("New")); }},
        {"badge_status_number",
         [](const NotificationItem& i) { EXPECT_EQ(i.badgeLabel, QStringLiteral("3")); }},
        {"comment", [](const NotificationItem& i) { EXPECT_EQ(i.badgeLabel, std::nullopt); }},
        {"starts_at_kept",
         [](const NotificationItem& i) {
             // Guards the dereferences below. A fatal assertion inside a lambda leaves only the
             // lambda, so the loop goes on with the next row.
             ASSERT_TRUE(i.startsAt);
             EXPECT_EQ(*i.startsAt, QDateTime(QDate(2026, 3, 5), QTime(3, 30), Qt::UTC));
             // The start time stays in UTC, unlike createdAt, which is turned into local time.
             // Code that writes it out has to convert it.
             EXPECT_EQ(i.startsAt->timeSpec(), Qt::UTC);
             EXPECT_EQ(i.eventId, QStringLiteral("ev-9"));
         }},
        {"accepted_user_external",
         [](const NotificationItem& i) { EXPECT_EQ(i.isExternalEnabled, true); }},
        {"accepted_user_internal",
         [](const NotificationItem& i) { EXPECT_EQ(i.isExternalEnabled, false); }},
        {"external_invitation",
         [](const NotificationItem& i) {
             EXPECT_EQ(i.actionUrl, QStringLiteral("https://velmora.example/invite/abc"));
             EXPECT_EQ(i.inviterName, QStringLiteral("Ko Zaw"));
         }},
        {"task_assigned_code",
         [](const NotificationItem& i) {
             EXPECT_EQ(i.taskId, QStringLiteral("t-3"));
             EXPECT_EQ(i.workRequestId, QStringLiteral("w-1"));
         }},
        {"odd_members",
         [](const NotificationItem& i) {
             // Members of unexpected shapes must not make reading throw. The type falls back, the
             // creation time is still valid and the item counts as unread.
             EXPECT_EQ(i.type, T::defaultType);
             // An id that is an array is kept as its JSON text, brackets and quotes included, and
             // is not dropped.
             EXPECT_EQ(i.id, "[\"x\"]");
             EXPECT_TRUE(i.createdAt.isValid());
             EXPECT_FALSE(i.isRead);
         }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The table's checks run on the finished entity, so they cover toEntity as well as the
        // reading of the JSON.
        c.check(NotificationModel::fromJson(payload(c.fixture)).toEntity());
    }
}

// The current time cannot be known beforehand, so the result is held between one reading of the
// clock before the call and one after it.
TEST_F(NotificationModelTest, APayloadWithoutTimeGetsTheTimeOfReading) {
    const QDateTime before = QDateTime::currentDateTime();
    const NotificationItem item = NotificationModel::fromJson(payload("no_time")).toEntity();
    EXPECT_GE(item.createdAt, before);
    EXPECT_LE(item.createdAt, QDateTime::currentDateTime());
}

// Payloads carry names, addresses and message texts, so the log may say which fields came but not
// what was in them. Three of the payloads bring out a warning each; mention_full adds personal
// values that must not turn up.
TEST_F(NotificationModelTest, LogLinesNameKeysNeverValues) {
    DevLogCapture log;
    for (const char* name : {"no_time", "missing_event", "unmapped_event", "mention_full"}) {
        // The result is thrown away on purpose: only the lines logged while reading matter.
        NotificationModel::fromJson(payload(name));
    }
    // Joined into one text, so a value is found wherever in a line it stands.
    const QString lines = log.lines.join(QLatin1Char('\n'));
    // The keys have a fixed order that can be compared as text, because QJsonObject returns them
    // sorted.
    EXPECT_TRUE(lines.contains(
        "NotificationModel: No createdAt field found, defaulting to now. Payload keys [event, "
        "id, title]"))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains("NotificationModel: Missing notification event field, falling "
                               "back to defaultType."));
    // The one value that is quoted is the unknown event name, without which the line would not
    // tell what to add to the table.
    EXPECT_TRUE(lines.contains("NotificationModel: Unmapped notification event "
                               "\"quota_reached\", falling back to defaultType."));
    for (const char* value : {"kozaw@shwepyi.example", "Ko Zaw", "n-now", "secret plan",
                              "hninwai@shwepyi.example", "2026-03-01"}) {
        EXPECT_FALSE(lines.contains(QString::fromUtf8(value))) << value;
    }
}

// Checks the event table from both sides: each row is found again by its name, and the rows
// together reach each type except the fallback.
TEST_F(NotificationModelTest, EveryKindHasItsOneEventName) {
    // Has to be changed along with the table, so that a row cannot come or go unnoticed.
    EXPECT_EQ(notificationEventTable.size(), 30u);
    QSet<int> kinds;
    for (const auto& [event, type] : notificationEventTable) {
        SCOPED_TRACE(event);
        EXPECT_EQ(notificationTypeOfEvent(QString::fromLatin1(event)), type);
        // A set keeps a type once however many rows lead to it, so it counts the types reached and
        // not the rows. When notificationTypeCount grows, the count below fails until the new type
        // has an event.
        kinds.insert(static_cast<int>(type));
    }
    // Every kind but the fallback is reachable, and by one name only.
    EXPECT_EQ(kinds.size(), notificationTypeCount - 1);
    EXPECT_FALSE(kinds.contains(static_cast<int>(T::defaultType)));
    EXPECT_EQ(notificationTypeOfEvent(QString()), std::nullopt);
    // The lookup is exact about case. The event_in_capitals payload nevertheless ends up as
    // "user_mentioned", so the case is settled while the payload is read, before the name is
    // looked up. Other callers must pass the name in lower case.
    EXPECT_EQ(notificationTypeOfEvent("User_Mentioned"), std::nullopt);
    EXPECT_EQ(notificationTypeText(T::workRequestClientInvited),
              "NotificationType.workRequestClientInvited");
}

// This model is stricter than NotificationModel, which turns a title sent as a number into the
// text "7". Here a null title becomes an empty one, but a number or a boolean throws, so a caller
// has to be ready for JsonShapeError.
TEST_F(NotificationModelTest, EventModelRefusesWhatIsNeitherTextNorNull) {
    const NotificationEventModel named = NotificationEventModel::fromJson(
        QJsonObject{{"event", "user_mentioned"}, {"title", QJsonValue()}});
    EXPECT_EQ(named.toEntity(), (NotificationEvent{"user_mentioned", ""}));
    EXPECT_THROW(NotificationEventModel::fromJson(QJsonObject{{"event", "x"}, {"title", 3}}),
                 JsonShapeError);
    EXPECT_THROW(NotificationEventModel::fromJson(QJsonObject{{"event", true}}), JsonShapeError);
}

// A member left out of the argument keeps its value, and one that is given replaces it. The
// original item is not changed by either copy.
TEST_F(NotificationModelTest, CopyWithReplacesOnlyWhatItIsGiven) {
    const NotificationItem item = NotificationModel::fromJson(payload("mention_full")).toEntity();
    const NotificationItem read = item.copyWith({.isRead = true});
    EXPECT_TRUE(read.isRead);
    NotificationItem expected = item;
    expected.isRead = true;
    // Compares whole items, so a copy that lost or altered some other field covered by the
    // comparison would fail here too.
    EXPECT_EQ(read, expected);
    // An empty optional that is given on purpose clears the picture, whereas leaving the member
    // out keeps it, as in the copy above. Both cases are needed, or a picture could not be taken
    // away again.
    EXPECT_EQ(item.copyWith({.avatarUrl = std::optional<QString>()}).avatarUrl, std::nullopt);
}

} // namespace

namespace {

TEST(NotificationPushTest, APushShowsTheTitlesTheListWouldWrite) {
    // Comes first, because notificationFromPushPayload below relies on the parser that is
    // installed here.
    installNotificationPushParser();
    // As the push service hands it over: meta and the conversation as JSON text, the sender
    // and the preview at the top level.
    const QJsonObject push{
        {"event", "message_replied"},
        {"meta", R"({"replied_by":{"name":"Ko Zaw","profile":"avatars/z.png"}})"},
        {"conversation", R"({"name":"Sales Team","slug":"shwe-pyi-sales"})"},
        {"preview", "on it @[Aung Min Thu](1)"},
    };
    const PushNotificationContent shown = notificationFromPushPayload(push);
    // The texts expected from here on are those of the replied_both row, so a push and the list
    // cannot drift apart in wording. For that the parser has to unpack the JSON texts: the
    // meta_as_text row shows a notification with no subtitle when meta arrives as text and nothing
    // unpacks it.
    EXPECT_EQ(shown.rawEvent, "message_replied");
    EXPECT_EQ(shown.title, "Ko Zaw replied");
    // Built from three places: "Sales Team" from the conversation, "on it" from the top-level
    // preview, and the mention token @[Aung Min Thu](1) in that preview, cut down to the bare
    // name.
    EXPECT_EQ(shown.subtitle, "in Sales Team: on it Aung Min Thu");
    EXPECT_TRUE(isBackendPush(shown));
    // A push that is no notification of the backend stays one without an event.
    EXPECT_FALSE(isBackendPush(notificationFromPushPayload(QJsonObject{{"title", "Hi"}})));
}

} // namespace
