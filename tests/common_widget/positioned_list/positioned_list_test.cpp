#include "common_widget/positioned_list/positioned_list.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

void PrintTo(const ItemPosition& p, std::ostream* os) {
    *os << "{" << p.index << ": " << p.itemLeadingEdge << ".." << p.itemTrailingEdge << "}";
}

namespace {

constexpr int kListHeight = 500;
constexpr int kInset = 10;

// A row whose height the test sets; it asks its parent for a new layout when it changes.
class TestRow : public QWidget {
public:
    int kind = 0;
    QString key;
    int rowHeight = 40;
    int paints = 0;
    int enters = 0;
    int leaves = 0;
    QSize sizeHint() const override { return {100, rowHeight}; }
    void paintEvent(QPaintEvent*) override { ++paints; }
    void enterEvent(QEnterEvent*) override { ++enters; }
    void leaveEvent(QEvent*) override { ++leaves; }
    void grow(int height) {
        rowHeight = height;
        updateGeometry();
    }
};

// A control filling its row, as a message bubble fills its row.
class TestRowContent : public QWidget {
public:
    using QWidget::QWidget;
    int enters = 0;
    int leaves = 0;
    void enterEvent(QEnterEvent*) override { ++enters; }
    void leaveEvent(QEvent*) override { ++leaves; }
};

struct Item {
    QString key;
    int height;
    int kind = 0;
};

// The list under test with its host-side items, shown offscreen on virtual time.
struct ListFixture {
    VirtualTimeSource time;
    std::vector<Item> items;
    // With `hosted`, the window the list sits in, over a control as a composer sits below the
    // messages; the list goes first.
    std::unique_ptr<QWidget> host;
    TestRowContent* below = nullptr;
    std::unique_ptr<PositionedList> list;
    ItemScrollController controller;
    ItemPositionsListener listener;
    QList<ListScrollNotification> notifications;
    int builds = 0;
    int recycledUses = 0;
    int wrongKindReuses = 0;

    explicit ListFixture(std::vector<Item> initial, int index = 0, double alignment = 0,
                         bool filledRows = false, bool hosted = false)
        : items(std::move(initial)) {
        if (hosted) {
            host = std::make_unique<QWidget>();
            host->resize(400, kListHeight + 100);
            below = new TestRowContent(host.get());
            below->setGeometry(0, kListHeight, 400, 100);
        }
        list = std::make_unique<PositionedList>(host.get(), &time);
        list->resize(400, kListHeight);
        list->setReversed(true);
        list->setPadding(QMargins(kInset, kInset, kInset, kInset));
        list->setScrollController(&controller);
        list->setPositionsListener(&listener);
        list->setInitialPosition(index, alignment);
        QObject::connect(list.get(), &PositionedList::scrollNotification, list.get(),
                         [this](const ListScrollNotification& n) { notifications.append(n); });
        list->setDelegate({
            [this] { return int(items.size()); },
            [this](int i) { return items[size_t(i)].key; },
            [this](int i) { return items[size_t(i)].kind; },
            [this, filledRows](int i, QWidget* recycled) -> QWidget* {
                ++builds;
                auto* row = static_cast<TestRow*>(recycled);
                if (row) {
                    ++recycledUses;
                    wrongKindReuses += row->kind != items[size_t(i)].kind ? 1 : 0;
                } else {
                    row = new TestRow;
                    if (filledRows) {
                        auto* content = new TestRowContent(row);
                        content->setObjectName(QStringLiteral("content"));
                        content->setGeometry(0, 0, 400, 400);
                    }
                }
                row->kind = items[size_t(i)].kind;
                row->key = items[size_t(i)].key;
                row->rowHeight = items[size_t(i)].height;
                return row;
            },
        });
        (host ? host.get() : static_cast<QWidget*>(list.get()))->show();
        QApplication::processEvents();
    }

    std::optional<ItemPosition> position(int index) const {
        for (const ItemPosition& p : list->itemPositions()) {
            if (p.index == index) {
                return p;
            }
        }
        return std::nullopt;
    }

    // The list's rows (TestRow has no meta-object of its own: findChildren<TestRow*> would
    // also hand out the viewport and the scroll bar).
    QList<TestRow*> rowWidgets() const {
        QList<TestRow*> found;
        for (QWidget* widget : list->findChildren<QWidget*>()) {
            if (auto* row = dynamic_cast<TestRow*>(widget)) {
                found << row;
            }
        }
        return found;
    }

