/*
 * Draws the logo at the top of the sidebar and turns a left click, or Return, Enter or Space on
 * desktop, into a call of the stored tap callback. The widget never flips its own state: a tap
 * only calls out, and the look changes once setExpanded is called, which schedules a repaint.
 * Painting reads the theme, the expansion state and the screen's pixel ratio afresh each time,
 * while the scaled logo comes from the global pixmap cache.
 */
#include "shared/sidebar/sidebar_logo_header.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/assets/asset_resolver.h"
#include "shared/sidebar/navigation_item.h"
#include "shared/theme/theme_controller.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

namespace {

// `side` is in logical pixels and the scaling is done in device pixels: side 55 at ratio 2 gives a
// 110 pixel image that still counts as 55 wide once its ratio is set.
QPixmap sidebarLogo(bool dark, int side, qreal ratio) {
    const QString path = dark ? QStringLiteral("assets/images/quorvane_logo_v2_dark.png")
                              : QStringLiteral("assets/images/quorvane_logo_v2.png");
    // Appearance, size and ratio all change the pixels, so each belongs in the key; without the
    // ratio, a window moved to another screen would get the wrong resolution.
    const QString key = QStringLiteral("sidebarLogo:%1:%2:%3").arg(dark).arg(side).arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const QPixmap source(AssetResolver::resolve(path));
        const int px = qRound(side * ratio);
        pixmap = source.isNull()
                     ? QPixmap()
                     : source.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

constexpr int kHeaderPad = 8;

} // namespace

SidebarLogoHeader::SidebarLogoHeader(bool desktop, QWidget* parent)
    : QWidget(parent), desktop_(desktop) {
    setObjectName(QStringLiteral("sidebarLogoHeader"));
    setAccessibleName(AppLocalizations::orEnglish(this).shellTexts().app_title());
    // The height comes from the larger logo in both states, 55 + 2 * 8 = 71, so collapsing does
    // not shift what lies below.
    setFixedHeight(kExpandedLogo + 2 * kHeaderPad);
    if (desktop_) {
        setCursor(Qt::PointingHandCursor);
        // It expands and collapses the sidebar: a control of its own for the keyboard too.
        setFocusPolicy(Qt::TabFocus);
    }
}

void SidebarLogoHeader::setExpanded(bool expanded) {
    if (expanded_ != expanded) {
        expanded_ = expanded;
        update();
    }
}

QSize SidebarLogoHeader::sizeHint() const {
    return {expanded_ ? 240 : 70, kExpandedLogo + 2 * kHeaderPad};
}

void SidebarLogoHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // Collapsed at a width of 70, the logo starts at (70 - 39) / 2 = 15.
    const int side = expanded_ ? kExpandedLogo : kCollapsedLogo;
    const QPixmap logo = sidebarLogo(theme.isDark(), side, devicePixelRatioF());
    // Expanded: top left with the product name beside it; collapsed: top centre alone.
    const int left = expanded_ ? 12 : (width() - side) / 2;
    const QRect logoRect(left, kHeaderPad, side, side);
    if (!logo.isNull()) {
        painter.drawPixmap(logoRect, logo);
    }
    if (expanded_) {
        // QRect::right() is the last pixel inside the rectangle, so the mark starts at 12 + 55 - 1
        // + 8 = 74; its top is 8 + (55 - 50) / 2.0 = 10.5.
        const QRectF mark(logoRect.right() + 8, kHeaderPad + (side - kWordmark) / 2.0, kWordmark,
                          kWordmark);
        CommonSvg::paint(painter, mark, QStringLiteral("assets/svgs/my_velmora_icon.svg"),
                         theme.isDark() ? theme.colorScheme.onSurface : QColor());
    }
    paintSidebarFocusRing(painter, this);
}

void SidebarLogoHeader::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Off desktop the focus policy stays at QWidget's default, NoFocus, and the keys go to the
    // base class.
    if (focusPolicy() != Qt::NoFocus &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        if (onTap_) {
            // The copy keeps the callable alive if the callback replaces onTap_ or destroys this
            // widget; no member is touched after the call.
            const std::function<void()> tap = onTap_;
            tap();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void SidebarLogoHeader::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus ring is part of paintEvent, so gaining or losing focus needs a repaint.
    update();
}

void SidebarLogoHeader::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void SidebarLogoHeader::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the widget does not count, so dragging off before letting go cancels the
    // tap.
    if (event->button() == Qt::LeftButton && onTap_ &&
        rect().contains(event->position().toPoint())) {
        const std::function<void()> tap = onTap_;
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
