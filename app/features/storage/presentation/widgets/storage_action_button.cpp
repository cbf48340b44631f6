/*
 * Paints a disc with a centred icon and runs a callback when it is clicked. The constructor fixes
 * the size and stores the icon, colours and callback; the tooltip text also serves as the
 * accessible name. A left release leads to tap(), which can equally be called directly.
 */
#include "features/storage/presentation/widgets/storage_action_button.h"

#include "common_widget/common_svg.h"

#include <QMouseEvent>
#include <QPainter>

StorageActionButton::StorageActionButton(QString icon, const QString& tooltip, QColor background,
                                         QColor iconColor, std::function<void()> onTap,
                                         QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), background_(std::move(background)),
      iconColor_(std::move(iconColor)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("storageActionButton"));
    setFixedSize(kDiameter, kDiameter);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

void StorageActionButton::tap() {
    // An empty callback is allowed and makes the tap do nothing.
    if (onTap_) {
        onTap_();
    }
}

void StorageActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background_);
    painter.drawEllipse(QRectF(rect()));
    // (28 - 14) / 2 gives a margin of 7 on each side of the icon.
    const double offset = (kDiameter - kIconSize) / 2.0;
    CommonSvg::paint(painter, QRectF(offset, offset, kIconSize, kIconSize), icon_, iconColor_);
}

void StorageActionButton::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the button after pressing on it cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
    QWidget::mouseReleaseEvent(event);
}
