/*
 * Exercises how a session ends on a device: a chosen logout, a forced one, and a hand-over to
 * whoever signs in next, plus the question asked before a chosen logout. The session tests fill
 * the harness stores, run the real controller or use case on them, and read the harness event log,
 * where cleared stores leave a line. The distinction to keep in mind is between server caches,
 * which go in all three, and local unsent work, which a forced logout and a hand-over to the same
 * user keep. Virtual time is moved by hand, while spinUntil lets pending tasks run.
 */
#include "auth_flow_support.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "core/cleaners/cleaner_providers.h"
#include "core/cleaners/unsaved_work.h"
#include "dev_log_capture.h"
#include "features/auth/domain/forced_logout_use_case.h"
#include "features/auth/domain/session_handover_use_case.h"
#include "features/auth/presentation/logout_confirm_sheet_body.h"
#include "features/auth/presentation/offered/auth_controller.h"
#include "features/auth/presentation/offered/logout_confirm.h"
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

namespace {

// A signed-in device: a token, the session preferences, a composer draft and the owner of
// the previous session.
void seedSignedInDevice(AuthFlowHarness& h) {
    runTask(h.secure->write(QStringLiteral("token"), QStringLiteral("issued-session-token")));
    runTask(h.prefs->saveString(QStringLiteral("has_company"), QStringLiteral("true")));
    runTask(h.prefs->saveString(QStringLiteral("company_id"), QStringLiteral("c-1")));
    runTask(h.prefs->saveString(QStringLiteral("note_draft_7"), QStringLiteral("half a note")));
    runTask(h.prefs->saveString(QStringLiteral("last_session_user_id"), QStringLiteral("u-1")));
    // Seeding goes through the same logged stores as the code under test, so the log is emptied to
    // leave only what the tested step does.
    h.log->clear();
}

} // namespace

TEST(Logout, RevokesWithinFiveSecondsThenWipesEverythingButTheKeepSet) {
    AuthFlowHarness h;
    seedSignedInDevice(h);
    // The server never answers: the revocation runs into its budget.
    QList<QPointer<FakeHttpResponder>> held;
    // The handler keeps the responder and sends nothing, so the request stays open. The QPointer
    // turns null should the responder be deleted, while the list size still counts the requests.
    h.api.backend.onDeferred(
        "POST", QStringLiteral("/logout"),
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held << responder; });
    DevLogCapture log;

    // Started without being waited for, so the clock can be moved while the logout hangs in its
    // request. The request must be out before time moves; otherwise the five seconds could begin
    // after the jump.
    TaskResult<void> logout(h.container->read(authControllerProvider).logout());
    ASSERT_TRUE(spinUntil([&] { return held.size() == 1; }));
    h.api.time.advance(4999);
    // The condition is never true, so this just runs the event loop up to its limit of 50 and
    // gives a timeout that comes too early the chance to show itself.
    spinUntil([] { return false; }, 50);
    EXPECT_FALSE(logout.isDone());
    EXPECT_TRUE(h.clears().isEmpty());

    h.api.time.advance(1);
    ASSERT_TRUE(spinUntil([&] { return logout.isDone(); }));
    EXPECT_EQ(h.clears(), AuthFlowHarness::serverCaches() + AuthFlowHarness::localWork());
    EXPECT_TRUE(h.log->contains(QStringLiteral("halt recording")));
    EXPECT_FALSE(h.secure->values.contains(QStringLiteral("token")));
    EXPECT_FALSE(h.prefs->containsKey(QStringLiteral("has_company")));
    EXPECT_FALSE(h.prefs->containsKey(QStringLiteral("company_id")));
    EXPECT_FALSE(h.prefs->containsKey(QStringLiteral("note_draft_7")));
    // The owner id must outlive the logout: the hand-over at the next sign-in compares it with the
    // new user to decide whether unsent work may stay.
    EXPECT_EQ(h.prefs->getString(QStringLiteral("last_session_user_id")), QStringLiteral("u-1"));
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral(
            "EndSessionUseCase: server logout failed (continuing with local cleanup)"));
    })) << log.lines.join('\n').toStdString();
    const auto& state = h.container->read(authControllerProvider).state();
    EXPECT_TRUE(state.hasValue() && !state.isLoading());
    EXPECT_TRUE(spinUntil([&] { return h.scopeController->resets == 1; }));
}

