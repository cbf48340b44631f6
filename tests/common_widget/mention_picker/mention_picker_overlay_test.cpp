/*
 * Shows the mention overlay in a real window beside a line edit and checks what it displays,
 * scrolls to, paints and reports. Keys go to the editor, which keeps the focus and moves the
 * highlight through setSelectedIndex; clicks go to the list's viewport and come back through the
 * pick callback into `picked`. Layout, scrolling, fading and the report of a tap need events and
 * virtual time to move on, so a test calls settle(), directly or through show() and press(),
 * before it looks at the outcome. Positions are worked out from rows 48 pixels high.
 */
#include "common_widget/mention_picker/mention_picker_host.h"
#include "common_widget/mention_picker/mention_picker_overlay.h"

#include "framework/async/virtual_time_source.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Person {
    QString id;
    QString name;
};

// The id is the row number as text, so people(3) has ids "0" to "2" and a test can name a picked
// row by its index.
QList<Person> people(int count) {
    QList<Person> out;
    for (int i = 0; i < count; ++i) {
        out << Person{QString::number(i), QStringLiteral("Person %1").arg(i)};
    }
    return out;
}

// Moves the overlay's highlight the way a host editor does: the editor keeps the focus,
// its arrow keys go through the host rule, and the highlight wraps.
class HostEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Not owned, and null when no overlay is open. It has to be cleared when the overlay is
    // deleted.
    MentionPickerOverlay<Person>* overlay = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The two select cases below use `overlay` and take a remainder by `count`, so they rely
        // on keyAction() choosing neither when there is no overlay or no row.
        const int count = overlay ? int(overlay->items().size()) : 0;
        switch (MentionPickerHost::keyAction(*event, overlay != nullptr, count)) {
        case MentionPickerHost::KeyAction::selectNext:
            overlay->setSelectedIndex((overlay->selectedIndex() + 1) % count);
            return;
        case MentionPickerHost::KeyAction::selectPrevious:
            // Adding `count` first keeps the left side from going negative, since -1 % 12 is -1 in
            // C++. From row 0 of 12: (0 + 12 - 1) % 12 = 11.
            overlay->setSelectedIndex((overlay->selectedIndex() + count - 1) % count);
            return;
        default:
            QLineEdit::keyPressEvent(event);
        }
    }
};

class MentionPickerOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(420, 400);
        editor = new HostEditor(&window);
        editor->setGeometry(10, 10, 300, 30);
        overlay = new MentionPickerOverlay<Person>(
            [this](QPainter& p, const QRect& r, const Person& person,
                   const MentionPickerRowContext& c) {
                // Records each call of the row painter, so a row painted twice is listed twice.
                paintedRows << person.id;
                MentionPickerOverlayBase::paintTextRow(p, r, person.name, c);
            },
            [](const Person& person) { return person.name; },
            [this](const Person& person) { picked << person.id; }, &window, &time);
        editor->overlay = overlay;
        window.show();
        editor->setFocus();
        // A fatal failure here keeps the test body from running; clicks, focus and grabs need a
        // window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The theme controller is shared by the whole process, so a test that turns it dark would
    // otherwise change the colours expected by later ones.
    void TearDown() override { ThemeController::instance().setThemeMode(AppThemeMode::light); }

    void show(QList<Person> items, bool loading, std::optional<QString> error, int selected = 0) {
        overlay->setValues(std::move(items), loading, error, selected);
        // The size is asked for after the values are set because it depends on them. The top at 44
        // lies just below the editor, which ends at 10 + 30 = 40.
        overlay->setGeometry(QRect(QPoint(10, 44), overlay->sizeHint()));
        settle(0);
    }
    // Lets the list lay out, then moves virtual time.
    void settle(int ms) {
        // Events run before the clock moves, so that layout is done and animations have begun, and
        // again afterwards for the repaints and reports that the move sets off.
        QCoreApplication::processEvents();
        time.advance(ms);
        QCoreApplication::processEvents();
    }
    void press(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(editor, key);
        }
        // Time moves once, after the last press, and 20 ms beyond the scroll's length, so the
        // checks see the final resting place.
        settle(MentionPickerOverlayBase::kScrollMs + 20);
    }
    // The highlighted row lies wholly inside the list's visible part.
    bool selectedRowFullyVisible() const {
        const QRect row = overlay->rowRect(overlay->selectedIndex());
        const QListView* list = overlay->listView();
        // rowRect() is in the overlay's coordinates, so the viewport's origin is mapped there
        // before the two are compared.
        const QRect visible(list->viewport()->mapTo(overlay, QPoint(0, 0)),
                            list->viewport()->size());
        return visible.contains(row);
    }
    QColor pixelAt(const QPoint& point) {
        // grab() renders in device pixels: on a screen with ratio 2, the point (3, 3) is read at
        // (6, 6).
        return overlay->grab().toImage().pixelColor(point * overlay->devicePixelRatioF());
    }

    // Declared before the window, so it is destroyed after the window and the widgets in it that
    // use the clock.
    VirtualTimeSource time;
    QWidget window;
    HostEditor* editor = nullptr;
    MentionPickerOverlay<Person>* overlay = nullptr;
    QStringList paintedRows;
    QStringList picked;
};