    // The shown row of the item with this key, or null.
    TestRow* rowOf(const QString& key) const {
        for (auto* row : rowWidgets()) {
            if (row->key == key && row->isVisible()) {
                return row;
            }
        }
        return nullptr;
    }

    int topVisibleIndex() const { return list->itemPositions().back().index; }
    QString topVisibleKey() const { return items[size_t(topVisibleIndex())].key; }
    // Top of a row in list coordinates.
    int screenTop(const QString& key) const {
        TestRow* row = rowOf(key);
        return row ? row->mapTo(list.get(), QPoint(0, 0)).y() : -1;
    }
};

std::vector<Item> rows(int count, const std::vector<int>& heights, int kinds = 1) {
    std::vector<Item> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(
            {QStringLiteral("m%1").arg(i), heights[size_t(i) % heights.size()], i % kinds});
    }
    return result;
}

// Positions expected when item `index` has its leading edge `lead` pixels above the bottom.
QList<ItemPosition> expectedAround(const std::vector<Item>& items, int index, int lead) {
    QList<ItemPosition> result;
    int at = index;
    int edge = lead;
    while (at > 0 && edge > 0) {
        --at;
        edge -= items[size_t(at)].height;
    }
    for (; at < int(items.size()) && edge < kListHeight; ++at) {
        const int h = items[size_t(at)].height;
        if (edge + h > 0) {
            result.append({at, double(edge) / kListHeight, double(edge + h) / kListHeight});
        }
        edge += h;
    }
    return result;
}

TEST(PositionedListTest, OpensAndJumpsToAnIndexAtItsAlignmentWithinTheEnds) {
    struct Case {
        const char* what;
        int index;
        double alignment;
        bool jump;
        double expectedLeading;
    };
    const int count = 100;
    const Case cases[] = {
        {"opening at alignment 0 puts the bottom edge on the viewport's", 30, 0, false, 0},
        {"opening in the middle", 30, 0.5, false, 0.5},
        {"a jump to the middle", 60, 0.5, true, 0.5},
        {"a jump to the trailing edge", 60, 0.8, true, 0.8},
        {"the newest item cannot lift off the inset", 0, 0.5, true, double(kInset) / kListHeight},
        {"the oldest item cannot drop below the top inset", count - 1, 0, true,
         double(kListHeight - kInset - 50) / kListHeight},
    };
    for (const Case& c : cases) {
        ListFixture f(rows(count, {50}), c.jump ? 10 : c.index, c.jump ? 0 : c.alignment);
        if (c.jump) {
            f.controller.jumpTo(c.index, c.alignment);
        }
        const auto p = f.position(c.index);
        ASSERT_TRUE(p) << c.what;
        EXPECT_DOUBLE_EQ(p->itemLeadingEdge, c.expectedLeading) << c.what;
        EXPECT_DOUBLE_EQ(p->itemTrailingEdge, c.expectedLeading + 50.0 / kListHeight) << c.what;
        // In a reversed list the leading edge is the bottom: the row sits that far up.
        const int bottom = f.screenTop(f.items[size_t(c.index)].key) + 50;
        EXPECT_EQ(bottom, kListHeight - int(std::lround(c.expectedLeading * kListHeight)))
            << c.what;
    }
}

TEST(PositionedListTest, APositionAskedBeforeTheListIsOnScreenHoldsWhenItIsShown) {
    // As a page builds it: items first, at the default size of a hidden child.
    VirtualTimeSource time;
    QWidget host;
    auto* list = new PositionedList(&host, &time);
    list->setReversed(true);
    QStringList keys;
    for (int i = 0; i < 100; ++i) {
        keys.append(QStringLiteral("k%1").arg(i));
    }
    list->setDelegate({[&keys] { return int(keys.size()); },
                       [&keys](int i) { return keys[i]; },
                       {},
                       [](int, QWidget* recycled) -> QWidget* {
                           auto* row = recycled ? static_cast<TestRow*>(recycled) : new TestRow;
                           row->rowHeight = 50;
                           return row;
                       }});
    list->setInitialPosition(30, 0.5);
    ItemScrollController controller;
    list->setScrollController(&controller);
    // A scroll asked while nothing is on screen ends at once and is kept as the position.
    auto task = controller.scrollTo(40, 0.5, std::chrono::milliseconds(400));
    TaskResult<void> done(std::move(task));
    EXPECT_TRUE(done.isDone());
    // The asked item keeps its place when items come before it meanwhile.
    keys.prepend(QStringLiteral("new"));
    list->reload();
    host.resize(400, kListHeight);
    list->setGeometry(0, 0, 400, kListHeight);
    host.show();
    const QList<ItemPosition> shown = list->itemPositions();
    const auto it = std::find_if(shown.begin(), shown.end(),
                                 [](const ItemPosition& p) { return p.index == 41; });
    ASSERT_NE(it, shown.end());
    EXPECT_DOUBLE_EQ(it->itemLeadingEdge, 0.5);
}

