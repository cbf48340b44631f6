/*
 * Checks the sheets that show core memories on top of a page: the pending list, the detail sheet
 * and the announcement view. Each test opens a window with an empty home page, starts the sheet as
 * a task and waits until its widget is visible. Visible label texts, named child widgets and the
 * number of routes then tell what the sheet shows and whether it has closed. Deferred routes and
 * the virtual clock hold the loading and offline states still for as long as a test needs them.
 */
#include "core_memory_fixture.h"

#include "common_widget/common_svg.h"
#include "common_widget/pending_list/pending_list_card.h"
#include "common_widget/pending_list/pending_list_side_sheet.h"
#include "common_widget/pending_list/pending_schedule_pill.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/views/disconnected_view.h"
#include "fake_http_responder.h"
#include "features/conversation/presentation/core_memory/widgets/announcement_modal_parts.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_attachments_section.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_detail_sheet.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_pending_list_side_sheet.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_type_helpers.h"
#include "features/conversation/presentation/offered/announcement_view_sheet.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

class CoreMemorySheetsTest : public CoreMemoryFixture {
protected:
    void SetUp() override {
        CoreMemoryFixture::SetUp();
        Navigator::setAnimationsEnabled(false);
        // Answers from the set below when asked, so a test changes permissions before openWindow()
        // builds the container.
        extraOverrides.push_back(hasPermissionProvider.overrideWith(
            [this](Ref&, const QString& slug) { return permissions.contains(slug); }));
    }
    void TearDown() override {
        // The widgets go before the container they use. Tests that already deleted the window set
        // the pointer to null, which makes this delete do nothing.
        delete window;
        CoreMemoryFixture::TearDown();
        Navigator::setAnimationsEnabled(true);
    }
    // Starts a new container as well, so it can be called again in one test once the earlier
    // window and container are gone.
    void openWindow() {
        start();
        window = new QWidget;
        window->resize(1280, 900);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(window);
        column->addWidget(navigator);
        // An empty page is enough: the sheets only need a widget below the navigator to open from.
        home = new QWidget;
        navigator->setHome(home);
        window->show();
    }
    // Finds the first child of the type, or the one with the given object name, and waits until it
    // is visible. If the wait runs out, the result is the last find: null, or a widget that is
    // still hidden.
    template <class W> W* shown(const char* name = nullptr) {
        W* found = nullptr;
        SocketHarness::spin([&] {
            found = name ? window->findChild<W*>(name) : window->findChild<W*>();
            return found && found->isVisible();
        });
        return found;
    }
    // Visibility is judged relative to root, so labels hidden inside it are left out whatever the
    // state of its parents. The result holds whole label texts; contains() on it therefore needs
    // an exact match.
    QStringList labelTexts(QWidget* root) {
        QStringList texts;
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (label->isVisibleTo(root)) {
                texts.append(label->text());
            }
        }
        return texts;
    }

    QSet<QString> permissions;
    QWidget* window = nullptr;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
};

// Collects a repeated key such as status[] in order. The names are decoded first, as the brackets
// may be percent-encoded in the request.
QStringList decodedValues(const QUrlQuery& query, const QString& key) {
    QStringList values;
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == key) {
            values.append(value);
        }
    }
    return values;
}

// The audience is selected_roles with supervisor, which leads to the team icon that the detail
// sheet test expects. A nullopt title stands for a memory without one.
CoreMemory memory(const QString& type, const std::optional<QString>& title,
                  const QString& content = QStringLiteral("Remember the gate code.")) {
    CoreMemory m;
    m.id = QStringLiteral("m1");
    m.type = type;
    m.title = title;
    m.content = content;
    m.status = QStringLiteral("sent");
    m.audienceMode = QStringLiteral("selected_roles");
    m.audienceSystemRoles = {QStringLiteral("supervisor")};
    m.author.name = QStringLiteral("Thandar Aye");
    m.createdAt = QDateTime::fromString("2026-03-01T08:00:00Z", Qt::ISODate);
    return m;
}

} // namespace

