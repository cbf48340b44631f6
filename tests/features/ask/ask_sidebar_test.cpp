/*
 * Drives the chat-history sidebar, the clean-up flow and the narrow-window pages as real widgets
 * against a fake HTTP backend. AskSidebarTest lays the shared ground: SetUp wires repository and
 * services to that backend, openPage puts sidebar and flow into a Navigator, and two further
 * fixtures build on it. Tests fill fields such as sessions, behavior or cleanupStatus, which the
 * reply handlers read when a request arrives, so they must be set before the request they should
 * affect. Outcomes are read from provider state, widget getters, recorded toasts and the request
 * log, with waitFor or drainEvents between asynchronous steps.
 */
#include "ask_fixture.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/tables/paginated_list_view.h"
#include "core/session/app_keys.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/data/datasources/cleanup_remote_data_source.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/data/repositories/llm_repository_impl.h"
#include "features/ask/presentation/pages/ask_cleanup_flow.h"
#include "features/ask/presentation/pages/ask_mobile_cleanup_page.h"
#include "features/ask/presentation/pages/ask_mobile_history_page.h"
#include "features/ask/presentation/pages/llm_session_actions.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"
#include "features/ask/presentation/providers/llm_sidebar_providers.h"
#include "features/ask/presentation/providers/personal_chat_providers.h"
#include "features/ask/presentation/widgets/ask_mobile_rows.h"
#include "features/ask/presentation/widgets/balance_amount_label.h"
#include "features/ask/presentation/widgets/cleanup_schedule_side_sheet.h"
#include "features/ask/presentation/widgets/llm_chat_history_sidebar.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "l10n/app_localizations_scope.h"
#include "recording_toasts.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

using ask::CleanupOption;
using ask::LlmChatHistorySidebar;

namespace {

// `minute` counts from 09:00 UTC, so 50 gives 09:50 and 100 gives 10:40; a higher number means a
// newer session. QTime wraps at midnight, so values must stay below 900 to keep that order.
// Created and updated times are equal, which leaves no doubt about the order whichever of them is
// used.
QJsonObject sidebarSession(const QString& id, const QString& title, int minute) {
    const QString at = QDateTime(QDate(2024, 3, 1), QTime(9, 0).addSecs(minute * 60), Qt::UTC)
                           .toString(Qt::ISODateWithMs);
    return {{"id", id},       {"llm_config_id", "cfg"}, {"provider", "chatgpt"},
            {"title", title}, {"created_at", at},       {"updated_at", at}};
}

} // namespace

