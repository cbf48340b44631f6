/*
 * Drives the ticket review page from the outside: each test registers JSON replies on the fake
 * backend, opens the page for "wr-7", clicks and types as a user would, then checks the widgets,
 * the requests sent and the toasts. Loading and sending finish later, so a step that depends on
 * them first spins until its effect is visible. Replies have to be registered before the action
 * that asks for them, and a later registration for the same route takes over from the earlier one.
 * The helpers open the page and turn its footer into a list of strings.
 */
#include "review_harness.h"

#include "common_widget/buttons/common_radio_base.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_side_sheet.h"
#include "features/request_ticket/presentation/pages/request_ticket_form_page.h"
#include "features/request_ticket/presentation/pages/request_ticket_review_page.h"
#include "features/request_ticket/presentation/providers/request_ticket_review_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_panel.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_approval_info_card.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_review_pieces.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_top_bar.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_decision_side_sheet.h"
#include "framework/navigation/route.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using request_ticket_review::FooterAction;
using request_ticket_sheets::RequestTicketDecisionSideSheet;

namespace {

// The page pushed on the harness's navigator for "wr-7", once its footer has a detail.
RequestTicketReviewPage* openPage(ReviewHarness& f) {
    // Opening starts the load, so the ticket's GET reply must already be registered.
    openRequestTicketReview(f.navigator.get(), f.container, QStringLiteral("wr-7"));
    // Waiting for the page alone would be too early, as the footer and the cards need the loaded
    // ticket. The footer pointer is tested before the body because it can still be null at that
    // moment.
    spinUntil([&] {
        RequestTicketReviewPage* page = f.shown<RequestTicketReviewPage>();
        return page && page->footer() && page->body()->shown() == AsyncValueWidget::Shown::data;
    });
    // Looked up again rather than carried out of the lambda. The result is null when no page is
    // visible, which is why the callers assert on it first.
    return f.shown<RequestTicketReviewPage>();
}

// The footer as text: each button's action, "-" after a disabled one.
QStringList footerOf(const RequestTicketReviewPage& page) {
    // The two reject actions share one word, as they do for the user. A list from here can't tell
    // them apart, so a test that cares taps the button by its enum value instead.
    const auto nameOf = [](FooterAction action) {
        switch (action) {
        case FooterAction::deleteTicket:
            return "Delete";
        case FooterAction::edit:
            return "Edit";
        case FooterAction::resubmit:
            return "Resubmit";
        case FooterAction::createTask:
            return "Create Task";
        case FooterAction::rejectSupport:
        case FooterAction::reject:
            return "Reject";
        case FooterAction::accept:
            return "Accept";
        case FooterAction::revise:
            return "Revise";
        case FooterAction::approve:
            return "Approve";
        case FooterAction::reopenTask:
            return "Reopen Task";
        case FooterAction::close:
            return "Close";
        }
        // Reached only by a value outside the cases above; it keeps the lambda returning a string
        // on every path.
        return "?";
    };
    QStringList shown;
    // The specs and the button widgets are parallel lists: index i in one describes index i in the
    // other.
    const auto& specs = page.footer()->shownButtons();
    for (qsizetype i = 0; i < specs.size(); ++i) {
        QAbstractButton* button = page.footer()->buttons()[i];
        // The size is checked on each call, so every test that reads the footer also covers it. It
        // has to be an EXPECT, since ASSERT macros can't be used in a function that returns a
        // value.
        EXPECT_EQ(button->size(), QSize(147, 46));
        // A disabled Approve becomes "Approve-" and an enabled one "Approve", so a single list
        // comparison covers order, presence and enabled state.
        shown << QString::fromLatin1(nameOf(specs[i].action)) +
                     (button->isEnabled() ? QString() : QStringLiteral("-"));
    }
    return shown;
}

} // namespace