TEST_F(MentionPickerOverlayTest, ShowsNothingMessageOrListAsTheValuesSay) {
    using Content = MentionPickerOverlayBase::Content;
    struct Case {
        const char* name;
        int count;
        bool loading;
        std::optional<QString> error;
        Content content;
        QString message;
    };
    // The order of precedence is rows, then error, then loading, then "nothing found": an error
    // shows even while a new load runs, but gives way to any candidates.
    const Case cases[] = {
        {"first load runs", 0, true, std::nullopt, Content::nothing, QString()},
        {"nothing found", 0, false, std::nullopt, Content::empty, QStringLiteral("No matches")},
        {"load failed", 0, false, QStringLiteral("Network down"), Content::error,
         QStringLiteral("Network down")},
        {"failed while loading again", 0, true, QStringLiteral("Network down"), Content::error,
         QStringLiteral("Network down")},
        {"candidates hide the error", 3, false, QStringLiteral("Network down"), Content::list,
         QString()},
        {"candidates while loading", 3, true, std::nullopt, Content::list, QString()},
    };
    for (const Case& c : cases) {
        // The same overlay serves all cases, so each one also checks that nothing of the case
        // before it stays visible.
        show(people(c.count), c.loading, c.error);
        EXPECT_EQ(overlay->content(), c.content) << c.name;
        EXPECT_EQ(overlay->messageText(), c.message) << c.name;
        const auto* label = overlay->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->isVisibleTo(overlay), !c.message.isEmpty()) << c.name;
        if (label->isVisibleTo(overlay)) {
            EXPECT_EQ(label->text(), c.message) << c.name;
            // Only an error has the fixed red; "No matches" takes its colour from the theme.
            const QColor expected =
                c.error ? QColor(0xB0, 0x00, 0x20)
                        : ThemeController::themeOf(overlay).colorScheme.onSurfaceVariant();
            EXPECT_EQ(label->palette().color(QPalette::WindowText), expected) << c.name;
        }
        EXPECT_EQ(overlay->listView()->isVisibleTo(overlay), c.content == Content::list) << c.name;
        if (c.content == Content::nothing) {
            // Takes no room and draws nothing.
            EXPECT_EQ(overlay->sizeHint(), QSize(0, 0)) << c.name;
            EXPECT_EQ(overlay->maximumHeight(), 0) << c.name;
        }
    }
}

TEST_F(MentionPickerOverlayTest, NoMatchesFollowsTheLanguageOfWhereItIsShown) {
    AppLocalizationsScope scope(&window, AppLocalizationsScope::Kind::Local);
    show({}, false, std::nullopt);
    EXPECT_EQ(overlay->messageText(), QStringLiteral("No matches"));
    // The values are not set again, so the overlay has to notice the change of language by itself
    // and update both the message and its label.
    scope.setLocale(AppLocale::myanmar());
    QCoreApplication::processEvents();
    const auto* label = overlay->findChild<QLabel*>();
    EXPECT_NE(overlay->messageText(), QStringLiteral("No matches"));
    EXPECT_EQ(label->text(), overlay->messageText());
}

