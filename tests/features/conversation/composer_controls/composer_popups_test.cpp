/*
 * Tests the dismiss-edit question, the stop button and the spelling suggestion list inside the
 * window that ComposerControlsTest sets up. The question is opened as a coroutine, answered with
 * simulated clicks and keys, and its choice read from a TaskResult. The button and the list are
 * placed on the home page, driven by input or by advancing the virtual clock, and read back
 * through accessors or grabbed pixels. Some tests switch theme or locale midway to see whether a
 * list that already exists follows.
 */
#include "composer_controls_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "features/conversation/presentation/widgets/composer/dismiss_edit_dialog.h"
#include "features/conversation/presentation/widgets/composer/spell_suggestion_overlay.h"
#include "features/conversation/presentation/widgets/composer/stop_button.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/theme_controller.h"

#include "framework/async/coro.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Adds lookups for the dialog on top of the navigator. They read the current route at the time of
// the call, so a pointer taken from them is good for one showing of the dialog.
class ComposerPopupsTest : public ComposerControlsTest {
protected:
    // Null when the current route is of another kind.
    ModalRoute* topRoute() const { return qobject_cast<ModalRoute*>(navigator->currentRoute()); }
    // Null as well when the modal shows some other content, which is why the tests assert the
    // result before they use it.
    CommonConfirmDialog* shownDialog() const {
        return topRoute() ? qobject_cast<CommonConfirmDialog*>(topRoute()->content()) : nullptr;
    }
};

} // namespace

TEST_F(ComposerPopupsTest, EachWayOfAnsweringTheDismissEditQuestionGivesItsChoice) {
    struct Case {
        const char* name;
        DismissEditChoice expected;
    };
    const Case cases[] = {
        {"save", DismissEditChoice::save},      {"dismiss", DismissEditChoice::dismiss},
        {"cross", DismissEditChoice::cancel},   {"escape", DismissEditChoice::cancel},
        {"outside", DismissEditChoice::cancel},
    };
    // The cases share one navigator, so each has to leave it as it found it for the next question
    // to open on a plain home page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No events are run between this call and the lookup below, so the dialog has to be on top
        // by the time the call returns.
        TaskResult<DismissEditChoice> answer(showDismissEditDialog(home));
        CommonConfirmDialog* dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Are you sure to dismiss edit?"));
        EXPECT_EQ(dialog->messageLabel()->text(),
                  QStringLiteral("Are you sure you want to discard your edits? If you'd like to "
                                 "save your changes, click the \"save\" button."));
        EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("Dismiss"));
        EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Save"));
        // An upper bound, since the window is 900 wide and would leave room for a much wider
        // dialog.
        EXPECT_LE(dialog->width(), 355);
        // Both answers take half of the row (an odd pixel goes to one of them).
        EXPECT_NEAR(dialog->cancelButton()->width(), dialog->confirmButton()->width(), 1);
        // findChild returns the first CommonSvg it meets, so another icon of that type found ahead
        // of the illustration would be checked in its place.
        auto* illustration = dialog->findChild<CommonSvg*>();
        ASSERT_NE(illustration, nullptr);
        EXPECT_EQ(illustration->iconPath(),
                  QStringLiteral("assets/svgs/dismiss_edit_illustration.svg"));
        EXPECT_TRUE(illustration->hasPicture());
        EXPECT_EQ(illustration->height(), 130);

        const QByteArray how(c.name);
        if (how == "save") {
            click(dialog->confirmButton());
        } else if (how == "dismiss") {
            click(dialog->cancelButton());
        } else if (how == "cross") {
            click(dialog->closeCross());
        } else if (how == "escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            // A point near the corner of the route's view stands for a tap beside the dialog. It
            // goes to the view, because a click sent to the dialog itself could not land outside
            // it.
            click(topRoute()->view(), QPoint(5, 5));
        }
        // The choice has to be there as soon as the input has been handled. The assertion comes
        // before get() so that an unanswered question ends the test here.
        ASSERT_TRUE(answer.isDone());
        EXPECT_EQ(answer.get(), c.expected);
        // Depth 1 is the home page alone: the answer has also taken the dialog's route away.
        EXPECT_EQ(navigator->depth(), 1);
    }
}

