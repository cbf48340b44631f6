/*
 * Tests the approval card and the smaller widgets around it on a ticket's detail screen. Small
 * builders make steps, people and preview entries; the tests pass them to a widget and read back
 * its state, texts and sizes. A step's state comes from its skipped flag, its verb and whether it
 * is the current step, while its people come from the detail or from a preview keyed by step
 * number. Each widget test creates its own screen first, because the widgets need its container,
 * its home widget or both. Effects that arrive through the event loop are awaited before they are
 * checked.
 */
#include "ticket_detail_fixture.h"

#include "common_widget/delta_content/delta_content.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_approval_info_card.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_description_text.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_detail_header.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_due_date_card.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_tracking_code.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_side_sheets.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using approval_steps::StepState;
using approval_steps::StepTile;

namespace {

// A verb brings an approver and a time with it, so a step without one looks undecided in every
// field. The skipped flag is independent, which lets a test combine it with a verb.
WorkRequestApproval step(int no, std::optional<WorkRequestVerb> verb = std::nullopt,
                         bool skipped = false) {
    WorkRequestApproval approval;
    approval.id = QStringLiteral("ap-%1").arg(no);
    approval.stepNo = no;
    approval.verb = verb;
    approval.isSkipped = skipped;
    if (verb) {
        approval.approverName = QStringLiteral("Daw Mya");
        approval.actedAt = QDateTime(QDate(2026, 2, 11), QTime(10, 15), Qt::UTC);
    }
    return approval;
}

// The id is derived from the name, so two calls with the same name build matching people that can
// be compared in an expected list.
WorkRequestCandidate person(const QString& name) {
    return WorkRequestCandidate{.id = name.toLower(), .name = name};
}

QList<WorkRequestCandidate> persons(int count) {
    QList<WorkRequestCandidate> list;
    for (int i = 0; i < count; ++i) {
        list.append(person(QStringLiteral("P%1").arg(i)));
    }
    return list;
}

// Every candidate gets the same picture, position and department. An empty name list makes a step
// that nobody staffs, which the expense note depends on.
TicketTemplateStepCandidates previewStep(int no, TicketTemplateApproverMode mode,
                                         QStringList names) {
    TicketTemplateStepCandidates entry;
    entry.stepNo = no;
    entry.approverMode = mode;
    for (const QString& name : names) {
        entry.candidates.append(TicketTemplateCandidate{.id = name.toLower(),
                                                        .name = name,
                                                        .profile = QStringLiteral("x.png"),
                                                        .position = QStringLiteral("Lead"),
                                                        .departmentNames = {"Ops"}});
    }
    return entry;
}

} // namespace

TEST(ApprovalStepStateTest, StatesAndAccentsFollowTheVerbAndTheCurrentStep) {
    TicketDetailScreen s;
    struct Case {
        const char* name;
        WorkRequestApproval approval;
        bool isCurrent;
        StepState state;
        std::optional<QColor> accent;
        QString pill;
    };
    const QColor brand(0xFF1D2AA6);
    // The rows pin which rule wins. Skipped beats a verb, and a verb beats being the current step:
    // the accept row is current and still reads approved. Only a step with neither falls back on
    // whether it is current, giving in review or future.
    const std::vector<Case> cases = {
        {"skipped with a verb", step(1, WorkRequestVerb::approve, true), false, StepState::skipped,
         std::nullopt, "0 Persons"},
        {"approve", step(1, WorkRequestVerb::approve), false, StepState::approved,
         QColor(0xFF10B981), "Approved"},
        {"accept reads approved", step(1, WorkRequestVerb::accept), true, StepState::approved,
         QColor(0xFF10B981), "Approved"},
        {"reject", step(1, WorkRequestVerb::reject), false, StepState::rejected, QColor(0xFFC60D0D),
         "Rejected"},
        {"revise", step(1, WorkRequestVerb::revise), false, StepState::revised, QColor(0xFFD97706),
         "Revised"},
        {"undecided current", step(1), true, StepState::inReview, brand, "IN REVIEW"},
        {"undecided other", step(1), false, StepState::future, std::nullopt, "0 Persons"},
    };
    for (const Case& c : cases) {
        auto* tile = new StepTile(s.container, c.approval, c.isCurrent, {}, false, s.home);
        EXPECT_EQ(tile->state(), c.state) << c.name;
        EXPECT_EQ(tile->accent(), c.accent) << c.name;
        EXPECT_EQ(tile->titlePill()->text(), c.pill) << c.name;
        // Only the step in review has the thicker border of 1.5; the other states keep 1.0.
        EXPECT_EQ(tile->borderWidth(), c.state == StepState::inReview ? 1.5 : 1.0) << c.name;
        // The activity line depends on the verb alone, so the skipped step that has a verb shows
        // one too.
        EXPECT_EQ(tile->activity() != nullptr, c.approval.verb.has_value()) << c.name;
        // Each tile is removed before the next is built, so the screen does not fill up with the
        // tiles of earlier cases.
        delete tile;
    }
}

