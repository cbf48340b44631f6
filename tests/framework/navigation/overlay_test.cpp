/*
 * Checks the layer of floating entries that a navigator keeps above its routes: stacking, mouse
 * input, placement and the lifetime of entries. The input tests click at positions in the window
 * and count who received the click, with a button on the home page standing for whatever lies
 * below. The placement tests compare exact rectangles, which works because the entries have a
 * fixed size. Removed entries are deleted later, so flushDeletes() runs before their pointers are
 * checked.
 */
#include "navigation_fixture.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/overlay.h"
#include "framework/navigation/page_route.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The fixed size makes the expected rectangles computable whatever the font or style. The button
// has no parent; inserting it hands it to the overlay, which also deletes it on removal.
QPushButton* makeEntry(const QString& text, QSize size = QSize(120, 40)) {
    auto* entry = new QPushButton(text);
    entry->setFixedSize(size);
    return entry;
}

class OverlayTest : public NavigationFixture {
protected:
    void SetUp() override {
        // The base set-up goes first because the button below needs home_ as its parent.
        NavigationFixture::SetUp();
        below_ = new QPushButton(QStringLiteral("below"), home_);
        below_->setGeometry(100, 100, 200, 60);
        // A child added to a widget that is already visible stays hidden until it is shown
        // explicitly.
        below_->show();
    }

    Overlay* overlay() const { return navigator_->overlay(); }

    // Owned by home_ through Qt parenting, so the test does not delete it.
    QPushButton* below_ = nullptr;
};

} // namespace

TEST_F(OverlayTest, EntriesStayAboveANewModalAndTakeTheirOwnClicks) {
    QPushButton* toast = makeEntry("undo");
    // Inserted before the dialog is pushed: the point is that a modal route arriving later still
    // ends up underneath.
    overlay()->insert(toast, {Qt::AlignBottom | Qt::AlignRight, QMargins(16, 16, 16, 16)});
    QSignalSpy toastClicked(toast, &QPushButton::clicked);

    navigator_->push(new DialogRoute(makePage("dialog"), "dialog"));
    const QPoint centre = toast->mapTo(window_.get(), toast->rect().center());
    EXPECT_TRUE(toast->isVisible());
    // childAt() returns the topmost visible child at that point, so this proves that neither the
    // dialog nor its barrier covers the toast.
    EXPECT_EQ(window_->childAt(centre), toast);

    clickAt(toast);
    EXPECT_EQ(toastClicked.count(), 1);
    // The barrier under the toast did not see the click.
    EXPECT_EQ(navigator_->depth(), 2);
}

TEST_F(OverlayTest, ClicksOutsideEntriesReachTheRoutesBelow) {
    QSignalSpy belowClicked(below_, &QPushButton::clicked);
    // A pop-up placed by hand over the left half of the button.
    QPushButton* popup = makeEntry("popup", QSize(100, 60));
    overlay()->insert(popup);
    // Inserted without a placement, the pop-up stays where it is moved. It is 100 wide and starts
    // at the left edge of the 200 wide button, so it covers x 0 to 99.
    popup->move(below_->mapTo(navigator_, QPoint(0, 0)));
    QSignalSpy popupClicked(popup, &QPushButton::clicked);
    // A second entry far away makes sure that the overlay's empty area between entries lets clicks
    // through as well.
    overlay()->insert(makeEntry("toast"), {Qt::AlignTop | Qt::AlignRight, QMargins()});

    clickAt(below_, QPoint(150, 30));
    EXPECT_EQ(belowClicked.count(), 1);
    // x 50 lies under the pop-up and x 150 above did not. below_ only gives the position here; the
    // click goes to whatever is on top there, so the button's count stays at 1.
    clickAt(below_, QPoint(50, 30));
    EXPECT_EQ(popupClicked.count(), 1);
    EXPECT_EQ(belowClicked.count(), 1);
}

TEST_F(OverlayTest, AnEntryThatBlocksInputSwallowsOtherClicksUntilRemoved) {
    QSignalSpy belowClicked(below_, &QPushButton::clicked);
    QSignalSpy barrierClicked(overlay(), &Overlay::barrierClicked);
    QPointer<QPushButton> menu = makeEntry("menu");
    OverlayPlacement placement;
    placement.alignment = Qt::AlignCenter;
    placement.blocksInput = true;
    overlay()->insert(menu, placement);

    // In an 800x600 navigator the centred 120x40 menu covers x 340 to 459 and y 280 to 319, well
    // clear of the button, so this click counts as outside the entry.
    clickAt(below_);
    EXPECT_EQ(belowClicked.count(), 0);
    EXPECT_EQ(barrierClicked.count(), 1);
    clickAt(menu);
    // Still 1: a click on the entry itself belongs to the entry and is not reported as a barrier
    // click.
    EXPECT_EQ(barrierClicked.count(), 1);

    overlay()->remove(menu);
    flushDeletes();
    EXPECT_TRUE(menu.isNull());
    clickAt(below_);
    EXPECT_EQ(belowClicked.count(), 1);
}