// One ticket, many panels: what the footer shows and enables, the open-tasks line, and the
// step form and create-task card beside it.
TEST(RequestTicketReviewPage, TheFooterFollowsThePanel) {
    // One row holds the ticket's inputs (panel, status, kind, verb) followed by what the page must
    // show for them. The rows are aggregate-initialised, so a new field has to be added at the
    // same position in each row.
    struct Case {
        const char* name;
        QJsonObject panel;
        const char* status;
        const char* kind;
        // The decision already taken on step 1; null leaves the step undecided. This alone
        // separates the first two rows: a requester has Delete and Edit until somebody acts, and
        // nothing afterwards.
        const char* verb;
        QStringList footer;
        // Whether the open-tasks line is expected in the footer.
        bool hint;
        // Whether the "attributes" card is expected. Only step 1 of the sample ticket has a field,
        // so a row with current_step_no 2 expects no form.
        bool stepForm;
        bool createTaskCard;
    };
    // The approver rows differ in what blocks Approve. At step 1 the required field "sf-1" is
    // empty, so it is disabled. At step 2 two open tasks disable it and bring up the hint, while
    // without tasks it is enabled. Step 9 matches neither approval and behaves like a step without
    // fields. The right to create tasks shows up as a footer button for the requester and as a
    // card for somebody else.
    const Case cases[] = {
        {"requester, nobody acted yet",
         {{"is_requester", true}},
         "in_review",
         "internal",
         nullptr,
         {"Delete", "Edit"},
         false,
         false,
         false},
        {"requester after a decision",
         {{"is_requester", true}},
         "in_review",
         "internal",
         "approve",
         {},
         false,
         false,
         false},
        {"requester asked to revise",
         {{"is_requester", true}},
         "awaiting_revision",
         "internal",
         "revise",
         {"Resubmit"},
         false,
         false,
         false},
        {"approver, required step field empty",
         {{"is_my_turn", true}, {"current_step_no", 1}},
         "in_review",
         "internal",
         nullptr,
         {"Reject", "Revise", "Approve-"},
         false,
         true,
         false},
        {"approver, step with open tasks",
         {{"is_my_turn", true}, {"current_step_no", 2}, {"open_task_count", 2}},
         "task_open",
         "internal",
         "approve",
         {"Reject", "Revise", "Approve-"},
         true,
         false,
         false},
        {"approver, nothing in the way",
         {{"is_my_turn", true}, {"current_step_no", 2}},
         "in_review",
         "internal",
         "approve",
         {"Reject", "Revise", "Approve"},
         false,
         false,
         false},
        {"approver, the step matches no approval",
         {{"is_my_turn", true}, {"current_step_no", 9}},
         "in_review",
         "internal",
         "approve",
         {"Reject", "Revise", "Approve"},
         false,
         false,
         false},
        {"support ticket in review",
         {{"is_my_turn", true}, {"current_step_no", 2}},
         "in_review",
         "support",
         nullptr,
         {"Reject", "Accept"},
         false,
         false,
         false},
        {"support ticket already accepted",
         {{"is_my_turn", true}},
         "accepted",
         "support",
         "accept",
         {},
         false,
         false,
         false},
        {"support task done",
         {{"is_my_turn", true}},
         "task_done",
         "support",
         "accept",
         {"Reopen Task", "Close"},
         false,
         false,
         false},
        {"requester who may make tasks",
         {{"is_requester", true}, {"can_create_task", true}},
         "approved",
         "internal",
         "approve",
         {"Create Task"},
         false,
         false,
         false},
        {"task creator, not the requester",
         {{"can_create_task", true}},
         "approved",
         "internal",
         "approve",
         {},
         false,
         false,
         true},
        {"no panel at all", {}, "in_review", "internal", nullptr, {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness per row, so that no reply, provider state or page is carried over from the
        // row before.
        ReviewHarness f;
        QJsonObject ticket = reviewTicket(c.panel, c.status, c.kind, c.verb);
        // An empty panel stands for a reply without the key at all, which is a different input
        // from "panel": {}.
        if (c.panel.isEmpty()) {
            ticket.remove("panel");
        }
        f.h.backend.onJson("GET", "/work-requests/{id}", 200, replyOf(ticket));
        RequestTicketReviewPage* page = openPage(f);
        // A failure here returns from the whole test, so the remaining rows don't run; the trace
        // above names the row that stopped it.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(footerOf(*page), c.footer);
        // With no buttons the footer must be hidden, not left as an empty bar.
        EXPECT_EQ(page->footer()->isVisibleTo(page), !c.footer.isEmpty());
        EXPECT_EQ(page->footer()->hintLabel() != nullptr, c.hint);
        EXPECT_EQ(page->rightCardKeys().contains("attributes"), c.stepForm);
        EXPECT_EQ(page->rightCardKeys().contains("createTask"), c.createTaskCard);
        // The wrapper makes this a comparison of text; comparing the two char pointers directly
        // would compare addresses.
        EXPECT_EQ(page->rightCardKeys().contains("approvals"), QLatin1String(c.kind) != "support")
            << "a support ticket has no approval card";
    }
}

TEST(RequestTicketReviewPage, CardsInTheirColumnsAndTheirTexts) {
    ReviewHarness f;
    // The panel is chosen to bring up the optional right-hand cards together: the turn at step 1
    // gives the step form, can_change_status the lane radios and is_stranded the stranded card.
    QJsonObject panel{{"is_my_turn", true},
                      {"current_step_no", 1},
                      {"is_direct", true},
                      {"can_change_status", true},
                      {"is_stranded", true}};
    QJsonObject ticket = reviewTicket(panel);
    ticket.insert("history", QJsonArray{QJsonObject{{"id", "h-1"},
                                                    {"action", "created"},
                                                    {"actor_name", "Ko Ko"},
                                                    {"created_at", "2026-12-01T09:00:00Z"}}});
    ticket.insert("status_history",
                  QJsonArray{QJsonObject{{"id", "sh-1"},
                                         {"actor_name", "Ko Ko"},
                                         {"from_board_status", "pending"},
                                         {"to_board_status", "todo"},
                                         {"created_at", "2026-12-01T10:00:00Z"}}});
    f.h.backend.onJson("GET", "/work-requests/{id}", 200, replyOf(ticket));
    RequestTicketReviewPage* page = openPage(f);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->topBar()->titleLabel()->fullText(), "Tickets Detail");
    EXPECT_TRUE(page->isTwoColumns());
    // Every card gets the height its content asks for, those made after the first paint too.
    const auto settled = [&] {
        // A card that can't be found counts as not settled, so the wait goes on instead of
        // dereferencing null.
        for (const QString& key : page->leftCardKeys() + page->rightCardKeys()) {
            QWidget* card = page->card(key);
            if (!card || card->height() < card->minimumSizeHint().height()) {
                return false;
            }
        }
        return true;
    };
    // The wait may run out without success. The loop below then repeats the checks as
    // expectations, so a failure names the card by its key.
    spinUntil(settled, 2000);
    for (const QString& key : page->leftCardKeys() + page->rightCardKeys()) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_NE(page->card(key), nullptr);
        EXPECT_GE(page->card(key)->height(), page->card(key)->minimumSizeHint().height());
        // A card whose size hint is close to zero would pass the line above with almost no height,
        // so an absolute minimum is checked too.
        EXPECT_GT(page->card(key)->height(), 40);
    }
    // "due" stands in the left column and "historyLog" in the right one.
    EXPECT_EQ(page->card("due")->width(), page->card("historyLog")->width())
        << "two columns of equal width";
    // The comparison covers order as well as presence, because the key lists follow the layout
    // from top to bottom.
    EXPECT_EQ(page->leftCardKeys(), (QStringList{"due", "description", "requestInformation"}));
    EXPECT_EQ(page->rightCardKeys(),
              (QStringList{"attributes", "changeStatus", "statusHistory", "stranded", "approvals",
                           "comments", "historyLog"}));
    // The title from the server shows its markup as text.
    const QList<QLabel*> labels = page->header()->findChildren<QLabel*>();
    // text() returns the raw string whether or not the label renders it as rich text. Finding
    // "<b>" therefore proves nothing yet, and the text format has to be checked as well: Qt's
    // default, AutoText, would take this title for rich text.
    const auto title = std::find_if(labels.begin(), labels.end(), [](QLabel* label) {
        return label->text().contains(QLatin1String("<b>"));
    });
    ASSERT_NE(title, labels.end());
    EXPECT_EQ((*title)->textFormat(), Qt::PlainText);
    // The preview is a request of its own and may arrive after the ticket is on screen, so it is
    // awaited before it is counted.
    spinUntil([&] {
        return !f.h.backend.requestsTo("/work-request-templates/tpl-1-2/actor-preview").isEmpty();
    });
    EXPECT_EQ(f.h.backend.requestsTo("/work-request-templates/tpl-1-2/actor-preview").size(), 1)
        << "the step candidates come from the template's preview";

    auto* comments = page->card("comments")->findChild<RecordCommentPanel*>();
    ASSERT_NE(comments, nullptr);
    // The panel must be bound to this ticket's thread, by kind and id, and not be in preview mode.
    EXPECT_EQ(comments->thread(),
              (RecordCommentThread{RecordCommentKind::workRequest, QStringLiteral("wr-7")}));
    EXPECT_FALSE(comments->isPreview());

    // The change-status radios: the ticket's lane is none of the two, a choice moves it.
    QList<CommonRadioBase*> lanes = page->card("changeStatus")->findChildren<CommonRadioBase*>();
    // Fatal, because the lines below index the first two radios.
    ASSERT_EQ(lanes.size(), 2);
    EXPECT_EQ(lanes[0]->label(), "Ongoing");
    EXPECT_EQ(lanes[1]->label(), "Completed");
    EXPECT_FALSE(lanes[0]->isSelected());
    // The reply hands back the same ticket, so this part is about the request alone and not about
    // a lane that moves on screen.
    f.h.backend.onJson("POST", "/work-requests/{id}/status", 200, replyOf(ticket));
    tap(lanes[0]->labelWidget());
    spinUntil([&] { return !f.h.backend.requestsTo("/work-requests/wr-7/status").isEmpty(); });
    ASSERT_EQ(f.h.backend.requestsTo("/work-requests/wr-7/status").size(), 1);
    // The radio reads "Ongoing", while the value sent is the lower-case "ongoing".
    EXPECT_EQ(
        f.h.backend.requestsTo("/work-requests/wr-7/status").first().multipartParts().first().body,
        "ongoing");

    // A narrow window: one column, the left cards first.
    f.navigator->resize(700, 900);
    // The resize takes effect through events, so the layout has to be waited for.
    spinUntil([&] { return !page->isTwoColumns(); });
    EXPECT_FALSE(page->isTwoColumns());
    // A card lost while moving between the columns would be a window of its own; sharing the
    // page's window shows it was placed again.
    EXPECT_EQ(page->card("due")->window(), page->window());
    EXPECT_TRUE(page->card("historyLog")->isVisibleTo(page));
}

