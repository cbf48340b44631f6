/*
 * Feeds fixed inputs to the functions that produce the notification page's texts and groupings,
 * and compares what comes back: relative times, date groups, badge labels, filter labels and
 * icons, filter search results and invitation HTML. No widget is created, because the functions
 * are called on their classes without an object and get the clock, texts or search word as
 * arguments. Most tests hold a table of cases and run it through one loop, streaming a case detail
 * into the failure message so that the failing row can be found. The language is chosen by passing
 * the texts of either AppLocalizationsEn or AppLocalizationsMy.
 */
#include "features/notification/presentation/utils/notification_event_filter_x.h"
#include "features/notification/presentation/widgets/external_invitation_sheet.h"
#include "features/notification/presentation/widgets/notification_filter_side_sheet.h"
#include "features/notification/presentation/widgets/notification_list_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notification_texts.h"

#include <gtest/gtest.h>

namespace {

// Passed in as the current time, so the results do not depend on the day the tests run. The
// expected dates follow from it: 24 hours earlier is 4 March at 10:00, and 28 days earlier is 5
// February, since February 2025 has 28 days.
const QDateTime kNow(QDate(2025, 3, 5), QTime(10, 0, 0));

// The title repeats the id and the remaining fields keep their defaults, so the items differ in
// nothing but id, title and creation time.
NotificationItem itemOn(const QString& id, const QDateTime& createdAt) {
    NotificationItem item;
    item.id = id;
    item.title = id;
    item.createdAt = createdAt;
    return item;
}

TEST(NotificationTimeTest, RelativeTimesAtTheirBoundaries) {
    struct Case {
        qint64 secondsAgo;
        const char* shown;
    };
    // Ages round down to a whole unit: 3599 seconds still read as 59 minutes, 3600 as 1 hour, and
    // 3 hours 59 seconds as 3 hours. From 86400 seconds on, a date takes the place of the age.
    const Case cases[] = {
        {0, "0 Min Ago"},
        {59, "0 Min Ago"},
        {5 * 60, "5 Min Ago"},
        {59 * 60 + 59, "59 Min Ago"},
        {60 * 60, "1 Hr Ago"},
        {3 * 3600 + 59, "3 Hr Ago"},
        {23 * 3600 + 59 * 60, "23 Hr Ago"},
        {24 * 3600, "Mar 4"},
        {28 * 24 * 3600, "Feb 5"},
        // A clock behind the server's: a creation time ahead reads as just now.
        {-3 * 60, "0 Min Ago"},
        {-5 * 3600, "0 Min Ago"},
    };
    for (const Case& c : cases) {
        // A negative secondsAgo puts the creation time after now: -180 turns into addSecs(180), so
        // the item is dated 10:03 against a clock of 10:00.
        EXPECT_EQ(NotificationListView::formatTime(kNow.addSecs(-c.secondsAgo), kNow),
                  QString::fromUtf8(c.shown))
            << c.secondsAgo;
    }
}

TEST(NotificationGroupsTest, TodayAndDatedGroupsInTheOrderOfTheirFirstItem) {
    // Yesterday evening is under 24 hours before now and still falls into its own day.
    const QList<NotificationItem> items{
        itemOn("a", kNow.addSecs(-60)),
        itemOn("b", QDateTime(QDate(2025, 3, 4), QTime(21, 30))),
        itemOn("c", QDateTime(QDate(2025, 3, 5), QTime(0, 0))),
        itemOn("d", QDateTime(QDate(2024, 12, 31), QTime(23, 59))),
        itemOn("e", QDateTime(QDate(2025, 3, 4), QTime(8, 0))),
    };
    // Items a (09:59) and c (midnight) share today's calendar day. Item e joins the group that b
    // opened although d stands between them, so a day seen again reuses its group instead of
    // starting a second one.
    const QList<NotificationDateGroup> groups = NotificationListView::groupByDate(items, kNow);
    // Has to stop the test on failure, because the next lines index groups 0 to 2 and would read
    // past the end of a shorter list.
    ASSERT_EQ(groups.size(), 3);
    const QStringList titles{groups[0].title, groups[1].title, groups[2].title};
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(titles, (QStringList{"Today", "04 Mar 2025", "31 Dec 2024"}));
    // Reduces a group to its ids in their stored order, so the comparisons below check the order
    // within a group as well as its members.
    const auto ids = [](const NotificationDateGroup& group) {
        QStringList out;
        for (const NotificationItem& item : group.items) {
            out << item.id;
        }
        return out;
    };
    EXPECT_EQ(ids(groups[0]), (QStringList{"a", "c"}));
    EXPECT_EQ(ids(groups[1]), (QStringList{"b", "e"}));
    EXPECT_EQ(ids(groups[2]), (QStringList{"d"}));
    // Empty input gives no groups at all, not an empty group for today.
    EXPECT_TRUE(NotificationListView::groupByDate({}, kNow).isEmpty());
}

TEST(NotificationBadgeTest, DefaultLabelsInBothLanguages) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    using T = NotificationType;
    struct Case {
        T type;
        const char* english;
        // True where the Myanmar texts are expected to give the very same string as the English
        // ones. False demands a different string, so a label that fell back to English would fail
        // the test.
        bool englishInBoth;
    };
    const Case cases[] = {
        {T::defaultType, "Notification", true},
        {T::comment, "Comment", true},
        {T::taskAssigned, "Task Created", true},
        {T::mention, "View Detail →", true},
        {T::privateMessage, "Message", false},
        {T::messageReplied, "Reply", false},
        {T::messageCommented, "Comment", false},
        {T::messageReacted, "Reaction", false},
        {T::messageBuzzed, "View Detail →", false},
        {T::companyMemberJoined, "Member", true},
        {T::conversationMemberJoined, "Joined", true},
        {T::conversationInvitation, "Invitation", true},
        {T::conversationInvitationAccepted, "Accepted", true},
        {T::conversationExternalInvitation, "Invitation", false},
        {T::directChatExternalInvitation, "Invitation", false},
        {T::workRequestClientInvited, "Invitation", false},
        {T::calendarReminder, "Reminder", false},
        {T::companyMemory, "Announcement", false},
        {T::workRequestAwaitingDecision, "Ticket", false},
        {T::workRequestReceived, "Ticket", false},
        {T::workRequestTaskAssigned, "Task", false},
        {T::workRequestTaskCompleted, "Task", false},
        {T::workRequestCommented, "Comment", false},
    };
    for (const Case& c : cases) {
        // Both languages go through the same call with the same type; the texts object is the one
        // thing that changes the result.
        const QString english =
            NotificationListView::defaultBadgeLabel(c.type, en.notificationTexts());
        const QString myanmar =
            NotificationListView::defaultBadgeLabel(c.type, my.notificationTexts());
        // The expected text is decoded as UTF-8 because two of the labels end in an arrow, which
        // is not ASCII.
        EXPECT_EQ(english, QString::fromUtf8(c.english))
            << notificationTypeName(c.type).toStdString();
        if (c.englishInBoth) {
            EXPECT_EQ(myanmar, english) << notificationTypeName(c.type).toStdString();
        } else {
            // Checks no more than that the Myanmar label differs, so its wording can be changed
            // without touching this test.
            EXPECT_NE(myanmar, english) << notificationTypeName(c.type).toStdString();
        }
    }
    // The buzz badge keeps its arrow in Myanmar too.
    EXPECT_TRUE(NotificationListView::defaultBadgeLabel(T::messageBuzzed, my.notificationTexts())
                    .endsWith(QStringLiteral(" →")));
    // A server label wins, shown as it came.
    NotificationItem item;
    // A mention has a default label of its own, "View Detail →", so the result shows which of the
    // two sources was used. The tags must come back unchanged: this function neither strips nor
    // escapes them.
    item.type = T::mention;
    item.badgeLabel = QStringLiteral("<b>Open</b>");
    EXPECT_EQ(NotificationListView::badgeLabel(item, en.notificationTexts()),
              QStringLiteral("<b>Open</b>"));
    // A null label counts as no server label, and the default for the type returns.
    item.badgeLabel = QString();
    EXPECT_EQ(NotificationListView::badgeLabel(item, en.notificationTexts()),
              QStringLiteral("View Detail →"));
}