TEST(PositionedListTest, ReportsExactlyThePartlyVisibleItemsWithTheirFractions) {
    ListFixture f(rows(60, {30, 70, 120, 45}), 20, 0.1);
    const QList<ItemPosition> expected = expectedAround(f.items, 20, 50);
    EXPECT_EQ(f.list->itemPositions(), expected);
    EXPECT_EQ(f.listener.positions(), expected);

    int calls = 0;
    QObject context;
    f.listener.addListener(&context, [&] { ++calls; });
    // A scroll of 33 px moves every edge by the same fraction; items crossing an edge come
    // and go.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(0, 33), QPoint(0, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.list.get(), &wheel);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.list->itemPositions(), expectedAround(f.items, 20, 50 - 33));
    // A layout that changes nothing reports nothing.
    f.list->resize(f.list->size());
    f.list->jumpTo(20, 0.1 - 33.0 / kListHeight);
    EXPECT_EQ(calls, 1);
}

TEST(PositionedListTest, AnimatedScrollsEndOnVirtualTimeAndOnlyTheUsersScrollsAreUserDriven) {
    ListFixture f(rows(2000, {30, 70, 120, 45}));
    for (int target : {12, 1500, 8}) {
        f.notifications.clear();
        auto task = f.controller.scrollTo(target, 0.5, std::chrono::milliseconds(600));
        TaskResult<void> done(std::move(task));
        f.time.advance(599);
        EXPECT_FALSE(done.isDone()) << target;
        EXPECT_LE(f.list->builtWidgetCount(), 60) << target;
        f.time.advance(1);
        ASSERT_TRUE(done.isDone()) << target;
        const auto p = f.position(target);
        ASSERT_TRUE(p) << target;
        EXPECT_DOUBLE_EQ(p->itemLeadingEdge, 0.5) << target;
        ASSERT_FALSE(f.notifications.isEmpty());
        EXPECT_EQ(f.notifications.front().kind, ListScrollNotification::Kind::start);
        EXPECT_EQ(f.notifications.back().kind, ListScrollNotification::Kind::end);
        EXPECT_TRUE(std::none_of(f.notifications.begin(), f.notifications.end(), [](const auto& n) {
            return n.userDriven;
        })) << target;
    }

    // Items added below a running scroll move its target; the scroll lands on the same item.
    {
        auto moving = f.controller.scrollTo(30, 0.5, std::chrono::milliseconds(400));
        TaskResult<void> landed(std::move(moving));
        f.time.advance(200);
        for (int i = 0; i < 3; ++i) {
            f.items.insert(f.items.begin(), {QStringLiteral("n%1").arg(i), 40, 0});
        }
        f.list->reload();
        f.time.advance(200);
        ASSERT_TRUE(landed.isDone());
        ASSERT_TRUE(f.position(33));
        EXPECT_DOUBLE_EQ(f.position(33)->itemLeadingEdge, 0.5);
    }

    // A jump interrupts a running animation, which then completes at once.
    auto task = f.controller.scrollTo(40, 0, std::chrono::milliseconds(400));
    TaskResult<void> interrupted(std::move(task));
    f.time.advance(100);
    f.controller.jumpTo(7, 0);
    EXPECT_TRUE(interrupted.isDone());
    EXPECT_DOUBLE_EQ(f.position(7)->itemLeadingEdge, 0);

    struct Input {
        const char* what;
        std::function<void(ListFixture&)> act;
    };
    const Input inputs[] = {
        {"wheel by angle",
         [](ListFixture& l) {
             QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(l.list.get(), &e);
         }},
        {"wheel by pixels",
         [](ListFixture& l) {
             QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(0, 40), QPoint(0, 120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(l.list.get(), &e);
         }},
        {"page up",
         [](ListFixture& l) {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
             QApplication::sendEvent(l.list.get(), &e);
         }},
        {"scroll bar step",
         [](ListFixture& l) {
             l.list->findChild<QScrollBar*>()->triggerAction(QScrollBar::SliderPageStepSub);
         }},
        {"scroll bar drag",
         [](ListFixture& l) {
             auto* bar = l.list->findChild<QScrollBar*>();
             bar->setSliderDown(true);
             bar->setValue(bar->value() - 150);
             bar->setSliderDown(false);
         }},
    };
    for (const Input& input : inputs) {
        f.controller.jumpTo(7, 0);
        f.notifications.clear();
        input.act(f);
        // Upwards in a reversed list: older items come into view, item 7 moves down.
        EXPECT_LT(f.position(7).value_or(ItemPosition{7, -1, -1}).itemLeadingEdge, 0) << input.what;
        const bool userUpdate =
            std::any_of(f.notifications.begin(), f.notifications.end(), [](const auto& n) {
                return n.kind == ListScrollNotification::Kind::update && n.userDriven;
            });
        EXPECT_TRUE(userUpdate) << input.what;
    }
}

TEST(PositionedListTest, KeysAndTheScrollBarReachBothEndsExactlyWhateverTheEstimates) {
    // Rows never built are estimated from the short ones near the bottom; the oldest are tall.
    std::vector<Item> items = rows(300, {30});
    for (int i = 250; i < 300; ++i) {
        items[size_t(i)].height = 400;
    }
    const double top = double(kListHeight - kInset) / kListHeight;
    const double bottom = double(kInset) / kListHeight;
    struct Case {
        const char* what;
        std::function<void(ListFixture&)> act;
        int index;
        bool trailingEdge;
        double expected;
    };
    const auto key = [](Qt::Key k) {
        return [k](ListFixture& l) {
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(l.list.get(), &e);
        };
    };
    const Case cases[] = {
        {"Home shows the oldest at the top", key(Qt::Key_Home), 299, true, top},
        {"End shows the newest at the bottom", key(Qt::Key_End), 0, false, bottom},
        {"the bar at its top",
         [](ListFixture& l) { l.list->findChild<QScrollBar*>()->setValue(0); }, 299, true, top},
        {"the bar at its bottom",
         [](ListFixture& l) {
             auto* bar = l.list->findChild<QScrollBar*>();
             bar->setValue(bar->maximum());
         },
         0, false, bottom},
    };
    for (const Case& c : cases) {
        ListFixture f(items, 100, 0.5);
        f.notifications.clear();
        c.act(f);
        const auto p = f.position(c.index);
        ASSERT_TRUE(p) << c.what;
        EXPECT_DOUBLE_EQ(c.trailingEdge ? p->itemTrailingEdge : p->itemLeadingEdge, c.expected)
            << c.what;
        EXPECT_TRUE(!f.notifications.isEmpty() && f.notifications.front().userDriven) << c.what;
    }
}

TEST(PositionedListTest, ReloadKeepsTheRowTheUserReadsInPlace) {
    struct Case {
        const char* what;
        std::function<void(std::vector<Item>&)> change;
    };
    const Case cases[] = {
        {"a new newest item",
         [](std::vector<Item>& items) {
             items.insert(items.begin(), {"new", 90, 0});
         }},
        {"older items at the top",
         [](std::vector<Item>& items) {
             for (int i = 0; i < 30; ++i) {
                 items.push_back({QStringLiteral("old%1").arg(i), 35, 0});
             }
         }},
        {"an item below removed", [](std::vector<Item>& items) { items.erase(items.begin()); }},
    };
    for (const Case& c : cases) {
        ListFixture f(rows(80, {30, 70, 120, 45}), 10, 0);
        const QString top = f.topVisibleKey();
        const int topBefore = f.screenTop(top);
        c.change(f.items);
        f.list->reload();
        EXPECT_EQ(f.topVisibleKey(), top) << c.what;
        EXPECT_EQ(f.screenTop(top), topBefore) << c.what;
    }

    // Resting at the bottom, the list stays there when a newest item comes.
    ListFixture bottom(rows(80, {30, 70}));
    bottom.items.insert(bottom.items.begin(), {"new", 90, 0});
    bottom.list->reload();
    ASSERT_TRUE(bottom.position(0));
    EXPECT_DOUBLE_EQ(bottom.position(0)->itemLeadingEdge, double(kInset) / kListHeight);
    EXPECT_EQ(bottom.screenTop("new"), kListHeight - kInset - 90);
}

// A wider leading inset (room for a row laid over the list's bottom edge) lifts a list that
// rests at its newest item, and gives it back when it narrows; a list scrolled away keeps
// the row the user reads where it is.
TEST(PositionedListTest, AWiderLeadingInsetLiftsAListRestingAtItsEnd) {
    constexpr int kWide = 46;
    ListFixture bottom(rows(80, {30, 70}));
    ASSERT_EQ(bottom.screenTop("m0"), kListHeight - kInset - 30);
    bottom.list->setPadding(QMargins(kInset, kInset, kInset, kWide));
    EXPECT_EQ(bottom.screenTop("m0"), kListHeight - kWide - 30);
    ASSERT_TRUE(bottom.position(0));
    EXPECT_DOUBLE_EQ(bottom.position(0)->itemLeadingEdge, double(kWide) / kListHeight);
    bottom.list->setPadding(QMargins(kInset, kInset, kInset, kInset));
    EXPECT_EQ(bottom.screenTop("m0"), kListHeight - kInset - 30);

    ListFixture away(rows(80, {30, 70, 120, 45}), 10, 0);
    const QString top = away.topVisibleKey();
    const int topBefore = away.screenTop(top);
    away.list->setPadding(QMargins(kInset, kInset, kInset, kWide));
    EXPECT_EQ(away.topVisibleKey(), top);
    EXPECT_EQ(away.screenTop(top), topBefore);
}

TEST(PositionedListTest, BuildsOnlyAroundTheScreenAndRecyclesWithinAKind) {
    ListFixture f(rows(2000, {30, 70, 120, 45, 200}, 3));
    const int firstBuilds = f.builds;
    EXPECT_LT(firstBuilds, 40);
    int most = 0;
    int steps = 0;
    while (f.topVisibleIndex() < 1999 && steps < 2000) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QApplication::sendEvent(f.list.get(), &e);
        most = std::max(most, f.list->builtWidgetCount());
        ++steps;
    }
    EXPECT_EQ(f.topVisibleIndex(), 1999);
    // A screen of 500 px with 250 px built either side holds at most 34 rows of 30 px; the
    // pool keeps a few per kind.
    EXPECT_LE(most, 34 + 3 * 12);
    EXPECT_GT(f.recycledUses, 1000);
    EXPECT_EQ(f.wrongKindReuses, 0);
    // Rows built along the way are about one per item passed, not many per step.
    EXPECT_LT(f.builds, 2 * 2000);
}

