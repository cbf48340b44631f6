/*
 * Builds the small widgets of the review and form pages one by one in a TicketDetailScreen and
 * checks their sizes, texts, colours and reactions to clicks. Widgets that are measured or clicked
 * go through place(), which gives them a width and lays them out, while those only asked for a
 * property just get the home page as parent. The last test needs no window: it checks how a page's
 * state object settles on its form key.
 */
#include "ticket_detail_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_label.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_load_error.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_page_state.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_pieces.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_review_pieces.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_top_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// The fourth argument picks the look: false for filled, true for outlined. Only the width is set
// by the test, so the height of 46 must come from the buttons themselves. The outlined one has an
// empty callback, so after a click on each the count is 1, not 2.
TEST(RequestTicketReviewPiecesTest, ActionsAre147By46AndInertWithoutAnAction) {
    TicketDetailScreen s;
    int presses = 0;
    QAbstractButton* filled = request_ticket_review::makeAction(
        QStringLiteral("Approve"), QColor(0xFF10B981), [&presses] { ++presses; }, false, s.home);
    QAbstractButton* outlined = request_ticket_review::makeAction(
        QStringLiteral("Reject"), QColor(0xFFC60D0D), {}, true, s.home);
    s.place(filled, 147);
    s.place(outlined, 147);
    EXPECT_EQ(filled->size(), QSize(147, 46));
    EXPECT_EQ(outlined->size(), QSize(147, 46));
    QTest::mouseClick(filled, Qt::LeftButton);
    QTest::mouseClick(outlined, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    // The cast is unchecked and relies on makeAction returning a CommonOutlinedButton when its
    // fourth argument is true.
    EXPECT_FALSE(static_cast<CommonOutlinedButton*>(outlined)->hasAction());
}

// The column wraps each card in a scope of its own, so two cards give two scopes. The test drags
// over the note, presses every label in the create-task button, then checks that the button still
// works and that the gap is right.
TEST(RequestTicketReviewPiecesTest, EachCardSelectsOnItsOwnAndTheCreateTaskButtonNever) {
    TicketDetailScreen s;
    WorkRequestDetail detail;
    detail.request.id = QStringLiteral("wr-10");
    std::vector<QString> opened;
    auto* createTask = new request_ticket_review::CreateTaskCard(
        detail, [&opened](const WorkRequestDetail& d) { opened.push_back(d.request.id); });
    auto* note = new QLabel(QStringLiteral("Some text"));
    auto* column = new request_ticket_review::CardColumn({note, createTask}, s.home);
    s.place(column, 600);
    ASSERT_EQ(column->scopes().size(), 2);
    // A press and drag over the note selects its text; the create-task button never selects.
    QTest::mousePress(note, Qt::LeftButton, {}, QPoint(1, note->height() / 2));
    // Drags from one pixel inside the left edge to one inside the right at mid-height, so the
    // selection runs along the text line.
    QTest::mouseMove(note, QPoint(note->width() - 1, note->height() / 2));
    QTest::mouseRelease(note, Qt::LeftButton, {}, QPoint(note->width() - 1, note->height() / 2));
    EXPECT_TRUE(note->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(note->hasSelectedText());
    // The button's text is drawn by child labels, so the press is sent to each label directly to
    // see that none becomes selectable.
    for (QLabel* label : createTask->button()->findChildren<QLabel*>()) {
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_FALSE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
    EXPECT_EQ(createTask->button()->height(), 46);
    // The presses on the labels may already have triggered the button, so the list is emptied and
    // the next check counts one click only.
    opened.clear();
    QTest::mouseClick(createTask->button(), Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<QString>{"wr-10"});
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A card at y 0 with
    // height 20 has bottom 19; if the next starts at 32, the gap is 32 - 19 - 1 = 12.
    EXPECT_EQ(column->scopes()[1]->y() - column->scopes()[0]->geometry().bottom() - 1,
              request_ticket_review::CardColumn::kGap);
}

// 200 letters cannot fit into 400 pixels, so the label's text must end in an ellipsis (U+2026) and
// the label must stay narrower than the bar instead of widening it.
TEST(RequestTicketTopBarTest, ALongTitleIsCutToOneLine) {
    TicketDetailScreen s;
    auto* bar = new RequestTicketTopBar(QString(200, QLatin1Char('T')), s.home);
    s.place(bar, 400);
    EXPECT_TRUE(bar->titleLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_LT(bar->titleLabel()->width(), 400);
}

// The two flags are independent: required adds " *" to the accessible name, optional adds a label
// of its own, and neither cancels the other. The control comes below the help text.
TEST(RequestTicketFormPiecesTest, ALabelledSlotCanBeRequiredAndOptionalAtOnce) {
    TicketDetailScreen s;
    auto* slot = new request_ticket_form::Labelled(QStringLiteral("Affected App"), new QLineEdit,
                                                   true, true, QStringLiteral("Pick one"), s.home);
    s.place(slot, 500);
    EXPECT_TRUE(slot->label()->isRequired());
    EXPECT_EQ(slot->label()->accessibleName(), "Affected App *");
    ASSERT_NE(slot->optionalLabel(), nullptr);
    EXPECT_EQ(slot->optionalLabel()->text(), "(optional)");
    EXPECT_EQ(slot->helpLabel()->text(), "Pick one");
    EXPECT_GT(slot->control()->y(), slot->helpLabel()->y());

    auto* plain = new RequestTicketFieldLabel(QStringLiteral("Title"), false, s.home);
    EXPECT_FALSE(plain->isRequired());
    EXPECT_EQ(plain->accessibleName(), "Title");
}

TEST(RequestTicketFormPiecesTest, HeaderChipsAndTheLoadError) {
    TicketDetailScreen s;
    int changes = 0;
    auto* header = new request_ticket_form::Header(
        QStringLiteral("Create Ticket"), [&changes] { ++changes; }, s.home);
    s.place(header, 600);
    EXPECT_EQ(header->subtitleLabel()->text(),
              "Report a bug or request support with clear details.");
    QTest::mouseClick(header->changeTemplateChip(), Qt::LeftButton);
    EXPECT_EQ(changes, 1);

    // The chips are not placed, because their border follows from the selected flag alone and
    // needs no layout.
    auto* on = new request_ticket_form::AppChip(
        QStringLiteral("Web"), true, [] {}, s.home);
    auto* off = new request_ticket_form::AppChip(
        QStringLiteral("iOS"), false, [] {}, s.home);
    EXPECT_EQ(on->borderWidth(), 1.5);
    EXPECT_EQ(on->borderColor(), QColor(0xFF1D2AA6));
    EXPECT_EQ(off->borderWidth(), 1.0);
    EXPECT_EQ(off->borderColor(), QColor(0xFF979DD6));

    // A null exception pointer means the load went well, so no error label is made.
    auto* fine = new RequestTicketFieldLoadError(new QLineEdit, nullptr, s.home);
    EXPECT_EQ(fine->errorLabel(), nullptr);
    // The label shows a general message; the exception's own text, "boom", does not reach the
    // user.
    auto* failed = new RequestTicketFieldLoadError(
        new QLineEdit, std::make_exception_ptr(std::runtime_error("boom")), s.home);
    ASSERT_NE(failed->errorLabel(), nullptr);
    EXPECT_EQ(failed->errorLabel()->text(), "Unexpected error occurred");
}

// The first call to formKey() fixes the key, and later calls return it whatever they are given.
// Here the second call differs in all four arguments and still yields the first key.
TEST(RequestTicketFormPageStateTest, TheFormKeyIsSetOnceFromTheFirstInputs) {
    RequestTicketFormPageState state;
    EXPECT_FALSE(state.hasFormKey());
    EXPECT_EQ(state.container, nullptr);
    const RequestTicketFormKey first =
        state.formKey(true, RequestTicketLayout::standard, QStringLiteral("wr-1"), "tpl-1");
    EXPECT_EQ(state.formKey(false, RequestTicketLayout::default1, std::nullopt, "tpl-2"), first);
    // Each of the next two states is asked with one input changed from the first call: here the
    // flag, below the ticket id, which is left out. Either change must give a different key.
    RequestTicketFormPageState other;
    EXPECT_NE(other.formKey(false, RequestTicketLayout::standard, QStringLiteral("wr-1"), "tpl-1"),
              first);
    RequestTicketFormPageState third;
    EXPECT_NE(third.formKey(true, RequestTicketLayout::standard, std::nullopt, "tpl-1"), first);
}