TEST(NotificationEventPresentationTest, GroupsLabelsAndIconsOfKeys) {
    const AppLocalizationsEn en;
    const NotificationTexts& texts = en.notificationTexts();
    using G = NotificationFilterGroup;
    struct Case {
        const char* key;
        // The title the server sends along with the key. It may be empty, and it is not always the
        // label that is shown.
        const char* title;
        G group;
        const char* label;
        const char* icon;
    };
    // The rows show the order in which a label is found. For user_mentioned the app's own text
    // wins over "Server title". For task_assigned the server's title is used if there is one,
    // otherwise the key in readable form, "Task assigned". A key with nothing readable in it, such
    // as blanks and an underscore, ends as "Notification". Keys outside the known groups land in
    // G::other with the general notification icon.
    const Case cases[] = {
        {"user_mentioned", "Server title", G::mentionsMessages, "You were mentioned",
         "assets/svgs/at_sign_icon.svg"},
        {"message_buzzed", "", G::mentionsMessages, "Buzz", "assets/svgs/buzz_menu_icon.svg"},
        {"direct_chat_external_invitation", "", G::communityChat, "Direct Chat Invitation",
         "assets/svgs/invite_chat_icon.svg"},
        {"work_request_decided", "", G::systemTasks, "Ticket Decided",
         "assets/svgs/ticket_icon.svg"},
        {"task_assigned", "Assigned to you", G::systemTasks, "Assigned to you",
         "assets/svgs/clipboard_icon.svg"},
        {"task_assigned", "", G::systemTasks, "Task assigned", "assets/svgs/clipboard_icon.svg"},
        {"calendar_reminder", "", G::systemTasks, "Calendar reminder",
         "assets/svgs/alarm_icon.svg"},
        {"shift_swapped", "Shift Swap", G::other, "Shift Swap",
         "assets/svgs/nav/notification_icon.svg"},
        {"  _", "", G::other, "Notification", "assets/svgs/nav/notification_icon.svg"},
        {"", "", G::other, "Notification", "assets/svgs/nav/notification_icon.svg"},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // Group and icon are found from the key alone; the label also needs the texts and the
        // server's title.
        EXPECT_EQ(NotificationEventFilterX::filterGroup(key), c.group) << c.key;
        EXPECT_EQ(NotificationEventFilterX::filterLabel(key, texts, QString::fromUtf8(c.title)),
                  QString::fromUtf8(c.label))
            << c.key;
        EXPECT_EQ(NotificationEventFilterX::filterIcon(key), QString::fromLatin1(c.icon)) << c.key;
    }
    // "Buzz" is the same in Myanmar; the other labels are not.
    const AppLocalizationsMy my;
    EXPECT_EQ(NotificationEventFilterX::filterLabel("message_buzzed", my.notificationTexts(), {}),
              QStringLiteral("Buzz"));
    EXPECT_NE(NotificationEventFilterX::filterLabel("user_mentioned", my.notificationTexts(), {}),
              QStringLiteral("You were mentioned"));
}

