#include "utils/layout/layout_before_show.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts the layout requests a widget is sent.
class LayoutRequests final : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::LayoutRequest ? 1 : 0;
        return false;
    }
};

// A 200 x 100 widget with one child in a column set by `set`, its requests counted from the
// start.
struct Column {
    explicit Column(const std::function<void(QWidget*, QLayout*)>& set) {
        // In a window on screen, as a list's rows are; the column itself not shown yet.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(300, 200);
        window.show();
        widget.setParent(&window);
        widget.installEventFilter(&requests);
        auto* layout = new QVBoxLayout;
        set(&widget, layout);
        layout->setContentsMargins(4, 4, 4, 4);
        child = new QWidget;
        layout->addWidget(child);
        widget.resize(200, 100);
    }
    LayoutRequests requests;
    QWidget window;
    QWidget widget;
    QWidget* child = nullptr;
};

TEST(LayoutBeforeShow, ALayoutSetBeforeTheControlShowsAsksNothingAndIsLaidOutWhenItShows) {
    Column quiet([](QWidget* widget, QLayout* layout) { setLayoutBeforeShow(widget, layout); });
    Column plain([](QWidget* widget, QLayout* layout) { widget->setLayout(layout); });
    QApplication::processEvents();
    EXPECT_EQ(quiet.requests.count, 0);
    EXPECT_GT(plain.requests.count, 0) << "setLayout itself asks for a layout pass";

    for (Column* column : {&quiet, &plain}) {
        column->widget.show();
        QApplication::processEvents();
        EXPECT_EQ(column->widget.layout()->geometry(), QRect(0, 0, 200, 100));
        EXPECT_EQ(column->child->geometry(), QRect(4, 4, 192, 92));
        // Later changes ask as before.
        const int before = column->requests.count;
        column->widget.layout()->setContentsMargins(8, 8, 8, 8);
        QApplication::processEvents();
        EXPECT_GT(column->requests.count, before);
        EXPECT_EQ(column->child->geometry(), QRect(8, 8, 184, 84));
    }
}

} // namespace