// Approve with a required step field: disabled until answered; while the decision runs every
// button and radio is off; afterwards the new panel has no Approve, and only the changed
// cards were made again.
TEST(RequestTicketReviewPage, ADecisionFromTheFooterToTheNewPanel) {
    ReviewHarness f;
    // Step 1 is the one with reasons, a purchase reason and a required field, so this panel takes
    // the longest way through the sheet.
    const QJsonObject mine{{"is_my_turn", true},
                           {"current_step_no", 1},
                           {"is_direct", true},
                           {"can_change_status", true}};
    f.h.backend.onJson("GET", "/work-requests/{id}", 200, replyOf(reviewTicket(mine)));
    RequestTicketReviewPage* page = openPage(f);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(footerOf(*page), (QStringList{"Reject", "Revise", "Approve-"}));

    // Kept to compare with the card after typing. Rebuilding the form on a key press would take
    // the focus and the text being typed with it.
    QWidget* stepForm = page->card("attributes");
    ASSERT_NE(stepForm, nullptr);
    auto* field = stepForm->findChild<CommonTextField*>();
    ASSERT_NE(field, nullptr);
    field->editor()->setFocus();
    // Two blanks are not an answer, so Approve has to stay disabled. They are left in the field
    // and show up again in the request below.
    QTest::keyClicks(field->editor(), "  ");
    EXPECT_EQ(footerOf(*page), (QStringList{"Reject", "Revise", "Approve-"})) << "blanks";
    QTest::keyClicks(field->editor(), "CC-4");
    ASSERT_EQ(footerOf(*page), (QStringList{"Reject", "Revise", "Approve"}));
    EXPECT_EQ(page->card("attributes"), stepForm) << "typing keeps the form";

    // QPointers turn null when their widget is deleted. That lets the end of the test tell a kept
    // card from a rebuilt one without touching freed memory.
    QPointer<QWidget> due = page->card("due");
    QPointer<QWidget> description = page->card("description");
    QPointer<QWidget> approvals = page->card("approvals");
    QPointer<QWidget> comments = page->card("comments");

    // The handler stores the responder instead of answering. The decision stays in flight until
    // send() is called, which gives the test time to look at the busy state.
    QPointer<FakeHttpResponder> held;
    f.h.backend.onDeferred("POST", "/work-requests/{id}/decide",
                           [&held](const FakeHttpRequest&, FakeHttpResponder* r) { held = r; });
    tap(page->footer()->button(FooterAction::approve));
    spinUntil([&] { return f.shown<RequestTicketDecisionSideSheet>() != nullptr; });
    RequestTicketDecisionSideSheet* sheet = f.shown<RequestTicketDecisionSideSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->header()->title(), "Approve Remark");
    // The two approve_options of step 1, "Within budget" and "Needs purchase".
    ASSERT_EQ(sheet->reasonRadios().size(), 2);
    // Index 1 is "Needs purchase", which the ticket also lists under purchase_request_options for
    // approve; that is what brings up the amount field.
    tap(sheet->reasonRadios()[1]->labelWidget());
    ASSERT_NE(sheet->amountField(), nullptr);
    QTest::keyClicks(sheet->amountField()->editor(), "1,500");
    sheet->remarkField()->editor()->setFocus();
    QTest::keyClicks(sheet->remarkField()->editor(), "Go ahead");
    tap(sheet->submitButton());
    // Once the responder is there, the request has reached the backend and the page is busy.
    spinUntil([&] { return !held.isNull(); });
    ASSERT_FALSE(held.isNull());

    for (QAbstractButton* button : page->footer()->buttons()) {
        EXPECT_FALSE(button->isEnabled()) << "busy: " << button->text().toStdString();
    }
    for (CommonRadioBase* lane : page->card("changeStatus")->findChildren<CommonRadioBase*>()) {
        // isEnabledTo() looks at the radio and its parents below the page, so the result doesn't
        // depend on whether the page itself or its window is disabled.
        EXPECT_FALSE(lane->isEnabledTo(page));
    }
    QStringList sent;
    for (const FakeHttpPart& part :
         f.h.backend.requestsTo("/work-requests/wr-7/decide").first().multipartParts()) {
        sent << part.name + "=" + QString::fromUtf8(part.body);
    }
    // Traces the input into the form parts: "1,500" loses its separator and is sent as 1500, the
    // step field goes under its key "cost_centre", and its value keeps the two leading blanks
    // typed earlier.
    EXPECT_EQ(sent, (QStringList{"verb=approve", "option=Needs purchase", "remark=Go ahead",
                                 "amount=1500", "fields[cost_centre]=  CC-4"}));

    // The server moves the ticket on: step 2, not this user's turn.
    QJsonObject moved =
        reviewTicket({{"current_step_no", 2}, {"is_direct", true}, {"can_change_status", true}},
                     "in_review", "internal", "approve");
    // Registered before the decision is answered, because the page fetches the ticket again
    // afterwards and must then get the moved one.
    f.h.backend.onJson("GET", "/work-requests/{id}", 200, replyOf(moved));
    // Counted before the answer goes out, so that the check below sees exactly one reload.
    const int fetches = int(f.h.backend.requestsTo("/work-requests/wr-7", "GET").size());
    held->send(FakeHttpReply::json(200, replyOf(moved)));
    spinUntil([&] { return page->footer()->shownButtons().isEmpty(); });
    EXPECT_TRUE(footerOf(*page).isEmpty()) << "Approve is gone with the user's turn";
    EXPECT_EQ(int(f.h.backend.requestsTo("/work-requests/wr-7", "GET").size()), fetches + 1);
    // One successful action raises the revision once.
    EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 1);
    // The ticket now stands at step 2, which has no fields, so the form goes away.
    EXPECT_FALSE(page->rightCardKeys().contains("attributes"));
    EXPECT_EQ(page->card("due"), due.data()) << "unchanged cards stay";
    EXPECT_EQ(page->card("description"), description.data());
    EXPECT_EQ(page->card("comments"), comments.data());
    // Step 1 now carries a verb and a remark. The old card is deleted, and the next line checks
    // that a new one took its place.
    EXPECT_TRUE(approvals.isNull()) << "the approvals changed, so their card was made again";
    EXPECT_NE(page->card("approvals"), nullptr);
    EXPECT_TRUE(f.toasts.texts().isEmpty()) << "an accepted action says nothing";
}

