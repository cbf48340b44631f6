/*
 * Opens the persons and remark side sheets from a navigator's home page and checks their contents,
 * widths, closing and languages. Each call that shows a sheet returns a task kept in a TaskResult;
 * the test waits until the sheet can be found by its type below the navigator, lets the layout
 * settle, and then reads the widgets. The task is done once the sheet has closed. The screen is
 * declared before the task, so the task is destroyed first.
 */
#include "ticket_cards_fixture.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/elided_label.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_meta_chip.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_side_sheets.h"
#include "framework/async/coro.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using request_ticket_sheets::PersonRow;
using request_ticket_sheets::RemarkSheet;
using request_ticket_sheets::RequestTicketPersonsSideSheet;

namespace {

// The id is the name in lower case, so "Aye Aye" becomes "aye aye" and people with different names
// get different ids. Designated initializers must keep the order in which the struct declares its
// fields.
WorkRequestCandidate person(const QString& name, std::optional<QString> position,
                            QStringList departments) {
    return WorkRequestCandidate{.id = name.toLower(),
                                .name = name,
                                .profile = std::nullopt,
                                .position = std::move(position),
                                .departments = std::move(departments)};
}

// What one chip shows, as a plain value. The defaulted comparison lets a whole row of chips be
// compared at once, including their number and order.
struct ChipSeen {
    QString icon;
    QString text;
    bool operator==(const ChipSeen&) const = default;
};

std::vector<ChipSeen> chipsOf(const PersonRow* row) {
    std::vector<ChipSeen> seen;
    for (const RequestTicketMetaChip* chip : row->chips()) {
        // A non-fatal check, since the fatal ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(chip->isBoxed());
        seen.push_back({chip->iconAsset(), chip->text()});
    }
    return seen;
}

const QString kPositionIcon = QStringLiteral("assets/svgs/briefcase_person_icon.svg");
const QString kDepartmentIcon = QStringLiteral("assets/svgs/nav/loft_building_icon.svg");

} // namespace

TEST(RequestTicketPersonsSheetTest, EachPersonShowsPositionThenDepartmentsAsChipsUnderTheName) {
    struct Case {
        WorkRequestCandidate person;
        std::vector<ChipSeen> chips;
    };
    // The position comes first, then the departments in the order given: "Zeta" stays before
    // "Alpha", so nothing is sorted. An empty position and an absent one both leave out the chip,
    // and a person with neither position nor departments has no chips.
    const std::vector<Case> cases = {
        {person("Aye Aye", QStringLiteral("Accountant"), {"Finance", "Audit"}),
         {{kPositionIcon, "Accountant"}, {kDepartmentIcon, "Finance"}, {kDepartmentIcon, "Audit"}}},
        {person("Bo Bo", QString(), {"Warehouse"}), {{kDepartmentIcon, "Warehouse"}}},
        {person("Chit", std::nullopt, {"Zeta", "Alpha"}),
         {{kDepartmentIcon, "Zeta"}, {kDepartmentIcon, "Alpha"}}},
        {person("Daw Khin", QString(), {}), {}},
    };
    QList<WorkRequestCandidate> persons;
    // Built from the cases in their order, so that row i of the sheet belongs to case i.
    for (const Case& c : cases) {
        persons.append(c.person);
    }
    TicketCardsScreen s;
    TaskResult<void> opening(showRequestTicketPersonsSideSheet(s.home, s.container, persons));
    ASSERT_TRUE(waitFor([&s] { return s.shown<RequestTicketPersonsSideSheet>() != nullptr; }));
    auto* sheet = s.shown<RequestTicketPersonsSideSheet>();
    QApplication::processEvents();
    EXPECT_EQ(sheet->header()->title(), "Persons");
    EXPECT_EQ(sheet->countBadge()->count(), 4);
    EXPECT_EQ(sheet->countBadge()->label()->text(), "4");
    // Fatal on a mismatch, because the loop below indexes the rows by case.
    ASSERT_EQ(sheet->rows().size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].person.name.toStdString());
        PersonRow* row = sheet->rows()[qsizetype(i)];
        EXPECT_EQ(row->nameLabel()->fullText(), cases[i].person.name);
        EXPECT_EQ(row->avatar()->avatarSize(), 44);
        EXPECT_EQ(row->avatar()->initial(), cases[i].person.name.left(1));
        EXPECT_EQ(chipsOf(row), cases[i].chips);
        // Nothing is cut off: every chip lies inside its row.
        for (RequestTicketMetaChip* chip : row->chips()) {
            // Mapped into the row's coordinates, as a chip's own geometry is relative to its
            // direct parent, which need not be the row.
            const QRect inRow(chip->mapTo(row, QPoint(0, 0)), chip->size());
            EXPECT_TRUE(row->rect().contains(inRow));
        }
        // The first row has nothing above it. For the others the extra 1 makes up for
        // QRect::bottom(), which is the last pixel inside the row above.
        if (i > 0) {
            EXPECT_EQ(row->geometry().top() - sheet->rows()[qsizetype(i) - 1]->geometry().bottom() -
                          1,
                      12);
        }
    }
    EXPECT_EQ(sheet->rows()[0]->nameLabel()->font().pixelSize(), 16);
}

