/*
 * Opens the invitation side sheet in a test window and works it as a user would, against a fake
 * backend. An address goes from the text field through a format check and a server check into the
 * list held by the invite notifier, which the sheet shows as chips; sending then posts that list
 * to the company or to a conversation. Outcomes are read from the sheet, the dialogs, the toasts,
 * the notifier's state and the recorded requests. The sheet has to be opened and past its first
 * reset before addresses are added, and a company sheet must first be moved on to its address step
 * with skip.
 */
#include "member_widgets_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "common_widget/fields/common_text_field.h"
#include "features/auth/presentation/session_providers.h"
#include "features/member/presentation/offered/invite_member_stepper_side_sheet.h"
#include "features/member/presentation/providers/invite_member_notifier.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives both invitation routes of the company a default reply, which a test may replace, and
// offers helpers to open the sheet and add addresses to it.
class InviteStepperTest : public MemberWidgetsTest {
protected:
    void SetUp() override {
        MemberWidgetsTest::SetUp();
        // The answer is worked out when the request arrives, so a test can fill knownAddresses at
        // any time before it adds an address.
        h.backend.on("POST", "/company/check-invite", [this](const FakeHttpRequest& request) {
            const QString email =
                QJsonDocument::fromJson(request.body).object().value("email").toString();
            return FakeHttpReply::json(200,
                                       QJsonObject{{"exists", knownAddresses.contains(email)}});
        });
        h.backend.onJson("POST", "/company/invite", 200,
                         QJsonObject{{"message", "Invitations sent"}});
    }

    // Opens the stepper and waits for its first frame's reset.
    InviteMemberStepperSideSheet* open(std::optional<QString> slug, bool external) {
        // Kept in the fixture, because the task of show is still running when this function
        // returns and the sheet is in use.
        opening = std::make_unique<TaskResult<void>>(
            InviteMemberStepperSideSheet::show(home, *container, std::move(slug), external));
        auto* sheet = waitForShown<InviteMemberStepperSideSheet>();
        // Runs the work that is due at once. If the reset came later, it could wipe out the
        // addresses a test had begun to add.
        h.time.advance(0);
        QCoreApplication::processEvents();
        return sheet;
    }

    void type(InviteMemberStepperSideSheet* sheet, const QString& text) {
        sheet->emailField()->lineEdit()->clear();
        // Sends key by key instead of setting the text, so the field reacts as it does to a person
        // typing.
        QTest::keyClicks(sheet->emailField()->lineEdit(), text);
    }

    void add(InviteMemberStepperSideSheet* sheet, const QString& text) {
        type(sheet, text);
        // Starts the add step directly and waits for it, because an address of valid format needs
        // a server reply before it becomes a chip.
        TaskResult<void> adding(sheet->addEmailFromField());
        ASSERT_TRUE(until([&] { return adding.isDone(); }));
    }

    // Returns a copy, so a later change is seen just by calling it again; that is why it can be
    // used inside until.
    InviteMemberState invites() { return container->read(inviteMemberProvider).state(); }

    QStringList knownAddresses;
    std::unique_ptr<TaskResult<void>> opening;
};

