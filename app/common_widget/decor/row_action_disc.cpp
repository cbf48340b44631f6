/*
 * Draws a filled circle with an icon or a spinner centred on it and runs a callback when tapped.
 * The setters only store state and then call refresh, which derives size, tap handler, colours and
 * visibility from it. An ink well fills the widget and takes the taps, while paintEvent draws the
 * circle beneath it.
 */
#include "common_widget/decor/row_action_disc.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qreal kDisabledOpacity = 0.38;

QColor faded(QColor color) {
    // Scales the colour's own alpha instead of replacing it: 0.5 becomes 0.19, and a transparent
    // colour stays transparent.
    color.setAlphaF(color.alphaF() * kDisabledOpacity);
    return color;
}

} // namespace

RowActionDisc::RowActionDisc(const QString& iconPath, const QColor& iconColor,
                             const QColor& backgroundColor, const QString& tooltip,
                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), iconPath_(iconPath), iconColor_(iconColor),
      backgroundColor_(backgroundColor), onTap_(std::move(onTap)),
      well_(new CommonInkWell(nullptr, {}, this)), icon_(new CommonSvg(iconPath)) {
    setToolTip(tooltip);
    // The well is what assistive technology presses; it carries the action's name.
    well_->setAccessibleName(tooltip);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon_, 0, Qt::AlignCenter);
    // The content and its layout must be in the well before refresh runs, since refresh adds the
    // spinner through well_->child()->layout().
    well_->setChild(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(well_);
    QColor wash = iconColor_;
    wash.setAlphaF(0.12);
    well_->setHoverColor(wash);
    refresh();
}

void RowActionDisc::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    refresh();
}

void RowActionDisc::setIsLoading(bool loading) {
    if (isLoading_ == loading) {
        return;
    }
    isLoading_ = loading;
    refresh();
}

void RowActionDisc::setIconSize(qreal size) {
    iconSize_ = size;
    // The spinner gets its size only when constructed, so it is dropped here and refresh builds a
    // new one if the disc is loading.
    if (spinner_) {
        spinner_->deleteLater();
        spinner_ = nullptr;
    }
    refresh();
}

void RowActionDisc::setDiscSize(qreal size) {
    size_ = size;
    refresh();
}

QColor RowActionDisc::effectiveBackground() const {
    return isEnabledAction() ? backgroundColor_ : faded(backgroundColor_);
}

QSize RowActionDisc::sizeHint() const {
    // Rounds up so that a fractional diameter still fits: 24.5 gives a 25 px widget.
    const int edge = static_cast<int>(std::ceil(size_));
    return {edge, edge};
}

void RowActionDisc::refresh() {
    setFixedSize(sizeHint());
    well_->setBorderRadius(size_ / 2);
    // Only an active disc reacts; otherwise the pointer stays the arrow.
    if (isActive()) {
        well_->setOnTap([this] {
            if (isActive()) {
                // Runs a copy, so the callback may call setOnTap on this disc without destroying
                // the function being executed.
                auto onTap = onTap_;
                onTap();
            }
        });
    } else {
        well_->setOnTap({});
    }
    icon_->setSize(iconSize_, iconSize_);
    // Depends on having an action, not on isActive, so loading alone does not fade the icon.
    icon_->setColor(isEnabledAction() ? iconColor_ : faded(iconColor_));
    icon_->setVisible(!isLoading_);
    // Created on first need, then kept and only shown or hidden.
    if (isLoading_ && !spinner_) {
        spinner_ = new AppLoadingIndicator(iconSize_, 2, iconColor_);
        well_->child()->layout()->addWidget(spinner_);
        well_->child()->layout()->setAlignment(spinner_, Qt::AlignCenter);
    }
    if (spinner_) {
        spinner_->setVisible(isLoading_);
    }
    update();
}

void RowActionDisc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, size_, size_));
    painter.fillPath(circle, effectiveBackground());
}