TEST(RequestTicketReviewPage, AFailedActionShowsOneToastAndKeepsTheFooter) {
    ReviewHarness f;
    // Step 2 has no required field, so nothing but the failed request could change the footer.
    f.h.backend.onJson("GET", "/work-requests/{id}", 200,
                       replyOf(reviewTicket({{"is_my_turn", true}, {"current_step_no", 2}})));
    f.h.backend.onJson("POST", "/work-requests/{id}/decide", 422,
                       QJsonObject{{"message", "work_request_not_your_turn"}});
    RequestTicketReviewPage* page = openPage(f);
    ASSERT_NE(page, nullptr);
    tap(page->footer()->button(FooterAction::revise));
    spinUntil([&] { return f.shown<RequestTicketDecisionSideSheet>() != nullptr; });
    RequestTicketDecisionSideSheet* sheet = f.shown<RequestTicketDecisionSideSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->header()->title(), "Revise Remark");
    // The sample ticket lists reasons for approve and reject only, so revise offers none and the
    // remark is the one thing to fill in.
    EXPECT_TRUE(sheet->reasonRadios().isEmpty());
    EXPECT_FALSE(sheet->submitButton()->canPress()) << "revise needs a remark";
    sheet->remarkField()->editor()->setFocus();
    QTest::keyClicks(sheet->remarkField()->editor(), "Add the quote");
    tap(sheet->submitButton());
    spinUntil([&] { return !f.toasts.shown.empty(); });
    // A condition that is never true uses up its whole limit. This gives a second toast time to
    // appear before they are counted.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(f.toasts.texts().size(), 1);
    EXPECT_FALSE(f.container.read(requestTicketReviewNotifierProvider("wr-7")).state().error)
        << "shown once, then cleared";
    // The buttons come back enabled, so the busy state ended with the failure and the user can try
    // again.
    EXPECT_EQ(footerOf(*page), (QStringList{"Reject", "Revise", "Approve"}));
}