// Goes through the address rules in one sheet, so the list grows from case to case and each row
// states the full list expected at that point.
TEST_F(InviteStepperTest, AddressesAreCheckedForFormatDuplicatesAndTheServersKnowledge) {
    knownAddresses << "known@example.com";
    InviteMemberStepperSideSheet* sheet = open(std::nullopt, false);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->step(), 1);
    EXPECT_EQ(sheet->indicator()->step(), 1);
    // Moves from the first step to the second, where the company sheet takes addresses.
    sheet->skip();
    ASSERT_EQ(sheet->step(), 2);

    type(sheet, "   ");
    EXPECT_FALSE(sheet->addButton()->canPress()) << "blanks only";
    const struct {
        const char* typed;
        QStringList emails;
        QString error;
        // The field keeps its text after a bad format or an address the server knows, and is
        // emptied after an accepted address and also after a repeated one.
        bool fieldCleared;
        int checks;
    } cases[] = {
        {"a@b.c",
         {},
         "Please enter a valid email format\nThe domain must end with a dot and an ending of at "
         "least two letters, as in .com or .online.",
         false,
         0},
        {"Ann.Lwin@Example.COM", {"Ann.Lwin@Example.COM"}, "", true, 1},
        {"known@example.com",
         {"Ann.Lwin@Example.COM"},
         "Sorry! This email is already invited.",
         false,
         1},
        {"Ann.Lwin@Example.COM",
         {"Ann.Lwin@Example.COM"},
         "Sorry! This email is already invited.",
         true,
         1},
        {"bo@example.org", {"Ann.Lwin@Example.COM", "bo@example.org"}, "", true, 1},
        {"x@shop.online", {"Ann.Lwin@Example.COM", "bo@example.org", "x@shop.online"}, "", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        h.backend.clearRequests();
        add(sheet, QString::fromLatin1(c.typed));
        EXPECT_EQ(invites().emails, c.emails);
        EXPECT_EQ(sheet->chipTexts(), c.emails);
        // A hidden label may still hold old text, so it counts as no error unless it can be seen.
        EXPECT_EQ(sheet->errorLabel()->isVisible() ? sheet->errorLabel()->text() : QString(),
                  c.error);
        EXPECT_EQ(sheet->emailField()->text().isEmpty(), c.fieldCleared);
        EXPECT_EQ(h.backend.requestsTo("/company/check-invite").size(), c.checks);
    }

    // The button can be pressed as long as one chip is left, so two are removed before the first
    // check and the last one before the second.
    sheet->removeChip("x@shop.online");
    sheet->removeChip("bo@example.org");
    EXPECT_TRUE(sheet->inviteButton()->canPress());
    sheet->removeChip("Ann.Lwin@Example.COM");
    EXPECT_FALSE(sheet->inviteButton()->canPress()) << "no address left";
}

// Clicks the real button and follows the whole way: one request, the success dialog, and a sheet
// that goes away together with the dialog. No toast may appear, because the dialog already reports
// the result.
TEST_F(InviteStepperTest, ACompanyInvitationSendsNoRoleNoChatRoleAndNoUsersThenCloses) {
    InviteMemberStepperSideSheet* sheet = open(std::nullopt, false);
    sheet->skip();
    add(sheet, "new@example.com");
    // Takes the address check out of the log before sending.
    h.backend.clearRequests();
    QTest::mouseClick(sheet->inviteButton(), Qt::LeftButton);
    auto* dialog = waitForShown<CommonInfoDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), "Invite Sent Successfully!");
    EXPECT_EQ(dialog->messageLabel()->text(),
              "Team members have been invited to join the conversation.");
    const auto sent = h.backend.requestsTo("/company/invite", "POST");
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
    EXPECT_EQ(body.value("emails").toArray(), QJsonArray{"new@example.com"});
    EXPECT_EQ(body.value("slug").toString(), "co1");
    // The two role fields are treated differently: role_id has to be there with the value null,
    // while chat_role must be left out altogether.
    EXPECT_TRUE(body.contains("role_id"));
    EXPECT_TRUE(body.value("role_id").isNull());
    EXPECT_FALSE(body.contains("chat_role"));
    EXPECT_EQ(body.value("user_ids").toArray(), QJsonArray{});

    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_TRUE(waitForGone<InviteMemberStepperSideSheet>()) << "Ok closes the stepper too";
    EXPECT_TRUE(toasts.texts().isEmpty());
}

