#include "features/conversation/presentation/widgets/image_viewer/viewer_filmstrip.h"

#include "common_widget/images/image_cache.h"
#include "framework/state/provider_container.h"

#include <algorithm>

ViewerFilmstrip::ViewerFilmstrip(ProviderContainer& container, QList<Attachment> images,
                                 int currentIndex, std::function<void(int)> onSelected,
                                 QWidget* parent)
    : QWidget(parent), container_(container), time_(container.timeSource()),
      images_(std::move(images)), current_(currentIndex), onSelected_(std::move(onSelected)) {
}

ViewerFilmstrip::~ViewerFilmstrip() = default;

void ViewerFilmstrip::setImages(QList<Attachment> images) {
    images_ = std::move(images);
}

void ViewerFilmstrip::setCurrentIndex(int index) {
    current_ = index;
}

void ViewerFilmstrip::setWidthLimit(int width) {
    widthLimit_ = width;
}

double ViewerFilmstrip::maxScrollExtent() const {
    return 0;
}

double ViewerFilmstrip::revealOffsetFor(int index, double viewportWidth, double maxExtent) {
    return std::clamp(index * double(kThumb + kGap) - viewportWidth / 2 + kThumb / 2.0, 0.0,
                      std::max(0.0, maxExtent));
}

QRect ViewerFilmstrip::thumbRect(int) const {
    return {};
}

bool ViewerFilmstrip::isThumbLoaded(int) const {
    return false;
}

QSize ViewerFilmstrip::sizeHint() const {
    return {kThumb, kThumb};
}

void ViewerFilmstrip::paintEvent(QPaintEvent*) {
}
void ViewerFilmstrip::mousePressEvent(QMouseEvent*) {
}
void ViewerFilmstrip::mouseMoveEvent(QMouseEvent*) {
}
void ViewerFilmstrip::wheelEvent(QWheelEvent*) {
}
void ViewerFilmstrip::resizeEvent(QResizeEvent*) {
}
void ViewerFilmstrip::showEvent(QShowEvent*) {
}