TEST(RequestTicketReviewPage, AcceptAsksToCreateATaskAndCancelledSheetsChangeNothing) {
    ReviewHarness f;
    // No verb is passed and the kind is "support", which gives the Reject and Accept footer.
    const QJsonObject ticket =
        reviewTicket({{"is_my_turn", true}, {"current_step_no", 2}}, "in_review", "support");
    f.h.backend.onJson("GET", "/work-requests/{id}", 200, replyOf(ticket));
    f.h.backend.onJson("POST", "/work-requests/{id}/decide", 200, replyOf(ticket));
    RequestTicketReviewPage* page = openPage(f);
    ASSERT_NE(page, nullptr);

    // Reject opens the sheet with the step's reject reasons; the chevron changes nothing.
    tap(page->footer()->button(FooterAction::rejectSupport));
    spinUntil([&] { return f.shown<RequestTicketDecisionSideSheet>() != nullptr; });
    RequestTicketDecisionSideSheet* sheet = f.shown<RequestTicketDecisionSideSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->header()->title(), "Reject Remark");
    tap(sheet->header()->backButton());
    spinUntil([&] { return f.shown<RequestTicketDecisionSideSheet>() == nullptr; });
    // Going back must close the sheet without sending a decision.
    EXPECT_TRUE(f.h.backend.requestsTo("/work-requests/wr-7/decide").isEmpty());

    tap(page->footer()->button(FooterAction::accept));
    // Accept opens no remark sheet: the decision is sent at once and the dialog follows.
    spinUntil([&] { return f.shown<CommonConfirmDialog>() != nullptr; });
    CommonConfirmDialog* dialog = f.shown<CommonConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), "Ticket Accepted Successfully!");
    EXPECT_EQ(dialog->confirmButton()->text(), "Create Task");
    EXPECT_EQ(dialog->cancelButton()->text(), "Skip For Now");
    const QList<FakeHttpPart> parts =
        f.h.backend.requestsTo("/work-requests/wr-7/decide").first().multipartParts();
    ASSERT_EQ(parts.size(), 1) << "accept sends the verb alone";
    // The user reads "Accept", but the verb sent is "approve", the same one a request form uses.
    EXPECT_EQ(parts.first().body, "approve");
    tap(dialog->cancelButton());
    spinUntil([&] { return f.shown<CommonConfirmDialog>() == nullptr; });
    // Skipping closes the dialog alone; the same page object is still on the navigator.
    EXPECT_EQ(f.shown<RequestTicketReviewPage>(), page);
}

