// The rows of the message list that are not bubbles: system events, join runs, day labels
// and the typing row, over the chat-state fixture (signed-in user "u1", virtual time).
#include "chat_state_fixture.h"
#include "common_widget/loading/app_skeleton.h"
#include "features/conversation/presentation/widgets/bubble/chat_system_event_widget.h"
#include "features/conversation/presentation/widgets/chat_page/chat_jump_skeleton.h"
#include "features/conversation/presentation/widgets/chat_page/chat_typing_indicator.h"
#include "features/conversation/presentation/widgets/chat_page/date_pill.h"
#include "features/conversation/presentation/widgets/chat_page/date_separator.h"
#include "features/conversation/presentation/widgets/chat_page/group_joined_card_widget.h"
#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/texts/conversation_texts.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Builds one system message from the few fields the rows read. A left-out targetName leaves
// systemTarget unset, while an empty string sets a target whose name is empty; the table below
// needs both. The moment is fixed at 09:00 UTC, so a test that checks clock times has to overwrite
// createdAt.
ChatMessage systemEvent(const QString& id, std::optional<QString> type, const QString& senderId,
                        const QString& senderName, const QString& text,
                        std::optional<QString> targetName = std::nullopt,
                        std::optional<int> seconds = std::nullopt) {
    ChatMessage m;
    m.id = id;
    m.messageType = MessageType::system;
    m.systemEventType = std::move(type);
    m.senderId = senderId;
    m.senderName = senderName;
    m.content = text;
    // Tests for presence, not for content: "" still makes a target. That is how the "target
    // without name" and "nameless bot" rows differ from a message with no target at all.
    if (targetName) {
        m.systemTarget = SystemMessageTarget{QStringLiteral("t1"), *targetName, std::nullopt};
    }
    m.callDurationSeconds = seconds;
    m.createdAt = QDateTime(QDate(2025, 3, 5), QTime(9, 0), QTimeZone::utc());
    return m;
}

// Only tests that read the container use this fixture. The plain TEST cases call static functions
// or build widgets that take no container, so they run without a session.
class ChatRowsTest : public ChatStateTest {};

} // namespace

