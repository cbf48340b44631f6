/*
 * Checks the building blocks of the ticket sheets: the template picker's rows, lazy list and
 * header, and the header and labels of the task and decision sheets. The row rules are tested as
 * plain data first, by turning each row into a short string, and then the list is scrolled to see
 * its widgets appear. Most pieces are built alone; the picker's header is opened in a real side
 * sheet, because closing it has to finish the task that opened it.
 */
#include "ticket_cards_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/elided_label.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_sheet_pieces.h"
#include "framework/async/coro.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace request_ticket_sheets;
using template_picker::RowSpec;
using template_picker::TemplateGroup;

namespace {

// The name is derived from the id, so id "0" gives "Template 0", the text the lazy list test looks
// for on its first card.
RequestTicketTemplateOption option(const QString& id) {
    RequestTicketTemplateOption made;
    made.id = id;
    made.name = QStringLiteral("Template ") + id;
    return made;
}

TemplateGroup group(const QString& company, bool external, QStringList ids) {
    TemplateGroup made{company, external, {}};
    for (const QString& id : ids) {
        made.options.append(option(id));
    }
    return made;
}

// The plain card the list's tests build in place of the picker's.
QWidget* plainCard(const RequestTicketTemplateOption& option) {
    // The fixed height of 60 makes the number of cards in view predictable: five fill a 300 high
    // list.
    auto* card = new QLabel(option.name);
    card->setFixedHeight(60);
    return card;
}

// One row as "heading@top" or "option id".
QStringList described(const QList<RowSpec>& rows) {
    // A row without a heading must carry an option, as it is dereferenced here. A heading with 12
    // above it becomes "Acme Templates@12" and an option just its id, so one list comparison
    // covers kind, order and spacing.
    QStringList out;
    for (const RowSpec& row : rows) {
        out.append(row.heading ? *row.heading + "@" + QString::number(row.topSpace)
                               : row.option->id);
    }
    return out;
}

} // namespace