TEST_F(MentionPickerOverlayTest, ATapOnAListThatWasReplacedMeanwhileIsDropped) {
    show(people(3), false, std::nullopt);
    QWidget* viewport = overlay->listView()->viewport();
    // The click needs viewport coordinates, while rowRect() gives overlay coordinates, hence the
    // mapping.
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      viewport->mapFrom(overlay, overlay->rowRect(2).center()));
    // The host replaces the candidates before the tap is reported: the row under the
    // finger now holds someone else.
    overlay->setItems({Person{QStringLiteral("x"), QStringLiteral("Xi")},
                       Person{QStringLiteral("y"), QStringLiteral("Yu")},
                       Person{QStringLiteral("z"), QStringLiteral("Zaw")}});
    settle(0);
    EXPECT_TRUE(picked.isEmpty());

    // A host that removes the overlay while taking the candidate.
    show(people(3), false, std::nullopt);
    auto* gone = new MentionPickerOverlay<Person>(
        MentionPickerOverlay<Person>::RowPainter(), {},
        [&](const Person& person) {
            // The id is noted before the delete because `person` may refer to the overlay's own
            // items. `overlay` is the fixture's member, read when the callback runs, so the widget
            // destroyed is the very one that is reporting the tap.
            picked << person.id;
            delete overlay;
        },
        &window, &time);
    delete overlay;
    overlay = gone;
    overlay->setValues(people(3), false, std::nullopt, 0);
    overlay->setGeometry(QRect(QPoint(10, 44), overlay->sizeHint()));
    // The window is already visible, and Qt does not show a child added later until it is told to.
    overlay->show();
    settle(0);
    viewport = overlay->listView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      viewport->mapFrom(overlay, overlay->rowRect(1).center()));
    settle(0);
    // One entry in total: the first tap was dropped and the second was reported exactly once.
    EXPECT_EQ(picked, QStringList{QStringLiteral("1")});
    // The callback has already deleted the overlay, so neither pointer may be used again.
    overlay = nullptr;
    editor->overlay = nullptr;
}

TEST_F(MentionPickerOverlayTest, TheListIsAsTallAsItsRowsUpToTheMaximum) {
    show(people(2), false, std::nullopt);
    EXPECT_EQ(overlay->height(), 2 + 2 * MentionPickerOverlayBase::kListPadding + 2 * 48);
    EXPECT_EQ(overlay->scrollOffset(), 0);
    show(people(30), false, std::nullopt);
    // Thirty rows would need 30 * 48 = 1440 pixels, so the maximum applies.
    EXPECT_EQ(overlay->height(), MentionPickerOverlayBase::kDefaultMaxHeight);
    overlay->setMaxWidth(150);
    EXPECT_LE(overlay->sizeHint().width(), 150);
}

TEST_F(MentionPickerOverlayTest, MovingTheHighlightScrollsOnlyAsFarAsNeeded) {
    show(people(12), false, std::nullopt);
    const int visible = overlay->visibleListHeight();
    // At most 218 pixels are left for rows. Row 4 spans 192 to 240, so its bottom edge does not
    // fit.
    ASSERT_EQ(visible, 220 - 2 - 2 * MentionPickerOverlayBase::kListPadding);

    // Rows 0..3 are wholly visible: moving among them scrolls nothing.
    press(Qt::Key_Down, 3);
    EXPECT_EQ(overlay->selectedIndex(), 3);
    EXPECT_EQ(overlay->scrollOffset(), 0);

    // Row 4 is cut at the bottom: just enough scroll to show its bottom edge.
    press(Qt::Key_Down);
    // Row 4 ends at 5 * 48 = 240; the offset is that edge less the visible height, which puts it
    // exactly at the bottom.
    EXPECT_EQ(overlay->scrollOffset(), 5 * 48 - visible);
    EXPECT_TRUE(selectedRowFullyVisible());
    press(Qt::Key_Down);
    EXPECT_EQ(overlay->scrollOffset(), 6 * 48 - visible);

    // Back up within the visible part: no scroll; above it: the row goes to the top.
    press(Qt::Key_Up, 2);
    EXPECT_EQ(overlay->selectedIndex(), 3);
    EXPECT_EQ(overlay->scrollOffset(), 6 * 48 - visible);
    press(Qt::Key_Up, 2);
    // Before these two presses the offset was at least 288 - 218 = 70. Row 1 starts at 48, above
    // that, so the list moves up just to its top edge.
    EXPECT_EQ(overlay->scrollOffset(), 1 * 48);
    EXPECT_TRUE(selectedRowFullyVisible());

    // Wrapping from the first row to the last scrolls to the end.
    press(Qt::Key_Up, 2);
    // The first press went from row 1 to row 0, the second from row 0 round to the last of the 12
    // rows.
    EXPECT_EQ(overlay->selectedIndex(), 11);
    EXPECT_EQ(overlay->scrollOffset(), overlay->listView()->verticalScrollBar()->maximum());
    EXPECT_TRUE(selectedRowFullyVisible());
}

