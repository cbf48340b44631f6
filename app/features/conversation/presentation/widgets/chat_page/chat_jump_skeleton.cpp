#include "features/conversation/presentation/widgets/chat_page/chat_jump_skeleton.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

ChatJumpSkeleton::ChatJumpSkeleton(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void ChatJumpSkeleton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor shade = palette().color(QPalette::Mid);
    shade.setAlphaF(0.35);
    // Alternating sides and widths, as a conversation looks from afar.
    constexpr std::array<double, 6> widths{0.42, 0.3, 0.5, 0.36, 0.28, 0.46};
    int y = 16;
    for (std::size_t i = 0; y + 48 < height(); ++i) {
        const double fraction = widths[i % widths.size()];
        const int w = int(width() * fraction);
        const bool own = i % 3 == 1;
        const QRectF box(own ? width() - 16 - w : 16, y, w, 40);
        QPainterPath path;
        path.addRoundedRect(box, 15, 15);
        painter.fillPath(path, shade);
        y += 56;
    }
}
