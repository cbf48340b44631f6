/*
 * Paints the button that opens the notification filter sheet and sizes it for two layouts. The
 * compact flag picks between label with icon and icon alone, and sizeHint and paintEvent both read
 * it, so their paddings have to agree. The label lives in the button's own text: retranslate
 * writes it at construction and on each language change, then asks the layout for a new size. A
 * click hands the provider container, held by reference and so needed as long as the button lives,
 * to the sheet.
 */
#include "features/notification/presentation/widgets/notification_filter_dropdown.h"

#include "features/notification/presentation/widgets/notification_filter_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notification_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kDropdownDesktopIcon = 20;
constexpr int kDropdownCompactIcon = 18;
constexpr int kDropdownHeight = 40;
constexpr int kDropdownCompactHeight = 46;

QFont dropdownFont(const QWidget* widget) {
    QFont font = AppTheme::font(ThemeController::themeOf(widget), AppTextStyle{13, 400, 1.0});
    font.setPixelSize(AppTextScale::scaled(13));
    return font;
}

} // namespace

NotificationFilterDropdown::NotificationFilterDropdown(ProviderContainer& container,
                                                       QWidget* parent)
    : QAbstractButton(parent), container_(container) {
    setObjectName(QStringLiteral("notificationFilterDropdown"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this,
            [this] { NotificationFilterSideSheet::show(this, container_); });
    retranslate();
}

// The two modes differ in size as well as in look, so a change needs a new layout pass and a
// repaint. Setting the same mode again costs nothing.
void NotificationFilterDropdown::setCompact(bool compact) {
    if (compact != compact_) {
        compact_ = compact;
        updateGeometry();
        update();
    }
}

// Compact gives 10 + 18 + 10 = 38 by 46. On desktop a label 100 wide gives 16 + 100 + 4 + 8 + 20 +
// 16 = 164.
QSize NotificationFilterDropdown::sizeHint() const {
    if (compact_) {
        return {10 + kDropdownCompactIcon + 10, kDropdownCompactHeight};
    }
    const int text = QFontMetrics(dropdownFont(this)).horizontalAdvance(this->text());
    // A few pixels spare: the label never elides at its own width.
    return {16 + text + 4 + 8 + kDropdownDesktopIcon + 16, kDropdownHeight};
}

void NotificationFilterDropdown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(colors.fieldBorder, 1));
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(box, 4, 4);
    const int side = compact_ ? kDropdownCompactIcon : kDropdownDesktopIcon;
    const QPixmap icon = SvgPixmap::render(QString::fromLatin1(iconPath), QSize(side, side),
                                           devicePixelRatioF(), colors.accent);
    if (compact_) {
        painter.drawPixmap((width() - side) / 2, (height() - side) / 2, icon);
        return;
    }
    painter.setFont(dropdownFont(this));
    painter.setPen(theme.colorScheme.onSurface);
    // At a width of 164 this leaves 164 - 16 - 8 - 20 - 16 = 104 for a label of 100. Changing a
    // padding here means changing it in sizeHint too.
    const QRect textBox(16, 0, width() - 16 - 8 - side - 16, height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
    painter.drawPixmap(width() - 16 - side, (height() - side) / 2, icon);
}

void NotificationFilterDropdown::retranslate() {
    const QString label =
        AppLocalizations::orEnglish(this).notificationTexts().noti_applied_selected_options();
    setText(label);
    setAccessibleName(label);
    updateGeometry();
}

void NotificationFilterDropdown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QAbstractButton::changeEvent(event);
}
