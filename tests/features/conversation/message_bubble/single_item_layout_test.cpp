/*
 * Builds each child twice, once under SingleItemLayout and once under a QVBoxLayout without
 * margins or spacing, and compares the sizes and geometry the two hosts report. A second test
 * replaces and removes the child and reads the count and size hint after each step.
 */
#include "features/conversation/presentation/widgets/bubble/single_item_layout.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Placed {
    QSize sizeHint;
    QSize minimumSize;
    bool hasHeightForWidth = false;
    int heightForWidth = -1;
    // Null when the child is not visible, so a hidden child's leftover geometry never decides the
    // comparison.
    QRect childGeometry;

    friend bool operator==(const Placed&, const Placed&) = default;
};

// How a host of `layout` sizes and places the child `make` builds, laid out at 300 px wide.
Placed placed(QLayout* layout, QWidget& host, const std::function<QWidget*()>& make) {
    // Called once per host, since a widget has one parent at a time; the host owns what it
    // returns.
    QWidget* child = make();
    layout->addWidget(child);
    host.resize(300, 200);
    host.show();
    // Geometry is read only after the pending layout and show events have run.
    QApplication::processEvents();
    Placed result{host.sizeHint(), host.minimumSizeHint(), host.hasHeightForWidth(),
                  host.heightForWidth(300), child->isVisible() ? child->geometry() : QRect()};
    return result;
}

} // namespace

// The row's layout of its one child sizes and places it as a box layout of one does.
TEST(SingleItemLayoutTest, SizesAndPlacesItsChildAsABoxLayoutOfOne) {
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } children[] = {
        {"fixed size",
         [] {
             auto* widget = new QWidget;
             widget->setFixedSize(120, 40);
             return widget;
         }},
        {"wrapping text",
         [] {
             auto* label = new QLabel(QStringLiteral("word ").repeated(40));
             label->setWordWrap(true);
             return label;
         }},
        {"capped width",
         [] {
             auto* label = new QLabel(QStringLiteral("a line of text"));
             label->setMaximumWidth(80);
             return label;
         }},
        {"hidden",
         [] {
             auto* widget = new QWidget;
             widget->setMinimumSize(50, 50);
             // With both flags set the child counts as explicitly hidden, so showing the host does
             // not show it, and its 50 × 50 minimum should weigh alike in both layouts.
             widget->setAttribute(Qt::WA_WState_ExplicitShowHide);
             widget->setAttribute(Qt::WA_WState_Hidden);
             return widget;
         }},
    };
    for (const auto& each : children) {
        SCOPED_TRACE(each.name);
        QWidget boxHost;
        boxHost.setAttribute(Qt::WA_DontShowOnScreen);
        auto* box = new QVBoxLayout(&boxHost);
        // A box layout otherwise takes margins and spacing from the style, which would enlarge its
        // size hint.
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        QWidget singleHost;
        singleHost.setAttribute(Qt::WA_DontShowOnScreen);
        auto* single = new SingleItemLayout(&singleHost);
        EXPECT_EQ(placed(single, singleHost, each.make), placed(box, boxHost, each.make));
    }
}

TEST(SingleItemLayoutTest, ANewChildTakesThePlaceOfTheOldOne) {
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new SingleItemLayout(&host);
    auto* first = new QWidget;
    first->setFixedSize(40, 40);
    layout->addWidget(first);
    auto* second = new QWidget;
    second->setFixedSize(90, 30);
    layout->addWidget(second);
    EXPECT_EQ(layout->count(), 1);
    EXPECT_EQ(layout->itemAt(0)->widget(), second);
    EXPECT_EQ(host.sizeHint(), QSize(90, 30));
    layout->removeWidget(second);
    EXPECT_EQ(layout->count(), 0);
    EXPECT_EQ(host.sizeHint(), QSize(0, 0));
    // The layout has let go of both widgets by now, and deleting them before the host dies also
    // takes them off its child list.
    delete first;
    delete second;
}