TEST(TemplatePickerListTest, HeadingsGoToExternalGroupsOnlyWithTopSpaceAfterOtherRows) {
    // With no widget to take a language from, this gives the English texts the cases are written
    // in.
    const AppLocalizations& english = AppLocalizations::orEnglish(nullptr);
    struct Case {
        const char* name;
        QList<TemplateGroup> groups;
        QStringList rows;
    };
    // A heading gets no top space as the very first row and 12 after any other row. A heading
    // counts as such a row too: "Bolt Templates" has 12 although the group before it has no
    // options. An external group without a name falls back to plain "Templates".
    const std::vector<Case> cases = {
        {"own templates only", {group("Shwe Pyi", false, {"a", "b"})}, {"a", "b"}},
        {"external first",
         {group("Acme", true, {"x"}), group("Shwe Pyi", false, {"a"})},
         {"Acme Templates@0", "x", "a"}},
        {"own, then external without a name",
         {group("Shwe Pyi", false, {"a"}), group("", true, {"x", "y"})},
         {"a", "Templates@12", "x", "y"}},
        {"two external groups",
         {group("Acme", true, {"x"}), group("Golden Land", true, {"y"})},
         {"Acme Templates@0", "x", "Golden Land Templates@12", "y"}},
        {"an external group without options still has its heading",
         {group("Acme", true, {}), group("Bolt", true, {"z"})},
         {"Acme Templates@0", "Bolt Templates@12", "z"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(described(template_picker::templateRows(english, c.groups)), c.rows);
    }
    // A group of one's own has no heading even though it has a name.
    EXPECT_EQ(template_picker::headingFor(english, group("Shwe Pyi", false, {})), std::nullopt);
}

TEST(TemplatePickerListTest, RowsAreMadeAsTheyComeIntoViewWithThePassedCards) {
    QList<TemplateGroup> groups{group("Shwe Pyi", false, {}), group("Acme", true, {})};
    // Even numbers go to the first group and odd ones to Acme, 75 each. With Acme's single heading
    // that makes 151 rows: options at 0 to 74, the heading at 75, and Acme's options from 76.
    for (int i = 0; i < 150; ++i) {
        groups[i % 2].options.append(option(QString::number(i)));
    }
    template_picker::TemplateList list(groups, plainCard);
    list.resize(400, 300);
    list.show();
    QApplication::processEvents();
    // The row descriptions are complete at once; it is the widgets that are made on demand.
    ASSERT_EQ(list.rowSpecs().size(), 151);
    const qsizetype first = list.builtRows().size();
    // Five cards of 60 fill the 300 high list, so more than five rows means that it builds a
    // little past the visible edge.
    EXPECT_GT(first, 5);
    EXPECT_LT(first, 40) << "a screen's worth, not all 151";
    ASSERT_LT(first, 75) << "the heading of the second group is still to come";
    auto* firstCard = qobject_cast<QLabel*>(list.builtRows()[0]->card());
    ASSERT_NE(firstCard, nullptr);
    EXPECT_EQ(firstCard->text(), "Template 0");
    // Each jump to the bottom brings further rows into being, which moves the bottom down again.
    // The limit of 100 steps ends the loop if the list stops growing, and the assertion after it
    // then fails instead of the test hanging.
    for (int step = 0; step < 100 && list.builtRows().size() < 151; ++step) {
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    ASSERT_EQ(list.builtRows().size(), 151);
    ElidedLabel* heading = list.builtRows()[75]->headingLabel();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->fullText(), "Acme Templates");
    EXPECT_EQ(heading->font().pixelSize(), 14);
    EXPECT_EQ(heading->geometry().top(), 12) << "rows precede it";
    // The heading's geometry is relative to its own row, so it is mapped into the scrolled widget
    // before it is compared with the next row's top.
    EXPECT_EQ(list.builtRows()[76]->geometry().top() -
                  heading->mapTo(list.widget(), QPoint(0, 0)).y() - heading->height(),
              12);
}

TEST(TemplatePickerHeaderTest, TitlesAndTheCrossClosingWithoutAResult) {
    TicketCardsScreen s;
    auto* header = new template_picker::Header;
    // Holds the running task of the open sheet. It is done only after the sheet has closed, which
    // is how the click on the cross is checked.
    TaskResult<QVariant> shown(AppSideSheet::right(s.home, header, 520));
    ASSERT_TRUE(waitFor([header] { return header->isVisible(); }));
    EXPECT_EQ(header->titleLabel()->fullText(), "Choose Templates");
    EXPECT_EQ(header->titleLabel()->font().pixelSize(), 20);
    EXPECT_EQ(header->subtitleLabel()->text(), "Template to create ticket");
    EXPECT_EQ(header->closeButton()->iconPath(), "assets/svgs/cross_icon.svg");
    EXPECT_EQ(header->closeButton()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(header->closeButton()->accessibleName(), "Close");
    // Switches the language while the sheet is open, so the title has to change in place.
    s.useMyanmar();
    EXPECT_NE(header->titleLabel()->fullText(), "Choose Templates");
    QTest::mouseClick(header->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&shown] { return shown.isDone(); }));
    // An invalid QVariant means that the sheet closed without a choice.
    EXPECT_FALSE(shown.get().isValid());
}

TEST(CreateTaskSheetPiecesTest, HeaderLabelsAndChevron) {
    int closes = 0;
    QWidget host;
    // Without a subtitle the header makes no label at all, so subtitleLabel() is null and not
    // merely empty.
    auto* plain = new create_task::Header(
        QStringLiteral("Create Task"), [&closes] { ++closes; }, std::nullopt, &host);
    auto* withSubtitle = new create_task::Header(QStringLiteral("Create Task"), {},
                                                 QStringLiteral("For ticket TK-12"), &host);
    host.show();
    EXPECT_EQ(plain->subtitleLabel(), nullptr);
    ASSERT_NE(withSubtitle->subtitleLabel(), nullptr);
    EXPECT_EQ(withSubtitle->subtitleLabel()->fullText(), "For ticket TK-12");
    EXPECT_EQ(withSubtitle->subtitleLabel()->font().pixelSize(), 16);
    EXPECT_EQ(plain->titleLabel()->font().pixelSize(), 20);
    EXPECT_EQ(plain->titleLabel()->font().weight(), QFont::Bold);
    EXPECT_EQ(plain->closeButton()->iconColor(), QColor(0xFFDC3545));
    // The cross has to work by mouse and by keyboard, and each way calls the callback once.
    QTest::mouseClick(plain->closeButton(), Qt::LeftButton);
    plain->closeButton()->setFocus();
    QTest::keyClick(plain->closeButton(), Qt::Key_Space);
    EXPECT_EQ(closes, 2);

    struct Case {
        int size;
        bool required;
    };
    for (const Case& c : {Case{16, true}, Case{14, false}}) {
        create_task::FieldLabel label(QStringLiteral("Title"), c.size, c.required);
        EXPECT_EQ(label.textLabel()->font().pixelSize(), c.size);
        // An optional field has no star widget, so the pointer is null and the colour check needs
        // its guard.
        EXPECT_EQ(label.requiredMark() != nullptr, c.required);
        if (label.requiredMark()) {
            EXPECT_EQ(label.requiredMark()->text(), "*");
            EXPECT_EQ(label.requiredMark()->palette().color(QPalette::WindowText),
                      QColor(0xFFDC3545));
        }
    }
    // When the room runs out it is the text that gives way: it ends in an ellipsis while the star
    // stays visible inside the width of 120.
    create_task::FieldLabel cut(QStringLiteral("Related Tickets of a very long kind"), 16, true);
    cut.resize(120, cut.sizeHint().height());
    cut.show();
    QApplication::processEvents();
    EXPECT_TRUE(cut.textLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(cut.requiredMark()->isVisible());
    EXPECT_LE(cut.requiredMark()->geometry().right(), cut.width());

    create_task::DownChevron chevron;
    EXPECT_EQ(chevron.size(), QSize(8, 5)) << "a 5 × 8 chevron turned on its side";
}

TEST(DecisionSheetLabelTest, ARedStarFollowsARequiredLabel) {
    // The text, size and weight are checked in both passes, so the star is the one thing that
    // `required` may change.
    for (const bool required : {true, false}) {
        decision::Label label(QStringLiteral("Purchase Amount (Ks)"), required);
        EXPECT_EQ(label.textLabel()->text(), "Purchase Amount (Ks)");
        EXPECT_EQ(label.textLabel()->font().pixelSize(), 16);
        EXPECT_EQ(label.textLabel()->font().weight(), QFont::Medium);
        EXPECT_EQ(label.requiredMark() != nullptr, required);
        if (required) {
            EXPECT_EQ(label.requiredMark()->palette().color(QPalette::WindowText),
                      QColor(0xFFDC3545));
        }
    }
}