// Both cases stop in the sheet, before any request. The address stays in place and the reason
// appears as an error toast, so the user can go on from there.
TEST_F(InviteStepperTest, WhatCannotBeSentIsToastedAndNothingGoesOut) {
    const struct {
        const char* name;
        bool withCompany;
        bool external;
        QString toast;
    } cases[] = {
        {"no current company", false, false, "Company information not available"},
        {"an external stepper without a conversation", true, true,
         "Conversation is required for external invite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withCompany) {
            // Changes a copy and puts it back as a whole, so the rest of the session stays as it
            // was.
            SessionState noCompany = container->read(sessionProvider).state();
            noCompany.currentCompany.reset();
            replaceSession(noCompany);
        }
        // Leaves just the toasts of this case for the exact comparison below.
        toasts.shown.clear();
        InviteMemberStepperSideSheet* sheet = open(std::nullopt, c.external);
        // The external sheet has no step to skip: it starts with its indicator at 3 and takes
        // addresses right away, while the company sheet starts at 1.
        EXPECT_EQ(sheet->indicator()->step(), c.external ? 3 : 1);
        if (!c.external) {
            sheet->skip();
        }
        add(sheet, "someone@example.com");
        ASSERT_EQ(sheet->chipTexts(), QStringList{"someone@example.com"})
            << "a failed check still adds the address";
        h.backend.clearRequests();
        TaskResult<void> running(sheet->runInvitation());
        ASSERT_TRUE(until([&] { return running.isDone(); }));
        EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{c.toast});
        EXPECT_TRUE(h.backend.requestsTo("/company/invite").isEmpty());
        // The double slash is the path that an empty slug would lead to, so this catches a request
        // built without a conversation.
        EXPECT_TRUE(h.backend.requestsTo("/conversation//external-invite").isEmpty());
        EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open with its addresses";
        // Closes the sheet by hand, since a failed invitation leaves it open and the next case
        // needs a fresh one.
        navigator->pop();
        ASSERT_TRUE(waitForGone<InviteMemberStepperSideSheet>());
    }
}

// The server's message goes to the toast word for word. The label under the field stays hidden,
// and the address is kept for another try.
TEST_F(InviteStepperTest, ARoleErrorIsToastedButNotShownInline) {
    h.backend.onJson("POST", "/company/invite", 422,
                     QJsonObject{{"message", "The selected role is invalid."}});
    InviteMemberStepperSideSheet* sheet = open(std::nullopt, false);
    sheet->skip();
    add(sheet, "new@example.com");
    TaskResult<void> running(sheet->runInvitation());
    ASSERT_TRUE(until([&] { return running.isDone(); }));
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"The selected role is invalid."});
    EXPECT_FALSE(sheet->errorLabel()->isVisible());
    EXPECT_EQ(sheet->chipTexts(), QStringList{"new@example.com"});
}

// The request outlives the sheet. Its reply must still reach the notifier, which stores the
// message and empties the list, but nothing may pop up over whatever the user is looking at by
// then.
TEST_F(InviteStepperTest, ClosingWhileSendingShowsNothingButTheOutcomeIsKept) {
    QList<QPointer<FakeHttpResponder>> held;
    h.backend.onDeferred("POST", "/conversation/team/external-invite",
                         [&](const FakeHttpRequest&, FakeHttpResponder* r) { held << r; });
    InviteMemberStepperSideSheet* sheet = open(QStringLiteral("team"), true);
    add(sheet, "guest@outside.example");
    TaskResult<void> running(sheet->runInvitation());
    ASSERT_TRUE(until([&] { return held.size() == 1; }));
    EXPECT_TRUE(invites().isLoading);
    // Closed while the reply is held back, so the sheet is gone before the outcome is known.
    navigator->pop();
    ASSERT_TRUE(waitForGone<InviteMemberStepperSideSheet>());
    held.first()->send(FakeHttpReply::json(200, QJsonObject{{"message", "Sent"}}));
    ASSERT_TRUE(until([&] { return !invites().isLoading; }));
    // Gives a dialog or toast that is already due the chance to appear, so that finding none below
    // means something.
    h.time.advance(0);
    EXPECT_EQ(invites().successMessage, "Sent");
    EXPECT_TRUE(invites().emails.isEmpty());
    EXPECT_EQ(navigator->findChild<CommonInfoDialog*>(), nullptr);
    EXPECT_TRUE(toasts.texts().isEmpty());
    const QJsonObject body =
        QJsonDocument::fromJson(
            h.backend.requestsTo("/conversation/team/external-invite").first().body)
            .object();
    // An external invitation sends the addresses and nothing else; the conversation is named by
    // the path alone.
    EXPECT_EQ(body, (QJsonObject{{"emails", QJsonArray{"guest@outside.example"}}}));
}