TEST(Logout, AFailingCleanerIsLoggedAndTheRestStillRun) {
    AuthFlowHarness h;
    seedSignedInDevice(h);
    h.api.backend.onJson("POST", QStringLiteral("/logout"), 200, flowFixture("logout_ok.json"));
    LocalDataStores stores = h.stores();
    // The co_return is never reached, but it makes this lambda a coroutine, so the exception is
    // kept in the task and thrown where the task is awaited. Without it the lambda would throw at
    // the call itself.
    stores.noteCacheClear = []() -> QCoro::Task<void> {
        throw std::runtime_error("disk full");
        co_return;
    };
    // The changed stores need a second container, because the overrides are given when it is
    // built. It receives the same harness objects, so the seeded token is still the one to be
    // wiped.
    h.container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            secureStoreProvider.overrideWithValue(std::shared_ptr<SecureStore>(h.secure)),
            authRepositoryProvider.overrideWithValue(std::shared_ptr<AuthRepository>(h.repository)),
            localDataStoresProvider.overrideWithValue(stores),
            reverbServiceProvider.overrideWithValue(std::shared_ptr<ReverbService>()),
            sessionScopeControllerProvider.overrideWithValue(
                std::shared_ptr<SessionScopeController>(h.scopeController)),
        },
        &h.api.time);
    DevLogCapture log;

    ASSERT_TRUE(runTask(h.container->read(authControllerProvider).logout()));

    // The throwing function takes the place of the one that logs "clear notes", so just that entry
    // is missing; the others must be there in their usual order.
    QStringList expected = AuthFlowHarness::serverCaches() + AuthFlowHarness::localWork();
    expected.removeAll(QStringLiteral("clear notes"));
    EXPECT_EQ(h.clears(), expected);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("EndSessionUseCase: server logout ok")));
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("EndSessionUseCase: cleaner \"note_cache\" threw (continuing): disk full")))
        << log.lines.join('\n').toStdString();
    EXPECT_FALSE(h.secure->values.contains(QStringLiteral("token")));
}

TEST(ForcedLogout, WipesTheSessionButKeepsUnsentWorkAndResetsAfterTheFrame) {
    AuthFlowHarness h;
    seedSignedInDevice(h);
    // The scheduler given to the use case puts the callback here instead of running it. The test
    // thus decides when the frame ends and can check that the session is wiped while the scope is
    // not yet reset.
    std::function<void()> deferred;
    ForcedLogoutUseCase useCase(h.container->read(forcedLogoutCleanersProvider), h.scopeController,
                                [&deferred](std::function<void()> run) { deferred = run; });

    ASSERT_TRUE(runTask(useCase.call()));

    EXPECT_EQ(h.clears(), AuthFlowHarness::serverCaches());
    EXPECT_FALSE(h.log->contains(QStringLiteral("halt recording")));
    EXPECT_EQ(h.prefs->getString(QStringLiteral("note_draft_7")), QStringLiteral("half a note"));
    EXPECT_EQ(h.prefs->getString(QStringLiteral("last_session_user_id")), QStringLiteral("u-1"));
    EXPECT_FALSE(h.prefs->containsKey(QStringLiteral("has_company")));
    EXPECT_FALSE(h.secure->values.contains(QStringLiteral("token")));
    EXPECT_EQ(h.scopeController->resets, 0);
    ASSERT_TRUE(deferred);
    deferred();
    EXPECT_EQ(h.scopeController->resets, 1);
}

