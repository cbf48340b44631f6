// The painted parts of a message row as their host widget offers them: pointer, keyboard
// and screen readers, on a real widget under the offscreen platform.
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"
#include "shared/theme/message_row_look.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the element host on a small widget that paints plain parts in a row, checking how it turns
// mouse, Tab, key and accessibility requests into calls on those parts. The widget owns the parts
// and passes its events, focus moves and painting to the host, which asks for the current parts
// through a callback. Pressing a part appends its name to one list in the widget, and the tests
// read that list to see what was pressed and in which order. Parts must be placed before the host
// is told that the layout changed.
class Part final : public MessageLayoutElement {
public:
    Part(QString name, bool pressable, QStringList* pressed)
        : name_(std::move(name)), pressable_(pressable), pressed_(pressed) {}
    void paint(QPainter& painter, const MessageRowLook& look) const override {
        painter.fillRect(rect, pressed ? look.chip.border : look.chip.fill);
    }
    QString name() const override { return name_; }
    QString toolTip() const override { return name_ + QStringLiteral(" tip"); }
    bool isPressable() const override { return pressable_; }
    void press() override { pressed_->append(name_); }

private:
    QString name_;
    bool pressable_;
    QStringList* pressed_;
};

// A widget painting a row of parts, as the bubble's footer does.
class PartsHost final : public QWidget {
    Q_OBJECT
public:
    // The callback reads parts_, which is declared before host_, so the parts exist before the
    // host is built and are destroyed after it.
    PartsHost() : host_(this, [this] { return elements(); }) {
        // A function-local static makes the registration run once per process, however many hosts
        // the tests build. The cast inside is unchecked, so the registered name must belong to
        // this class alone.
        static const bool registered = [] {
            MessageElementHost::registerHostClass("PartsHost", [](QWidget* widget) {
                return &static_cast<PartsHost*>(widget)->host_;
            });
            return true;
        }();
        Q_UNUSED(registered);
        resize(300, 30);
    }
    // Lays the parts out in a row, 10 px apart.
    void setParts(std::vector<std::pair<QString, bool>> parts) {
        // Destroys the old parts, so pointers returned earlier by elements() dangle from here on.
        parts_.clear();
        int x = 0;
        for (const auto& [name, pressable] : parts) {
            // Every part writes to the widget's own list, so recorded presses survive a change of
            // parts.
            auto part = std::make_unique<Part>(name, pressable, &pressed);
            // The first part covers x 0 to 39 and the second 50 to 89, both y 5 to 24, which
            // leaves x 40 to 49 as a gap.
            part->rect = QRect(x, 5, 40, 20);
            x += 50;
            parts_.push_back(std::move(part));
        }
        // Comes after the loop so that the host finds the complete new row with its final rects.
        host_.relaidOut();
        update();
    }
    // The pointers are borrowed and follow the order given to setParts(), which is also the order
    // of Tab stops and accessible children.
    std::vector<MessageLayoutElement*> elements() const {
        std::vector<MessageLayoutElement*> all;
        for (const auto& part : parts_) {
            all.push_back(part.get());
        }
        return all;
    }
    MessageElementHost& elementHost() { return host_; }
    QStringList pressed;

protected:
    bool event(QEvent* event) override { return host_.handle(event) || QWidget::event(event); }
    // The host moves between its own parts first. Only when it has no further part in that
    // direction does Qt move focus to another widget; the other order would leave after one part.
    bool focusNextPrevChild(bool next) override {
        return host_.focusNext(next) || QWidget::focusNextPrevChild(next);
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        host_.paint(painter, event->rect(), MessageRowLook::of(this));
    }

private:
    std::vector<std::unique_ptr<Part>> parts_;
    MessageElementHost host_;
};

} // namespace

// A press is a release inside the element pressed; static parts and gaps take no press.
TEST(MessageElementHost, APressIsAReleaseOnTheElementPressed) {
    PartsHost host;
    host.setParts({{"a", true}, {"b", true}, {"time", false}});
    struct Case {
        QPoint down;
        QPoint up;
        QStringList pressed;
    };
    // With parts at x 0, 50 and 100, these points fall inside the first, second and third part,
    // and x 45 falls between the first two.
    const QPoint a(20, 15), b(70, 15), time(120, 15), gap(45, 15);
    for (const Case& c : std::vector<Case>{
             {a, a, {"a"}}, {b, b, {"b"}}, {a, b, {}}, {time, time, {}}, {gap, gap, {}}}) {
        host.pressed.clear();
        // Press and release are sent separately because the a-to-b case ends on another part and
        // must record nothing.
        QTest::mousePress(&host, Qt::LeftButton, {}, c.down);
        QTest::mouseRelease(&host, Qt::LeftButton, {}, c.up);
        EXPECT_EQ(host.pressed, c.pressed) << c.down.x() << " to " << c.up.x();
    }
    EXPECT_EQ(host.elementHost().elementAt(b)->name(), QStringLiteral("b"));
    EXPECT_EQ(host.elementHost().elementAt(gap), nullptr);
}

