/*
 * Shows a sidebar row for the current company's owner that opens the core memory part of the chat
 * section. The pin keeps no selection of its own: a tap writes to shared providers, and the
 * listeners set up in the constructor call refresh() when the watched ones change. Visibility,
 * height and highlight are thus derived from provider state.
 */
#include "shared/sidebar/sidebar_core_memory_pin.h"

#include "common_widget/common_svg.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "l10n/app_localizations.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/sidebar/navigation_item.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kPinIconSize = 22;
// The same inset, icon size and gap as in NavigationItem, so icons and labels line up: icon from
// 22 to 44, text from 58.
constexpr int kPinInset = 22;
const QString kCoreMemoryIcon = QStringLiteral("assets/svgs/core_memory_icon.svg");
} // namespace

SidebarCoreMemoryPin::SidebarCoreMemoryPin(ProviderContainer& container, bool showsLabel,
                                           QWidget* parent)
    : QWidget(parent), container_(container), showsLabel_(showsLabel) {
    setObjectName(QStringLiteral("sidebarCoreMemoryPin"));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the pin, but clicking it doesn't move the focus there.
    setFocusPolicy(Qt::TabFocus);
    const auto refreshPin = [this] { refresh(); };
    container_.listen(isCurrentCompanyOwnerProvider, this, refreshPin);
    container_.listen(selectedTabProvider, this, refreshPin);
    container_.listen(chatReportCoreMemorySelectedProvider, this, refreshPin);
    // Sets the initial height, visibility and name without waiting for a provider to change.
    refresh();
}

void SidebarCoreMemoryPin::setShowsLabel(bool showsLabel) {
    if (showsLabel_ != showsLabel) {
        showsLabel_ = showsLabel;
        update();
    }
}

bool SidebarCoreMemoryPin::isHighlighted() const {
    // Both conditions are needed, because the core memory flag can still be set while another tab
    // is showing.
    return container_.read(selectedTabProvider).state() == AppTab::chat &&
           container_.read(chatReportCoreMemorySelectedProvider).state();
}

// Selects the chat tab, then marks core memory as selected, sets the tab to jump to and raises the
// create trigger. Nothing is repainted here, since the listeners on the first two providers take
// care of that.
void SidebarCoreMemoryPin::onTap() {
    container_.read(selectedTabProvider).select(AppTab::chat);
    container_.read(chatReportCoreMemorySelectedProvider).set(true);
    container_.read(chatReportJumpToTabProvider).set(3);
    container_.read(chatReportTriggerCreateMemoryProvider).set(true);
}

// Shared by the three listeners, so it applies ownership and also repaints when only the highlight
// may have changed.
void SidebarCoreMemoryPin::refresh() {
    const bool owner = container_.read(isCurrentCompanyOwnerProvider);
    // Hidden widgets take no space in the sidebar's column.
    setFixedHeight(owner ? kHeight : 0);
    setVisible(owner);
    setAccessibleName(AppLocalizations::orEnglish(this).my_core_memory());
    update();
}

void SidebarCoreMemoryPin::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QColor color = theme.colorScheme.onSurfaceVariant();
    if (isHighlighted()) {
        // Icon and label share this colour, in both the collapsed and the expanded form.
        color = theme.isDark() ? theme.colorScheme.onSurface : QColor(0xFF2437E0);
    }
    paintSidebarFocusRing(painter, this);
    const qreal top = (height() - kPinIconSize) / 2.0;
    if (!showsLabel_) {
        CommonSvg::paint(painter,
                         QRectF((width() - kPinIconSize) / 2.0, top, kPinIconSize, kPinIconSize),
                         kCoreMemoryIcon, color);
        return;
    }
    const QRectF icon(kPinInset, top, kPinIconSize, kPinIconSize);
    CommonSvg::paint(painter, icon, kCoreMemoryIcon, color);
    QFont font = withTextStyle(this->font(), appTextTheme(this).bodyMediumBold);
    painter.setFont(font);
    painter.setPen(color);
    const qreal left = icon.right() + 14;
    // Clamped to 0 when the pin is narrower than 58 + 8 = 66 pixels, so the width is never
    // negative.
    const QRectF textRect(left, 0, std::max<qreal>(0, width() - left - 8), height());
    const QString text = QFontMetrics(font).elidedText(
        AppLocalizations::orEnglish(this).my_core_memory(), Qt::ElideRight, int(textRect.width()));
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
}

void SidebarCoreMemoryPin::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keys act only while the focus policy allows focus; otherwise they go to the base class
    // like other keys.
    if (focusPolicy() != Qt::NoFocus &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SidebarCoreMemoryPin::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void SidebarCoreMemoryPin::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void SidebarCoreMemoryPin::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the pin before release doesn't count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SidebarCoreMemoryPin::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The painted label is looked up at each paint, whereas the accessible name is stored and
        // must be replaced.
        setAccessibleName(AppLocalizations::orEnglish(this).my_core_memory());
        update();
    }
    QWidget::changeEvent(event);
}