// The detail names no current step. Step 2 is the first undecided one, yet it must not be taken
// for the current step just because step 1 is approved.
TEST(ApprovalStepStateTest, WithoutACurrentStepEveryUndecidedStepIsFuture) {
    TicketDetailScreen s;
    WorkRequestDetail detail;
    detail.approvals = {step(1, WorkRequestVerb::approve), step(2), step(3)};
    auto* card = new RequestTicketApprovalInfoCard(s.container, detail, {}, s.home);
    s.place(card);
    // This is an ASSERT because the next lines index the list, and a missing tile would otherwise
    // be read out of range.
    ASSERT_EQ(card->tiles().size(), 3);
    EXPECT_EQ(card->tiles()[0]->state(), StepState::approved);
    EXPECT_EQ(card->tiles()[1]->state(), StepState::future);
    EXPECT_EQ(card->tiles()[2]->state(), StepState::future);
    EXPECT_TRUE(card->tiles()[2]->isMuted());
}

// Step 1 has its own candidates as well as a preview, so the first check proves which of them
// wins. Step 2 is the current one and takes the panel's candidates, step 3 has only a preview, and
// step 4 has no source at all.
TEST(ApprovalPeopleTest, PeopleComeFromTheStepThenTheCurrentCandidatesThenThePreview) {
    WorkRequestDetail detail;
    detail.panel.currentStepNo = 2;
    detail.panel.stepCandidates = {{1, {person("Step One")}}};
    detail.panel.candidates = {person("Current")};
    const ResolvedByStep preview = {
        {1, previewStep(1, TicketTemplateApproverMode::manual, {"Preview One"})},
        {3, previewStep(3, TicketTemplateApproverMode::manual, {"Preview Three"})}};
    using approval_steps::peopleFor;
    EXPECT_EQ(peopleFor(detail, step(1), preview),
              (QList<WorkRequestCandidate>{person("Step One")}));
    EXPECT_EQ(peopleFor(detail, step(2), preview),
              (QList<WorkRequestCandidate>{person("Current")}));
    const QList<WorkRequestCandidate> previewed = peopleFor(detail, step(3), preview);
    ASSERT_EQ(previewed.size(), 1);
    EXPECT_EQ(previewed[0].name, "Preview Three");
    EXPECT_EQ(previewed[0].position, "Lead");
    EXPECT_EQ(previewed[0].departments, QStringList{"Ops"});
    // The preview entry does have a picture, "x.png", but it is not carried over to the resolved
    // person. Name, position and departments are.
    EXPECT_FALSE(previewed[0].profile.has_value());
    EXPECT_TRUE(peopleFor(detail, step(4), preview).isEmpty());
    // The current step with no candidates of its own falls through to the preview.
    detail.panel.candidates.clear();
    // The preview holds entries for steps 1 and 3 only, so step 2 ends up with nobody instead of
    // borrowing from a neighbour.
    EXPECT_TRUE(peopleFor(detail, step(2), preview).isEmpty());
}

// The note needs an expense step that is undecided and has no people. Steps 2 and 3 each miss one
// condition: step 2 is in manual mode and step 3 is already approved.
TEST(ApprovalPeopleTest, TheExpenseNoteShowsForAnUndecidedUnstaffedExpenseStepOnly) {
    TicketDetailScreen s;
    WorkRequestDetail detail;
    detail.panel.currentStepNo = 1;
    detail.approvals = {step(1), step(2), step(3, WorkRequestVerb::approve)};
    const ResolvedByStep preview = {{1, previewStep(1, TicketTemplateApproverMode::expense, {})},
                                    {2, previewStep(2, TicketTemplateApproverMode::manual, {})},
                                    {3, previewStep(3, TicketTemplateApproverMode::expense, {})}};
    auto* card = new RequestTicketApprovalInfoCard(s.container, detail, preview, s.home);
    s.place(card);
    StepTile* current = card->tiles()[0];
    ASSERT_NE(current->expenseNote(), nullptr);
    EXPECT_EQ(current->expenseNote()->text(),
              "A purchase request will be processed by the authorized Expense Approver per the "
              "cost limit.");
    // With nobody to show there is no avatar row at all, not an empty one.
    EXPECT_EQ(current->avatarRow(), nullptr);
    EXPECT_EQ(card->tiles()[1]->expenseNote(), nullptr);
    EXPECT_EQ(card->tiles()[2]->expenseNote(), nullptr);
}