TEST(PositionedListTest, TheRowHoldingTheFocusSurvivesScrollingAwayAndComesBackItself) {
    ListFixture f(rows(500, {40}));
    QPointer<TestRow> editing = f.rowOf("m2");
    ASSERT_TRUE(editing);
    editing->setFocusPolicy(Qt::StrongFocus);
    editing->setFocus();
    ASSERT_EQ(f.list->window()->focusWidget(), editing);
    for (int i = 0; i < 20; ++i) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QApplication::sendEvent(f.list.get(), &e);
    }
    EXPECT_FALSE(f.position(2));
    ASSERT_TRUE(editing);
    EXPECT_TRUE(editing->isVisible());
    EXPECT_EQ(editing->key, "m2");
    EXPECT_EQ(f.list->window()->focusWidget(), editing);
    EXPECT_LE(f.list->builtWidgetCount(), 34 + 12 + 1);

    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(f.list.get(), &end);
    EXPECT_EQ(f.rowOf("m2"), editing);
    EXPECT_EQ(f.screenTop("m2"), kListHeight - kInset - 3 * 40);

    // Once the focus has moved on, the row is recycled like any other.
    editing->clearFocus();
    for (int i = 0; i < 20; ++i) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QApplication::sendEvent(f.list.get(), &e);
    }
    EXPECT_FALSE(editing && editing->isVisible() && editing->key == "m2");
}