TEST(RequestTicketPersonsSheetTest, OnePersonCountsOneAndManyChipsWrapInsideANarrowSheet) {
    TicketCardsScreen s(600);
    QStringList departments;
    // Eight departments and one position make nine chips, too many for a single line in a sheet on
    // a 600 wide window.
    for (int i = 1; i <= 8; ++i) {
        departments.append(QStringLiteral("Department number %1").arg(i));
    }
    TaskResult<void> opening(showRequestTicketPersonsSideSheet(
        s.home, s.container,
        {person("Min Min", QStringLiteral("Operations manager"), departments)}));
    ASSERT_TRUE(waitFor([&s] { return s.shown<RequestTicketPersonsSideSheet>() != nullptr; }));
    auto* sheet = s.shown<RequestTicketPersonsSideSheet>();
    QApplication::processEvents();
    EXPECT_EQ(sheet->countBadge()->label()->text(), "1");
    // value(0) gives a null pointer for an empty list, so a missing row fails at the assertion
    // below instead of reading out of range.
    PersonRow* row = sheet->rows().value(0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->chips().size(), 9);
    EXPECT_GT(row->chips().last()->geometry().top(), row->chips().first()->geometry().top())
        << "the chips take more than one line";
    for (RequestTicketMetaChip* chip : row->chips()) {
        const QRect inRow(chip->mapTo(row, QPoint(0, 0)), chip->size());
        EXPECT_TRUE(row->rect().contains(inRow)) << chip->text().toStdString();
    }
}