// The sidebar and the clean-up flow inside a navigator over the fake backend, with the
// provider list holding one ChatGPT configuration "cfg".
class AskSidebarTest : public AskTest {
protected:
    void SetUp() override {
        // Without transitions a pushed or popped route does not need real time to settle before
        // its widgets are checked.
        Navigator::setAnimationsEnabled(false);
        // The controller is a process-wide instance, so the mode is set here rather than taken
        // from whatever ran before.
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // The lambda reads `repo` when the provider is first built, not now, while `repo` is still
        // null. It is assigned further down, once the base fixture has set up, so nothing may read
        // this provider before that point.
        extraOverrides.push_back(ask::llmRepositoryProvider.overrideWith(
            [this](Ref&) -> std::shared_ptr<ask::LlmRepository> { return repo; }));
        // This service is a different object from the one inside `repo`, but both talk through the
        // same `api` and therefore reach the same fake backend.
        extraOverrides.push_back(aiApiServiceProvider.overrideWith(
            [this](Ref&) { return std::make_shared<AiApiService>(*api); }));
        extraOverrides.push_back(ask::cleanupRemoteDataSourceProvider.overrideWith(
            [this](Ref&) -> std::shared_ptr<ask::CleanupRemoteDataSource> {
                return std::make_shared<ask::CleanupRemoteDataSourceImpl>(*api);
            }));
        Company company;
        company.id = QStringLiteral("co1");
        extraOverrides.push_back(ask::companyProvider.overrideWithValue(company));
        // The overrides have to be in extraOverrides before this call, while `api` and `db`, used
        // right below, are ready only after it. That is why the set-up is split around this line.
        AskTest::SetUp();
        repo = std::make_shared<ask::LlmRepositoryImpl>(
            std::make_shared<AiApiService>(*api),
            std::make_shared<ask::LlmLocalDataSource>(db->cachedLlmSessionsDao(),
                                                      db->cachedLlmMessagesDao()),
            h.time);
        // The one configuration ties provider "chatgpt" to id "cfg". Histories are looked up by
        // the first and chat messages by the second, and openPage waits until this mapping can be
        // resolved.
        h.backend.on("GET", "/llm/configs", [](const FakeHttpRequest&) {
            return FakeHttpReply::json(
                200, QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "cfg"},
                                                                 {"provider", "chatgpt"},
                                                                 {"name", "ChatGPT"},
                                                                 {"api_key", "sk-test-12345"}}}}});
        });
        // `behavior` is read when a request comes in, so a test can change it and invalidate the
        // provider to get a new answer.
        h.backend.on("GET", "/bot-behaviors", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", behavior}});
        });
        serveSessions();
        servePages({});
    }
    void TearDown() override {
        // The key is detached while the navigator still exists, so it does not keep a pointer to a
        // destroyed one. The navigator goes before the base fixture is torn down, because its
        // widgets were built on the container.
        navigatorKey.attach(nullptr);
        navigator.reset();
        AskTest::TearDown();
        // AppToast was given plain pointers to members of this fixture, and both must be cleared
        // before the fixture is destroyed.
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // GET /llm/chat-histories: `sessions` in pages of `perPage`.
    void serveSessions() {
        h.backend.on("GET", "/llm/chat-histories", [this](const FakeHttpRequest& r) {
            // A missing or unreadable page number turns into 0 and is raised to 1, the first page.
            const int page = std::max(1, r.query.queryItemValue("page").toInt());
            QJsonArray items;
            // Sessions go out in the order in which the test listed them, with no sorting. With 60
            // of them and 30 per page, page 1 carries indexes 0 to 29 and page 2 carries 30 to 59;
            // a page past the end comes back empty.
            for (int i = (page - 1) * perPage; i < std::min<int>(page * perPage, sessions.size());
                 ++i) {
                items << sessions[i];
            }
            // Rounds up: 60 sessions give (60 + 29) / 30 = 2 and 61 give 3. No sessions would give
            // 0, so the result is kept at 1 or more.
            const int last = std::max<int>(1, (sessions.size() + perPage - 1) / perPage);
            return FakeHttpReply::json(
                200,
                QJsonObject{{"data", items},
                            {"meta", QJsonObject{{"current_page", page}, {"last_page", last}}}});
        });
    }

    // A window of `width` with the page (a plain widget holding the sidebar) as home.
    void openPage(int width = 1280, bool withProvider = true) {
        // Assigning a new navigator destroys the previous one, if there still is one. Tests that
        // change backend data between rounds reset it themselves first, so the old widgets do not
        // react to the change.
        navigator = std::make_unique<Navigator>();
        navigator->resize(width, 800);
        page = new QWidget;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        navigator->setHome(page);
        new AppLocalizationsScope(navigator.get());
        navigatorKey.attach(navigator.get());
        // The provider list loads its configurations first.
        container->read(aiProvidersProvider);
        // Selecting a provider makes sense only once its configuration id can be found, so the
        // page waits for the list before it goes on.
        ASSERT_TRUE(until([&] {
            return ask::LlmSessionActions::resolveLlmConfigId(*container, "chatgpt") ==
                   QStringLiteral("cfg");
        }));
        if (withProvider) {
            container->read(ask::selectedAiProviderIdProvider).set(QStringLiteral("chatgpt"));
        }
        sidebar = new LlmChatHistorySidebar(*container);
        row->addWidget(sidebar);
        // The stretch takes up the spare room, so the sidebar is not pulled wider than the width
        // it asks for and that width can be compared exactly.
        row->addStretch(1);
        flow = new ask::AskCleanupFlow(*container, page);
        row->addWidget(flow->buildCleanupDropdown());
        navigator->show();
        if (withProvider) {
            // Page 1 has been answered (the list may start from the cache first).
            ASSERT_TRUE(
                until([&] { return histories().currentPage >= 1 && !histories().isLoading; }));
        }
        drainEvents();
    }
    // Reads the provider afresh at each call, so a polling condition sees the newest state. The
    // key here is the provider name, whereas chat() uses the configuration id.
    const ask::LlmChatHistoriesState& histories() {
        return container->read(ask::llmChatHistoriesProvider("chatgpt")).state();
    }
    ask::LlmMessageNotifier& chat() {
        return container->read(ask::llmMessageListProvider("cfg")).notifier();
    }

    // Gives null when the current route is not a modal or shows something other than a
    // confirmation, which lets tests poll it until the dialog appears.
    CommonConfirmDialog* dialog() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    // Searches below the view of the current route, so a widget on a covered route is not found.
    // Null means that it is not on top, which tests also use to see that a sheet has closed.
    template <class W> W* top() const {
        Route* route = navigator->currentRoute();
        return route && route->view() ? route->view()->findChild<W*>() : nullptr;
    }
    // ASSERT_TRUE can be used only in a function returning void, which is why this helper wraps it
    // and returns nothing.
    void waitFor(const std::function<bool()>& done) { ASSERT_TRUE(until(done)); }
    // The backend's log is looked up by path alone, so the method is filtered here; a GET on the
    // same path does not count towards a DELETE.
    int requestsTo(const QString& method, const QString& path) const {
        int n = 0;
        for (const auto& r : h.backend.requestsTo(path)) {
            n += r.method == method.toLatin1() ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<ask::LlmRepositoryImpl> repo;
    RecordingToasts toasts;
    // Served as they stand, so tests list them newest first. The DELETE handlers leave this list
    // untouched.
    QJsonArray sessions;
    int perPage = 30;
    // A test replaces the "providers" part and keeps the "bot_behavior" part as it is.
    QJsonObject behavior{{"bot_behavior", QJsonObject{{"id", "b1"}, {"name", "Nova"}}},
                         {"providers", QJsonArray{}}};
    std::unique_ptr<Navigator> navigator;
    // These three pointers belong to the latest openPage call and are null before the first one.
    QWidget* page = nullptr;
    LlmChatHistorySidebar* sidebar = nullptr;
    ask::AskCleanupFlow* flow = nullptr;
};

// Each case runs on a newly opened page. An empty history says "No chats yet" even while a query
// is set; "No matching chats" needs sessions that the query has filtered out. The clear pill
// depends on there being sessions, not on whether they match, so "zebra" shows no rows but keeps
// the pill.
TEST_F(AskSidebarTest, TheBodyFollowsTheSessionsAndTheSearch) {
    struct Case {
        const char* name;
        QStringList titles;
        QString query;
        QString message;
        QStringList shown;
        bool pill;
    };
    const QList<Case> cases{
        {"nothing listed", {}, "", "No chats yet", {}, false},
        {"nothing listed, searching", {}, "plan", "No chats yet", {}, false},
        {"no match", {"Trip plan", "Budget"}, "zebra", "No matching chats", {}, true},
        {"matches in any case",
         {"Trip PLAN", "Budget", "plans"},
         "  Plan ",
         "",
         {"s0", "s2"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sessions = {};
        for (int i = 0; i < c.titles.size(); ++i) {
            // The minutes fall as the index rises (50, 49, 48), so s0 is the newest and the
            // expected ids come in index order.
            sessions << sidebarSession(QStringLiteral("s%1").arg(i), c.titles[i], 50 - i);
        }
        // The order matters: the old page goes first, then the cached sessions, then the provider
        // state. Sessions left in the cache or the provider could otherwise turn up in the next
        // case.
        navigator.reset();
        drainEvents();
        awaitVoid(repo->purgeCachedSessionsByProvider("chatgpt"));
        container->invalidate(ask::llmChatHistoriesProvider("chatgpt"));
        container->read(ask::chatSearchQueryProvider).set(c.query);
        openPage();
        EXPECT_EQ(sidebar->bodyMessage(), c.message);
        // For "  Plan " the blanks are trimmed and case is ignored, so "Trip PLAN" (s0) and
        // "plans" (s2) stay and "Budget" (s1) drops out.
        EXPECT_EQ(sidebar->shownSessionIds(), c.shown);
        // isVisibleTo asks about the pill relative to the sidebar, so the answer does not depend
        // on the state of the widgets above it.
        EXPECT_EQ(sidebar->clearSessionPill()->isVisibleTo(sidebar), c.pill);
        // The field keeps the query as it was set, blanks included; trimming affects the matching
        // alone.
        EXPECT_EQ(sidebar->searchField()->text(), c.query);
    }
}

TEST_F(AskSidebarTest, NoFurtherPageWhileSearchingAndTheNextOneWithout) {
    for (int i = 0; i < 60; ++i) {
        sessions << sidebarSession(QStringLiteral("s%1").arg(i), QStringLiteral("Chat %1").arg(i),
                                   100 - i);
    }
    openPage();
    ASSERT_EQ(histories().sessions.size(), 30);
    // The count is taken after page 1 has arrived, so any later rise would mean that another page
    // was asked for.
    const int before = int(h.backend.requestsTo("/llm/chat-histories").size());
    sidebar->searchField()->setText(QStringLiteral("chat"));
    // The key press takes the route of real typing, and the provider must end up with the whole
    // text, "chat" plus "1".
    QTest::keyClick(sidebar->searchField()->lineEdit(), Qt::Key_1);
    ASSERT_EQ(container->read(ask::chatSearchQueryProvider).state(), "chat1");
    QListView* view = sidebar->list()->view();
    // Scrolling to the end and calling checkLoadMore is what fetches page 2 further down. Here the
    // same two steps must send nothing because a query is set.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    sidebar->list()->checkLoadMore();
    drainEvents();
    EXPECT_EQ(int(h.backend.requestsTo("/llm/chat-histories").size()), before);

    container->read(ask::chatSearchQueryProvider).set(QString());
    drainEvents();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    sidebar->list()->checkLoadMore();
    // With the query gone the same steps load the remaining 30 sessions, which are added to the
    // first 30 rather than replacing them.
    waitFor([&] { return histories().sessions.size() == 60; });
    EXPECT_EQ(sidebar->shownSessionIds().size(), 60);
}

// The sidebar has its expanded width, its collapsed width or none at all. No provider or a 700
// wide window takes it away completely, and takesSpace must agree with the width in each case.
TEST_F(AskSidebarTest, WidthFollowsTheWindowTheProviderAndTheFold) {
    struct Case {
        const char* name;
        int window;
        bool provider;
        bool collapsed;
        int width;
    };
    for (const Case& c :
         {Case{"desktop", 1280, true, false, LlmChatHistorySidebar::kExpandedWidth},
          Case{"folded", 1280, true, true, LlmChatHistorySidebar::kCollapsedWidth},
          Case{"no provider", 1280, false, false, 0}, Case{"narrow", 700, true, false, 0}}) {
        SCOPED_TRACE(c.name);
        // openPage sets a provider but does not clear one, so without this line "no provider"
        // would inherit the selection of the case before it.
        container->read(ask::selectedAiProviderIdProvider).set(std::nullopt);
        container->read(ask::sidebarCollapsedProvider).set(c.collapsed);
        openPage(c.window, c.provider);
        EXPECT_EQ(sidebar->width(), c.width);
        EXPECT_EQ(sidebar->takesSpace(), c.width > 0);
    }
    // Unfolding from the strip, folding from the panel.
    container->read(ask::sidebarCollapsedProvider).set(true);
    openPage();
    QTest::mouseClick(sidebar->expandButton(), Qt::LeftButton);
    EXPECT_EQ(sidebar->width(), LlmChatHistorySidebar::kExpandedWidth);
    QTest::mouseClick(sidebar->collapseButton(), Qt::LeftButton);
    EXPECT_EQ(sidebar->width(), LlmChatHistorySidebar::kCollapsedWidth);
    // Widening a narrow window brings it back.
    navigator->resize(700, 800);
    drainEvents();
    container->read(ask::sidebarCollapsedProvider).set(false);
    // Unfolding does not bring the sidebar back while the window is narrow. The setting is kept,
    // though, and takes effect once the window is 1280 wide again.
    EXPECT_FALSE(sidebar->takesSpace());
    navigator->resize(1280, 800);
    drainEvents();
    EXPECT_EQ(sidebar->width(), LlmChatHistorySidebar::kExpandedWidth);
}

// The label shows what is left and the bar shows the share used. A null quota, or no entry for the
// selected provider, reads "Unlimited" and has no bar, which nullopt stands for here; that differs
// from a bar at 0.0.
TEST_F(AskSidebarTest, BalanceOfTheSelectedProvider) {
    struct Case {
        const char* name;
        QJsonObject entry;
        QString text;
        std::optional<double> bar;
    };
    // Worked values: 500 used of 2000 gives 0.25, with 1500 left shown as "1.5K Tk". 300 used of
    // 100 would be 3.0 and is held at 1.0. A quota of 0 gives 0.0 instead of a division by zero,
    // and a quota without usage counts as fully left.
    const QList<Case> cases{
        {"no quota", {{"provider", "chatgpt"}, {"quota", QJsonValue()}}, "Unlimited", std::nullopt},
        {"remaining",
         {{"provider", "chatgpt"}, {"quota", 2000}, {"used", 500}, {"remaining", 1500}},
         "1.5K Tk",
         0.25},
        {"quota only", {{"provider", "chatgpt"}, {"quota", 1000}}, "1K Tk", 0.0},
        {"overused",
         {{"provider", "chatgpt"}, {"quota", 100}, {"used", 300}, {"remaining", 0}},
         "0 Tk",
         1.0},
        {"zero quota", {{"provider", "chatgpt"}, {"quota", 0}, {"used", 3}}, "0 Tk", 0.0},
        {"another provider", {{"provider", "gemini"}, {"quota", 10}}, "Unlimited", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        behavior["providers"] = QJsonArray{c.entry};
        navigator.reset();
        drainEvents();
        // The response is kept by its provider, so it must be dropped after `behavior` has changed
        // for the new entry to be fetched.
        container->invalidate(botBehaviorResponseProvider);
        openPage();
        // openPage waits for the sessions but not for this response. The drainEvents that follows
        // lets the label and the bar pick up the value.
        waitFor([&] { return container->read(botBehaviorResponseProvider).state().hasValue(); });
        drainEvents();
        EXPECT_EQ(sidebar->balanceLabel()->shownText(), c.text);
        EXPECT_EQ(sidebar->balanceBar()->progress(), c.bar);
    }
}

TEST_F(AskSidebarTest, RowMenuEntriesAndTheirToasts) {
    sessions << sidebarSession("s1", "First", 10);
    openPage();
    CommonPopupMenu* menu = sidebar->openRowMenu("s1");
    ASSERT_NE(menu, nullptr);
    QStringList labels;
    for (CommonPopupMenuItem* item : menu->items()) {
        labels << item->label();
    }
    EXPECT_EQ(labels, (QStringList{"Share", "Rename", "Pin Chat", "Archive", "Delete"}));
    EXPECT_EQ(menu->items().last()->textColor(), QColor::fromRgba(0xFFEF4444));
    menu->close();
    // "delete" is left out because it asks for confirmation first; it has a test of its own. These
    // four do nothing but show a toast.
    for (const char* action : {"share", "rename", "pin", "archive"}) {
        sidebar->handleChatAction(QString::fromLatin1(action), "s1");
        // AppToast takes its time from h.time, which moves only by hand, so this puts time between
        // one toast and the next.
        h.time.advance(3000);
    }
    // The recorder keeps the texts in order of appearance, so this also shows that each action
    // produced exactly one toast.
    EXPECT_EQ(toasts.texts(), (QStringList{"Share coming soon", "Rename coming soon",
                                           "Pin Chat coming soon", "Archive coming soon"}));
    EXPECT_EQ(requestsTo("DELETE", "/llm/delete-session/s1"), 0);
}

// The steps build on one another: dismissing, deleting a session that is not open, then clearing
// everything. Toast texts add up across them, which is why the last step waits for a second one.
TEST_F(AskSidebarTest, DeletingAndClearingSessions) {
    enum class Reply { confirm, cancel, cross };
    sessions << sidebarSession("open", "Open one", 20) << sidebarSession("other", "Other", 10);
    h.backend.on("DELETE", "/llm/delete-session/other", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"message", "ok"}});
    });
    h.backend.on("DELETE", "/llm/sessions/by-provider", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"message", "ok"}});
    });
    openPage();
    container->read(ask::selectedLlmSessionProvider).set(QStringLiteral("open"));
    // Waits for a confirmation and then presses one of its three ways out. The casts give the
    // branches of the conditional one common type, QWidget*.
    const auto reply = [&](Reply how) {
        waitFor([&] { return dialog() != nullptr; });
        CommonConfirmDialog* shown = dialog();
        QTest::mouseClick(how == Reply::confirm  ? static_cast<QWidget*>(shown->confirmButton())
                          : how == Reply::cancel ? static_cast<QWidget*>(shown->cancelButton())
                                                 : static_cast<QWidget*>(shown->closeCross()),
                          Qt::LeftButton);
    };

    // Dismissed confirmations change nothing and say nothing.
    for (Reply how : {Reply::cancel, Reply::cross}) {
        sidebar->handleChatAction("delete", "other");
        reply(how);
        drainEvents();
    }
    EXPECT_EQ(requestsTo("DELETE", "/llm/delete-session/other"), 0);
    EXPECT_TRUE(toasts.texts().isEmpty());

    // Deleting another session leaves the open chat as it is.
    sidebar->handleChatAction("delete", "other");
    // The title is read with no wait in between, so handleChatAction has to have the dialog up by
    // the time it returns.
    ASSERT_EQ(dialog()->titleLabel()->text(), "Delete session?");
    reply(Reply::confirm);
    waitFor([&] { return !toasts.texts().isEmpty(); });
    EXPECT_EQ(toasts.texts(), QStringList{"Session deleted successfully"});
    EXPECT_EQ(container->read(ask::selectedLlmSessionProvider).state(), QStringLiteral("open"));
    // The backend still lists both sessions, because its DELETE handler merely answers "ok". The
    // row therefore has to vanish through the app's own state; a fresh load of page 1 would bring
    // it back.
    EXPECT_EQ(sidebar->shownSessionIds(), QStringList{"open"});

    // Clearing all: the open chat starts anew.
    h.time.advance(3000);
    QTest::mouseClick(sidebar->clearSessionButton(), Qt::LeftButton);
    ASSERT_EQ(dialog()->titleLabel()->text(), "Clear all sessions?");
    reply(Reply::confirm);
    waitFor([&] { return toasts.texts().size() == 2; });
    EXPECT_EQ(toasts.texts().last(), "All sessions cleared");
    // Clearing also drops the selection, unlike the single deletion above, since the open session
    // is among those removed.
    EXPECT_EQ(container->read(ask::selectedLlmSessionProvider).state(), std::nullopt);
    EXPECT_EQ(sidebar->bodyMessage(), "No chats yet");
    EXPECT_FALSE(sidebar->clearSessionPill()->isVisibleTo(sidebar));
}