// Ten events in an order that deliberately mixes the groups, so the grouping test can tell section
// order from input order.
QList<NotificationEvent> serverEvents() {
    QList<NotificationEvent> events;
    for (const char* key :
         {"user_mentioned", "private_message_received", "work_request_awaiting_decision",
          "work_request_status_changed", "work_request_decided", "work_request_overdue",
          "work_request_received", "work_request_task_assigned", "conversation_invitation",
          "shift_swapped"}) {
        events.append(NotificationEvent{QString::fromLatin1(key), QString()});
    }
    // Just the last event, shift_swapped, carries a title; the others keep an empty one and must
    // get their labels from elsewhere.
    events.last().title = QStringLiteral("Shift Swap");
    return events;
}

TEST(NotificationFilterGroupingTest, SearchMatchesLabelsOfTheCurrentLanguage) {
    const AppLocalizationsEn en;
    struct Case {
        const char* search;
        // Expected sections in display order. The comparison is exact, so a section left without
        // rows by the search must be missing from the result, not present and empty.
        QList<NotificationFilterGroup> groups;
        int rows;
    };
    using G = NotificationFilterGroup;
    // With no search the ten events keep all their rows, and the community section comes first
    // although the first event is a mention, so the section order is fixed and does not follow the
    // input. No key contains the word "ticket": the five rows are found through labels such as
    // "Ticket Decided" for work_request_decided. The padded upper-case form finds the same rows,
    // so blanks at the ends and letter case do not count.
    const Case cases[] = {
        {"", {G::communityChat, G::mentionsMessages, G::systemTasks, G::other}, 10},
        {"ticket", {G::systemTasks}, 5},
        {"  TICKET ", {G::systemTasks}, 5},
        {"private", {G::mentionsMessages}, 1},
        {"swap", {G::other}, 1},
        {"zzz", {}, 0},
    };
    for (const Case& c : cases) {
        const QList<NotificationFilterSection> sections =
            NotificationFilterSideSheet::groupedEvents(serverEvents(), en.notificationTexts(),
                                                       QString::fromLatin1(c.search));
        QList<NotificationFilterGroup> groups;
        int rows = 0;
        // Rows are summed over the sections, so the count would also reveal an event listed twice.
        for (const NotificationFilterSection& section : sections) {
            groups.append(section.group);
            rows += int(section.events.size());
        }
        EXPECT_EQ(groups, c.groups) << c.search;
        EXPECT_EQ(rows, c.rows) << c.search;
    }
    // In Myanmar the English word matches nothing but "Buzz"-like English-only labels.
    const AppLocalizationsMy my;
    EXPECT_TRUE(NotificationFilterSideSheet::groupedEvents(serverEvents(), my.notificationTexts(),
                                                           QStringLiteral("ticket"))
                    .isEmpty());
}

