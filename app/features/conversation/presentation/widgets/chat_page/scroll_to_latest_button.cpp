#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kScrollButtonDiameter = 40;
constexpr int kScrollBadgeHeight = 18;
} // namespace

ScrollToLatestButton::ScrollToLatestButton(const QString& accessibilityLabel, QWidget* parent)
    : QAbstractButton(parent) {
    setAccessibleName(accessibilityLabel);
    setToolTip(accessibilityLabel);
    setCursor(Qt::PointingHandCursor);
}

void ScrollToLatestButton::setCount(int count) {
    if (count_ == count) {
        return;
    }
    count_ = count;
    setAccessibleDescription(badgeText(count_));
    update();
}

QString ScrollToLatestButton::badgeText(int count) {
    if (count <= 0) {
        return {};
    }
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

QSize ScrollToLatestButton::sizeHint() const {
    return {kScrollButtonDiameter + 8, kScrollButtonDiameter + kScrollBadgeHeight / 2};
}

void ScrollToLatestButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(4, height() - kScrollButtonDiameter, kScrollButtonDiameter,
                        kScrollButtonDiameter);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    QPen arrow(palette().color(QPalette::Text), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(arrow);
    const QPointF c = circle.center();
    painter.drawLine(QPointF(c.x(), c.y() - 8), QPointF(c.x(), c.y() + 7));
    painter.drawPolyline(
        QList<QPointF>{{c.x() - 6, c.y() + 1}, {c.x(), c.y() + 7}, {c.x() + 6, c.y() + 1}});
    const QString text = badgeText(count_);
    if (text.isEmpty()) {
        return;
    }
    const int w = std::max(kScrollBadgeHeight, fontMetrics().horizontalAdvance(text) + 10);
    const QRectF badge(circle.center().x() - w / 2.0, 0, w, kScrollBadgeHeight);
    QPainterPath path;
    path.addRoundedRect(badge, kScrollBadgeHeight / 2.0, kScrollBadgeHeight / 2.0);
    painter.fillPath(path, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(badge, Qt::AlignCenter, text);
}