// ---- clean-up --------------------------------------------------------------------------

class AskCleanupTest : public AskSidebarTest {
protected:
    // Both clean-up handlers read cleanupStatus when they answer, so a test can switch from
    // success to failure halfway. They send the same message either way; it is expected as a toast
    // only when the status is 500.
    void SetUp() override {
        AskSidebarTest::SetUp();
        h.backend.on("POST", QStringLiteral("/conversation/ask-u1/retention"),
                     [this](const FakeHttpRequest& r) {
                         retentionBodies << QJsonDocument::fromJson(r.body).object();
                         return FakeHttpReply::json(cleanupStatus,
                                                    QJsonObject{{"message", "Server said no"}});
                     });
        h.backend.on("POST", QStringLiteral("/conversation/ask-u1/messages/clear-by-time"),
                     [this](const FakeHttpRequest&) {
                         ++clears;
                         return FakeHttpReply::json(cleanupStatus,
                                                    QJsonObject{{"message", "Server said no"}});
                     });
        // Takes the place of the empty thread served by the base fixture, so the assistant has
        // three messages whose fate can be checked.
        servePages({askRows(1, 3)});
    }
    // Opens without a provider selected, so the clean-up acts on the company assistant's
    // conversation. The slug is set first because the page is built from it.
    void openAssistant() {
        container->read(ask::personalChatSlugProvider).set(QString::fromLatin1(slug));
        openPage(1280, false);
        openSettled();
    }
    ask::CleanupScheduleSideSheet* sheet() const { return top<ask::CleanupScheduleSideSheet>(); }
    // Picks `option` from the desktop menu and waits for the schedule sheet.
    QCoro::Task<void> pick(CleanupOption option) {
        // QCoro tasks start running at once, so the menu comes up without the task being awaited.
        // The task is returned unfinished, as the flow still has to go through the sheet and the
        // dialog; the callers wait for those themselves.
        QCoro::Task<void> running = flow->showCleanupMenu();
        // EXPECT rather than ASSERT, since this function returns a value.
        EXPECT_TRUE(until([&] { return flow->openMenu() != nullptr; }));
        for (CommonPopupMenuItem* item : flow->openMenu()->items()) {
            // Items are matched by their option value, not by position or label, so the order of
            // the menu does not matter here.
            if (item->value().toInt() == int(option)) {
                QTest::mouseClick(item, Qt::LeftButton);
            }
        }
        return running;
    }

