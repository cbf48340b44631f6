/*
 * Keeps one text factor for the process, in an object created on first use and never deleted, and
 * scales pixel sizes by it.
 */
#include "shared/theme/app_text_scale.h"

#include <QtGlobal>

#include <cmath>

AppTextScale& AppTextScale::instance() {
    static AppTextScale* scale = new AppTextScale;
    return *scale;
}

void AppTextScale::setFactor(double factor) {
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(factor > 0) || qFuzzyCompare(factor, factor_)) {
        return;
    }
    factor_ = factor;
    emit changed();
}

int AppTextScale::scaled(int pixels) {
    const double factor = instance().factor_;
    if (factor == 1.0) {
        return pixels;
    }
    // 13 at 1.25 is 16.25, so 16.
    return qMax(1, int(std::lround(pixels * factor)));
}
