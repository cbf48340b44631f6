/*
 * Paints a rounded, half-transparent panel behind a layout that callers fill through box(), taking
 * its colours from the theme at each paint.
 */
#include "features/image_markup/presentation/widgets/markup_glass_pill.h"

#include "features/image_markup/presentation/widgets/markup_look.h"

#include <QBoxLayout>
#include <QPainter>

MarkupGlassPill::MarkupGlassPill(Qt::Orientation orientation, double radius, int padding,
                                 QWidget* parent)
    : QWidget(parent), radius_(radius) {
    box_ = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                         : new QVBoxLayout(this);
    box_->setContentsMargins(padding, padding, padding, padding);
    box_->setSpacing(4);
    box_->setAlignment(Qt::AlignCenter);
}

// std::nullopt goes back to the pale tint.
void MarkupGlassPill::setFill(std::optional<QColor> fill) {
    fill_ = fill;
    update();
}

void MarkupGlassPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = fill_.value_or(markupPaleTint(this));
    // Replaces whatever alpha the chosen fill came with.
    fill.setAlphaF(0.25);
    QColor border = markupAccent(this);
    border.setAlphaF(0.5 * 0.4);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // Half a pixel of inset keeps the 1 px border, centred on the outline, inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}
