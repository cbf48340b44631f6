/*
 * Runs the close flow of a composer editor inside a real navigator and checks which hooks it
 * calls, in which order, and when a dialog appears. A test editor logs each hook into a shared
 * list; the fixture pushes it as a page, installs the route guard and answers dialogs with real
 * clicks and keys. Requests come from direct calls, the header's back button or a pop of the
 * route, and all end in the same guarded flow. Tests compare the log, the route stack and whether
 * the pending task is done.
 */
#include "shared/composer_close/composer_close_mixin.h"
#include "shared/composer_close/composer_route_guard.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "l10n/app_localizations_scope.h"

#include "framework/async/coro.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// What the editor was asked and did, kept outside it so a test can look after
// the editor is gone.
using GuardLog = std::shared_ptr<QStringList>;

// Test double whose hooks log their name and then answer from the public fields, so a test sets
// the fields first and calls handleClose() afterwards. With the defaults the editor is saveable
// and changed, and a request leads to the save prompt.
class GuardedEditor : public QWidget, public ComposerCloseMixin {
public:
    explicit GuardedEditor(GuardLog log) : ComposerCloseMixin(this), log_(std::move(log)) {
        auto* column = new QVBoxLayout(this);
        header = new SideSheetBackHeader(QStringLiteral("Editor"), closeAction());
        column->addWidget(header);
    }

    bool mutating = false;
    bool saveable = true;
    std::optional<bool> changed; // unset: the default hook
    std::optional<bool> committable;
    std::optional<ClosePromptTexts> blocked;
    bool declineKeepsDefault = true;
    SideSheetBackHeader* header = nullptr;

    ClosePromptTexts prompt{QStringLiteral("Save Changes?"), QStringLiteral("Keep it?"),
                            QStringLiteral("Save"), QStringLiteral("Discard")};

protected:
    bool isMutating() const override {
        log_->append(QStringLiteral("isMutating"));
        return mutating;
    }
    bool canSave() const override {
        log_->append(QStringLiteral("canSave"));
        return saveable;
    }
    // An unset field hands over to the mixin's own hook, which reads canSave() and so adds a
    // second "canSave" to the log. canCommit() works the same way.
    bool hasChanges() const override {
        log_->append(QStringLiteral("hasChanges"));
        return changed ? *changed : ComposerCloseMixin::hasChanges();
    }
    bool canCommit() const override {
        log_->append(QStringLiteral("canCommit"));
        return committable ? *committable : ComposerCloseMixin::canCommit();
    }
    ClosePromptTexts closePrompt() const override {
        log_->append(QStringLiteral("closePrompt"));
        return prompt;
    }
    std::optional<ClosePromptTexts> blockedClosePrompt() const override {
        log_->append(QStringLiteral("blockedClosePrompt"));
        return blocked;
    }
    // Only logs and finishes at once. It closes nothing, which is why the editor is still on the
    // stack after a confirmed save.
    QCoro::Task<void> onSave() override {
        log_->append(QStringLiteral("onSave"));
        co_return;
    }
    void persistDraftBeforeClose() override { log_->append(QStringLiteral("persistDraft")); }
    // Logs before calling the base, so that hooks reached from there appear after this entry.
    // closeWithoutSaving() does the same, and its base call is what really takes the editor off
    // the stack.
    void onCloseDeclined() override {
        log_->append(QStringLiteral("onCloseDeclined"));
        ComposerCloseMixin::onCloseDeclined();
    }
    void closeWithoutSaving() override {
        log_->append(QStringLiteral("closeWithoutSaving"));
        ComposerCloseMixin::closeWithoutSaving();
    }

private:
    GuardLog log_;
};

// The ways to answer a dialog: its two buttons, its close cross, the Escape key and a click beside
// it.
enum class Reply { confirm, cancel, cross, escape, outside };