TEST(RequestTicketRemarkSheetTest, AnEmptyRemarkKeepsTheBoxAndALongOneScrollsInside) {
    // An absent remark and a one line remark must look alike in size: the box keeps its minimum
    // height and there is nothing to scroll.
    for (const QString& remark : {QString(), QStringLiteral("Approved for this quarter.")}) {
        SCOPED_TRACE(remark.toStdString());
        // A new screen for each remark, so the search by type cannot find the sheet of the pass
        // before.
        TicketCardsScreen s;
        TaskResult<void> opening(showRequestTicketRemarkSideSheet(s.home, remark));
        ASSERT_TRUE(waitFor([&s] { return s.shown<RemarkSheet>() != nullptr; }));
        auto* sheet = s.shown<RemarkSheet>();
        QApplication::processEvents();
        EXPECT_EQ(sheet->header()->title(), "View Remark");
        EXPECT_EQ(sheet->remarkLabel()->text(), "Remark");
        EXPECT_EQ(sheet->remarkText()->text(), remark);
        EXPECT_EQ(sheet->remarkBox()->height(), RemarkSheet::kBoxMinHeight);
        EXPECT_EQ(sheet->scrollArea()->verticalScrollBar()->maximum(), 0);
    }
    TicketCardsScreen s;
    QStringList lines;
    // 120 lines are far more than the 800 high window can show, so the box must outgrow its
    // minimum and the scroll area must take up the rest.
    for (int i = 0; i < 120; ++i) {
        lines.append(QStringLiteral("Line %1 of a long remark about the purchase.").arg(i));
    }
    TaskResult<void> opening(showRequestTicketRemarkSideSheet(s.home, lines.join('\n')));
    ASSERT_TRUE(waitFor([&s] { return s.shown<RemarkSheet>() != nullptr; }));
    auto* sheet = s.shown<RemarkSheet>();
    QApplication::processEvents();
    EXPECT_GT(sheet->remarkBox()->height(), RemarkSheet::kBoxMinHeight);
    EXPECT_GT(sheet->scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(sheet->height(), s.navigator->height()) << "the sheet itself stays on screen";
}

TEST(RequestTicketSideSheetsTest, DesktopWidthsOr92PercentAndBackOrEscapeClose) {
    struct Case {
        int window;
        bool persons;
        bool escape;
    };
    // Each sheet is opened at both window widths and closed both ways: persons by Escape on the
    // wide window and by the back button on the narrow one, the remark the other way round.
    for (const Case& c : {Case{1280, true, true}, Case{1280, false, false}, Case{600, true, false},
                          Case{600, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.window << " persons " << c.persons);
        TicketCardsScreen s(c.window);
        // Filled in one of two branches, so it starts empty, and emplace builds the task result in
        // place.
        std::optional<TaskResult<void>> opening;
        if (c.persons) {
            opening.emplace(
                showRequestTicketPersonsSideSheet(s.home, s.container, {person("Aye", {}, {})}));
        } else {
            opening.emplace(showRequestTicketRemarkSideSheet(s.home, QStringLiteral("ok")));
        }
        QWidget* sheet = nullptr;
        ASSERT_TRUE(waitFor([&] {
            // The casts give both branches of the conditional one common pointer type. The result
            // is kept in `sheet` outside the lambda for the checks that follow.
            sheet = c.persons ? static_cast<QWidget*>(s.shown<RequestTicketPersonsSideSheet>())
                              : static_cast<QWidget*>(s.shown<RemarkSheet>());
            return sheet && sheet->isVisible();
        }));
        // Gives the event loop a moment to finish the layout after the sheet becomes visible,
        // before its width is read.
        QTest::qWait(30);
        const int desktop = c.persons ? 520 : 512;
        // From 1024 up the width is fixed at 520 for persons and 512 for the remark. Below that it
        // is a share of the window: 600 * 0.92 = 552 for either sheet.
        const int expected = c.window >= 1024 ? desktop : qRound(c.window * 0.92);
        ASSERT_NE(sheet->parentWidget(), nullptr);
        // Measured on the parent, the panel that holds the sheet's content, with 2 pixels of
        // tolerance.
        EXPECT_NEAR(sheet->parentWidget()->width(), expected, 2);
        // Depth 2 is the home page with the sheet on top. Back at 1 after closing, the sheet has
        // left the stack as well as finished its task.
        EXPECT_EQ(s.navigator->depth(), 2);
        auto* header = sheet->findChild<SideSheetBackHeader*>();
        ASSERT_NE(header, nullptr);
        EXPECT_FALSE(header->backButton()->accessibleName().isEmpty());
        if (c.escape) {
            // The key goes to a widget inside the sheet, so Escape has to be handled from there.
            QTest::keyClick(header->backButton(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(header->backButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(waitFor([&opening] { return opening->isDone(); }));
        EXPECT_EQ(s.navigator->depth(), 1);
    }
}

TEST(RequestTicketSideSheetsTest, MyanmarTitlesFitAndTheRemarkTitleStaysEnglish) {
    TicketCardsScreen s(600);
    s.useMyanmar();
    TaskResult<void> persons(showRequestTicketPersonsSideSheet(
        s.home, s.container, {person("Aye", QStringLiteral("စာရင်းကိုင်"), {"ငွေစာရင်း"})}));
    ASSERT_TRUE(waitFor([&s] { return s.shown<RequestTicketPersonsSideSheet>() != nullptr; }));
    auto* sheet = s.shown<RequestTicketPersonsSideSheet>();
    QApplication::processEvents();
    EXPECT_EQ(sheet->header()->title(), "ပုဂ္ဂိုလ်များ");
    for (RequestTicketMetaChip* chip : sheet->rows()[0]->chips()) {
        // The label would hold a shortened text if it had been cut, so equality with the chip's
        // full text proves that it fits.
        EXPECT_EQ(chip->label()->text(), chip->text()) << "short Myanmar chips are not cut";
    }
    QTest::mouseClick(sheet->header()->backButton(), Qt::LeftButton);
    // The first sheet must be gone before the second opens, so that the next click and search deal
    // with one sheet.
    ASSERT_TRUE(waitFor([&persons] { return persons.isDone(); }));

    TaskResult<void> remark(showRequestTicketRemarkSideSheet(s.home, QStringLiteral("မှတ်ချက်")));
    ASSERT_TRUE(waitFor([&s] { return s.shown<RemarkSheet>() != nullptr; }));
    // The header keeps its English title under the Myanmar locale, while the label above the
    // remark is translated.
    EXPECT_EQ(s.shown<RemarkSheet>()->header()->title(), "View Remark");
    EXPECT_EQ(s.shown<RemarkSheet>()->remarkLabel()->text(), "မှတ်ချက်");
}