    QList<QJsonObject> retentionBodies;
    int clears = 0;
    int cleanupStatus = 200;
};

// A schedule needs two confirmations, the sheet and then the dialog, before its single request
// goes out. It stores the option and changes the button's icon, but leaves the three messages in
// place.
TEST_F(AskCleanupTest, AWeeklyScheduleConfirmedTwice) {
    openAssistant();
    QCoro::Task<void> running = pick(CleanupOption::week);
    waitFor([&] { return sheet() != nullptr; });
    EXPECT_EQ(sheet()->title(), "Schedule Weekly Cleanup");
    QTest::mouseClick(sheet()->confirmButton(), Qt::LeftButton);
    waitFor([&] { return dialog() != nullptr; });
    EXPECT_EQ(dialog()->titleLabel()->text(), "Are you sure to Cleanup Records?");
    EXPECT_EQ(dialog()->messageLabel()->text(),
              "Chat records will be automatically cleared every 7 days.");
    // This dialog has no cancel button; besides confirming, the cross is the way out, as the test
    // for backing out uses it.
    EXPECT_EQ(dialog()->cancelButton(), nullptr);
    QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
    // The toast comes after the server's answer, so the request body and the stored option can be
    // checked from here on.
    waitFor([&] { return !toasts.texts().isEmpty(); });
    ASSERT_EQ(retentionBodies.size(), 1);
    EXPECT_EQ(retentionBodies[0].value("retention_days").toInt(), 7);
    EXPECT_EQ(toasts.texts(),
              QStringList{"Cleanup scheduled \u2014 chats will clear every 7 days"});
    EXPECT_EQ(container->read(ask::cleanupOptionProvider).state(), CleanupOption::week);
    auto* button = qobject_cast<InkIconButton*>(flow->cleanupButton());
    EXPECT_EQ(button->iconPath(), "assets/svgs/1W.svg");
    EXPECT_FALSE(flow->showsFullscreenLoading());
    EXPECT_EQ(askIds(container->read(ask::messageListProvider(slug)).state().messages).size(), 3);
}

