/*
 * Wraps a control in a widget that carries its tour step and otherwise behaves like the control in
 * layouts. Size hints, size policy and geometry are all taken from or passed to the child, and
 * markTourStep decides whether a wrapper is made at all.
 */
#include "core/tour/app_showcase.h"

#include "core/tour/tour_copy.h"
#include "core/tour/tour_host.h"

#include <QResizeEvent>

AppShowcase::AppShowcase(const TourKey& stepKey, const QString& tourId, const QString& title,
                         const QString& description, QWidget* child, QWidget* parent)
    : QWidget(parent), stepKey_(stepKey), tourId_(tourId), title_(title), description_(description),
      child_(child ? child : new QWidget) {
    // No layout, margins or background: the child covers the wrapper exactly, so it alone
    // decides what is seen.
    child_->setParent(this);
    child_->setGeometry(rect());
    // Copied once here: a policy set on the child later does not reach the wrapper, whereas the
    // size hints are asked of the child on each call.
    setSizePolicy(child_->sizePolicy());
}

QSize AppShowcase::sizeHint() const {
    return child_->sizeHint();
}

QSize AppShowcase::minimumSizeHint() const {
    return child_->minimumSizeHint();
}

void AppShowcase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    child_->setGeometry(rect());
}

bool AppShowcase::isHosted() const {
    return TourHost::hostsScope(this, tourId_);
}

// The wrapper is created without a parent, so the caller has to place the returned widget, not
// `control`, in its layout.
QWidget* markTourStep(const AppLocalizations& texts, const TourKeys& keys, const QString& tourId,
                      const QString& step, QWidget* control) {
    const std::optional<TourStepCopy> copy = TourCopy::forStep(texts, step);
    const auto key = keys.constFind(step);
    if (!copy || key == keys.cend()) {
        return control;
    }
    return new AppShowcase(*key, tourId, copy->title, copy->description, control);
}
