/*
 * Builds invisible spacer widgets whose size is fixed along one axis and left to the layout along
 * the other.
 */
#include "utils/layout/gap.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

int pixels(double size) {
    // The finite test comes first because lround has no defined result for NaN or infinity. 12.5
    // gives 13 and -4 gives 0.
    return std::isfinite(size) ? std::max(0, static_cast<int>(std::lround(size))) : 0;
}

QWidget* box(QWidget* parent) {
    auto* gap = new QWidget(parent);
    gap->setObjectName(QStringLiteral("gap"));
    // Clicks on the gap reach the widget beneath it.
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    return gap;
}

} // namespace

QWidget* Gap::vGap(double size, QWidget* parent) {
    QWidget* gap = box(parent);
    gap->setFixedHeight(pixels(size));
    gap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return gap;
}

QWidget* Gap::hGap(double size, QWidget* parent) {
    QWidget* gap = box(parent);
    gap->setFixedWidth(pixels(size));
    gap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return gap;
}
