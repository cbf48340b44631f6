/*
 * Builds the window that the navigation tests run in and provides helpers for pages, clicks and
 * deferred deletion. SetUp leaves an active 800x600 window with a Navigator and a home page;
 * TearDown destroys it and flushes pending deletions.
 */
#include "navigation_fixture.h"

#include "framework/navigation/route.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

void NavigationFixture::SetUp() {
    Navigator::setAnimationsEnabled(false);
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    // Without margins the navigator gets the full window size, on which the expected rectangles
    // are based.
    layout->setContentsMargins(0, 0, 0, 0);
    navigator_ = new Navigator;
    layout->addWidget(navigator_);
    home_ = makePage(QStringLiteral("home"));
    navigator_->setHome(home_);
    window_->resize(800, 600);
    window_->show();
    window_->activateWindow();
    // Key events and focus depend on an active window, so tests must not start earlier.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

void NavigationFixture::TearDown() {
    window_.reset();
    // Runs after the window is gone, so objects it scheduled for deletion do not linger into the
    // next test.
    flushDeletes();
    Navigator::setAnimationsEnabled(false);
}

QWidget* NavigationFixture::makePage(const QString& name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    for (const char* fieldName : {"first", "second"}) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(fieldName));
        layout->addWidget(edit);
    }
    return page;
}

QLineEdit* NavigationFixture::field(QWidget* page, const QString& name) {
    return page->findChild<QLineEdit*>(name);
}

void NavigationFixture::flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void NavigationFixture::clickAt(const QWidget* widget, QPoint pos) {
    // A null point is (0, 0), so that exact corner cannot be requested.
    if (pos.isNull()) {
        pos = widget->rect().center();
    }
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window_.get(), pos));
}

QCoro::Task<> collectResult(Route* route, QList<QVariant>* out) {
    // `route` is used only before the first suspension.
    QCoro::Task<QVariant> waiting = route->result();
    QVariant result = co_await std::move(waiting);
    out->append(std::move(result));
}