// A wheel turned under a still pointer moves other rows under it: the row it rested on is
// left and the row now under it is entered, as if the pointer had moved.
TEST(PositionedListTest, RowsScrolledUnderAStillPointerAreEnteredAndLeft) {
    ListFixture f(rows(500, {40}), 0, 0, true);
    const auto rowAt = [&f](QPoint global) -> TestRow* {
        for (TestRow* row : f.rowWidgets()) {
            if (row->isVisible() &&
                QRect(row->mapToGlobal(QPoint(0, 0)), row->size()).contains(global)) {
                return row;
            }
        }
        return nullptr;
    };
    const QPoint local(200, 250);
    const QPoint global = f.list->mapToGlobal(local);
    QCursor::setPos(global);
    QTest::mouseMove(f.list.get(), local);
    QApplication::processEvents();
    QPointer<TestRow> first = rowAt(global);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->underMouse());
    const auto contentOf = [](TestRow* row) {
        return static_cast<TestRowContent*>(
            row->findChild<QWidget*>(QStringLiteral("content"), Qt::FindDirectChildrenOnly));
    };
    QPointer<TestRowContent> firstContent = contentOf(first);
    ASSERT_TRUE(firstContent && firstContent->underMouse());
    const QString firstKey = first->key;
    const int firstLeaves = first->leaves;
    const int firstContentLeaves = firstContent->leaves;

    for (int turn = 0; turn < 3; ++turn) {
        QWheelEvent wheel(QPointF(local), QPointF(global), QPoint(0, 33), QPoint(0, 0),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.list.get(), &wheel);
        f.time.advance(1000);
        QApplication::processEvents();
    }
    TestRow* now = rowAt(global);
    ASSERT_TRUE(now);
    ASSERT_NE(now->key, firstKey);
    EXPECT_TRUE(now->underMouse());
    EXPECT_GE(now->enters, 1);
    // What the row holds is told too: it is what shows the hover look.
    EXPECT_TRUE(contentOf(now)->underMouse());
    EXPECT_GE(contentOf(now)->enters, 1);
    if (first && first != now) {
        EXPECT_FALSE(first->underMouse());
        EXPECT_GT(first->leaves, firstLeaves);
        EXPECT_FALSE(firstContent->underMouse());
        EXPECT_GT(firstContent->leaves, firstContentLeaves);
    }
    int underPointer = 0;
    for (TestRow* row : f.rowWidgets()) {
        underPointer += row->isVisible() && row->underMouse() ? 1 : 0;
    }
    EXPECT_EQ(underPointer, 1);
}

