/*
 * Draws a shadowed, rounded card and keeps a content widget clipped inside its border. Subclasses
 * fill column(), the layout of that content widget, while paintEvent() draws the card around it.
 * An event filter on the content renews its mask at each resize, so a subclass that overrides
 * eventFilter() has to pass events on to this one.
 */
#include "shared/company_switcher/menu_card_frame.h"

#include "common_widget/decor/elevation_shadow.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QBitmap>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

MenuCardFrame::MenuCardFrame(QWidget* parent)
    : QWidget(parent), content_(new QWidget(this)), column_(new QVBoxLayout(content_)) {
    setObjectName(QStringLiteral("menuCardFrame"));
    // The route fills its content; only the card itself is opaque.
    QPalette clear = palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    setPalette(clear);
    auto* outer = new QVBoxLayout(this);
    // 8 + 1 = 9 on each side: a widget 276 wide shows a card of 260 and has 258 left for the
    // content.
    constexpr int inset = kShadow + kBorder;
    outer->setContentsMargins(inset, inset, inset, inset);
    outer->setSpacing(0);
    content_->setObjectName(QStringLiteral("menuCardContent"));
    content_->installEventFilter(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    outer->addWidget(content_);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

bool MenuCardFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize && !content_->size().isEmpty()) {
        // The border's inner edge; whole pixels whose centres lie inside it.
        QBitmap mask(content_->size());
        mask.fill(Qt::color0);
        QPainter painter(&mask);
        QPainterPath inside;
        // The outer radius less the border gives the inner one, 12 - 1 = 11, so both curves share
        // a centre.
        inside.addRoundedRect(QRectF(content_->rect()), kRadius - kBorder, kRadius - kBorder);
        painter.fillPath(inside, Qt::color1);
        painter.end();
        content_->setMask(mask);
    }
    return QWidget::eventFilter(watched, event);
}

void MenuCardFrame::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // Elevation 8.
    paintElevationShadow(painter, card, kRadius, kShadow, 2, theme.isDark() ? 16 : 7);
    QPainterPath surface;
    // Moved in by half a pixel, so that the 1 px pen, centred on the path, covers whole pixels
    // along the straight edges.
    surface.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(surface, colors.menuBg);
    painter.setPen(QPen(colors.menuBorder, 1));
    painter.drawPath(surface);
}