// Holds one navigator with the editor's page above the home page. The editor and its route are
// kept in QPointers because closing destroys them during a test, and the log is shared so that it
// outlives them.
class ComposerCloseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests look at the stack right after a click, without waiting for a transition to end.
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        navigator_->setHome(new QLabel(QStringLiteral("home")));
        scope_ = new AppLocalizationsScope(navigator_.get());
        navigator_->show();
        log_ = std::make_shared<QStringList>();
        editor_ = new GuardedEditor(log_);
        editorRoute_ = navigator_->push(new PageRoute(editor_, QStringLiteral("editor")));
        routeGuard_ = ComposerRouteGuard::install(*editor_);
        QCoreApplication::processEvents();
    }

    // Looks at the top route only and gives null when that is not a modal holding a confirm
    // dialog.
    CommonConfirmDialog* dialog() const {
        auto* route = qobject_cast<ModalRoute*>(navigator_->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    // Counts through the whole stack, so a second dialog is noticed even when it lies above or
    // below another one.
    int dialogsOpen() const {
        int count = 0;
        for (Route* route : navigator_->routes()) {
            auto* modal = qobject_cast<ModalRoute*>(route);
            count += modal && qobject_cast<CommonConfirmDialog*>(modal->content()) ? 1 : 0;
        }
        return count;
    }
    // Once the route is destroyed the QPointer yields null, which is not among the routes, so the
    // answer is false.
    bool editorOnStack() const { return navigator_->routes().contains(editorRoute_.data()); }

    // Needs an open dialog. The assertion leaves only this helper, and the calling test runs on.
    void reply(Reply how) {
        CommonConfirmDialog* shown = dialog();
        ASSERT_NE(shown, nullptr);
        switch (how) {
        case Reply::confirm:
            QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
            break;
        case Reply::cancel:
            QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
            break;
        case Reply::cross:
            QTest::mouseClick(shown->closeCross(), Qt::LeftButton);
            break;
        case Reply::escape:
            QTest::keyClick(shown, Qt::Key_Escape);
            break;
        case Reply::outside:
            // The point (5, 5) is in the corner of the route's full view, away from the dialog.
            QTest::mouseClick(navigator_->currentRoute()->view(), Qt::LeftButton, {}, QPoint(5, 5));
            break;
        }
    }

    std::unique_ptr<Navigator> navigator_;
    AppLocalizationsScope* scope_ = nullptr;
    GuardLog log_;
    QPointer<GuardedEditor> editor_;
    QPointer<Route> editorRoute_;
    ComposerRouteGuard* routeGuard_ = nullptr;
};

TEST_F(ComposerCloseTest, HooksAreReadLazilyAndInOrder) {
    struct Case {
        const char* name;
        bool saveable;
        std::optional<bool> changed;
        std::optional<bool> committable;
        QStringList expected;
        bool prompts;
    };
    // In each of the first three rows one hook ends the questions. "empty" shows it best:
    // canSave() is false, so hasChanges() and canCommit() are not even asked, although both would
    // answer true. A draft is persisted before each of these silent closes.
    const Case cases[] = {
        {"empty",
         false,
         true,
         true,
         {"isMutating", "canSave", "persistDraft", "closeWithoutSaving"},
         false},
        {"unchanged",
         true,
         false,
         true,
         {"isMutating", "canSave", "hasChanges", "persistDraft", "closeWithoutSaving"},
         false},
        {"blocked without prompt",
         true,
         true,
         false,
         {"isMutating", "canSave", "hasChanges", "canCommit", "blockedClosePrompt", "persistDraft",
          "closeWithoutSaving"},
         false},
        // Unsupplied hasChanges and canCommit fall back to canSave.
        {"changed",
         true,
         std::nullopt,
         std::nullopt,
         {"isMutating", "canSave", "hasChanges", "canSave", "canCommit", "canSave", "closePrompt"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture defines no TearDown of its own, so the fresh start comes from SetUp: it
        // builds a new navigator, and the assignment destroys the old one with its routes.
        TearDown();
        SetUp();
        editor_->saveable = c.saveable;
        editor_->changed = c.changed;
        editor_->committable = c.committable;
        // The log is read on the next line without running the event loop, so the flow must reach
        // the prompt or the close within this call.
        TaskResult<void> closing(editor_->handleClose());
        EXPECT_EQ(log_->join(u','), c.expected.join(u','));
        EXPECT_EQ(dialog() != nullptr, c.prompts);
        // Closing without a prompt pops the editor's route.
        EXPECT_EQ(editorOnStack(), c.prompts);
        // With a prompt up the task stays pending until the dialog is answered.
        EXPECT_EQ(closing.isDone(), !c.prompts);
    }
}

TEST_F(ComposerCloseTest, ARunningSaveDropsTheRequest) {
    editor_->mutating = true;
    TaskResult<void> closing(editor_->handleClose());
    ASSERT_TRUE(closing.isDone());
    // The running save is checked before anything else; no other hook is read, and no draft is
    // persisted.
    EXPECT_EQ(log_->join(u','), QStringLiteral("isMutating"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(editorOnStack());

    // Once the save is over the same request goes through.
    editor_->mutating = false;
    editor_->saveable = false;
    TaskResult<void> again(editor_->handleClose());
    EXPECT_FALSE(editorOnStack());
}

TEST_F(ComposerCloseTest, EachAnswerToTheSavePromptDoesItsOwnThing) {
    struct Case {
        Reply how;
        QStringList after; // what follows "closePrompt"
        bool staysOpen;
    };
    // Cross, Escape and an outside click give no answer at all, so no hook runs. Only the cancel
    // button counts as declining to save, and then the draft is persisted before the editor
    // closes.
    const Case cases[] = {
        // Saving is the host's: it closes the editor itself once the save succeeds.
        {Reply::confirm, {"onSave"}, true},
        {Reply::cancel, {"onCloseDeclined", "persistDraft", "closeWithoutSaving"}, false},
        {Reply::cross, {}, true},
        {Reply::escape, {}, true},
        {Reply::outside, {}, true},
    };
    for (const Case& c : cases) {
        // The trace prints the position in Reply, so 1 means cancel.
        SCOPED_TRACE(static_cast<int>(c.how));
        TearDown();
        SetUp();
        TaskResult<void> closing(editor_->handleClose());
        ASSERT_NE(dialog(), nullptr);
        EXPECT_TRUE(editor_->isClosePromptOpen());
        EXPECT_EQ(dialog()->titleLabel()->text(), QStringLiteral("Save Changes?"));
        EXPECT_EQ(dialog()->messageLabel()->text(), QStringLiteral("Keep it?"));
        EXPECT_EQ(dialog()->confirmButton()->text(), QStringLiteral("Save"));
        EXPECT_EQ(dialog()->cancelButton()->text(), QStringLiteral("Discard"));
        // Drops the hooks read on the way to the prompt, leaving only what the answer causes.
        log_->clear();

        reply(c.how);
        ASSERT_TRUE(closing.isDone());
        EXPECT_EQ(log_->join(u','), c.after.join(u','));
        EXPECT_EQ(editorOnStack(), c.staysOpen);
        EXPECT_EQ(dialogsOpen(), 0);
        // Null after a cancel, because closing destroyed the editor.
        if (editor_) {
            EXPECT_FALSE(editor_->isClosePromptOpen());
        }
    }
}

TEST_F(ComposerCloseTest, TheCannotSavePromptClosesOnlyOnConfirm) {
    struct Case {
        Reply how;
        bool closes;
    };
    const Case cases[] = {{Reply::confirm, true}, {Reply::cancel, false}, {Reply::cross, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        TearDown();
        SetUp();
        // The editor still counts as saveable and changed, so the flow gets as far as canCommit()
        // and then takes the blocked prompt.
        editor_->committable = false;
        editor_->blocked =
            ClosePromptTexts{QStringLiteral("Can't save yet"), QStringLiteral("Close anyway?"),
                             QStringLiteral("Close Anyway"), QStringLiteral("Cancel")};
        TaskResult<void> closing(editor_->handleClose());
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->titleLabel()->text(), QStringLiteral("Can't save yet"));
        // The save prompt is never read for content that cannot be committed.
        EXPECT_FALSE(log_->contains(QStringLiteral("closePrompt")));
        log_->clear();

        reply(c.how);
        ASSERT_TRUE(closing.isDone());
        const QStringList closed{QStringLiteral("persistDraft"),
                                 QStringLiteral("closeWithoutSaving")};
        // Confirm here means closing without a save: the log holds
        // "persistDraft,closeWithoutSaving" and neither onSave nor onCloseDeclined. The other two
        // answers log nothing and keep the editor.
        EXPECT_EQ(log_->join(u','), (c.closes ? closed : QStringList{}).join(u','));
        EXPECT_EQ(editorOnStack(), !c.closes);
    }
}

TEST_F(ComposerCloseTest, EveryWayOfClosingWhileAPromptIsUpShowsNoSecondOne) {
    // Stays pending with its dialog open while four further requests are tried: a second call, the
    // close action, a pop of the route and a prompt started directly.
    TaskResult<void> first(editor_->handleClose());
    ASSERT_EQ(dialogsOpen(), 1);
    log_->clear();

    TaskResult<void> second(editor_->handleClose());
    EXPECT_TRUE(second.isDone());
    editor_->closeAction()();
    TaskResult<bool> popAsked(editorRoute_->willPop());
    ASSERT_TRUE(popAsked.isDone());
    // The route may not pop either, or the editor would vanish beneath its own dialog.
    EXPECT_FALSE(popAsked.get());
    bool shown = false;
    TaskResult<std::optional<int>> direct(editor_->runGuardedPrompt<int>([&shown] {
        shown = true;
        // The inner lambda is a coroutine whose closure object is gone after this statement, so it
        // must not capture anything.
        return []() -> QCoro::Task<std::optional<int>> { co_return 1; }();
    }));
    ASSERT_TRUE(direct.isDone());
    // An empty optional means no answer, the result of a prompt that was not started; its callback
    // did not run.
    EXPECT_EQ(direct.get(), std::nullopt);
    EXPECT_FALSE(shown);

    EXPECT_EQ(dialogsOpen(), 1);
    // Not even isMutating was logged, so the open prompt turns requests away before any hook is
    // read.
    EXPECT_TRUE(log_->isEmpty()) << log_->join(u',').toStdString();
    reply(Reply::cross);
    EXPECT_TRUE(first.isDone());
}

TEST_F(ComposerCloseTest, TheRouteRefusesToPopAndAsksTheGuardInstead) {
    // With changes: the pop is refused and the prompt shows.
    TaskResult<bool> refused(navigator_->maybePop());
    ASSERT_TRUE(refused.isDone());
    EXPECT_FALSE(refused.get());
    EXPECT_TRUE(editorOnStack());
    ASSERT_NE(dialog(), nullptr);
    // The cross keeps the editor, which the header check below needs.
    reply(Reply::cross);

    // The header's close control goes the same way.
    QTest::mouseClick(editor_->header->backButton(), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    // Cancel is the Discard button of the save prompt, so this time the editor closes.
    reply(Reply::cancel);
    EXPECT_FALSE(editorOnStack());

    // Nothing to lose: the guard closes the editor itself.
    TearDown();
    SetUp();
    editor_->saveable = false;
    TaskResult<bool> popped(navigator_->maybePop());
    EXPECT_FALSE(editorOnStack());
    // Only the home page is left: the guard's close and the pop that was asked for must not remove
    // two pages between them.
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(ComposerCloseTest, AFailingPromptClearsTheFlagAndPropagates) {
    // This lambda has no co_await or co_return, so it is a plain function and throws while being
    // called, before any task exists. The error still has to come out through the returned task,
    // with the open flag cleared.
    TaskResult<std::optional<bool>> atOnce(editor_->runGuardedPrompt<bool>(
        []() -> QCoro::Task<std::optional<bool>> { throw std::runtime_error("no dialog"); }));
    ASSERT_TRUE(atOnce.isDone());
    EXPECT_THROW(atOnce.get(), std::runtime_error);
    EXPECT_FALSE(editor_->isClosePromptOpen());

    // Failing after the dialog was up for a while.
    QPointer<QWidget> context(editor_.data());
    // This one is a real coroutine: it suspends at the dialog and throws only when the answer
    // resumes it, so the flag has to be cleared on that later path too.
    TaskResult<std::optional<bool>> later(
        editor_->runGuardedPrompt<bool>([context]() -> QCoro::Task<std::optional<bool>> {
            CommonConfirmDialogOptions options;
            options.title = QStringLiteral("Broken");
            auto pending = showCommonConfirmDialogOrNull(context, options);
            co_await pending;
            throw std::runtime_error("prompt broke");
        }));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(editor_->isClosePromptOpen());
    reply(Reply::cross);
    ASSERT_TRUE(later.isDone());
    EXPECT_THROW(later.get(), std::runtime_error);
    EXPECT_FALSE(editor_->isClosePromptOpen());

    // Later requests still work.
    TaskResult<void> closing(editor_->handleClose());
    ASSERT_NE(dialog(), nullptr);
    reply(Reply::cancel);
    EXPECT_FALSE(editorOnStack());
}

TEST_F(ComposerCloseTest, AnEditorDestroyedUnderItsPromptIsNotTouchedAgain) {
    // Runs four combinations: both buttons, each under the save prompt and under the blocked
    // prompt, since each prompt acts on its answer separately.
    for (Reply how : {Reply::cancel, Reply::confirm}) {
        for (bool blocked : {false, true}) {
            SCOPED_TRACE(QStringLiteral("reply %1 blocked %2")
                             .arg(static_cast<int>(how))
                             .arg(blocked)
                             .toStdString());
            TearDown();
            SetUp();
            editor_->committable = !blocked;
            editor_->blocked = ClosePromptTexts{QStringLiteral("t"), QStringLiteral("m"),
                                                QStringLiteral("Close"), QStringLiteral("Stay")};
            TaskResult<void> closing(editor_->handleClose());
            ASSERT_NE(dialog(), nullptr);
            log_->clear();
            // The dialog lives in its own route and survives the editor, so it can still be
            // answered. The flow then resumes without an editor and has to finish without calling
            // a hook.
            delete editor_.data();
            reply(how);
            ASSERT_TRUE(closing.isDone());
            // The fixture's shared pointer keeps the log alive after the editor that wrote to it.
            EXPECT_TRUE(log_->isEmpty()) << log_->join(u',').toStdString();
        }
    }
}

} // namespace