TEST_F(MentionPickerOverlayTest, TheScrollIsAnimatedAndAnIndexOutsideTheListScrollsNowhere) {
    show(people(20), false, std::nullopt);
    overlay->setSelectedIndex(10);
    // Lets the animation start at the current virtual time. The 40 ms that follow must end before
    // it does, so kScrollMs has to stay above 40 for the midway checks to hold.
    settle(0);
    settle(40);
    const int midway = overlay->scrollOffset();
    // Row 10 ends at 11 * 48 = 528; the list stops when that edge reaches the bottom of the
    // visible part.
    const int target = 11 * 48 - overlay->visibleListHeight();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, target);
    settle(MentionPickerOverlayBase::kScrollMs);
    EXPECT_EQ(overlay->scrollOffset(), target);

    // Valid rows are 0 to 19, so these are the first index past the end, one well past it, and one
    // before the start.
    for (int outside : {20, 25, -1}) {
        overlay->setSelectedIndex(outside);
        settle(MentionPickerOverlayBase::kScrollMs + 20);
        EXPECT_EQ(overlay->scrollOffset(), target) << outside;
    }

    // A hidden overlay does not scroll either.
    overlay->hide();
    // Row 0 lies above the current offset, so an overlay on screen would scroll up for it.
    overlay->setSelectedIndex(0);
    settle(MentionPickerOverlayBase::kScrollMs + 20);
    EXPECT_EQ(overlay->scrollOffset(), target);
}

TEST_F(MentionPickerOverlayTest, TheHighlightFadesBetweenRows) {
    show(people(3), false, std::nullopt);
    // A point just inside the row's corner reads the background rather than the text.
    const QPoint row0 = overlay->rowRect(0).topLeft() + QPoint(3, 3);
    const QPoint row1 = overlay->rowRect(1).topLeft() + QPoint(3, 3);
    const QColor highlight(0xDF, 0xE2, 0xFF);
    const QColor surface = ThemeController::themeOf(overlay).colorScheme.surface;
    EXPECT_EQ(pixelAt(row0), highlight);
    EXPECT_EQ(pixelAt(row1), surface);

    QTest::keyClick(editor, Qt::Key_Down);
    // Half of the fade: the colour must be neither the start nor the end one, which rules out a
    // sudden switch.
    settle(MentionPickerOverlayBase::kHighlightMs / 2);
    const QColor half0 = pixelAt(row0);
    EXPECT_NE(half0, highlight);
    EXPECT_NE(half0, surface);
    settle(MentionPickerOverlayBase::kHighlightMs);
    EXPECT_EQ(pixelAt(row0), surface);
    EXPECT_EQ(pixelAt(row1), highlight);

    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    // No virtual time passes, so the dark highlight must be there at once and not fade in.
    settle(0);
    EXPECT_EQ(pixelAt(row1), QColor(0x1D, 0x2A, 0xA6));
}

TEST_F(MentionPickerOverlayTest, TappingARowReportsItsCandidate) {
    show(people(12), false, std::nullopt);
    // Row 6 ends at 7 * 48 = 336, below the first view, so the list has scrolled by now and the
    // tap also checks that the offset is taken into account.
    press(Qt::Key_Down, 6);
    const QRect row = overlay->rowRect(6);
    ASSERT_FALSE(row.isEmpty());
    QWidget* viewport = overlay->listView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(overlay, row.center()));
    settle(0);
    EXPECT_EQ(picked, QStringList{QStringLiteral("6")});
    // The editor keeps the caret.
    EXPECT_TRUE(editor->hasFocus());
}

TEST_F(MentionPickerOverlayTest, ALongListPaintsOnlyTheRowsInView) {
    show(people(5000), false, std::nullopt);
    // show() has already painted some rows; only those drawn by the grab below should count.
    paintedRows.clear();
    overlay->grab();
    EXPECT_FALSE(paintedRows.isEmpty());
    // At most 218 pixels show, about 4.5 rows of 48, so five rows are touched at the top of the
    // list and the limit leaves one to spare.
    EXPECT_LE(paintedRows.size(), 6) << paintedRows.join(u',').toStdString();
    // Rows are painted, not built as widgets: even with 5000 candidates there is no more than the
    // one message label.
    EXPECT_TRUE(overlay->findChildren<QLabel*>().size() <= 1);
}

TEST_F(MentionPickerOverlayTest, RowsAreListItemsNamedByTheirCandidate) {
    show(people(3), false, std::nullopt);
    // Qt keeps ownership of the interface it returns, so the test must not delete it.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(overlay->listView());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* row = list->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        // The name comes from the second callback given in SetUp, not from the painted text.
        EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Person %1").arg(i));
    }
}

} // namespace