namespace {

// An alignment with the rectangles expected for a 120x40 entry at two navigator sizes, given
// margins of 10, 20, 30 and 40 (left, top, right, bottom).
struct AlignmentCase {
    const char* name;
    Qt::Alignment alignment;
    QRect at800x600;
    QRect at1000x700;
};

void PrintTo(const AlignmentCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlayPlacementTest : public OverlayTest,
                             public ::testing::WithParamInterface<AlignmentCase> {};

} // namespace

TEST_P(OverlayPlacementTest, AlignsInsideTheMarginsAndStaysPlacedOnResize) {
    QPushButton* entry = makeEntry("entry");
    overlay()->insert(entry, {GetParam().alignment, QMargins(10, 20, 30, 40)});
    EXPECT_EQ(entry->geometry(), GetParam().at800x600);

    window_->resize(1000, 700);
    // The new size reaches the navigator through the event loop, so the test waits for it. The
    // entry must have moved by then, as its geometry is checked without a further wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator_->size() == QSize(1000, 700); }));
    EXPECT_EQ(entry->geometry(), GetParam().at1000x700);
}

// Right edge: 800 - 30 - 120 = 650. Centring happens inside the margins, not in the whole area:
// 800 - 10 - 30 leaves 760, and (760 - 120) / 2 + 10 = 330. Vertically, 600 - 20 - 40 leaves 540,
// and (540 - 40) / 2 + 20 = 270.
INSTANTIATE_TEST_SUITE_P(
    Alignments, OverlayPlacementTest,
    ::testing::Values(AlignmentCase{"TopLeft", Qt::AlignTop | Qt::AlignLeft, QRect(10, 20, 120, 40),
                                    QRect(10, 20, 120, 40)},
                      AlignmentCase{"TopRight", Qt::AlignTop | Qt::AlignRight,
                                    QRect(650, 20, 120, 40), QRect(850, 20, 120, 40)},
                      AlignmentCase{"BottomRight", Qt::AlignBottom | Qt::AlignRight,
                                    QRect(650, 520, 120, 40), QRect(850, 620, 120, 40)},
                      AlignmentCase{"BottomCentre", Qt::AlignBottom | Qt::AlignHCenter,
                                    QRect(330, 520, 120, 40), QRect(430, 620, 120, 40)},
                      AlignmentCase{"Centre", Qt::AlignCenter, QRect(330, 270, 120, 40),
                                    QRect(430, 320, 120, 40)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayTest, ARightAlignedEntryGrowingWithItsTextKeepsItsEdge) {
    auto* label = new QLabel(QStringLiteral("short"));
    overlay()->insert(label, {Qt::AlignTop | Qt::AlignRight, QMargins(16, 16, 16, 16)});
    const int width = label->width();
    // QRect::right() is left + width - 1, hence the extra 1: in an 800 wide navigator the edge is
    // at 783.
    EXPECT_EQ(label->geometry().right(), navigator_->width() - 16 - 1);

    label->setText(QStringLiteral("a much, much longer message than before"));
    // The label grows some time after setText(), so the test waits for the new width. Checking the
    // edge straight away could pass on the old geometry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->width() > width; }));
    EXPECT_EQ(label->geometry().right(), navigator_->width() - 16 - 1);
}

TEST_F(OverlayTest, HidesWhenEmptyAndForgetsEntriesDeletedElsewhere) {
    EXPECT_FALSE(overlay()->isVisible());
    auto* first = makeEntry("first");
    QPointer<QPushButton> second = makeEntry("second");
    overlay()->insert(first, {});
    overlay()->insert(second, {});
    EXPECT_TRUE(overlay()->isVisible());
    EXPECT_EQ(overlay()->entries(), QList<QWidget*>({first, second}));

    // Inserting again raises the entry to the top.
    overlay()->insert(first, {});
    // The entry moves within the list and is not added twice.
    EXPECT_EQ(overlay()->entries(), QList<QWidget*>({second, first}));

    delete first;
    // An entry deleted by someone else must drop out of the list by itself, or the overlay would
    // keep a dangling pointer.
    EXPECT_EQ(overlay()->entries(), QList<QWidget*>({second}));
    second->hide();
    // "second" is still an entry but hidden. The overlay shows only while at least one entry does,
    // and follows hide() and show() made on the entry directly.
    EXPECT_FALSE(overlay()->isVisible());
    second->show();
    EXPECT_TRUE(overlay()->isVisible());
    overlay()->remove(second);
    // The entry leaves the list and the overlay hides at once, before the deferred deletion has
    // run.
    EXPECT_FALSE(overlay()->isVisible());
    EXPECT_TRUE(overlay()->entries().isEmpty());
    flushDeletes();
    EXPECT_TRUE(second.isNull());
}

TEST_F(OverlayTest, OfFindsTheOverlayFromInsideARoute) {
    QWidget* page = makePage("page");
    navigator_->push(new PageRoute(page));
    EXPECT_EQ(Overlay::of(field(page, "first")), overlay());
    EXPECT_EQ(Overlay::of(window_.get()), nullptr);
}