TEST(RequestTicketReviewPage, DeletingClosesThePageWithItsToast) {
    ReviewHarness f;
    f.h.backend.onJson("GET", "/work-requests/{id}", 200,
                       replyOf(reviewTicket({{"is_requester", true}})));
    f.h.backend.onJson("DELETE", "/work-requests/{id}", 200, QJsonObject{});
    RequestTicketReviewPage* page = openPage(f);
    ASSERT_NE(page, nullptr);
    // The page is expected to go away during this test, so the later checks use this pointer and
    // not `page`.
    QPointer<RequestTicketReviewPage> alive(page);

    // A cancelled confirmation sends nothing.
    tap(page->footer()->button(FooterAction::deleteTicket));
    spinUntil([&] { return f.shown<CommonConfirmDialog>() != nullptr; });
    CommonConfirmDialog* dialog = f.shown<CommonConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), "Delete ticket?");
    tap(dialog->cancelButton());
    spinUntil([&] { return f.shown<CommonConfirmDialog>() == nullptr; });
    EXPECT_TRUE(f.h.backend.requestsTo("/work-requests/wr-7", "DELETE").isEmpty());

    // The baseline for the check that a deletion doesn't load the ticket again.
    const int fetches = int(f.h.backend.requestsTo("/work-requests/wr-7", "GET").size());
    tap(page->footer()->button(FooterAction::deleteTicket));
    // The cancelled dialog may not be gone yet. Waiting for one that differs from it makes sure
    // the confirm click lands on the second dialog.
    spinUntil([&] {
        CommonConfirmDialog* now = f.shown<CommonConfirmDialog>();
        return now && now != dialog;
    });
    tap(f.shown<CommonConfirmDialog>()->confirmButton());
    // A closed page may be deleted already or be hidden and waiting for deletion; both count as
    // closed. The null test comes first so that the pointer isn't used after the page is gone.
    spinUntil([&] { return alive.isNull() || !alive->isVisibleTo(f.navigator.get()); });
    EXPECT_TRUE(alive.isNull() || !alive->isVisibleTo(f.navigator.get())) << "the page closed";
    // Unlike an accepted decision, a deletion does say something, as the page that could show the
    // result is gone.
    EXPECT_EQ(f.toasts.texts(), (QStringList{"Ticket deleted"}));
    EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 1);
    EXPECT_EQ(int(f.h.backend.requestsTo("/work-requests/wr-7", "GET").size()), fetches)
        << "no reload after a deletion";
}

