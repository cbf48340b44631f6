/*
 * Sends notification items of different types through NotificationRouter::open and reads the
 * outcome from the navigator's routes, the provider state and the captured log. Tickets, tasks and
 * external invitations push a route, while reminders and conversations leave a request in a
 * provider. The fixture builds a navigator for each test and attaches it to the shared
 * navigatorKey, which must be detached again before the navigator is destroyed. The last test
 * leaves the router aside and drives the invitation sheet's join action with a launcher that
 * records links instead of opening them.
 */
#include "dev_log_capture.h"

#include "core/session/app_keys.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/notification/presentation/utils/notification_router.h"
#include "features/notification/presentation/widgets/external_invitation_sheet.h"
#include "features/request_ticket/presentation/pages/request_ticket_review_page.h"
#include "features/task/presentation/pages/task_detail_page.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/side_sheet_route.h"
#include "framework/state/provider_container.h"
#include "utils/common/external_link_util.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using NT = NotificationType;

class NotificationRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting belongs to the class and so outlasts this navigator, which is why TearDown
        // switches it back on. The tests read depth and top page directly after a tap, with no
        // wait for a transition.
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        home_ = new QLabel(QStringLiteral("home"));
        navigator_->setHome(home_);
        navigator_->show();
        navigatorKey.attach(navigator_.get());
    }
    void TearDown() override {
        // Detaching comes before the reset, so the shared key never points to a destroyed
        // navigator.
        navigatorKey.attach(nullptr);
        navigator_.reset();
        Navigator::setAnimationsEnabled(true);
    }

    // Gives null when the topmost route is a dialog or a side sheet. Callers cast the result with
    // qobject_cast, which passes null through, so a wrong route and a wrong page fail the same
    // check.
    QWidget* top() const {
        auto* page = qobject_cast<PageRoute*>(navigator_->currentRoute());
        return page ? page->page() : nullptr;
    }

    // Declared before the navigator, so it is destroyed after it, and the routes are gone before
    // the providers they may read.
    ProviderContainer container_;
    std::unique_ptr<Navigator> navigator_;
    QWidget* home_ = nullptr;
};

// The id n9 is part of the log lines expected further down, so changing it here means changing
// them too.
NotificationItem itemOf(NT type) {
    NotificationItem item;
    item.id = QStringLiteral("n9");
    item.type = type;
    item.title = QStringLiteral("A notification");
    return item;
}

TEST_F(NotificationRouterTest, TicketsAndTasksOpenByTheirIdsOrOnlyLog) {
    struct Case {
        NT type;
        // An id can be missing in two ways, as an empty optional or as a null string inside one.
        // The table uses both, and neither may open a page.
        std::optional<QString> taskId;
        std::optional<QString> ticketId;
        const char* opens; // "ticket", "task" or "" for nothing
        const char* log;
    };
    // With both ids present a task notification opens the task K-1. With a null task id the ticket
    // T-2 is opened instead. When no usable id is left the tap opens nothing and writes a log
    // line, whose wording differs between ticket and task types.
    const Case cases[] = {
        {NT::workRequestDecided, std::nullopt, QStringLiteral("T-1"), "ticket", nullptr},
        {NT::workRequestReceived, std::nullopt, QString(), "",
         "NotificationRouter: Ticket notification n9 has no work_request_id — tap ignored"},
        {NT::workRequestTaskAssigned, QStringLiteral("K-1"), QStringLiteral("T-1"), "task",
         nullptr},
        {NT::workRequestCommented, QString(), QStringLiteral("T-2"), "ticket", nullptr},
        {NT::workRequestTaskOverdue, std::nullopt, std::nullopt, "",
         "NotificationRouter: Task notification n9 has no task_id or work_request_id — tap "
         "ignored"},
    };
    for (const Case& c : cases) {
        // The cases share one navigator. Going back to the home route first is what makes a depth
        // of 1 mean that this case opened nothing.
        navigator_->popUntilFirst();
        NotificationItem item = itemOf(c.type);
        item.taskId = c.taskId;
        item.workRequestId = c.ticketId;
        // Has to exist before the call to open, since the line it should catch is written during
        // the tap.
        DevLogCapture log;
        NotificationRouter::open(home_, item, container_);
        const std::string name = notificationTypeName(c.type).toStdString();
        const QString opens = QString::fromLatin1(c.opens);
        if (opens == QStringLiteral("ticket")) {
            auto* page = qobject_cast<RequestTicketReviewPage*>(top());
            // Stops the test on failure because the page pointer is dereferenced next.
            ASSERT_NE(page, nullptr) << name;
            EXPECT_EQ(page->ticketId(), *c.ticketId) << name;
        } else if (opens == QStringLiteral("task")) {
            auto* page = qobject_cast<TaskDetailPage*>(top());
            ASSERT_NE(page, nullptr) << name;
            EXPECT_EQ(page->taskId(), *c.taskId) << name;
        } else {
            // Home itself counts as one route, so 1 is the depth with nothing on top of it.
            EXPECT_EQ(navigator_->depth(), 1) << name;
        }
        // A null log text means that the log is not looked at for this case, not that it must be
        // empty.
        if (c.log) {
            EXPECT_TRUE(log.lines.contains(QString::fromUtf8(c.log))) << name;
        }
    }
}