// The mode decides first, and roles count only under selected_roles: management under
// selected_users still gets the lock. With both roles present, management wins over supervisor and
// gives the user icon. Anything not known, including an empty mode, ends at the lock.
TEST(CoreMemoryTypeHelpersTest, TheAudienceBadgeFollowsTheModeAndManagementComesFirst) {
    struct Case {
        QStringList roles;
        const char* mode;
        const char* icon;
    };
    const Case cases[] = {
        {{}, "all", "assets/svgs/web_icon.svg"},
        {{}, "selected_departments", "assets/svgs/organization_chart.svg"},
        {{"supervisor", "management"}, "selected_roles", "assets/svgs/user_icon.svg"},
        {{"supervisor"}, "selected_roles", "assets/svgs/team_icon.svg"},
        {{"staff"}, "selected_roles", "assets/svgs/lock_icon.svg"},
        {{"management"}, "selected_users", "assets/svgs/lock_icon.svg"},
        {{}, "", "assets/svgs/lock_icon.svg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoreMemoryTypeHelpers::audienceBadgeIcon(c.roles, c.mode), QString(c.icon))
            << c.mode << " " << c.roles.join(',').toStdString();
    }
    // Without a widget to take a language from, the English texts are used.
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    EXPECT_EQ(CoreMemoryTypeHelpers::labelFor("announcement", texts), "Announcement");
    EXPECT_EQ(CoreMemoryTypeHelpers::labelFor("memory", texts), "Memory");
    // A type without a translation is shown under its raw name instead of an empty label.
    EXPECT_EQ(CoreMemoryTypeHelpers::labelFor("minutes", texts), "minutes");
    EXPECT_EQ(CoreMemoryTypeHelpers::typeIcon("announcement"), "assets/svgs/marketing_icon.svg");
    EXPECT_EQ(CoreMemoryTypeHelpers::typeIcon("minutes"), "assets/svgs/dementia_icon.svg");
}

TEST_F(CoreMemorySheetsTest, ThePendingSheetShowsEachTypeItsPreviewAndTheSchedulePill) {
    // Minute 30 is later than minute 20, so p1 becomes card 0 and p2 card 1.
    QJsonObject scheduled = memoryRow("p1", minuteStamp(30), "draft", "announcement");
    scheduled.insert("scheduled_at", "2026-03-10T09:30:00Z");
    QJsonObject blank = memoryRow("p2", minuteStamp(20), "draft", "memory");
    // Spaces only: there is content, but no plain text that a preview could show.
    blank.insert("content", "   ");
    socket.backend.onJson("GET", "/core-company-memories", 200, page({scheduled, blank}, 1, 1, 2));
    openWindow();
    std::optional<QString> edited;
    QCoro::Task<void> opening = CoreMemoryPendingListSideSheet::open(
        home, *container, [&edited](const CoreMemory& m) { edited = m.id; });
    auto* sheet = shown<CoreMemoryPendingListSideSheet>();
    ASSERT_NE(sheet, nullptr);
    // The second card exists only once the reply has been turned into rows, so waiting for it
    // covers both cards.
    ASSERT_TRUE(SocketHarness::spin([&] { return sheet->card(1) != nullptr; }));

    QWidget* announcement = sheet->card(0);
    EXPECT_TRUE(labelTexts(announcement).contains("Announcement"));
    EXPECT_NE(announcement->findChild<QWidget*>("pending-memory-preview"), nullptr);
    auto* pill = announcement->findChild<PendingSchedulePill*>();
    // Only p1 has a scheduled_at; the pill must be missing from the other card below.
    ASSERT_NE(pill, nullptr);
    // Checks just the start of the tooltip and leaves the format of the time open.
    EXPECT_TRUE(pill->tooltip().startsWith("Scheduled for: ")) << pill->tooltip().toStdString();

    QWidget* draft = sheet->card(1);
    EXPECT_TRUE(labelTexts(draft).contains("Memory"));
    EXPECT_EQ(draft->findChild<QWidget*>("pending-memory-preview"), nullptr)
        << "no preview without plain text";
    EXPECT_EQ(draft->findChild<PendingSchedulePill*>(), nullptr);
    // The last list request must ask for drafts and for nothing else, which is what separates the
    // pending list from the feed.
    EXPECT_EQ(
        decodedValues(socket.backend.requestsTo("/core-company-memories").last().query, "status[]"),
        QStringList{"draft"});
}

// Both cases reply with the same empty page and differ only in the status code, so it is the
// status that chooses between the empty and the failed text.
TEST_F(CoreMemorySheetsTest, ThePendingSheetEmptyAndFailedViews) {
    struct Case {
        const char* name;
        int status;
        const char* shows;
    };
    for (const Case& c :
         {Case{"empty", 200, "No pending memories"},
          Case{"failed", 500, "Something went wrong on our side. Please try again."}}) {
        SCOPED_TRACE(c.name);
        socket.backend.onJson("GET", "/core-company-memories", c.status, page({}, 1, 1, 0));
        openWindow();
        QCoro::Task<void> opening = CoreMemoryPendingListSideSheet::open(home, *container, {});
        auto* sheet = shown<CoreMemoryPendingListSideSheet>();
        ASSERT_NE(sheet, nullptr);
        // The text is polled because the sheet is visible before the reply has arrived.
        ASSERT_TRUE(SocketHarness::spin([&] { return labelTexts(sheet).contains(c.shows); }))
            << labelTexts(sheet).join(" | ").toStdString();
        // Each case needs a new container, or the second sheet could show the list loaded by the
        // first. The window is deleted before it, and both pointers are left null for the next
        // round and for TearDown().
        delete window;
        window = nullptr;
        container->dispose();
        container.reset();
    }
}

TEST_F(CoreMemorySheetsTest, TheDetailSheetOffersEditOnlyWithThePermission) {
    struct Case {
        const char* name;
        bool granted;
    };
    for (const Case& c : {Case{"with edit_core_memory", true}, Case{"without", false}}) {
        SCOPED_TRACE(c.name);
        // Set before openWindow(), so the sheet is built with the permission already decided.
        permissions = c.granted ? QSet<QString>{"edit_core_memory"} : QSet<QString>{};
        openWindow();
        bool edited = false;
        QCoro::Task<void> opening = CoreMemoryDetailSheet::open(
            home, *container, memory("memory", QStringLiteral("Gate code")),
            [&edited] { edited = true; });
        auto* sheet = shown<CoreMemoryDetailSheet>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(labelTexts(sheet).contains("Gate code"));
        // The filter matches a part of the text, so whatever stands before the bar is left open.
        EXPECT_TRUE(labelTexts(sheet).filter("| Created By Thandar Aye").size() == 1);
        auto* badge = sheet->findChild<CommonSvg*>("coreMemoryAudienceBadge");
        ASSERT_NE(badge, nullptr);
        // Follows from the one role, supervisor, under selected_roles.
        EXPECT_EQ(badge->iconPath(), QString("assets/svgs/team_icon.svg"));
        auto* edit = sheet->findChild<CommonButton*>("coreMemoryDetailEdit");
        // Without the permission the button is not created at all, rather than being disabled.
        EXPECT_EQ(edit != nullptr, c.granted);
        if (edit) {
            edit->click();
            // The callback may come after the click has returned, since the sheet closes first;
            // one remaining route is the home page.
            ASSERT_TRUE(SocketHarness::spin([&] { return edited; }));
            EXPECT_EQ(navigator->routes().size(), 1) << "the sheet closes before the editor";
        }
        // Clears the window and then the container for the next case, in the same order as
        // TearDown().
        delete window;
        window = nullptr;
        container->dispose();
        container.reset();
    }
}

// The badge belongs to the title, so it disappears with it even though the audience is still set.
// The type label and the attachments must stay.
TEST_F(CoreMemorySheetsTest, TheDetailSheetWithoutATitleShowsNoBadgeAndListsAttachments) {
    openWindow();
    CoreMemory untitled = memory("announcement", std::nullopt);
    AttachmentModel file;
    file.id = QStringLiteral("f1");
    file.type = AttachmentType::file;
    file.fileUrl = QStringLiteral("http://127.0.0.1:1/f1/stock.pdf");
    file.fileName = QStringLiteral("stock.pdf");
    // One file is enough for the attachments section to be built.
    untitled.attachments = {file};
    QCoro::Task<void> opening = CoreMemoryDetailSheet::open(home, *container, untitled, {});
    auto* sheet = shown<CoreMemoryDetailSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChild<CommonSvg*>("coreMemoryAudienceBadge"), nullptr);
    EXPECT_TRUE(labelTexts(sheet).contains("Announcement"));
    auto* section = sheet->findChild<CoreMemoryAttachmentsSection*>();
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(labelTexts(section).contains("Attachments"));
}