TEST_F(AskCleanupTest, CleanNowEmptiesOnlyAfterTheServerAndKeepsTheSchedule) {
    // A schedule is set beforehand to show that an immediate clean-up does not reset it.
    container->read(ask::cleanupOptionProvider).set(CleanupOption::month);
    openAssistant();
    // Holds the answer back until release(), which makes the stretch between request and reply
    // visible: loading on screen, messages still there.
    hold("POST", QStringLiteral("/conversation/ask-u1/messages/clear-by-time"));
    QCoro::Task<void> running = pick(CleanupOption::now);
    waitFor([&] { return sheet() != nullptr; });
    QTest::mouseClick(sheet()->confirmButton(), Qt::LeftButton);
    waitFor([&] { return dialog() != nullptr; });
    QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
    waitFor([&] { return heldCount() == 1; });
    EXPECT_TRUE(flow->showsFullscreenLoading());
    // Neither back nor the barrier closes the loading.
    QTest::keyClick(navigator.get(), Qt::Key_Escape);
    drainEvents();
    EXPECT_TRUE(flow->showsFullscreenLoading());
    // The messages may go only once the server has agreed; emptying them earlier would lose them
    // from view if the request failed.
    EXPECT_EQ(container->read(ask::messageListProvider(slug)).state().messages.size(), 3);
    release(0, 200, QJsonObject{{"message", "ok"}});
    waitFor(
        [&] { return container->read(ask::messageListProvider(slug)).state().messages.isEmpty(); });
    // Checked without a further wait, so the loading has to be gone by the time the list is seen
    // to be empty.
    EXPECT_FALSE(flow->showsFullscreenLoading());
    EXPECT_EQ(toasts.texts(), QStringList{"Chat history cleared"});
    EXPECT_EQ(container->read(ask::cleanupOptionProvider).state(), CleanupOption::month);
}

