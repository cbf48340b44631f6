/*
 * Paints a whole settings card by hand, from the frame and hover fill to the icon tile and a title
 * of up to two lines. The constructor fixes the height and connects the tap, while setCardWidth()
 * lets the owner set the width. The title is wrapped first, because the number of lines decides
 * where the block of tile and text starts. Entering and leaving with the mouse only ask for a
 * repaint, which then reads the hover state itself.
 */
#include "features/settings/presentation/widgets/settings_grid_card.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QTextLayout>

#include <utility>

SettingsGridCard::SettingsGridCard(QString iconPath, const QString& title,
                                   std::function<void()> onTap, bool tintIcon, bool isEnabled,
                                   QWidget* parent)
    : QAbstractButton(parent), iconPath_(std::move(iconPath)), tintIcon_(tintIcon) {
    setObjectName(QStringLiteral("settingsGridCard"));
    setText(title);
    setAccessibleName(title);
    setCursor(isEnabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    setEnabled(isEnabled);
    setFixedHeight(kHeight);
    // An empty callback is not connected, since calling an empty std::function throws.
    if (onTap) {
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
}

// Stores the width as well as fixing it, so that sizeHint() reports the same value.
void SettingsGridCard::setCardWidth(int width) {
    width_ = width;
    setFixedWidth(width);
}

QSize SettingsGridCard::sizeHint() const {
    return {width_, kHeight};
}

void SettingsGridCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool dark = theme.brightness == AppBrightness::dark;
    // The half pixel inset puts a 1 px border on whole pixels, so it stays sharp and is not
    // clipped at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = theme.colorScheme.surface;
    if (underMouse() && isEnabled()) {
        fill = theme.colorScheme.surfaceContainerLow();
    }
    painter.setPen(
        QPen(hasFocus() ? theme.colors.accent : theme.colors.subtleBorder, hasFocus() ? 1.5 : 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 12, 12);
    QColor tile = dark ? theme.colorScheme.onSurface : theme.colors.brandTintBg;
    if (dark) {
        tile.setAlphaF(0.08);
    }
    const QFont font = withTextStyle(this->font(), appTextTheme(this).bodyCompactMedium);
    const QFontMetrics metrics(font);
    const int textWidth = width() - 16;
    // The title wraps to two lines at most; the second is cut with an ellipsis.
    QStringList lines;
    {
        QTextLayout layout(text(), font);
        layout.beginLayout();
        int used = 0;
        // The first pass keeps what the layout fitted on line one. The second ignores the layout's
        // own break and takes all the text left from used, so that the ellipsis stands for
        // everything that does not fit. If "Company Profile Settings" breaks after "Profile ",
        // used is 16 and line two is "Settings".
        while (lines.size() < 2) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            // The width must be set before the line's start and length are read, as it is what
            // makes the layout break the text.
            line.setLineWidth(textWidth);
            if (lines.size() == 1) {
                lines << metrics.elidedText(text().mid(used), Qt::ElideRight, textWidth);
            } else {
                lines << text().mid(line.textStart(), line.textLength()).trimmed();
            }
            used = line.textStart() + line.textLength();
        }
        layout.endLayout();
    }
    const int tileSide = 36;
    const int lineHeight = metrics.height();
    const int blockHeight = tileSide + 8 + lineHeight * int(lines.size());
    const qreal top = (height() - blockHeight) / 2.0;
    const QRectF tileRect((width() - tileSide) / 2.0, top, tileSide, tileSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(tileRect, 8, 8);
    // The 8 px inset leaves a 20 px icon in the 36 px tile.
    CommonSvg::paint(painter, tileRect.adjusted(8, 8, -8, -8), iconPath_,
                     tintIcon_ ? theme.colors.brandText : QColor());
    painter.setPen(theme.colorScheme.onSurface);
    painter.setFont(font);
    qreal y = tileRect.bottom() + 8;
    for (const QString& line : lines) {
        painter.drawText(QRectF(8, y, textWidth, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                         line);
        y += lineHeight;
    }
}

void SettingsGridCard::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

void SettingsGridCard::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}