TEST(RequestTicketReviewPage, EditPushesTheFormAndAFailedLoadOffersRetry) {
    ReviewHarness f;
    // The first load fails, so openPage() is of no use here: it waits for data. The page is opened
    // by hand and awaited in its error state.
    f.h.backend.onJson("GET", "/work-requests/{id}", 500, QJsonObject{{"message", "down"}});
    openRequestTicketReview(f.navigator.get(), f.container, QStringLiteral("wr-7"));
    spinUntil([&] {
        RequestTicketReviewPage* page = f.shown<RequestTicketReviewPage>();
        return page && page->body()->shown() == AsyncValueWidget::Shown::error;
    });
    RequestTicketReviewPage* page = f.shown<RequestTicketReviewPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->body()->shown(), AsyncValueWidget::Shown::error);

    // Takes the place of the failing reply, so the retry succeeds.
    f.h.backend.onJson("GET", "/work-requests/{id}", 200,
                       replyOf(reviewTicket({{"is_requester", true}})));
    // The form behind Edit works from the ticket's template, so its reply is in place before the
    // button is tapped.
    f.h.backend.onJson(
        "GET", "/work-request-templates/{id}", 200,
        QJsonObject{{"data", QJsonObject{{"id", "tpl-1-2"}, {"fields", QJsonArray{}}}}});
    // In the error state the first button found in the body is taken to be the retry.
    QList<CommonButton*> retry = page->body()->findChildren<CommonButton*>();
    ASSERT_FALSE(retry.isEmpty());
    tap(retry.first());
    spinUntil([&] { return page->body()->shown() == AsyncValueWidget::Shown::data; });
    ASSERT_NE(page->footer(), nullptr);
    EXPECT_EQ(footerOf(*page), (QStringList{"Delete", "Edit"}));

    tap(page->footer()->button(FooterAction::edit));
    spinUntil([&] { return f.shown<RequestTicketFormPage>() != nullptr; });
    RequestTicketFormPage* form = f.shown<RequestTicketFormPage>();
    ASSERT_NE(form, nullptr);
    // Edit and Resubmit lead to a form with different keys; this one must be a plain edit, with
    // the template id taken from the ticket.
    EXPECT_FALSE(form->formKey().isResubmit);
    EXPECT_EQ(form->formKey().templateId, "tpl-1-2");
}

