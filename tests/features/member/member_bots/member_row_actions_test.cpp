/*
 * Checks which actions a member's row offers for a given status, role, bot record and permission
 * set, and what running them leads to. The first test calls memberRowActions directly and compares
 * its result in order. The other tests drive MemberRowActionRunner through its dialogs against a
 * fake backend, then judge it by toasts, request counts and the refresh callback. The members used
 * share the id m1, which ties a row to the progress ids and to the request path.
 */
#include "bot_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "features/member/presentation/widgets/member_row_actions.h"
#include "l10n/app_localizations.h"

#include "framework/async/coro.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using K = MemberRowActionKind;

// The active flag follows from the status text, so "banned" and "pending" both give an inactive
// member. The slug fills both remaining role fields, so passing "owner" is enough to make an
// owner.
CompanyMember rowMember(const QString& status, const QString& roleSlug = "staff",
                        bool isBot = false) {
    CompanyMember member;
    member.id = "m1";
    member.name = "Aye";
    member.email = "aye@example.com";
    member.status = status;
    member.active = status == "active";
    member.role = MemberRole{"r", roleSlug, roleSlug};
    member.isBot = isBot;
    return member;
}

// Keeps the order and drops the rest, so one list comparison catches a missing, an extra or a
// misplaced action.
QList<K> kindsOf(const QList<MemberRowAction>& actions) {
    QList<K> kinds;
    for (const MemberRowAction& action : actions) {
        kinds << action.kind;
    }
    return kinds;
}

TEST(MemberRowActionsTest, EachMemberGetsItsActionsInRowOrder) {
    const QSet<QString> all = BotTest::allPermissions();
    CompanyBot bot;
    bot.id = "b1";
    struct Case {
        const char* name;
        CompanyMember member;
        std::optional<CompanyBot> bot;
        QSet<QString> permissions;
        QList<K> kinds;
    };
    // Neighbouring cases differ in one input, which pins the effect on that input. An active owner
    // loses editProfile and remove but keeps aiBehaviors, and a bot without its record gets
    // nothing, even with all permissions.
    const Case cases[] = {
        {"active member, all permissions",
         rowMember("active"),
         std::nullopt,
         all,
         {K::aiBehaviors, K::editProfile, K::remove}},
        {"active owner", rowMember("active", "owner"), std::nullopt, all, {K::aiBehaviors}},
        {"banned member", rowMember("banned"), std::nullopt, all, {K::restore}},
        {"banned owner", rowMember("banned", "owner"), std::nullopt, all, {}},
        {"pending member",
         rowMember("pending"),
         std::nullopt,
         all,
         {K::aiBehaviors, K::resend, K::cancelInvitation}},
        {"active bot with its record", rowMember("active", "staff", true), bot, all, {K::editBot}},
        {"active bot before its record", rowMember("active", "staff", true), std::nullopt, all, {}},
        {"banned bot", rowMember("banned", "staff", true), bot, all, {}},
        {"role assignment alone",
         rowMember("active"),
         std::nullopt,
         {"user_role_assign"},
         {K::editProfile}},
        {"no permission", rowMember("active"), std::nullopt, {}, {}},
        {"pending, invite only", rowMember("pending"), std::nullopt, {"invite_user"}, {K::resend}},
    };
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(kindsOf(memberRowActions(texts, c.member, c.bot, c.permissions, {})), c.kinds)
            << c.name;
    }

    // A default AiBehavior is enough to switch the tooltip to the update wording. Reading it with
    // first() relies on aiBehaviors leading the row, as the first case above shows.
    CompanyMember withGem = rowMember("active");
    withGem.gem = AiBehavior{};
    const QList<MemberRowAction> gemActions =
        memberRowActions(texts, withGem, std::nullopt, all, {});
    EXPECT_EQ(gemActions.first().tooltip, "Update AI Behaviors");
    EXPECT_EQ(memberRowActions(texts, rowMember("active"), std::nullopt, all, {}).last().tooltip,
              "Removed");

    // Both ids name the same member, so these checks tell apart actions within one row: the active
    // row spins on remove at the end and not on aiBehaviors at the start.
    MemberRowProgress progress;
    progress.loadingMemberId = "m1";
    progress.cancellingInviteId = "m1";
    const QList<MemberRowAction> busy =
        memberRowActions(texts, rowMember("active"), std::nullopt, all, progress);
    EXPECT_EQ(busy.last().isLoading, true);
    EXPECT_EQ(busy.first().isLoading, false);
    const QList<MemberRowAction> pending =
        memberRowActions(texts, rowMember("pending"), std::nullopt, all, progress);
    // Index 1 is resend and index 2 is cancelInvitation, as in the pending case of the table.
    // Resend stays idle although both ids match this member.
    EXPECT_FALSE(pending[1].isLoading);
    EXPECT_TRUE(pending[2].isLoading);
}