// Title and subtitle hold different texts so that the body tests can tell which one was used as
// the fallback.
NotificationItem invitation(NotificationType type) {
    NotificationItem item;
    item.id = QStringLiteral("n1");
    item.type = type;
    item.title = QStringLiteral("Invitation title");
    item.subtitle = QStringLiteral("Invitation subtitle");
    return item;
}

TEST(ExternalInvitationTextTest, BodiesByKindAndNames) {
    const AppLocalizationsEn en;
    const NotificationTexts& texts = en.notificationTexts();
    using T = NotificationType;
    // A direct chat invitation names a company and an inviter. The ampersand in the company name
    // is there to show that names are escaped before they enter the HTML.
    NotificationItem direct = invitation(T::directChatExternalInvitation);
    direct.companyName = QStringLiteral("Acme & Co");
    direct.inviterName = QStringLiteral("Aye");
    NotificationItem room = invitation(T::conversationExternalInvitation);
    room.conversationName = QStringLiteral("Design");
    // Without a conversation name the welcome text cannot be built, and the subtitle takes its
    // place.
    NotificationItem noNames = invitation(T::conversationExternalInvitation);
    noNames.conversationName = QString();
    // Copied from the item without names and then stripped of its subtitle as well, which leaves
    // the title as the last fallback.
    NotificationItem titleOnly = noNames;
    titleOnly.subtitle.clear();
    // A room name that looks like a link must reach the body as visible text: its angle brackets
    // become entities and the bold tags around it remain the sole markup.
    NotificationItem markup = invitation(T::conversationExternalInvitation);
    markup.conversationName = QStringLiteral("<a href=x>Room</a>");
    struct Case {
        NotificationItem item;
        QStringList contains;
        // Text that must not appear. It proves that the fallback is not added below the welcome
        // text, and that the 20px heading is missing when there is no welcome.
        QStringList absent;
    };
    const Case cases[] = {
        {direct,
         {"Welcome to <b>Acme &amp; Co</b>!", "<b>Aye</b> has invited you to a direct chat.",
          "font-size:20px"},
         {"Invitation subtitle"}},
        {room,
         {"Welcome to <b>Design</b>!",
          "You’ve been invited to join <b>Design</b> as an external member."},
         {"Invitation subtitle"}},
        {noNames, {"Invitation subtitle"}, {"Welcome", "font-size:20px"}},
        {titleOnly, {"Invitation title"}, {"Welcome"}},
        {markup, {"<b>&lt;a href=x&gt;Room&lt;/a&gt;</b>"}, {"<a href"}},
    };
    for (const Case& c : cases) {
        const QString html = ExternalInvitationSheet::bodyHtml(c.item, texts);
        for (const QString& part : c.contains) {
            EXPECT_TRUE(html.contains(part))
                << html.toStdString() << " lacks " << part.toStdString();
        }
        for (const QString& part : c.absent) {
            EXPECT_FALSE(html.contains(part))
                << html.toStdString() << " has " << part.toStdString();
        }
        // Holds for the fallback bodies as well as the welcome ones: the base font size and line
        // height do not depend on which text was chosen.
        EXPECT_TRUE(html.contains(QStringLiteral("font-size:15pt; line-height:160%")));
    }
}

} // namespace
