#pragma once

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Clicks the centre of a widget where a user's click lands: on the deepest child there.
inline void clickWhereItLands(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QPoint point = widget->rect().center();
    QWidget* target = widget;
    while (QWidget* child = target->childAt(point)) {
        point = child->mapFrom(target, point);
        target = child;
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
}
