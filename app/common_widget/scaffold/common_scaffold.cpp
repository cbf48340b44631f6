/*
 * Stacks an optional top bar and the page's body in a vertical layout and keeps an optional
 * floating button outside that layout. placeFab() positions the button by hand and reserves a
 * strip for it through the layout's bottom margin, so it has to run again whenever the page or the
 * button changes size.
 */
#include "common_widget/scaffold/common_scaffold.h"

#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

CommonScaffold::CommonScaffold(QWidget* body, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), body_(body ? body : new QWidget) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    body_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Stretch 1 against the bar's 0 gives the body all the height the bar leaves.
    layout_->addWidget(body_, 1);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void CommonScaffold::setAppBar(QWidget* appBar) {
    if (appBar_ == appBar) {
        return;
    }
    // Deleting a widget also takes it out of the layout, so the new bar can go in at index 0,
    // above the body.
    delete appBar_;
    appBar_ = appBar;
    if (appBar_) {
        layout_->insertWidget(0, appBar_, 0);
    }
}

void CommonScaffold::setFloatingActionButton(QWidget* button) {
    if (fab_ == button) {
        return;
    }
    delete fab_;
    fab_ = button;
    // Without a button placeFab() returns early, so the strip it reserved has to be given back
    // here.
    if (!fab_) {
        layout_->setContentsMargins(0, 0, 0, 0);
    }
    if (fab_) {
        fab_->setParent(this);
        // Follows the button's own size changes (label or busy state).
        fab_->installEventFilter(this);
        fab_->show();
        placeFab();
    }
}

void CommonScaffold::setBackgroundColor(std::optional<QColor> color) {
    background_ = color;
    update();
}

QColor CommonScaffold::effectiveBackground() const {
    return background_.value_or(ThemeController::themeOf(this).colorScheme.surface);
}

void CommonScaffold::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), effectiveBackground());
}

void CommonScaffold::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFab();
}

bool CommonScaffold::event(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    return QWidget::event(event);
}

bool CommonScaffold::eventFilter(QObject* watched, QEvent* event) {
    // Only watches: the base call returns false, so the button still handles the event itself.
    if (watched == fab_ && event->type() == QEvent::LayoutRequest) {
        placeFab();
    }
    return QWidget::eventFilter(watched, event);
}

void CommonScaffold::placeFab() {
    if (!fab_) {
        return;
    }
    // A button 56 px high reserves 56 + 2 * 16 = 88 px at the bottom.
    const QSize size =
        fab_->sizeHint().expandedTo(fab_->minimumSize()).boundedTo(fab_->maximumSize());
    fab_->setGeometry(width() - kFabMargin - size.width(), height() - kFabMargin - size.height(),
                      size.width(), size.height());
    fab_->raise();
    // The body ends above the button's band, so that the button never covers a row's
    // controls, whatever the window's size or the body's scroll position.
    const int band = size.height() + 2 * kFabMargin;
    // Sets the margin only on a real change, which spares a new layout pass on each resize.
    if (layout_->contentsMargins().bottom() != band) {
        layout_->setContentsMargins(0, 0, 0, band);
    }
}