TEST_F(NotificationRouterTest, RemindersSwitchToTheCalendarAndPendOnlyACompleteEvent) {
    const QDateTime startsAt(QDate(2025, 3, 6), QTime(9, 0));
    // Has an event id but no start time, which is not enough to point the calendar at an event.
    NotificationItem bare = itemOf(NT::calendarReminder);
    bare.eventId = QStringLiteral("E-1");
    NotificationRouter::open(home_, bare, container_);
    // The state is a running count of requests. It rises with the incomplete reminder too, to 1
    // here and to 2 after the second tap, while the pending event stays unset until both id and
    // start time are known.
    EXPECT_EQ(container_.read(notificationCalendarRequestsProvider).state(), 1);
    EXPECT_FALSE(container_.read(pendingCalendarEventProvider).state());

    NotificationItem full = bare;
    full.startsAt = startsAt;
    NotificationRouter::open(home_, full, container_);
    EXPECT_EQ(container_.read(notificationCalendarRequestsProvider).state(), 2);
    EXPECT_EQ(container_.read(pendingCalendarEventProvider).state(),
              (PendingCalendarEvent{QStringLiteral("E-1"), startsAt}));
}

TEST_F(NotificationRouterTest, ConversationsScrollOnlyToAMessageAndNeedASlug) {
    struct Case {
        std::optional<QString> slug;
        std::optional<QString> mentionableType;
        std::optional<QString> mentionableId;
        bool scrolls;
    };
    // A scroll target needs three things together: a slug, the mentionable type "message" and an
    // id. The first row has them; the second has another type, the third a null id, the fourth a
    // null slug, and the last has none of them.
    const Case cases[] = {
        {QStringLiteral("general"), QStringLiteral("message"), QStringLiteral("m-5"), true},
        {QStringLiteral("general"), QStringLiteral("App\\Models\\Comment"), QStringLiteral("c-1"),
         false},
        {QStringLiteral("general"), QStringLiteral("message"), QString(), false},
        {QString(), QStringLiteral("message"), QStringLiteral("m-6"), false},
        {std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, otherwise the target set by the first row would still be there
        // and make the later rows look as if they scrolled.
        container_.read(pendingChatScrollTargetProvider).set(std::nullopt);
        NotificationItem item = itemOf(NT::mention);
        item.conversationSlug = c.slug;
        item.mentionableType = c.mentionableType;
        item.mentionableId = c.mentionableId;
        NotificationRouter::open(home_, item, container_);
        const auto target = container_.read(pendingChatScrollTargetProvider).state();
        if (c.scrolls) {
            ASSERT_TRUE(target);
            // The message id comes first and the conversation slug second.
            EXPECT_EQ(*target, (ChatScrollTarget{*c.mentionableId, *c.slug}));
        } else {
            EXPECT_FALSE(target) << c.slug.value_or("-").toStdString();
        }
        // Nothing of the navigator's pages changes for a conversation.
        EXPECT_EQ(navigator_->depth(), 1);
    }
}

TEST_F(NotificationRouterTest, OpenSheetsAndDialogsCloseFirstAndPagesStay) {
    navigator_->push(new PageRoute(new QLabel(QStringLiteral("page above home"))));
    navigator_->push(new SideSheetRoute(new QLabel(QStringLiteral("sheet")), 400));
    navigator_->push(new DialogRoute(new QLabel(QStringLiteral("dialog"))));
    // Home, page, sheet and dialog make four routes. The tap below takes off the upper two and
    // leaves home and the page, a depth of 2.
    ASSERT_EQ(navigator_->depth(), 4);
    // A tap that opens nothing still closes them.
    NotificationRouter::open(home_, itemOf(NT::privateMessage), container_);
    EXPECT_EQ(navigator_->depth(), 2);
    EXPECT_NE(qobject_cast<PageRoute*>(navigator_->currentRoute()), nullptr);

    navigator_->push(new DialogRoute(new QLabel(QStringLiteral("dialog"))));
    NotificationItem ticket = itemOf(NT::workRequestOverdue);
    ticket.workRequestId = QStringLiteral("T-7");
    NotificationRouter::open(home_, ticket, container_);
    // The dialog closes, which brings the depth from 3 to 2, and the ticket page is then pushed on
    // top of the page that stayed, which makes 3 again.
    EXPECT_EQ(navigator_->depth(), 3);
    EXPECT_NE(qobject_cast<RequestTicketReviewPage*>(top()), nullptr);
}

TEST_F(NotificationRouterTest, InvitationsOpenTheirSheetWhichStaysOpen) {
    for (const NT type : {NT::conversationExternalInvitation, NT::directChatExternalInvitation}) {
        navigator_->popUntilFirst();
        NotificationItem item = itemOf(type);
        NotificationRouter::open(home_, item, container_);
        // Runs the events queued by the tap before looking, so a sheet that was closed again by
        // deferred work would show as a depth of 1.
        QCoreApplication::processEvents();
        ASSERT_EQ(navigator_->depth(), 2) << notificationTypeName(type).toStdString();
        EXPECT_FALSE(navigator_->findChildren<ExternalInvitationSheet*>().isEmpty());
    }
}

class RecordingLauncher final : public ExternalLinkLauncher {
public:
    explicit RecordingLauncher(bool accepts) : accepts_(accepts) {}
    // Notes the link first and then reports the preset answer, so a link the platform refuses
    // still counts as handed over. The URL is taken by value, which gives the coroutine its own
    // copy.
    QCoro::Task<bool> launch(QUrl url) override {
        launched.append(url.toString());
        co_return accepts_;
    }
    QStringList launched;

private:
    bool accepts_;
};

TEST(ExternalInvitationJoinTest, OnlySafeLinksOpenAndTheRestToast) {
    struct Case {
        std::optional<QString> link;
        bool platformAccepts;
        bool enabled;
        bool launched;
        bool failed;
    };
    // The second row separates handing over from success: the launcher gets the link, answers
    // false, and the failure is logged. A file link, an unknown scheme and an address with an
    // unclosed bracket fail without reaching the launcher. A null or absent link disables the
    // button, and calling the join action anyway neither launches nor logs.
    const Case cases[] = {
        {QStringLiteral("https://velmora.example/join/abc"), true, true, true, false},
        {QStringLiteral("https://velmora.example/join/abc"), false, true, true, true},
        {QStringLiteral("file:///etc/passwd"), true, true, false, true},
        {QStringLiteral("velmora-helper://run"), true, true, false, true},
        {QStringLiteral("http://[::1"), true, true, false, true},
        {QString(), true, false, false, false},
        {std::nullopt, true, false, false, false},
    };
    for (const Case& c : cases) {
        // Shared, so the test can still read the recorded links after giving the launcher to
        // ExternalLinkUtil.
        auto launcher = std::make_shared<RecordingLauncher>(c.platformAccepts);
        ExternalLinkUtil::setLauncher(launcher);
        NotificationItem item = itemOf(NT::directChatExternalInvitation);
        item.actionUrl = c.link;
        ExternalInvitationSheet sheet(item);
        const std::string name = c.link.value_or("(none)").toStdString();
        EXPECT_EQ(sheet.joinButton()->isEnabled(), c.enabled) << name;
        EXPECT_EQ(sheet.joinButton()->text(), QStringLiteral("To Join Direct Chat"));
        DevLogCapture log;
        QCoro::Task<void> joining = sheet.openInvitationLink();
        // Lets the coroutine proceed by running the event loop, at most 20 times, so a join that
        // never finishes ends in failed checks and not in a hang.
        for (int i = 0; i < 20 && !joining.isReady(); ++i) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(!launcher->launched.isEmpty(), c.launched) << name;
        const bool logged = log.lines.contains(
            QStringLiteral("ExternalInvitationSheet: Failed to launch external invitation link"));
        EXPECT_EQ(logged, c.failed) << name;
        // The failure line must not repeat the link. The word looked for comes from the file link
        // in the table.
        for (const QString& line : log.lines) {
            EXPECT_FALSE(line.contains(QStringLiteral("passwd"))) << line.toStdString();
        }
    }
    // The launcher is set for the whole process, so the recording one is taken out before other
    // tests run.
    ExternalLinkUtil::setLauncher(nullptr);
    NotificationItem room = itemOf(NT::conversationExternalInvitation);
    EXPECT_EQ(ExternalInvitationSheet(room).joinButton()->text(),
              QStringLiteral("To Join Chat Room"));
}

} // namespace