// The table of the system-event chip: text, style and glyph by type and by side. "u1" is
// the signed-in user; "p2" someone else.
TEST(ChatSystemEventRows, TextAndIconByTypeAndSide) {
    // The texts class is built directly, so the literal English strings below do not depend on
    // which locale is active.
    const AppLocalizationsEn en;
    // Each row pairs a message and a viewer id with the expected text, style and icon. The same
    // voice call appears twice, seen by "u1" and by "p2", and only the icon changes. Its 75
    // seconds read as one minute and the remaining 15. Rows whose content is "x" prove that the
    // text was built from type and names, since a fallback to the content would show "x".
    const struct {
        const char* what;
        ChatMessage message;
        QString viewer;
        QString text;
        SystemEventStyle style;
        const char* icon;
    } cases[] = {
        {"own voice call", systemEvent("1", "voice_call", "u1", "Me", "Voice call", "Bo", 75), "u1",
         "Voice call  •  1min 15 sec", SystemEventStyle::voiceCall, "call_outgoing_icon"},
        {"callee's voice call", systemEvent("1", "voice_call", "u1", "Me", "Voice call", "Bo", 75),
         "p2", "Voice call  •  1min 15 sec", SystemEventStyle::voiceCall, "call_incoming_icon"},
        {"video call without duration", systemEvent("2", "video_call", "p2", "Ann", "Video call"),
         "u1", "Video call", SystemEventStyle::videoCall, "video_call_icon"},
        {"missed call seen by caller", systemEvent("3", "missed_call", "u1", "Me", "x", "Bo"), "u1",
         "Bo missed your call", SystemEventStyle::missedCall, "call_missed_icon"},
        {"missed call, target without name", systemEvent("3", "missed_call", "u1", "Me", "x", ""),
         "u1", "Missed Call", SystemEventStyle::missedCall, "call_missed_icon"},
        {"missed call seen by callee", systemEvent("3", "missed_call", "p2", "Ann", "x", "Me"),
         "u1", "Missed call from Ann", SystemEventStyle::missedCall, "call_missed_icon"},
        {"missed call, caller without name", systemEvent("3", "missed_call", "p2", " ", "x"), "u1",
         "Missed Call", SystemEventStyle::missedCall, "call_missed_icon"},
        {"missed video call seen by caller",
         systemEvent("4", "missed_video_call", "u1", "Me", "x", "Bo"), "u1",
         "Bo missed your video call", SystemEventStyle::missedVideoCall, "missed_video_call_icon"},
        {"missed video call seen by callee",
         systemEvent("4", "missed_video_call", "p2", "Ann", "x"), "u1",
         "Missed video call from Ann", SystemEventStyle::missedVideoCall, "missed_video_call_icon"},
        {"own bot", systemEvent("5", "bot_added", "u1", "Me", "Me added Stock Bot", "Stock Bot"),
         "u1", "You added Stock Bot", SystemEventStyle::bot, "bot_icon"},
        {"someone's bot",
         systemEvent("5", "bot_added", "p2", "Ann", "Ann added a bot", "Stock Bot"), "u1",
         "Ann added Stock Bot", SystemEventStyle::bot, "bot_icon"},
        {"bot by a nameless sender", systemEvent("5", "bot_added", "p2", "", "x", "Stock Bot"),
         "u1", "Stock Bot was added", SystemEventStyle::bot, "bot_icon"},
        {"nameless bot", systemEvent("5", "bot_added", "u1", "Me", "Me added a bot", ""), "u1",
         "Me added a bot", SystemEventStyle::bot, "bot_icon"},
        {"own invite", systemEvent("6", "member_invited", "u1", "Me", "Me invited Bo", "Bo"), "u1",
         "You invited Bo to the group", SystemEventStyle::invite, "invite_icon"},
        {"own invite, nameless target", systemEvent("6", "member_invited", "u1", "Me", "x"), "u1",
         "You invited a member to the group", SystemEventStyle::invite, "invite_icon"},
        {"someone's invite",
         systemEvent("6", "member_invited", "p2", "Ann", "Ann invited Bo", "Bo"), "u1",
         "Ann invited Bo", SystemEventStyle::invite, "invite_icon"},
        {"join", systemEvent("7", "member_joined", "p2", "Ann", "Ann joined the group"), "u1",
         "Ann joined the group", SystemEventStyle::join, "accept_group_icon"},
        {"external join", systemEvent("7", "external_user_joined", "p2", "Ann", "Ann came"), "u1",
         "Ann came", SystemEventStyle::join, "accept_group_icon"},
        {"created", systemEvent("8", "conversation_created", "p2", "Ann", "Ann created it"), "u1",
         "Ann created it", SystemEventStyle::created, "comment_icon"},
        // Unknown and missing types keep their own text; the text may still name the style.
        {"unknown type", systemEvent("9", "screen_share", "p2", "Ann", "Ann shared a screen"), "u1",
         "Ann shared a screen", SystemEventStyle::generic, "info_icon"},
        {"missing type, accepted", systemEvent("9", std::nullopt, "p2", "Ann", "Ann accepted it"),
         "u1", "Ann accepted it", SystemEventStyle::join, "accept_group_icon"},
        {"missing type, invited", systemEvent("9", std::nullopt, "p2", "Ann", "Ann invited Bo"),
         "u1", "Ann invited Bo", SystemEventStyle::invite, "invite_icon"},
        {"empty type", systemEvent("9", QString(), "p2", "Ann", "Pinned a message"), "u1",
         "Pinned a message", SystemEventStyle::generic, "info_icon"},
        // Without a signed-in user nothing is mine.
        {"no session", systemEvent("3", "missed_call", "u1", "Me", "x", "Bo"), "",
         "Missed call from Me", SystemEventStyle::missedCall, "call_missed_icon"},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message; without it all rows would report the same
        // source line.
        SCOPED_TRACE(c.what);
        // The viewer id decides the wording. For missed_call sent by "u1" with target "Bo", viewer
        // "u1" gets "Bo missed your call", while an empty viewer gets "Missed call from Me".
        EXPECT_EQ(ChatSystemEventWidget::resolveDisplayText(en, c.message, c.viewer), c.text);
        EXPECT_EQ(ChatSystemEventWidget::parseStyle(c.message), c.style);
        // The side is worked out here by the rule the rows must follow: a viewer has to exist and
        // be the sender. The empty check comes first so that an empty viewer could not match a
        // message with an empty sender id.
        const bool mine = !c.viewer.isEmpty() && c.viewer == c.message.senderId;
        // The expected style is passed in, not the parsed one, so a wrong parse fails its own
        // check and leaves this one meaningful. The side matters for voice calls, which have an
        // outgoing and an incoming icon; the missed-call rows expect the same icon from both
        // sides.
        EXPECT_EQ(ChatSystemEventWidget::iconPathFor(c.style, mine),
                  QStringLiteral("assets/svgs/%1.svg").arg(QLatin1String(c.icon)));
    }

    // Myanmar: the call and bot texts are translated, "You invited …" stays English.
    const AppLocalizationsMy my;
    const ChatMessage call = systemEvent("1", "voice_call", "u1", "Me", "Voice call", "Bo", 75);
    // Only the call name and the separator are compared, which leaves the Myanmar wording of the
    // 75 seconds open.
    EXPECT_TRUE(
        ChatSystemEventWidget::resolveDisplayText(my, call, "u1")
            .startsWith(my.conversationTexts().system_voice_call() + QStringLiteral("  •  ")));
    // Gives the check above its weight: if the translation equalled the English text, an
    // untranslated chip would pass too.
    EXPECT_NE(my.conversationTexts().system_voice_call(),
              en.conversationTexts().system_voice_call());
    const ChatMessage invite = systemEvent("6", "member_invited", "u1", "Me", "x", "Bo");
    // The message text is "x", so this sentence can only come from the names and the English
    // wording.
    EXPECT_EQ(ChatSystemEventWidget::resolveDisplayText(my, invite, "u1"),
              "You invited Bo to the group");
    const ChatMessage bot = systemEvent("5", "bot_added", "p2", "Ann", "x", "Stock Bot");
    const QString botText = ChatSystemEventWidget::resolveDisplayText(my, bot, "u1");
    // Word order differs between languages, so the check asks only that both names appear.
    EXPECT_TRUE(botText.contains("Ann") && botText.contains("Stock Bot")) << botText.toStdString();
    // A remaining brace would mean that a placeholder of the translated pattern was not filled in.
    EXPECT_FALSE(botText.contains("{")) << botText.toStdString();
}