// Calls the notifier directly, without a sheet, so the guard is shown to sit in the notifier and
// not just in a disabled button. Both ways of sending are checked.
TEST_F(InviteStepperTest, ASecondInvitationWhileOneIsOutSendsNothing) {
    struct Case {
        const char* what;
        QString path;
        std::function<QCoro::Task<bool>(InviteMemberNotifier&)> invite;
    };
    const Case cases[] = {
        {"company", "/company/invite",
         [](InviteMemberNotifier& n) { return n.inviteMembers(QStringLiteral("team"), true); }},
        {"external", "/conversation/team/external-invite",
         [](InviteMemberNotifier& n) { return n.inviteExternalMembers(QStringLiteral("team")); }},
    };
    h.backend.onJson("POST", "/conversation/team/external-invite", 200,
                     QJsonObject{{"message", "Sent"}});
    for (const Case& c : cases) {
        // A reference to the live notifier, which hides the fixture's function of the same name in
        // this loop.
        InviteMemberNotifier& invites = container->read(inviteMemberProvider);
        // A successful invitation empties the list, so each case starts over with an address of
        // its own.
        invites.resetForm();
        invites.addEmail(QStringLiteral("guest@outside.example"));
        TaskResult<bool> first(c.invite(invites));
        // Checked straight after the call, without pumping events: the flag has to be set before
        // the first wait, or a second call could slip past it.
        EXPECT_TRUE(invites.state().isLoading) << c.what;
        TaskResult<bool> second(c.invite(invites));
        // The refused call must be done at once, while the first is still waiting for its reply.
        ASSERT_TRUE(second.isDone()) << c.what;
        EXPECT_FALSE(second.get()) << c.what;
        ASSERT_TRUE(until([&] { return first.isDone(); })) << c.what;
        EXPECT_TRUE(first.get()) << c.what;
        EXPECT_EQ(h.backend.requestsTo(c.path, "POST").size(), 1) << c.what;
    }
}

// Below desktop size the picture makes room while an address is typed; on desktop it stays.
TEST_F(InviteStepperTest, TheIllustrationStepsAsideWhileTypingOnlyBelowDesktopSize) {
    // Two widths, one on either side of the desktop limit. At 1280 the picture stays while the
    // field has focus; at 800 it is hidden for that time and comes back when the focus leaves.
    const struct {
        int width;
        bool shownWhileTyping;
    } cases[] = {{1280, true}, {800, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        navigator->resize(c.width, 800);
        navigator->activateWindow();
        // A widget has keyboard focus just while its window is active, so without this wait
        // hasFocus could be false however the sheet behaves.
        ASSERT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
        InviteMemberStepperSideSheet* sheet = open(QStringLiteral("team"), true);
        ASSERT_NE(sheet, nullptr);
        // The sheet opens at its first field, the address.
        EXPECT_TRUE(sheet->emailField()->lineEdit()->hasFocus());
        // The sheet opens with the field focused, so the focus is taken away first to see the
        // picture at rest.
        sheet->emailField()->lineEdit()->clearFocus();
        EXPECT_TRUE(sheet->illustration()->isVisible());
        sheet->emailField()->lineEdit()->setFocus();
        ASSERT_TRUE(until([&] { return sheet->emailField()->lineEdit()->hasFocus(); }));
        EXPECT_EQ(sheet->illustration()->isVisible(), c.shownWhileTyping);
        sheet->emailField()->lineEdit()->clearFocus();
        EXPECT_TRUE(sheet->illustration()->isVisible());
        navigator->pop();
        ASSERT_TRUE(waitForGone<InviteMemberStepperSideSheet>());
    }
}

} // namespace