TEST(SessionHandover, WipesUnsentWorkOnlyWhenAnotherUserSignsIn) {
    // One pair of owners and its outcome. No value in previous means the key is not written at
    // all; no value in next means the reply named no user.
    struct Case {
        const char* name;
        std::optional<QString> previous;
        std::optional<QString> next;
        bool wipesWork;
        QString stored;
    };
    // Unsent work survives in the first case alone, where u-1 follows u-1. An unknown owner on
    // either side counts as a change, and so do two empty ids although they are equal, so work
    // without a known owner is not passed on.
    const Case cases[] = {
        {"same user", QStringLiteral("u-1"), QStringLiteral("u-1"), false, QStringLiteral("u-1")},
        {"another user", QStringLiteral("u-1"), QStringLiteral("u-2"), true, QStringLiteral("u-2")},
        {"reply without a user", QStringLiteral("u-1"), std::nullopt, true, QString()},
        {"empty ids", QString(), QString(), true, QString()},
        {"first sign-in", std::nullopt, QStringLiteral("u-1"), true, QStringLiteral("u-1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuthFlowHarness h;
        runTask(h.prefs->saveString(QStringLiteral("note_draft_7"), QStringLiteral("draft")));
        if (c.previous) {
            runTask(h.prefs->saveString(QStringLiteral("last_session_user_id"), *c.previous));
        }
        h.log->clear();
        DevLogCapture log;

        ASSERT_TRUE(runTask(h.container->read(sessionHandoverUseCaseProvider)->call(c.next)));

        EXPECT_EQ(h.clears(), c.wipesWork
                                  ? AuthFlowHarness::serverCaches() + AuthFlowHarness::localWork()
                                  : AuthFlowHarness::serverCaches());
        EXPECT_EQ(h.prefs->containsKey(QStringLiteral("note_draft_7")), !c.wipesWork);
        EXPECT_EQ(h.prefs->getString(QStringLiteral("last_session_user_id")), c.stored);
        EXPECT_TRUE(log.lines.contains(
            c.wipesWork
                ? QStringLiteral(
                      "SessionHandoverUseCase: handover done — owner changed (unsent work wiped)")
                : QStringLiteral("SessionHandoverUseCase: handover done — owner unchanged "
                                 "(unsent work kept)")));
    }
}

// The core memory drafts name the company and the type, not the user: what keeps one user's
// unsent memory from the next is the hand-over's cleaning.
TEST(SessionHandover, AnUnsentCoreMemoryOfOneUserIsNotOfferedToTheNext) {
    AuthFlowHarness h;
    seedSignedInDevice(h);
    CoreMemoryDraftPersistenceService drafts(h.prefs);
    drafts.saveBody(QStringLiteral(R"([{"insert":"Gate code 4411\n"}])"), QStringLiteral("c-1"),
                    QStringLiteral("A's memory"), CoreMemoryType::memory);
    // The names are saved without giving a type and read back under announcement, while the body
    // is saved and read under memory, so the test follows two separate entries.
    drafts.saveTagNames(QStringLiteral("c-1"), {{QStringLiteral("t1"), QStringLiteral("HR")}});
    // The saves are not awaited, so the test polls until both can be read back. Otherwise the
    // checks for empty drafts at the end could pass because nothing had been written yet.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return drafts.loadBody(QStringLiteral("c-1"), CoreMemoryType::memory).has_value() &&
               !drafts.loadTagNames(QStringLiteral("c-1"), CoreMemoryType::announcement).isEmpty();
    }));

    ForcedLogoutUseCase forced(h.container->read(forcedLogoutCleanersProvider), h.scopeController,
                               [](std::function<void()> run) { run(); });
    ASSERT_TRUE(runTask(forced.call()));
    EXPECT_TRUE(drafts.loadBody(QStringLiteral("c-1"), CoreMemoryType::memory).has_value())
        << "a forced logout keeps the draft for the same user";

    ASSERT_TRUE(
        runTask(h.container->read(sessionHandoverUseCaseProvider)->call(QStringLiteral("u-2"))));
    EXPECT_FALSE(drafts.loadBody(QStringLiteral("c-1"), CoreMemoryType::memory).has_value())
        << "the next user's editor starts empty";
    EXPECT_TRUE(drafts.loadTagNames(QStringLiteral("c-1"), CoreMemoryType::announcement).isEmpty());
}