// The flow can be left at two points, by the back button of the sheet and by the cross of the
// dialog. Neither may send a request or show a toast.
TEST_F(AskCleanupTest, BackingOutSendsNothingAndAFailureIsShown) {
    openAssistant();
    {
        QCoro::Task<void> running = pick(CleanupOption::week);
        waitFor([&] { return sheet() != nullptr; });
        QTest::mouseClick(sheet()->backButton(), Qt::LeftButton);
        drainEvents();
        EXPECT_EQ(sheet(), nullptr);
    }
    {
        QCoro::Task<void> running = pick(CleanupOption::now);
        waitFor([&] { return sheet() != nullptr; });
        QTest::mouseClick(sheet()->confirmButton(), Qt::LeftButton);
        waitFor([&] { return dialog() != nullptr; });
        QTest::mouseClick(dialog()->closeCross(), Qt::LeftButton);
        drainEvents();
    }
    EXPECT_TRUE(retentionBodies.isEmpty());
    EXPECT_EQ(clears, 0);
    EXPECT_TRUE(toasts.texts().isEmpty());

    // Set after the checks above, so from here on the same handlers answer with a failure.
    cleanupStatus = 500;
    QCoro::Task<void> running = pick(CleanupOption::month);
    waitFor([&] { return sheet() != nullptr; });
    QTest::mouseClick(sheet()->confirmButton(), Qt::LeftButton);
    waitFor([&] { return dialog() != nullptr; });
    QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
    waitFor([&] { return !toasts.texts().isEmpty(); });
    EXPECT_EQ(toasts.texts(), QStringList{"Server said no"});
    EXPECT_FALSE(flow->showsFullscreenLoading());
    // The option is stored only on success, so a refused schedule leaves it at none.
    EXPECT_EQ(container->read(ask::cleanupOptionProvider).state(), CleanupOption::none);
    // Depth 1 means that sheet, dialog and loading have been closed and the home page alone
    // remains.
    EXPECT_EQ(navigator->depth(), 1);
}

// With a provider selected there is no schedule to offer, and "now" means deleting the open
// session instead of emptying the assistant's conversation. The fixture's clean-up endpoints play
// no part in this path.
TEST_F(AskCleanupTest, APersonalChatOffersOnlyCleanNowAndDeletesTheOpenSession) {
    sessions << sidebarSession("open", "Open one", 20) << sidebarSession("other", "Other", 10);
    h.backend.on("DELETE", "/llm/delete-session/open", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"message", "ok"}});
    });
    openPage();
    EXPECT_EQ(flow->offeredOptions(), QList<CleanupOption>{CleanupOption::now});
    // A schedule of the company assistant does not count for a provider's chats.
    container->read(ask::cleanupOptionProvider).set(CleanupOption::week);
    // The page stands alone here, outside the navigator, and gets an empty callback because its
    // confirm button is not pressed.
    ask::AskMobileCleanupPage mobilePage(*container, {});
    EXPECT_EQ(mobilePage.offered(), QList<CleanupOption>{CleanupOption::now});
    // The stored option is week, which is not on offer here, so nothing is preselected, the header
    // has no icon and confirming is disabled.
    EXPECT_FALSE(mobilePage.chosen().has_value());
    EXPECT_FALSE(mobilePage.confirmButton()->isEnabled());
    EXPECT_EQ(mobilePage.headerIcon(), QString());
    ASSERT_EQ(mobilePage.tiles().size(), 1);
    EXPECT_EQ(mobilePage.tiles()[0]->title(), "Clean Now");
    EXPECT_FALSE(mobilePage.tiles()[0]->isSelected());
    // A tap merely marks the choice and enables the confirm button; nothing is run yet.
    mobilePage.tiles()[0]->tap();
    EXPECT_EQ(mobilePage.chosen(), CleanupOption::now);
    EXPECT_TRUE(mobilePage.confirmButton()->isEnabled());
    EXPECT_TRUE(mobilePage.tiles()[0]->isSelected());
    EXPECT_EQ(mobilePage.tiles()[0]->borderColor(), QColor::fromRgba(0xFFEF4444));
    EXPECT_EQ(mobilePage.tiles()[0]->borderWidth(), 1.5);
    container->read(ask::cleanupOptionProvider).set(CleanupOption::none);

    // The flow deletes whichever session is selected, so one must be set before "now" is picked.
    container->read(ask::selectedLlmSessionProvider).set(QStringLiteral("open"));
    QCoro::Task<void> running = pick(CleanupOption::now);
    waitFor([&] { return sheet() != nullptr; });
    EXPECT_EQ(flow->openMenu(), nullptr);
    QTest::mouseClick(sheet()->confirmButton(), Qt::LeftButton);
    waitFor([&] { return dialog() != nullptr; });
    EXPECT_EQ(dialog()->titleLabel()->text(), "Delete session?");
    QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
    waitFor([&] { return !toasts.texts().isEmpty(); });
    EXPECT_EQ(toasts.texts(), QStringList{"Session deleted successfully"});
    EXPECT_EQ(requestsTo("DELETE", "/llm/delete-session/open"), 1);
    // The request for all of a provider's sessions must not be used here, or "other" would be lost
    // as well.
    EXPECT_EQ(requestsTo("DELETE", "/llm/sessions/by-provider"), 0);
    EXPECT_EQ(sidebar->shownSessionIds(), QStringList{"other"});
    EXPECT_EQ(container->read(ask::selectedLlmSessionProvider).state(), std::nullopt);
}

