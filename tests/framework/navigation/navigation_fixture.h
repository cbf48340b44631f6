#pragma once

#include "framework/navigation/navigator.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <QCoroTask>

#include <gtest/gtest.h>

#include <memory>

class QLineEdit;
class Route;

// A shown, active host window with a Navigator filling it and a home page.
// Transitions are off unless a test switches them on.
class NavigationFixture : public ::testing::Test {
public:
    // A page with two line edits ("first", "second") so focus has somewhere to go.
    static QWidget* makePage(const QString& name);
    static QLineEdit* field(QWidget* page, const QString& name);
    // Deletes everything scheduled with deleteLater().
    static void flushDeletes();

protected:
    void SetUp() override;
    void TearDown() override;

    // A real click through the window, so it lands on whatever widget is on top there.
    void clickAt(const QWidget* widget, QPoint pos = {});

    std::unique_ptr<QWidget> window_;
    QPointer<Navigator> navigator_;
    QPointer<QWidget> home_;
};

// Appends the awaited result of `route` to `out`; `out` must outlive the route.
QCoro::Task<> collectResult(Route* route, QList<QVariant>* out);