TEST(LogoutConfirm, TheMessageListsWhatTheLogoutWouldDelete) {
    struct Case {
        UnsavedWork work;
        QString message;
    };
    const QString head = QStringLiteral("Logging out will delete the following from this device:");
    // The recording flag alone adds no line, so the plain question is shown. With outbox and
    // composer set, two bullets follow the heading; draft puts its own bullet ahead of them.
    const Case cases[] = {
        {{}, QStringLiteral("Confirm logout to exit your account.")},
        {{.recording = true}, QStringLiteral("Confirm logout to exit your account.")},
        {{.outbox = true, .composer = true},
         head + QStringLiteral("\n•  Unsent messages\n•  Unsent drafts")},
        {{.draft = true, .outbox = true, .composer = true},
         head + QStringLiteral(
                    "\n•  Unsaved meeting recording\n•  Unsent messages\n•  Unsent drafts")},
    };
    const AppLocalizationsEn english;
    for (const Case& c : cases) {
        EXPECT_EQ(logoutConfirmMessage(english, c.work), c.message);
    }
}

class LogoutConfirmDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        home = new QLabel(QStringLiteral("profile"));
        navigator->setHome(home);
        new AppLocalizationsScope(navigator.get());
        navigator->show();
    }
    // Gives nullptr both when the top route is not modal and when it holds something else, so it
    // serves as the condition to wait on and as proof that no confirmation is shown.
    CommonConfirmDialog* dialog() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }

    // Members are destroyed in reverse order, so the navigator and its dialogs go before the
    // harness and its container.
    AuthFlowHarness h;
    std::unique_ptr<Navigator> navigator;
    QLabel* home = nullptr;
};

TEST_F(LogoutConfirmDialogTest, ARestorableRecordingOffersSavingItFirstAndOffersTheDraftAgain) {
    h.hasDraft = true;
    h.hasOutbox = true;
    TaskResult<bool> asking(showLogoutConfirm(home, *h.container));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->titleLabel()->text(), QStringLiteral("Are you sure you want to logout?"));
    EXPECT_TRUE(dialog()->messageLabel()->text().contains(QStringLiteral("Unsent messages")));
    EXPECT_EQ(dialog()->confirmButton()->text(), QStringLiteral("Logout"));
    ASSERT_NE(dialog()->cancelButton(), nullptr);
    // With a draft present the cancel button gets a second role: it still answers false, but the
    // draft is offered again, which reoffers counts.
    EXPECT_EQ(dialog()->cancelButton()->text(), QStringLiteral("Save recording first"));

    QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);

    ASSERT_TRUE(spinUntil([&] { return asking.isDone(); }));
    EXPECT_FALSE(asking.get());
    EXPECT_EQ(h.drafts->reoffers, 1);
}

TEST_F(LogoutConfirmDialogTest, ConfirmingAnswersTrueAndAClosedScreenAnswersFalse) {
    TaskResult<bool> asking(showLogoutConfirm(home, *h.container));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->cancelButton()->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return asking.isDone(); }));
    EXPECT_TRUE(asking.get());
    EXPECT_EQ(h.drafts->reoffers, 0);

    // The screen goes while the unsaved work is gathered: nothing is shown.
    h.probeDelayMs = 10;
    auto* profile = new QLabel(navigator.get());
    TaskResult<bool> late(showLogoutConfirm(profile, *h.container));
    // The order matters: the call is still gathering, for 10 virtual ms, when its widget is
    // deleted, and goes on only once the clock moves. It must then notice that the page is gone
    // and answer false.
    delete profile;
    h.api.time.advance(10);
    ASSERT_TRUE(spinUntil([&] { return late.isDone(); }));
    EXPECT_FALSE(late.get());
    EXPECT_EQ(dialog(), nullptr);
}

TEST(LogoutConfirm, TheSheetsCloseCrossIsNamed) {
    LogoutConfirmSheetBody body(QStringLiteral("Confirm logout to exit your account."), false);
    // The first tappable child is taken to be the cross, so another one placed ahead of it would
    // make this test look at the wrong control.
    const QList<CommonInkWell*> wells = body.findChildren<CommonInkWell*>();
    ASSERT_FALSE(wells.isEmpty());
    QAccessibleInterface* cross = QAccessible::queryAccessibleInterface(wells.first());
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->text(QAccessible::Name), QStringLiteral("Close"));
}