// Hours 0 and 12 both read as 12, and only the half of the day tells them apart. From 13 on, 12 is
// subtracted: 13:40 gives 1:40 PM. Minutes keep two digits and hours do not, so 9:07 stays "9:07
// AM".
TEST(ChatSystemEventRows, TwelveHourClock) {
    const struct {
        QTime time;
        const char* text;
    } cases[] = {
        {QTime(0, 0), "12:00 AM"},   {QTime(0, 5), "12:05 AM"},  {QTime(9, 7), "9:07 AM"},
        {QTime(11, 59), "11:59 AM"}, {QTime(12, 0), "12:00 PM"}, {QTime(13, 40), "1:40 PM"},
        {QTime(23, 59), "11:59 PM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChatSystemEventWidget::formatTime(c.time), c.text) << c.text;
    }
}

// The chip as a person sees it: the signed-in user's call reads outgoing, with its time.
TEST_F(ChatRowsTest, TheEventRowShowsTheSignedInUsersSideAndItsTime) {
    ChatMessage call = systemEvent("1", "voice_call", "u1", "Me", "Voice call", "Bo", 75);
    // Without a zone argument QDateTime means local wall time, so 13:40 reads "1:40 PM" on a
    // machine in any zone. The helper's 09:00 UTC would read differently from zone to zone.
    call.createdAt = QDateTime(QDate(2025, 3, 5), QTime(13, 40));
    ChatSystemEventWidget own(*container, call);
    EXPECT_EQ(own.text(), "Voice call  •  1min 15 sec");
    EXPECT_EQ(own.iconPath(), "assets/svgs/call_outgoing_icon.svg");
    EXPECT_EQ(own.timeText(), "1:40 PM");

    // Only the sender changes. The type, names and duration stay the same, so the incoming icon
    // can come only from comparing the sender with the signed-in user.
    call.senderId = QStringLiteral("someone-else");
    ChatSystemEventWidget theirs(*container, call);
    EXPECT_EQ(theirs.iconPath(), "assets/svgs/call_incoming_icon.svg");
}

// A run given newest first shows oldest first, headed by its first and last times; an
// empty run shows nothing.
TEST_F(ChatRowsTest, AJoinRunShowsOldestFirstUnderItsFirstAndLastTimes) {
    // Makes one list item of a run: a join by its own person at a local wall time. The local time
    // replaces the helper's UTC moment so that the range text is the same on any machine.
    const auto at = [](int hour, int minute, const QString& id, const QString& who) {
        auto m = std::make_shared<ChatMessage>(
            systemEvent(id, "member_joined", "p-" + id, who, who + " joined the group"));
        m->createdAt = QDateTime(QDate(2025, 3, 5), QTime(hour, minute));
        return MessageList::Item(m);
    };
    // The times come in the order 12:30, 9:05, 11:00. Simply reversing the list would give Bo,
    // Ann, Cy, so the expected lines need real ordering by time. The header takes its two ends
    // from that order as well, not from the first and last items handed in.
    GroupJoinedCardWidget card(*container,
                               {at(12, 30, "3", "Cy"), at(9, 5, "1", "Ann"), at(11, 0, "2", "Bo")});
    EXPECT_EQ(card.timeRangeText(), "9:05 AM - 12:30 PM");
    EXPECT_EQ(card.eventLines(),
              (QStringList{"Ann joined the group", "Bo joined the group", "Cy joined the group"}));
    // Counts the child widgets as well as the lines, one chip for each event.
    EXPECT_EQ(card.findChildren<ChatSystemEventWidget*>().size(), 3);

    // Recycled for a shorter run: the old rows go.
    card.setMessages({at(8, 0, "4", "Di")});
    EXPECT_EQ(card.eventLines(), QStringList{"Di joined the group"});
    // A run of one event has the same first and last time, and the range is still written with
    // both ends.
    EXPECT_EQ(card.timeRangeText(), "8:00 AM - 8:00 AM");

    // A widget counts as invisible until it is shown, so without this call the check for hiding
    // would pass even if the empty run did nothing.
    card.show();
    card.setMessages({});
    EXPECT_FALSE(card.isVisible());
    EXPECT_TRUE(card.timeRangeText().isEmpty());
}

// "Yesterday" is the calendar day before today, also on the day after a daylight-saving
// change, when that day was 23 or 25 hours long.
TEST(ChatDayLabels, TodayYesterdayOrTheDateByCalendarDay) {
    const AppLocalizationsEn en;
    // The date-times in the rows carry wall-clock values only; the loop attaches the zone. The
    // pairs sit close to midnight on both sides, where counting hours and counting calendar days
    // give different answers.
    const struct {
        const char* zone;
        QDateTime now;     // local wall time of the zone
        QDateTime message; // local wall time of the zone
        const char* label;
    } cases[] = {
        {"Asia/Yangon", QDateTime(QDate(2025, 3, 5), QTime(10, 0)),
         QDateTime(QDate(2025, 3, 5), QTime(0, 0)), "Today"},
        {"Asia/Yangon", QDateTime(QDate(2025, 3, 5), QTime(0, 1)),
         QDateTime(QDate(2025, 3, 4), QTime(23, 59)), "Yesterday"},
        {"Asia/Yangon", QDateTime(QDate(2025, 3, 5), QTime(23, 59)),
         QDateTime(QDate(2025, 3, 4), QTime(0, 0)), "Yesterday"},
        {"Asia/Yangon", QDateTime(QDate(2025, 3, 5), QTime(10, 0)),
         QDateTime(QDate(2025, 3, 3), QTime(23, 59)), "Mar 3, 2025"},
        {"Asia/Yangon", QDateTime(QDate(2025, 1, 1), QTime(8, 0)),
         QDateTime(QDate(2024, 12, 31), QTime(22, 0)), "Yesterday"},
        // New York: clocks went forward on 9 March and back on 2 November 2025.
        {"America/New_York", QDateTime(QDate(2025, 3, 10), QTime(9, 0)),
         QDateTime(QDate(2025, 3, 9), QTime(0, 30)), "Yesterday"},
        {"America/New_York", QDateTime(QDate(2025, 3, 10), QTime(0, 10)),
         QDateTime(QDate(2025, 3, 9), QTime(23, 59)), "Yesterday"},
        {"America/New_York", QDateTime(QDate(2025, 3, 10), QTime(9, 0)),
         QDateTime(QDate(2025, 3, 8), QTime(23, 59)), "Mar 8, 2025"},
        {"America/New_York", QDateTime(QDate(2025, 11, 3), QTime(8, 0)),
         QDateTime(QDate(2025, 11, 2), QTime(0, 10)), "Yesterday"},
        {"America/New_York", QDateTime(QDate(2025, 11, 3), QTime(8, 0)),
         QDateTime(QDate(2025, 11, 1), QTime(23, 50)), "Nov 1, 2025"},
        // Berlin: forward on 30 March, back on 26 October 2025.
        {"Europe/Berlin", QDateTime(QDate(2025, 3, 31), QTime(7, 0)),
         QDateTime(QDate(2025, 3, 30), QTime(0, 5)), "Yesterday"},
        {"Europe/Berlin", QDateTime(QDate(2025, 10, 27), QTime(7, 0)),
         QDateTime(QDate(2025, 10, 26), QTime(0, 5)), "Yesterday"},
        {"Europe/Berlin", QDateTime(QDate(2025, 10, 27), QTime(7, 0)),
         QDateTime(QDate(2025, 10, 27), QTime(0, 0)), "Today"},
    };
    for (const auto& c : cases) {
        const QTimeZone zone(c.zone);
        // Stops the test if the system's time zone data lacks the zone, since the labels that
        // follow would mean nothing.
        ASSERT_TRUE(zone.isValid()) << c.zone;
        // Elapsed hours cannot decide the label. In New York, 2 November 00:10 to 3 November 08:00
        // is 04:10 to 13:00 UTC the next day, 32 h 50 min, and reads "Yesterday". From 8 March
        // 23:59 to 10 March 09:00 only 32 h 1 min pass, yet the label is "Mar 8, 2025". Only dates
        // taken in the zone get both right.
        const QDateTime now(c.now.date(), c.now.time(), zone);
        const QDateTime message(c.message.date(), c.message.time(), zone);
        // Handed over in UTC, as the server's times arrive.
        EXPECT_EQ(DatePill::formatMoment(en, message.toUTC(), now.toUTC(), zone), c.label)
            << c.zone << " " << message.toString(Qt::ISODate).toStdString();
    }
    const AppLocalizationsMy my;
    // formatDate compares two plain calendar dates, the day and then today, so no clock or zone is
    // involved here.
    EXPECT_EQ(DatePill::formatDate(my, QDate(2025, 3, 5), QDate(2025, 3, 5)),
              my.conversationTexts().today());
    EXPECT_EQ(DatePill::formatDate(my, QDate(2025, 3, 4), QDate(2025, 3, 5)),
              my.conversationTexts().yesterday());
    EXPECT_NE(my.conversationTexts().today(), en.conversationTexts().today());
}

// The separator reads "now" from the container's time source.
TEST_F(ChatRowsTest, TheSeparatorLabelsDaysAgainstTheTimeSource) {
    // Today is taken from the same time source and in local time, so the test holds wherever the
    // virtual clock stands.
    const QDate today = container->timeSource().now().toLocalTime().date();
    DateSeparator separator(container->timeSource(), today);
    EXPECT_EQ(separator.label(), "Today");
    EXPECT_EQ(separator.accessibleName(), "Today");
    // The same separator is given another day. The accessible name has to move along with the
    // label, or a screen reader would announce the old day.
    separator.setDay(today.addDays(-1));
    EXPECT_EQ(separator.accessibleName(), "Yesterday");
    // A date further back is spelled out. The expectation relies on the source's clock being
    // neither on this day nor on the one after it.
    separator.setDay(QDate(2025, 3, 5));
    EXPECT_EQ(separator.label(), "Mar 5, 2025");
}

TEST(ChatTypingRows, SummaryNamesTwoAndCountsTheRest) {
    const AppLocalizationsEn en;
    // Makes typing users from display names. An empty name still gets a non-empty id, so the
    // summary has to cope with a known user who has no name.
    const auto users = [](const QStringList& names) {
        QList<TypingUser> list;
        for (const QString& name : names) {
            list.append(TypingUser{name.isEmpty() ? "anon" : name, name, {}});
        }
        return list;
    };
    // Two names are written out and the rest become a number: four names give 4 - 2 = "+2".
    // Exactly two names show no number at all. A nameless member keeps its place in the list and
    // counts like the others.
    const struct {
        QStringList names;
        const char* summary;
    } cases[] = {
        {{"Ann", "Bo"}, "Ann, Bo are typing"},
        {{"Ann", "Bo", "Cy"}, "Ann, Bo +1 are typing"},
        {{"Ann", "Bo", "Cy", "Di"}, "Ann, Bo +2 are typing"},
        {{"", "Bo", "Cy"}, "Unknown member, Bo +1 are typing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChatTypingIndicator::summaryLabel(en, users(c.names)), c.summary) << c.summary;
    }
    const AppLocalizationsMy my;
    const QString burmese = ChatTypingIndicator::summaryLabel(my, users({"Ann", "Bo", "Cy"}));
    EXPECT_TRUE(burmese.startsWith("Ann, Bo +1")) << burmese.toStdString();
    // The start of the text is the same in both languages, so this check shows that the ending was
    // translated.
    EXPECT_NE(burmese, "Ann, Bo +1 are typing");
}

// Typing members arrive as whispers; members the conversation cannot name read "Unknown
// member", and at most three avatars stack.
TEST_F(ChatRowsTest, TheTypingRowFollowsWhispersWithAtMostThreeAvatars) {
    const QString slug = QStringLiteral("typing");
    MessageNotifier& n = open(slug);
    QWidget host;
    host.resize(600, 200);
    // A child widget can be visible only inside a shown parent. Without this the indicator would
    // never report itself visible, whatever its state.
    host.show();
    ChatTypingIndicator typing(*container, slug, &host);
    EXPECT_FALSE(typing.isVisible());

    // Reports one more typing member and waits until the conversation's state has the expected
    // count, since the row follows that state. Each call needs a new id for the count to rise. A
    // failed ASSERT leaves only this lambda, so the test goes on to its later checks.
    const auto whisper = [&](const QString& id, int expected) {
        n.handleUserTyping(QJsonObject{{"user_id", id}, {"is_typing", true}}, std::nullopt);
        ASSERT_TRUE(until([&] {
            drainEvents();
            return container->read(messageListProvider(slug)).state().typingUsers.size() ==
                   expected;
        }));
    };
    whisper("s1", 1);
    EXPECT_TRUE(typing.isVisible());
    // One typing member is shown by name alone, without the "are typing" that follows two or more.
    EXPECT_EQ(typing.summaryText(), "Unknown member");
    EXPECT_EQ(typing.avatarCount(), 1);
    whisper("s2", 2);
    whisper("s3", 3);
    whisper("s4", 4);
    // Text and avatars have separate limits. With four members typing, the text names two and
    // counts 4 - 2 = 2 more, while three avatars are shown.
    EXPECT_EQ(typing.summaryText(), "Unknown member, Unknown member +2 are typing");
    EXPECT_EQ(typing.avatarCount(), 3);
    for (const char* id : {"s1", "s2", "s3", "s4"}) {
        n.handleUserTyping(QJsonObject{{"user_id", id}, {"is_typing", false}}, std::nullopt);
    }
    ASSERT_TRUE(until([&] {
        drainEvents();
        return container->read(messageListProvider(slug)).state().typingUsers.isEmpty();
    }));
    // Once nobody types the row hides and also drops its avatars, so none is left over for the
    // next member who types.
    EXPECT_FALSE(typing.isVisible());
    EXPECT_EQ(typing.avatarCount(), 0);
}

// The badge overlaps the circle's top-right corner, 4 px outside it; only the circle and
// its badge take a click.
TEST(ChatScrollToLatest, BadgeOverTheCornerAndClicksOnlyOnTheCircle) {
    ScrollToLatestButton button(QStringLiteral("Scroll to latest messages"));
    // The hinted size must leave room for a badge that reaches beyond the circle; the containment
    // check below tests exactly this size.
    button.resize(button.sizeHint());
    button.show();
    EXPECT_EQ(button.circleRect().size(), QSizeF(42, 42));
    // No count has been set yet, so there is no badge area.
    EXPECT_TRUE(button.badgeRect().isEmpty());
    button.setCount(100);
    const QRectF badge = button.badgeRect();
    const QRectF circle = button.circleRect();
    EXPECT_DOUBLE_EQ(badge.right(), circle.right() + 4);
    EXPECT_LT(badge.top(), circle.top());
    EXPECT_GE(badge.width(), 20);
    // toAlignedRect rounds outwards to whole pixels. Painting is clipped to the widget, so a badge
    // reaching past its edge would be cut off.
    EXPECT_TRUE(button.rect().contains(badge.toAlignedRect()));
    EXPECT_EQ(button.accessibleName(), "Scroll to latest messages");

    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // The point is in the bottom left corner, inside the widget's rectangle but outside the round
    // button, so it shows that the hit test follows the circle and not the rectangle.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, int(button.height()) - 1));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&button, Qt::LeftButton, {}, circle.center().toPoint());
    EXPECT_EQ(clicks.count(), 1);
}

// Six rows from the table: line widths are fractions of the width inside the padding, the
// last line of a two-line row 60 % of it; own rows sit on the right.
TEST(ChatJumpSkeletonRows, RowsFollowTheTable) {
    ChatJumpSkeleton skeleton;
    skeleton.resize(432, 700);
    skeleton.show();
    // Lets the layout settle before any width or position is read.
    QApplication::processEvents();
    const QList<QList<AppSkeleton*>> lines = skeleton.lines();
    // Stops here on a wrong count, because the loop uses the same index for the lines and for the
    // table.
    ASSERT_EQ(lines.size(), 6);
    // 16 px of padding on each side leave 400 px.
    const int available = 432 - 32;
    for (qsizetype r = 0; r < lines.size(); ++r) {
        const ChatJumpSkeleton::Row row = ChatJumpSkeleton::rows().at(r);
        SCOPED_TRACE(r);
        ASSERT_EQ(lines[r].size(), row.lines);
        // Cut to whole pixels before the shorter last line is derived from it. A fraction of 0.5
        // would give 200 px, and a last line of 120 px.
        const int full = int(row.widthFraction * available);
        EXPECT_EQ(lines[r].first()->width(), full);
        if (row.lines > 1) {
            EXPECT_EQ(lines[r].last()->width(), int(full * 0.6));
        }
        // Positions are converted to the skeleton's coordinates, because a line's own x is
        // relative to its parent. The right edge is the left edge plus the full width.
        const int right = lines[r].first()->mapTo(&skeleton, QPoint(full, 0)).x();
        const int left = lines[r].first()->mapTo(&skeleton, QPoint(0, 0)).x();
        if (row.isMe) {
            // An own row starts beyond the left third, at more than 144 px. Any other row lies
            // between 44 px and 416 px.
            EXPECT_GT(left, 432 / 3);
        } else {
            EXPECT_LT(right, 432 - 16);
            EXPECT_GT(left, 16 + 28); // after the avatar circle
        }
    }
}

// A switch of language re-texts the rows already on screen: the event chip, the day label
// and the typing summary.
TEST_F(ChatRowsTest, RowsOnScreenFollowALanguageSwitch) {
    QWidget host;
    // The scope belongs to the host, and the three rows are created as the host's children, so a
    // locale set on this scope reaches them without touching the rest of the application. The host
    // also deletes the rows.
    AppLocalizationsScope scope(&host, AppLocalizationsScope::Kind::Local);
    const ChatMessage call = systemEvent("1", "voice_call", "u1", "Me", "Voice call", "Bo", 75);
    auto* chip = new ChatSystemEventWidget(*container, call, &host);
    const QDate today = container->timeSource().now().toLocalTime().date();
    auto* day = new DateSeparator(container->timeSource(), today, &host);
    const QString slug = QStringLiteral("language");
    MessageNotifier& n = open(slug);
    auto* typing = new ChatTypingIndicator(*container, slug, &host);
    // Two members are needed, because the summary of a single one is just a name and has no
    // sentence around it.
    for (const char* id : {"s1", "s2"}) {
        n.handleUserTyping(QJsonObject{{"user_id", id}, {"is_typing", true}}, std::nullopt);
    }
    ASSERT_TRUE(until([&] {
        drainEvents();
        return container->read(messageListProvider(slug)).state().typingUsers.size() == 2;
    }));
    // Records the English state first, so that the later checks prove a change and not a row that
    // was in Myanmar from the start.
    EXPECT_TRUE(chip->text().startsWith("Voice call"));
    EXPECT_EQ(day->accessibleName(), "Today");

    scope.setLocale(AppLocale::myanmar());
    // Delivers pending events, so that the rows have taken up the new language before they are
    // read.
    QApplication::processEvents();
    const AppLocalizationsMy my;
    EXPECT_TRUE(chip->text().startsWith(my.conversationTexts().system_voice_call()))
        << chip->text().toStdString();
    EXPECT_EQ(day->accessibleName(), my.conversationTexts().today());
    // The expected text is computed from the members now in the state, so it does not depend on
    // their order or names. The host is never shown here; the texts are read straight from the
    // widgets.
    EXPECT_EQ(typing->summaryText(),
              ChatTypingIndicator::summaryLabel(
                  my, container->read(messageListProvider(slug)).state().typingUsers));
}