// Qt tells only the row it last found under the pointer that the pointer went on; the
// rows a wheel brought under a still pointer are let go all the same, wherever the pointer
// goes next and however far the list scrolled.
TEST(PositionedListTest, ARowScrolledUnderAStillPointerIsLeftWhenThePointerMovesOn) {
    enum class Next { below, outOfWindow, anotherRow };
    struct Case {
        const char* what;
        int turns;
        Next next;
    };
    const Case cases[] = {
        {"onto the control below", 3, Next::below},
        {"onto the control below, the first row long scrolled away", 60, Next::below},
        {"out of the window", 3, Next::outOfWindow},
        {"out of the window, the first row long scrolled away", 60, Next::outOfWindow},
        {"straight onto another row", 3, Next::anotherRow},
    };
    for (const Case& c : cases) {
        ListFixture f(rows(500, {40}), 0, 0, true, true);
        // The pointer comes up from the control below, as from the composer: a move to
        // where the pointer already is would not reach the window.
        const QPoint local(200, 250);
        for (const QPoint at : {QPoint(200, kListHeight + 50), local}) {
            QCursor::setPos(f.host->mapToGlobal(at));
            QTest::mouseMove(f.host.get(), at);
        }
        QApplication::processEvents();
        for (int turn = 0; turn < c.turns; ++turn) {
            QWheelEvent wheel(QPointF(local), QPointF(f.host->mapToGlobal(local)), QPoint(0, 33),
                              QPoint(0, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(f.list.get(), &wheel);
            f.time.advance(1000);
            QApplication::processEvents();
        }
        const auto underPointer = [&f] {
            QStringList keys;
            for (TestRow* row : f.rowWidgets()) {
                const QWidget* content = row->findChild<QWidget*>(QStringLiteral("content"));
                if (row->underMouse() || (content && content->underMouse())) {
                    keys.append(row->key);
                }
            }
            return keys;
        };
        const QStringList scrolledUnder = underPointer();
        ASSERT_EQ(scrolledUnder.size(), 1) << c.what;

        QString expected;
        switch (c.next) {
        case Next::below: {
            const QPoint onBelow(200, kListHeight + 50);
            QCursor::setPos(f.host->mapToGlobal(onBelow));
            QTest::mouseMove(f.host.get(), onBelow);
            break;
        }
        case Next::outOfWindow: {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(f.host->windowHandle(), &leave);
            break;
        }
        case Next::anotherRow: {
            const QPoint onAnother(200, 60);
            QCursor::setPos(f.host->mapToGlobal(onAnother));
            QTest::mouseMove(f.host.get(), onAnother);
            for (TestRow* row : f.rowWidgets()) {
                if (row->isVisible() && row->geometry().contains(row->parentWidget()->mapFrom(
                                            f.host.get(), onAnother))) {
                    expected = row->key;
                }
            }
            ASSERT_FALSE(expected.isEmpty()) << c.what;
            ASSERT_NE(expected, scrolledUnder.first()) << c.what;
            break;
        }
        }
        QApplication::processEvents();
        EXPECT_EQ(underPointer(), expected.isEmpty() ? QStringList() : QStringList{expected})
            << c.what;
        if (c.next == Next::below) {
            EXPECT_TRUE(f.below->underMouse()) << c.what;
        }
    }
}

TEST(PositionedListTest, ARowThatGrowsAfterLayoutIsMeasuredAgain) {
    // At the bottom the newest row grows upwards and stays on the inset.
    ListFixture bottom(rows(50, {40}));
    bottom.rowOf("m0")->grow(140);
    QApplication::processEvents();
    auto p = bottom.position(0);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->itemLeadingEdge, double(kInset) / kListHeight);
    EXPECT_DOUBLE_EQ(p->itemTrailingEdge, double(kInset + 140) / kListHeight);
    EXPECT_EQ(bottom.rowOf("m0")->height(), 140);

    // Scrolled up, a row below the reading position grows without moving the top row.
    ListFixture reading(rows(50, {40}), 20, 0);
    const QString top = reading.topVisibleKey();
    const int topBefore = reading.screenTop(top);
    reading.rowOf("m21")->grow(100);
    QApplication::processEvents();
    EXPECT_EQ(reading.screenTop(top), topBefore);
    p = reading.position(21);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->itemTrailingEdge - p->itemLeadingEdge, 100.0 / kListHeight);

    // A refreshed item is built again alone and measured with its new contents.
    const int builds = reading.builds;
    reading.items[22].height = 75;
    reading.list->refreshItem(22);
    EXPECT_EQ(reading.builds, builds + 1);
    p = reading.position(22);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->itemTrailingEdge - p->itemLeadingEdge, 75.0 / kListHeight);
    EXPECT_EQ(reading.screenTop(top), topBefore);
}