// Tab steps through the pressable parts before it leaves the host, Shift+Tab back;
// Enter and Space press the focused one.
TEST(MessageElementHost, TabStepsThroughPressablePartsAndEnterPressesThem) {
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* host = new PartsHost;
    host->setParent(&window);
    host->move(0, 40);
    // Created after the host has joined the window, so the Tab order is before, host, after.
    auto* after = new QPushButton(QStringLiteral("after"), &window);
    after->move(0, 80);
    host->setParts({{"a", true}, {"time", false}, {"b", true}});
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // key clicks below are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();

    const auto focusedName = [host] {
        const MessageLayoutElement* focused = host->elementHost().focused();
        return host->hasFocus() && focused ? focused->name() : QString();
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("a"));
    QTest::keyClick(host, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("b"));
    QTest::keyClick(host, Qt::Key_Space);
    EXPECT_EQ(host->pressed, (QStringList{"a", "b"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    // Coming back from behind, focus enters at the last pressable part, not the first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focusedName(), QStringLiteral("b"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focusedName(), QStringLiteral("a"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);

    // A host with nothing to press is no tab stop.
    host->setParts({{"time", false}});
    // The widget sets no focus policy itself, so this value comes from the host reacting to the
    // new parts.
    EXPECT_EQ(host->focusPolicy(), Qt::NoFocus);
}

// Screen readers see the parts named and placed as they are when asked: a host built before
// its interface was made, then laid out anew, answers with its new parts.
TEST(MessageElementHost, ScreenReadersSeeThePartsAsTheyAreWhenAsked) {
    PartsHost host;
    // Lets show() lay the widget out and mark it visible without putting a window on the screen.
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.setParts({{"👍 3", true}, {"9:05 AM", false}});
    host.show();
    QApplication::processEvents();

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&host);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->childCount(), 2);
    QAccessibleInterface* chip = face->child(0);
    EXPECT_EQ(chip->role(), QAccessible::Button);
    EXPECT_EQ(chip->text(QAccessible::Name), QStringLiteral("👍 3"));
    EXPECT_EQ(chip->text(QAccessible::Description), QStringLiteral("👍 3 tip"));
    EXPECT_EQ(chip->rect(), QRect(host.mapToGlobal(QPoint(0, 5)), QSize(40, 20)));
    EXPECT_TRUE(chip->state().focusable);
    QAccessibleInterface* time = face->child(1);
    EXPECT_EQ(time->role(), QAccessible::StaticText);
    EXPECT_EQ(time->text(QAccessible::Name), QStringLiteral("9:05 AM"));
    EXPECT_EQ(time->actionInterface(), nullptr);
    EXPECT_EQ(face->indexOfChild(time), 1);
    // The point (60, 10) lies in the second part, which spans x 50 to 89, so the hit test must
    // return child 1.
    EXPECT_EQ(
        face->childAt(host.mapToGlobal(QPoint(60, 10)).x(), host.mapToGlobal(QPoint(60, 10)).y()),
        time);
    ASSERT_NE(chip->actionInterface(), nullptr);
    chip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(host.pressed, QStringList{"👍 3"});

    // The same interface pointer is asked again without a new query, so its answers must come from
    // the current parts.
    host.setParts({{"9:05 AM", false}, {"👍 4", true}, {"❤️", true}});
    ASSERT_EQ(face->childCount(), 3);
    EXPECT_EQ(face->child(0)->text(QAccessible::Name), QStringLiteral("9:05 AM"));
    EXPECT_EQ(face->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(face->child(2)->text(QAccessible::Name), QStringLiteral("❤️"));
    EXPECT_EQ(face->child(2)->rect(), QRect(host.mapToGlobal(QPoint(100, 5)), QSize(40, 20)));
    host.setParts({});
    EXPECT_EQ(face->childCount(), 0);
    // The part behind this interface is gone by now, yet the interface must still be callable and
    // report itself invalid.
    EXPECT_FALSE(chip->isValid());
}

#include "layout_element_test.moc"