// With no id there is nothing to load, so the view goes straight to its error state.
TEST_F(CoreMemorySheetsTest, TheViewWithoutAnIdSaysSoAndSendsNothing) {
    openWindow();
    QCoro::Task<void> opening = AnnouncementViewSheet::show(home, *container, std::nullopt);
    auto* view = shown<AnnouncementViewSheet>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->shownKind(), QString("error"));
    EXPECT_TRUE(SocketHarness::spin(
        [&] { return labelTexts(view).contains("Unexpected error occurred"); }));
    // Gives a request time to show up. The check covers the whole log, not just one route, and no
    // list is being watched that could add to it.
    settle();
    EXPECT_EQ(socket.backend.requests().size(), 0);
}

// Opens the same announcement twice and closes it with its button each time. Two rounds show that
// nothing is kept from the first: the loading state and the request must both come again.
TEST_F(CoreMemorySheetsTest, TheViewShowsTheItemAndClosingItMarksNothingSeen) {
    QJsonObject row = memoryRow("a7", "2026-03-01T08:00:00Z", "sent", "announcement");
    // An empty title counts as no title, so the title label must not be created.
    row.insert("title", "");
    row.insert("attachments", QJsonArray{QJsonObject{{"id", "f1"},
                                                     {"data_type", "file"},
                                                     {"file_url", "http://127.0.0.1:1/f1/plan.pdf"},
                                                     {"file_name", "plan.pdf"}}});
    std::vector<QPointer<FakeHttpResponder>> held;
    socket.backend.onDeferred("GET", "/core-company-memories/{id}",
                              [&held](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                  held.emplace_back(responder);
                              });
    openWindow();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        // The view gets the virtual clock, so its skeleton moves only when the test advances the
        // time.
        QCoro::Task<void> showing =
            AnnouncementViewSheet::show(home, *container, QStringLiteral("a7"), &socket.time);
        auto* view = shown<AnnouncementViewSheet>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->shownKind(), QString("loading"));
        auto* skeleton = view->findChild<AnnouncementBodySkeleton*>();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->barCount(), 8);
        const qreal before = skeleton->phase();
        // 300 ms of a 1,200 ms sweep is 300 / 1200 = 0.25 of the phase.
        socket.time.advance(300);
        EXPECT_NEAR(skeleton->phase() - before, 0.25, 1e-9) << "a sweep takes 1,200 ms";
        ASSERT_TRUE(SocketHarness::spin([&] { return int(held.size()) == opening; }))
            << "each opening loads again";
        // Answers the newest request; the responder from the first round has already been used.
        held.back()->send(FakeHttpReply::json(200, QJsonObject{{"data", row}}));
        ASSERT_TRUE(SocketHarness::spin([&] { return view->shownKind() == "item"; }));
        EXPECT_EQ(view->findChild<QLabel*>("announcementItemTitle"), nullptr);
        EXPECT_NE(view->findChild<CoreMemoryAttachmentsSection*>(), nullptr);
        // Anchored at the start of the label, and open after the dot, where the time follows.
        EXPECT_TRUE(SocketHarness::spin([&] {
            return labelTexts(view)
                       .filter(QRegularExpression("^Published by Aung Min Thu · "))
                       .size() == 1;
        })) << labelTexts(view).join(" | ").toStdString();
        auto* ok = view->findChild<CommonButton*>("announcementAcknowledge");
        ASSERT_NE(ok, nullptr);
        ok->click();
        // Only the home page is left, so the sheet has really closed before the next round opens
        // another.
        ASSERT_TRUE(SocketHarness::spin([&] { return navigator->routes().size() == 1; }));
    }
    settle();
    // Looks through the requests of both rounds after a last wait, so a late one is caught too.
    for (const FakeHttpRequest& request : socket.backend.requests()) {
        EXPECT_FALSE(request.path.endsWith("/seen")) << request.path.toStdString();
    }
}