TEST_F(ComposerPopupsTest, TheDismissEditQuestionSpeaksMyanmarWithTheButtonNameAsOnTheButton) {
    // Set on the scope over the whole navigator before the dialog is opened, so the dialog is
    // built with Myanmar texts from the start.
    scope->setLocale(AppLocale::myanmar());
    TaskResult<DismissEditChoice> answer(showDismissEditDialog(home));
    CommonConfirmDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    // The English message quotes "save" in lower case; this one must quote the word with its
    // capital.
    EXPECT_TRUE(dialog->messageLabel()->text().contains(QStringLiteral("\"Save\"")));
    // Shows that the title is no longer the English one, without tying the test to the wording of
    // the translation.
    EXPECT_NE(dialog->titleLabel()->text(), QStringLiteral("Are you sure to dismiss edit?"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(answer.isDone());
    EXPECT_EQ(answer.get(), DismissEditChoice::cancel);
}

TEST_F(ComposerPopupsTest, TheStopButtonStopsOnATapAnywhereInItsHitArea) {
    int stops = 0;
    auto* stop = new StopButton([&] { ++stops; }, QColor::fromRgba(0xFF1D2AA6));
    // placeWidget fixes the width, so it is given the button's own: the diameter and a margin on
    // both sides, 30 in all. Another value would move the points used below.
    placeWidget(stop, StopButton::kDiameter + 2 * StopButton::kHitMargin);
    EXPECT_EQ(stop->size(), QSize(30, 30));
    EXPECT_EQ(stop->toolTip(), QStringLiteral("Stop generating"));
    struct Case {
        const char* name;
        QPoint press;
        QPoint release;
        int stops;
    };
    // Points are in the 30 by 30 widget. (1, 1) is about 20 pixels from the centre, outside a
    // circle of radius 15, and must still count as a tap. (60, 60) is off the widget, so a press
    // in the centre that is released there must not stop anything.
    const Case cases[] = {
        {"centre", QPoint(15, 15), QPoint(15, 15), 1},
        {"hit margin", QPoint(1, 1), QPoint(1, 1), 1},
        {"dragged off", QPoint(15, 15), QPoint(60, 60), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stops = 0;
        // Press and release are sent separately, both to the button, since mouseClick would use
        // one point for the two.
        QTest::mousePress(stop, Qt::LeftButton, {}, c.press);
        QTest::mouseRelease(stop, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(stops, c.stops);
    }
    stops = 0;
    stop->setFocus();
    // The key goes down and up again, and the two together must count as one stop.
    QTest::keyClick(stop, Qt::Key_Space);
    EXPECT_EQ(stops, 1);

    // The circle takes the given colour, the stop mark the surface colour.
    const QImage shot = stop->grab().toImage();
    // The grabbed image is in device pixels while the points are logical. At a ratio of 2, the
    // point (8, 15) is read at (16, 30).
    const qreal ratio = shot.devicePixelRatio();
    // Seven pixels left of the centre: still on the circle but beside the stop mark, which the
    // next sample takes at the centre.
    const QColor ring = shot.pixelColor(QPoint(int(8 * ratio), int(15 * ratio)));
    const QColor mark = shot.pixelColor(QPoint(int(15 * ratio), int(15 * ratio)));
    // rgb() leaves alpha out, so the colours are compared by their red, green and blue parts.
    EXPECT_EQ(ring.rgb(), QColor::fromRgba(0xFF1D2AA6).rgb());
    EXPECT_EQ(mark.rgb(), ThemeController::themeOf(stop).colorScheme.surface.rgb());
}

TEST_F(ComposerPopupsTest, TheSpellingListHighlightsTheFirstWordAndReportsTheTappedOne) {
    QStringList picked;
    // The 0 after the words is the index of the row highlighted at the start; the lambda collects
    // tapped words in order.
    auto* list = new SpellSuggestionOverlay(
        {QStringLiteral("world"), QStringLiteral("word"), QStringLiteral("would")}, 0,
        [&](const QString& word) { picked << word; }, nullptr, &time);
    // placeWidget would fix the width. Here the list is left to choose its own, which the check
    // against kMaxWidth needs.
    home->layout()->addWidget(list);
    list->setParent(home);
    list->show();
    QApplication::processEvents();

    EXPECT_LE(list->width(), SpellSuggestionOverlay::kMaxWidth);
    EXPECT_EQ(list->headerLabel()->text(), QStringLiteral("Suggestions"));
    ASSERT_EQ(list->rowCount(), 3);
    struct Row {
        QString word;
        bool bold;
        bool check;
        QRgb background;
    };
    // Bold text, check mark and tint go together on the highlighted row. A background of 0 is
    // fully transparent, so the other rows show what lies behind them.
    const Row rows[] = {
        {QStringLiteral("world"), true, true, SpellSuggestionOverlay::kHighlightLight},
        {QStringLiteral("word"), false, false, 0},
        {QStringLiteral("would"), false, false, 0},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->rowLabel(i)->fullText(), rows[i].word);
        EXPECT_EQ(list->rowLabel(i)->font().weight() >= QFont::DemiBold, rows[i].bold);
        // A row without the check may have no such widget or a hidden one; either counts as
        // unchecked.
        EXPECT_EQ(list->rowCheck(i) != nullptr && list->rowCheck(i)->isVisible(), rows[i].check);
        EXPECT_EQ(list->rowBackground(i).rgba(), rows[i].background);
    }
    ASSERT_NE(list->rowCheck(0), nullptr);
    EXPECT_EQ(list->rowCheck(0)->iconPath(),
              QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"));

    EXPECT_EQ(list->rowCheck(0)->color().rgba(), SpellSuggestionOverlay::kCheckColor);
    // The list is already on screen, so this tests that it takes up a new theme, not just the
    // theme it was built under.
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    QApplication::processEvents();
    EXPECT_EQ(list->rowBackground(0).rgba(), SpellSuggestionOverlay::kHighlightDark);
    // The check stays visible on the dark highlight.
    EXPECT_NE(list->rowCheck(0)->color().rgb(),
              QColor::fromRgba(SpellSuggestionOverlay::kHighlightDark).rgb());
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    QApplication::processEvents();

    // The second click works on the same list, so reporting a word must not close it or drop its
    // rows. The words arrive in the order of the taps.
    click(list->row(1));
    click(list->row(2));
    EXPECT_EQ(picked, (QStringList{QStringLiteral("word"), QStringLiteral("would")}));
}

TEST_F(ComposerPopupsTest, TheSpellingHighlightFadesOver200MsOfVirtualTime) {
    auto* list = new SpellSuggestionOverlay({QStringLiteral("world"), QStringLiteral("word")}, 0,
                                            {}, nullptr, &time);
    placeWidget(list, 200);
    // Moves the highlight from row 0 to row 1. The tints must not jump: before the clock advances,
    // row 0 is still opaque and row 1 still clear.
    list->setHighlightedIndex(1);
    EXPECT_EQ(list->rowBackground(0).alpha(), 255);
    EXPECT_EQ(list->rowBackground(1).alpha(), 0);
    time.advance(100);
    // Halfway through the 200 ms both rows are at half of 255, about 128, one on its way down and
    // the other on its way up. The tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(list->rowBackground(0).alpha(), 128, 2);
    EXPECT_NEAR(list->rowBackground(1).alpha(), 128, 2);
    time.advance(100);
    EXPECT_EQ(list->rowBackground(0).alpha(), 0);
    EXPECT_EQ(list->rowBackground(1).alpha(), 255);
    // Once the fade is over the old row has no check widget at all, rather than a hidden one.
    EXPECT_EQ(list->rowCheck(0), nullptr);
    ASSERT_NE(list->rowCheck(1), nullptr);
    EXPECT_TRUE(list->rowCheck(1)->isVisible());
    EXPECT_GE(list->rowLabel(1)->font().weight(), QFont::DemiBold);
    EXPECT_LT(list->rowLabel(0)->font().weight(), QFont::DemiBold);
}

TEST_F(ComposerPopupsTest, TheSpellingHeaderFollowsTheLocalisationWhereTheListStands) {
    auto* myanmarArea = new QWidget;
    // A local scope covers this area alone; the scope over the navigator stays in English.
    auto* local = new AppLocalizationsScope(myanmarArea, AppLocalizationsScope::Kind::Local);
    local->setLocale(AppLocale::myanmar());
    placeWidget(myanmarArea, 300);
    // Built without a parent, the list is outside the Myanmar area and starts with the English
    // header.
    auto* list = new SpellSuggestionOverlay({QStringLiteral("world")}, 0, {}, nullptr, &time);
    EXPECT_EQ(list->headerLabel()->text(), QStringLiteral("Suggestions"));
    // The header must change with the move itself, as it is read straight afterwards with no
    // events run. The area also owns the list from here on.
    list->setParent(myanmarArea);
    EXPECT_NE(list->headerLabel()->text(), QStringLiteral("Suggestions"));
    // The second way to a new header: the list stays where it is and the language around it
    // changes.
    local->setLocale(AppLocale::english());
    QApplication::processEvents();
    EXPECT_EQ(list->headerLabel()->text(), QStringLiteral("Suggestions"));
}