TEST(ApprovalAvatarRowTest, TenPersonsMakeA230WideRowThatOpensThePersonsSheet) {
    TicketDetailScreen s;
    auto* row = new approval_steps::AvatarRow(s.container, persons(10), s.home);
    s.place(row, approval_steps::AvatarRow::rowWidth(10));
    // The avatars overlap. The last of ten starts at 198, so each stands 22 to the right of the
    // one before (9 × 22 = 198), and its own 32 brings the row to 230.
    EXPECT_EQ(row->sizeHint(), QSize(230, 32));
    ASSERT_EQ(row->avatars().size(), 10);
    EXPECT_EQ(row->avatars()[9]->x(), 198);
    // Nobody needs a case of its own, since the same sum for zero people would give 10, not 0.
    EXPECT_EQ(approval_steps::AvatarRow::rowWidth(0), 0);
    // The click lands on the last avatar, but it opens the sheet with all ten persons.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(200, 16));
    // The sheet appears through the event loop, so the test waits for it before reading its rows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&s] { return s.shown<request_ticket_sheets::RequestTicketPersonsSideSheet>(); }));
    EXPECT_EQ(s.shown<request_ticket_sheets::RequestTicketPersonsSideSheet>()->rows().size(), 10);
}

TEST(ApprovalActivityTest, TheActivityLineShowsOnlyWhatTheDecisionCarries) {
    TicketDetailScreen s;
    WorkRequestApproval plain = step(1, WorkRequestVerb::accept);
    // An empty option label and an empty remark must count as absent and create no widget. The
    // name label differs: it exists without an approver and is just blank.
    plain.optionLabel = QString();
    plain.remark = QString();
    plain.approverName.reset();
    auto* bare = new approval_steps::Activity(s.container, plain, s.home);
    EXPECT_EQ(bare->verbLabel()->text(), "Approved with");
    EXPECT_EQ(bare->optionLabel(), nullptr);
    EXPECT_EQ(bare->remarkChip(), nullptr);
    EXPECT_EQ(bare->nameLabel()->text(), "");

    // The same widget with every part filled in. The verb sets the opening words, and accept
    // shares "Approved with" with approve's wording on the step pill.
    WorkRequestApproval full = step(1, WorkRequestVerb::reject);
    full.optionLabel = QStringLiteral("Over budget");
    full.remark = QStringLiteral("Too much");
    auto* rich = new approval_steps::Activity(s.container, full, s.home);
    EXPECT_EQ(rich->verbLabel()->text(), "Rejected with");
    ASSERT_NE(rich->optionLabel(), nullptr);
    EXPECT_EQ(rich->optionLabel()->text(), "Over budget");
    EXPECT_NE(rich->remarkChip(), nullptr);
}

TEST(ApprovalInfoCardTest, TheFixtureDetailShowsItsSteps) {
    TicketDetailScreen s;
    const WorkRequestDetail detail = fixtureDetail();
    // No preview is passed, so the states and the skip reason come from the ticket detail alone.
    auto* card = new RequestTicketApprovalInfoCard(s.container, detail, {}, s.home);
    s.place(card);
    ASSERT_EQ(card->tiles().size(), 3);
    EXPECT_EQ(card->tiles()[0]->state(), StepState::approved);
    // "approved" is no decision verb: the step is still the current one.
    EXPECT_EQ(card->tiles()[1]->state(), StepState::inReview);
    EXPECT_EQ(card->tiles()[2]->state(), StepState::skipped);
    ASSERT_NE(card->tiles()[2]->skipReasonLabel(), nullptr);
    EXPECT_EQ(card->tiles()[2]->skipReasonLabel()->text(), "Below the director's limit");
    EXPECT_EQ(card->tiles()[0]->titleLabel()->text(), "Step 1");
}