// Takes the server away, lets the client use up its retries, and brings the server back before
// retry is pressed. The same view has to go from disconnected to the loaded item without being
// opened again.
TEST_F(CoreMemorySheetsTest, OfflineTheViewOffersARetryThatLoadsAgain) {
    std::vector<QPointer<FakeHttpResponder>> held;
    socket.backend.onDeferred("GET", "/core-company-memories/{id}",
                              [&held](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                  held.emplace_back(responder);
                              });
    openWindow();
    // No connection: the server is down when the view opens.
    const quint16 httpPort = socket.backend.httpPort();
    // Both ports are noted before the stop because the client's base URL was fixed in SetUp(); the
    // server has to come back at the same address.
    const quint16 socketPort = socket.backend.socketPort();
    socket.backend.stop();
    // The kept-alive connection learns of the close a few turns later.
    settle(100);
    QCoro::Task<void> showing =
        AnnouncementViewSheet::show(home, *container, QStringLiteral("a7"), &socket.time);
    auto* view = shown<AnnouncementViewSheet>();
    ASSERT_NE(view, nullptr);
    // The client's retries wait on the virtual clock.
    ASSERT_TRUE(SocketHarness::spin([&] {
        // Moves the clock by a second on each poll, so every pending wait ends however many
        // retries there are. With a still clock the view would stay in its loading state.
        socket.time.advance(1000);
        return view->shownKind() == "disconnected";
    })) << view->shownKind().toStdString();
    // The deferred route was registered before the stop and is still in force, so the retry
    // arrives in held.
    ASSERT_TRUE(socket.backend.start(QHostAddress::LocalHost, httpPort, socketPort));
    auto* offline = view->findChild<DisconnectedView*>();
    ASSERT_NE(offline, nullptr);
    offline->retryButton()->click();
    // Exactly one: the attempts made while the server was down never reached a handler.
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 1; }));
    // Looked up again rather than reusing the pointer, as the view may have rebuilt its content
    // after the click.
    offline = view->findChild<DisconnectedView*>();
    ASSERT_NE(offline, nullptr);
    EXPECT_TRUE(offline->retryButton()->isLoading()) << "the retry shows as running";
    held.back()->send(FakeHttpReply::json(
        200,
        QJsonObject{{"data", memoryRow("a7", "2026-03-01T08:00:00Z", "sent", "announcement")}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return view->shownKind() == "item"; }));
    // The rebuilt content shows one turn of the event loop after it is laid out.
    EXPECT_TRUE(SocketHarness::spin([&] { return labelTexts(view).contains("Memory a7"); }));
}

// The request succeeds, but the body is an array where an object is expected. That is an error of
// its own kind and not a lost connection, so the view shows the message and not the retry.
TEST_F(CoreMemorySheetsTest, OtherFailuresShowTheMessageWithoutTheExceptionPrefix) {
    socket.backend.onJson("GET", "/core-company-memories/{id}", 200, QJsonArray{1});
    openWindow();
    QCoro::Task<void> showing =
        AnnouncementViewSheet::show(home, *container, QStringLiteral("a7"), &socket.time);
    auto* view = shown<AnnouncementViewSheet>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SocketHarness::spin([&] { return view->shownKind() == "error"; }));
    EXPECT_TRUE(SocketHarness::spin([&] {
        // The whole label has to equal this text, so an exception name in front of it would make
        // the check fail.
        return labelTexts(view).contains("Failed to fetch core memory: unexpected response");
    })) << labelTexts(view).join(" | ").toStdString();
}