TEST_F(AskCleanupTest, TheMobileCleanupPageStartsWithTheScheduleAndClosesBeforeTheFlow) {
    std::optional<CleanupOption> handed;
    // -1 cannot be a real depth, so a callback that was not run is told apart from one run at any
    // depth.
    int depthWhenHanded = -1;
    container->read(ask::cleanupOptionProvider).set(CleanupOption::month);
    openPage(700, false);
    auto* mobile =
        new ask::AskMobileCleanupPage(*container, [&](CleanupOption option) -> QCoro::Task<void> {
            handed = option;
            depthWhenHanded = navigator->depth();
            co_return;
        });
    navigator->push(new PageRoute(mobile));
    EXPECT_EQ(mobile->offered(), (QList<CleanupOption>{CleanupOption::week, CleanupOption::month,
                                                       CleanupOption::now}));
    // Preselected from the stored schedule, which counts here because no provider is selected and
    // month is on offer.
    EXPECT_EQ(mobile->chosen(), CleanupOption::month);
    EXPECT_EQ(mobile->headerIcon(), "assets/svgs/1M.svg");
    EXPECT_TRUE(mobile->confirmButton()->isEnabled());
    QStringList titles;
    QList<bool> selected;
    for (ask::CleanupChoiceTile* tile : mobile->tiles()) {
        titles << tile->title();
        selected << tile->isSelected();
    }
    EXPECT_EQ(titles, (QStringList{"Delete After 1 Week", "Delete After 1 Month", "Clean Now"}));
    EXPECT_EQ(selected, (QList<bool>{false, true, false}));
    EXPECT_EQ(mobile->tiles()[0]->description(),
              "Chat records will be automatically cleared every 7 days.");
    // The tiles follow the order of offered(), so index 2 is "Clean Now". The click goes to the
    // ink well inside the tile, which is the part that reacts to it.
    QTest::mouseClick(mobile->tiles()[2]->findChild<CommonInkWell*>(), Qt::LeftButton);
    EXPECT_EQ(mobile->chosen(), CleanupOption::now);
    QTest::mouseClick(mobile->confirmButton(), Qt::LeftButton);
    waitFor([&] { return handed.has_value(); });
    EXPECT_EQ(handed, CleanupOption::now);
    EXPECT_EQ(depthWhenHanded, 1) << "the page is closed before the flow runs";
    EXPECT_EQ(navigator->depth(), 1);
}

// The sheet resolves to the option it was opened with, or to nullopt when the user goes back. The
// none case still shows a sheet, with empty texts and a clock icon, and returns none, which is not
// the same as nullopt.
TEST_F(AskCleanupTest, TheConfirmationSheetSaysWhatEachChoiceDoesAndReturnsIt) {
    struct Case {
        CleanupOption option;
        QString title;
        QString info;
        QString icon;
    };
    const QList<Case> cases{
        {CleanupOption::week, "Schedule Weekly Cleanup",
         "To keep your workspace organized, chat records will be automatically cleared every 7 "
         "days.",
         "assets/svgs/1W.svg"},
        {CleanupOption::month, "Schedule Monthly Cleanup",
         "To keep your workspace organized, chat records will be automatically cleared every 30 "
         "days.",
         "assets/svgs/1M.svg"},
        {CleanupOption::now, "Delete All Records",
         "Are you sure you want to delete all chat records immediately? This action is "
         "permanent and cannot be undone.",
         "assets/svgs/trash_icon.svg"},
        {CleanupOption::none, "", "", "assets/svgs/clock.svg"},
    };
    openPage(700, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.option));
        auto showing = ask::CleanupScheduleSideSheet::show(page, c.option);
        waitFor([&] { return sheet() != nullptr; });
        EXPECT_EQ(sheet()->title(), c.title);
        EXPECT_EQ(sheet()->infoText(), c.info);
        EXPECT_EQ(sheet()->iconPath(), c.icon);
        EXPECT_EQ(sheet()->confirmButton()->size(), QSize(130, 44));
        QTest::mouseClick(sheet()->confirmButton(), Qt::LeftButton);
        // The task can be moved but not copied, hence std::move. Awaiting it also finishes this
        // sheet before the next case opens its own.
        EXPECT_EQ(await(std::move(showing)), c.option);
    }
    // Backing out returns nothing.
    auto backing = ask::CleanupScheduleSideSheet::show(page, CleanupOption::now);
    waitFor([&] { return sheet() != nullptr; });
    QTest::mouseClick(sheet()->backButton(), Qt::LeftButton);
    EXPECT_EQ(await(std::move(backing)), std::nullopt);
    EXPECT_EQ(navigator->depth(), 1);
}

TEST(CleanupDashedBorder, DashesOfSixWithGapsOfFourTheLastCutAtTheEnd) {
    // The clean-up card's outline: its dashes sum to the contour's share of dash.
    const QRectF card(0, 0, 200, 60);
    const QPainterPath dashed = DottedBorderPainter::dashes(card, 8, 6, 4);
    // The same rounded contour is built separately to get its length: 2 × 184 + 2 × 44 for the
    // straight sides and about 50.3 for the four corners, roughly 506.3 in all.
    QPainterPath outline;
    outline.addRoundedRect(card, 8, 8);
    qreal expected = 0;
    // A dash starts every 6 + 4 = 10 units and the last one is cut to what remains. Here the
    // starts run from 0 to 500, and with about 6.3 left at 500 the last dash fits whole, so 51
    // dashes add up to 306.
    for (qreal at = 0; at < outline.length(); at += 10) {
        expected += std::min<qreal>(6, outline.length() - at);
    }
    // Lengths along curves are approximations, so the sum is compared with a margin.
    EXPECT_NEAR(dashed.length(), expected, 1.5);
    // The dashes have to lie on the card's edge; one unit of slack is allowed on each side.
    EXPECT_TRUE(QRectF(-1, -1, 202, 62).contains(dashed.boundingRect()));
}