// The create-task sheet opens for the ticket from the accept dialog and from the create-task
// card: the current step for a request form, none for a support ticket, and the panel's task
// assignees before its assignees.
TEST(RequestTicketReviewPage, TheTaskSheetOpensForTheTicket) {
    // A row gives the panel and kind, the way to the sheet, and the step and first assignee the
    // sheet must end up with.
    struct Case {
        const char* name;
        QJsonObject panel;
        const char* kind;
        bool viaAccept;
        // Empty means that the target carries no step.
        std::optional<int> stepNo;
        QString firstAssignee;
    };
    const QJsonArray assignees{QJsonObject{{"id", "u-5"}, {"name", "Ko Ko"}}};
    const QJsonArray taskAssignees{QJsonObject{{"id", "u-9"}, {"name", "Ma Ma"}}};
    // The first row has current_step_no 2 and still expects no step, because the ticket is a
    // support one; without task_assignees its list starts with "u-5" from assignees. The second
    // row keeps step 2, and as it has both lists, "u-9" from task_assignees comes first.
    const Case cases[] = {
        {"accepted support ticket",
         {{"is_my_turn", true}, {"current_step_no", 2}, {"assignees", assignees}},
         "support",
         true,
         std::nullopt,
         "u-5"},
        {"request form, the creator's card",
         {{"can_create_task", true},
          {"current_step_no", 2},
          {"assignees", assignees},
          {"task_assignees", taskAssignees}},
         "internal",
         false,
         2,
         "u-9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReviewHarness f;
        const QJsonObject ticket = reviewTicket(c.panel, "in_review", c.kind);
        f.h.backend.onJson("GET", "/work-requests/{id}", 200, replyOf(ticket));
        // Used by the accept row only; the card opens the sheet without a decision.
        f.h.backend.onJson("POST", "/work-requests/{id}/decide", 200, replyOf(ticket));
        RequestTicketReviewPage* page = openPage(f);
        ASSERT_NE(page, nullptr);
        if (c.viaAccept) {
            tap(page->footer()->button(FooterAction::accept));
            spinUntil([&] { return f.shown<CommonConfirmDialog>() != nullptr; });
            ASSERT_NE(f.shown<CommonConfirmDialog>(), nullptr);
            tap(f.shown<CommonConfirmDialog>()->confirmButton());
        } else {
            // The cast gives null when the card is missing or of another type, and the assertion
            // stops the test before the button is used.
            auto* card =
                qobject_cast<request_ticket_review::CreateTaskCard*>(page->card("createTask"));
            ASSERT_NE(card, nullptr);
            tap(card->button());
        }
        spinUntil([&] { return f.shown<RequestTicketCreateTaskSheet>() != nullptr; });
        RequestTicketCreateTaskSheet* sheet = f.shown<RequestTicketCreateTaskSheet>();
        ASSERT_NE(sheet, nullptr);
        // The target is optional in the sheet's key, so it is checked before it is dereferenced.
        ASSERT_TRUE(sheet->key().ticket);
        // Compares step, tracking code and ticket id together.
        EXPECT_EQ(*sheet->key().ticket,
                  (RequestTicketTaskTarget{c.stepNo, QStringLiteral("SPT-00007"),
                                           QStringLiteral("wr-7")}));
        ASSERT_NE(sheet->ticketAssigneeField(), nullptr);
        // Fatal, because first() must not be called on an empty list.
        ASSERT_FALSE(sheet->ticketAssigneeField()->options().isEmpty());
        EXPECT_EQ(sheet->ticketAssigneeField()->options().first().id, c.firstAssignee);
        f.navigator->pop();
    }
}