TEST(RequestTicketCopyCodeTest, ACopyWritesTheClipboardAndSaysCopiedOnce) {
    TicketDetailScreen s;
    RecordingToasts toasts;
    // The toast service is replaced by a local recorder through a plain pointer. It has to be set
    // back before the recorder goes out of scope, or later toasts would reach a destroyed object.
    AppToast::setOverlayService(&toasts);
    auto* code = new RequestTicketTrackingCode(QStringLiteral("REQ-0010"), s.home);
    s.place(code, 200);
    // Emptying the clipboard first makes sure the text read below was put there by this copy.
    QGuiApplication::clipboard()->clear();
    code->copyButton()->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "REQ-0010");
    // The clipboard is checked straight after the copy, but the toast only after the event loop
    // has run.
    QApplication::processEvents();
    EXPECT_EQ(toasts.texts(), QStringList{"Copied"});

    code->copyButton()->copy();
    // The widget is deleted after the second copy and before events are processed. The list must
    // still hold just the first toast, and nothing may touch the deleted widget.
    delete code;
    QApplication::processEvents();
    EXPECT_EQ(toasts.texts(), QStringList{"Copied"});
    AppToast::setOverlayService(nullptr);
}

TEST(RequestTicketDetailHeaderTest, TheKindChipStandsBesideOnDesktopAndAboveWhenNarrow) {
    WorkRequest ticket;
    ticket.title = QStringLiteral("Laptop purchase");
    ticket.trackingCode = QStringLiteral("REQ-0010");
    ticket.templateName = QStringLiteral("Purchase");
    ticket.requesterName = QStringLiteral("Aung Aung");
    ticket.kind = QStringLiteral("support");
    {
        // The inner scope destroys this wide screen before the narrow ones are made, so two
        // screens of different widths never exist together.
        TicketDetailScreen s(1280);
        auto* header = new RequestTicketDetailHeader(s.container, ticket, s.home);
        s.place(header, 1000);
        EXPECT_TRUE(header->kindChipBeside());
        EXPECT_EQ(header->kindChip()->text(), "Support Ticket");
        // The title's position is mapped into the header's coordinates, because x() is relative to
        // a widget's direct parent and the label may sit deeper than the chip.
        EXPECT_GT(header->kindChip()->x(), header->titleLabel()->mapTo(header, QPoint()).x());
    }
    // A blank kind is treated like "internal", so both read "Request Ticket". The narrow layout is
    // recognised by the chip standing above the title.
    for (const QString kind : {QStringLiteral(""), QStringLiteral("internal")}) {
        ticket.kind = kind;
        TicketDetailScreen s(700);
        auto* header = new RequestTicketDetailHeader(s.container, ticket, s.home);
        s.place(header, 600);
        EXPECT_FALSE(header->kindChipBeside());
        EXPECT_EQ(header->kindChip()->text(), "Request Ticket");
        EXPECT_LT(header->kindChip()->y(), header->titleLabel()->mapTo(header, QPoint()).y());
    }
}

TEST(RequestTicketDetailSectionsTest, DueDateAndDescriptionShowWhatTheTicketHolds) {
    TicketDetailScreen s;
    WorkRequest ticket;
    auto* none = new RequestTicketDueDateCard(ticket, s.home);
    // Without a due date the card still shows its label, with a dash in place of the date.
    EXPECT_EQ(none->dateLabel()->text(), "—");
    ticket.dueDate = QDateTime(QDate(2026, 3, 7), QTime(12, 0));
    auto* dated = new RequestTicketDueDateCard(ticket, s.home);
    EXPECT_EQ(dated->dateLabel()->text(), "07 Mar 2026");

    // The closing bracket is missing, so this text is not valid JSON. It must be shown exactly as
    // it is, and selecting everything proves that no character was dropped on the way to the
    // screen.
    const QString notADelta = QStringLiteral("[{\"insert\": 5}");
    auto* text = new RequestTicketDescriptionText(s.container, notADelta, s.home);
    s.place(text, 500);
    EXPECT_EQ(text->content()->options().content, notADelta);
    text->content()->selectAll();
    EXPECT_EQ(text->content()->selectedText(), notADelta);
}

TEST(RequestTicketStrandedNoteTest, SaysNobodyResolvesTheStep) {
    // The note takes no step or ticket, so its sentence is fixed and is compared in full.
    TicketDetailScreen s;
    auto* note = new approval_steps::StrandedNote(s.home);
    EXPECT_EQ(note->textLabel()->text(),
              "No one resolves for this step — a template fix is needed.");
}
