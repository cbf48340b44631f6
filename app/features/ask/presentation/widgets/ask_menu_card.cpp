/*
 * Builds a menu's frame and paints it by hand: the widget is kShadow (6) pixels larger than the
 * visible card on each side, so the margins, the width limits and the painting must share that
 * inset.
 */
#include "features/ask/presentation/widgets/ask_menu_card.h"

#include "common_widget/decor/elevation_shadow.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QVBoxLayout>

namespace ask {

AskMenuCard::AskMenuCard(int minWidth, int maxWidth) : column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(kShadow + 4, kShadow + 6, kShadow + 4, kShadow + 6);
    setMinimumWidth(minWidth + 2 * kShadow);
    setMaximumWidth(maxWidth + 2 * kShadow);
}

void AskMenuCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // The shadow goes first, so the card's fill covers its inner part.
    paintElevationShadow(painter, card, 12, 4, 2, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(card, 12, 12);
}

} // namespace ask