// The narrow window's history page over the provider's loaded sessions.
class AskMobileHistoryTest : public AskSidebarTest {
protected:
    // openPage has already waited for the first page of sessions when a provider is selected, so
    // the history starts with its rows at hand. The page is pushed on top of home, which makes the
    // depth 2.
    ask::AskMobileHistoryPage* openHistory(bool withProvider) {
        openPage(700, withProvider);
        auto* history = new ask::AskMobileHistoryPage(*container);
        navigator->push(new PageRoute(history));
        drainEvents();
        return history;
    }
    void search(ask::AskMobileHistoryPage* history, const QString& text) {
        // Typing over a full selection replaces the old text. An empty text types nothing and
        // would leave the selection standing, so Backspace removes it instead.
        history->searchField()->lineEdit()->selectAll();
        QTest::keyClicks(history->searchField()->lineEdit(), text);
        if (text.isEmpty()) {
            QTest::keyClick(history->searchField()->lineEdit(), Qt::Key_Backspace);
        }
    }
};

// The backend does hold a matching session, "Weekly plan", yet without a provider the page must
// stay empty for any of the three queries, including the one that would match.
TEST_F(AskMobileHistoryTest, TheCompanyAssistantHasNoHistoryWhateverIsTyped) {
    sessions << sidebarSession("s1", "Weekly plan", 20);
    auto* history = openHistory(false);
    for (const QString& text : {QString(), QStringLiteral("plan"), QStringLiteral("zzz")}) {
        search(history, text);
        EXPECT_TRUE(history->shownSessionIds().isEmpty()) << text.toStdString();
        EXPECT_EQ(history->emptyText(), "No data available") << text.toStdString();
    }
}

TEST_F(AskMobileHistoryTest, TheSearchIgnoresCaseAndSpacesAndATapOpensTheSession) {
    sessions << sidebarSession("s1", "Weekly plan", 30) << sidebarSession("s2", "Budget", 20)
             << sidebarSession("s3", "PLANNING day", 10);
    auto* history = openHistory(true);
    EXPECT_EQ(history->shownSessionIds(), (QStringList{"s1", "s2", "s3"}));
    EXPECT_EQ(history->emptyText(), QString());
    struct Case {
        QString text;
        QStringList shown;
    };
    // A query of blanks counts as none and shows all three rows. " PLAN " finds both "Weekly plan"
    // and "PLANNING day", so the match may lie anywhere in the title.
    const QList<Case> cases{{" PLAN ", {"s1", "s3"}},
                            {"budget", {"s2"}},
                            {"weekly plan", {"s1"}},
                            {"nothing", {}},
                            {"   ", {"s1", "s2", "s3"}}};
    for (const Case& c : cases) {
        search(history, c.text);
        EXPECT_EQ(history->shownSessionIds(), c.shown) << c.text.toStdString();
        EXPECT_EQ(history->emptyText(), c.shown.isEmpty() ? "No data available" : "")
            << c.text.toStdString();
    }
    search(history, "plan");
    ASSERT_EQ(history->shownSessionIds(), (QStringList{"s1", "s3"}));
    // The second shown row is "PLANNING day".
    ask::HistorySessionListView* list = history->sessionList();
    // The filtered list is what makes this click telling: row 1 is s3 here, while without the
    // filter it would be s2, so the row has to be mapped through the filter.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
    EXPECT_EQ(container->read(ask::selectedLlmSessionProvider).state(), QStringLiteral("s3"));
    waitFor([&] { return navigator->depth() == 1; });
    // Selecting is immediate, but the chat for "cfg" switches to the session on its own, so it is
    // waited for separately.
    waitFor([&] { return chat().state().sessionId == QStringLiteral("s3"); });
}

TEST_F(AskMobileHistoryTest, NewChatStartsAfreshAndDeepResearchOnlyCloses) {
    sessions << sidebarSession("s1", "Weekly plan", 30);
    auto* history = openHistory(true);
    container->read(ask::selectedLlmSessionProvider).set(QStringLiteral("s1"));
    auto* deep = history->findChild<ask::HistoryActionRow*>(QStringLiteral("historyDeepResearch"));
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->label(), "Deep Research");
    // Closes the page and leaves the selected session alone, without a toast.
    deep->tap();
    waitFor([&] { return navigator->depth() == 1; });
    EXPECT_EQ(container->read(ask::selectedLlmSessionProvider).state(), QStringLiteral("s1"));
    EXPECT_TRUE(toasts.texts().isEmpty());

    // The first page has been closed by its tap, so the second half works on a new one.
    history = new ask::AskMobileHistoryPage(*container);
    navigator->push(new PageRoute(history));
    drainEvents();
    auto* newChat = history->findChild<ask::HistoryActionRow*>(QStringLiteral("historyNewChat"));
    ASSERT_TRUE(newChat);
    EXPECT_EQ(newChat->label(), "New Chat");
    newChat->tap();
    waitFor([&] { return navigator->depth() == 1; });
    // "New Chat" clears the selection, and no session takes its place.
    EXPECT_EQ(container->read(ask::selectedLlmSessionProvider).state(), std::nullopt);
}

TEST(AskMobileRows, OverflowAndCleanupRowsLookAsTheirKind) {
    ask::OverflowRow plain(new QWidget, "Nova", {});
    // The fourth argument marks the row as destructive and turns its label red; the row above
    // leaves it at its default.
    ask::OverflowRow destructive(new QWidget, "Delete", {}, true);
    EXPECT_EQ(destructive.labelColor(), QColor::fromRgba(0xFFEF4444));
    EXPECT_NE(plain.labelColor(), QColor::fromRgba(0xFFEF4444));
    int taps = 0;
    ask::CleanupOptionRow row("assets/svgs/1W.svg", "Delete After 1 Week", [&] { ++taps; });
    QTest::mouseClick(row.findChild<CommonInkWell*>(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(row.label(), "Delete After 1 Week");
}