class MemberRowRunnerTest : public BotTest {
protected:
    template <class T> T* dialog() { return waitForShown<T>(); }
};

TEST_F(MemberRowRunnerTest, EveryFailedActionOpensItsOwnSorryDialog) {
    // One registered reply serves both attempts. Its message reaches the dialog with the
    // underscores turned into spaces.
    h.backend.onJson("POST", "/company/block-member/{id}", 422,
                     QJsonObject{{"message", "cannot_remove_member"}});
    int refreshes = 0;
    MemberRowActionRunner runner(*container, home, [&refreshes] { ++refreshes; });
    // The second pass reuses the same runner, so it fails if the first error leaves something
    // behind that blocks a new confirmation or a new error dialog.
    for (int attempt = 0; attempt < 2; ++attempt) {
        runner.run(K::remove, rowMember("active"), std::nullopt);
        auto* confirm = dialog<CommonConfirmDialog>();
        ASSERT_NE(confirm, nullptr) << attempt;
        EXPECT_EQ(confirm->messageLabel()->text(), "Are you sure you want to remove Aye?");
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForGone<CommonConfirmDialog>());
        auto* sorry = dialog<CommonInfoDialog>();
        ASSERT_NE(sorry, nullptr) << attempt;
        EXPECT_EQ(sorry->titleLabel()->text(), "Sorry!");
        EXPECT_EQ(sorry->messageLabel()->text(), "cannot remove member");
        QTest::mouseClick(sorry->okButton(), Qt::LeftButton);
        // The dialog must be gone before the next pass, or that pass could find this one instead
        // of its own.
        ASSERT_TRUE(waitForGone<CommonInfoDialog>()) << attempt;
    }
    EXPECT_EQ(requestCount("/company/block-member/m1"), 2);
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(toasts.texts().isEmpty());
}

TEST_F(MemberRowRunnerTest, InvitationsNeedAnEmailAndConfirmedCancelsToast) {
    h.backend.onJson("POST", "/company/resend-invitation", 200, QJsonObject{});
    h.backend.onJson("POST", "/company/cancel-invitation", 200, QJsonObject{});
    MemberRowActionRunner runner(*container, home, [] {});
    CompanyMember noEmail = rowMember("pending");
    noEmail.email.reset();
    // Neither call may do anything without an address. The valid resend after them gives the test
    // something to wait for, and its single toast and single request show that the earlier calls
    // stayed silent.
    runner.run(K::resend, noEmail, std::nullopt);
    runner.run(K::cancelInvitation, noEmail, std::nullopt);
    runner.run(K::resend, rowMember("pending"), std::nullopt);
    ASSERT_TRUE(until([&] { return !toasts.texts().isEmpty(); }));
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Invitation resent successfully"});
    EXPECT_EQ(navigator->findChild<CommonConfirmDialog*>(), nullptr);

    // Closing by the cross must send nothing. The cancel count of 1 at the end covers this attempt
    // together with the confirmed one.
    runner.run(K::cancelInvitation, rowMember("pending"), std::nullopt);
    auto* confirm = dialog<CommonConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), "Cancel Invitation");
    QTest::mouseClick(static_cast<QWidget*>(confirm->closeCross()), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<CommonConfirmDialog>());
    runner.run(K::cancelInvitation, rowMember("pending"), std::nullopt);
    confirm = dialog<CommonConfirmDialog>();
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    // The resend toast is still in the list, so the cancellation is the second entry and is read
    // with last().
    ASSERT_TRUE(until([&] { return toasts.texts().size() == 2; }));
    EXPECT_EQ(toasts.texts(ToastKind::success).last(), "Invitation cancelled successfully");
    EXPECT_EQ(requestCount("/company/cancel-invitation"), 1);
    EXPECT_EQ(requestCount("/company/resend-invitation"), 1);
}

} // namespace