TEST(PositionedListTest, OnABackgroundColourRowsPushedUpByTheNewestAreCopiedNotPainted) {
    // Without a colour the viewport is see-through and moved rows must be painted again.
    struct Case {
        QColor background;
        bool othersPainted;
    };
    for (const Case& c : {Case{QColor(0xFF, 0xF5, 0xF5), false}, Case{QColor(), true}}) {
        SCOPED_TRACE(c.background.isValid() ? "opaque" : "see-through");
        ListFixture bottom(rows(6, {40}));
        bottom.list->setBackgroundColor(c.background);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_NE(bottom.rowOf("m0"), nullptr);
        ASSERT_NE(bottom.rowOf("m2"), nullptr);
        const int topBefore = bottom.screenTop("m2");
        for (auto* row : bottom.rowWidgets()) {
            row->paints = 0;
        }
        // The newest row grows (an answer typed out below the others) and pushes them up.
        bottom.items[0].height = 90;
        bottom.list->refreshItem(0);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_NE(bottom.rowOf("m0"), nullptr);
        EXPECT_EQ(bottom.screenTop("m2"), topBefore - 50);
        EXPECT_GT(bottom.rowOf("m0")->paints, 0);
        int others = 0;
        for (const char* key : {"m1", "m2", "m3", "m4", "m5"}) {
            others += bottom.rowOf(key) ? bottom.rowOf(key)->paints : 0;
        }
        EXPECT_EQ(others > 0, c.othersPainted) << others;
    }
}

} // namespace
