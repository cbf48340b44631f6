/*
 * Shows its child through a layout without margins or spacing, and finds the host of a widget by
 * walking up its parents.
 */
#include "core/tour/tour_host.h"

#include <QVBoxLayout>

TourHost::TourHost(const QString& tourId, QWidget* child, QWidget* parent)
    : QWidget(parent), tourId_(tourId), child_(child ? child : new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child_);
}

TourHost* TourHost::nearest(const QWidget* context) {
    for (const QWidget* widget = context; widget; widget = widget->parentWidget()) {
        if (auto* host = qobject_cast<TourHost*>(const_cast<QWidget*>(widget))) {
            return host;
        }
    }
    return nullptr;
}

// Only the nearest host counts: inside host "b" nested in host "a", asking for "a" gives false.
bool TourHost::hostsScope(const QWidget* context, const QString& tourId) {
    const TourHost* host = nearest(context);
    return host && host->tourId() == tourId;
}
