/*
 * Draws the bar with a back chevron and a title, and turns mouse, keyboard and Escape input into
 * one call, goBack(). The chevron is a plain SVG widget with no click handling used here, so the
 * bar watches its events through an event filter. The same filter records how focus arrived, and
 * paintEvent reads that flag to decide whether a focus ring is drawn.
 */
#include "features/deposit/presentation/offered/deposit_flow_top_bar.h"

#include "common_widget/common_svg.h"
#include "framework/navigation/navigator.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "l10n/app_localizations.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

DepositFlowTopBar::DepositFlowTopBar(const QString& title, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)) {
    setObjectName(QStringLiteral("depositFlowTopBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    back_ = new CommonSvg(QStringLiteral("assets/svgs/chevron_left_icon.svg"), 24, 24,
                          theme.colors.accent, this);
    back_->setObjectName(QStringLiteral("depositFlowBack"));
    back_->setCursor(Qt::PointingHandCursor);
    back_->setFocusPolicy(Qt::StrongFocus);
    back_->setAccessibleName(AppLocalizations::orEnglish(this).go_back());
    back_->installEventFilter(this);
    // Escape leaves the flow page the bar sits on, as its back does.
    if (parent) {
        // The shortcut belongs to the parent page, not the bar, so that with this context it fires
        // while focus is on the page or any of its children. Without a parent there is no Escape
        // handling.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), parent);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, [this] { goBack(); });
    }
    row->addWidget(back_);
    title_->setObjectName(QStringLiteral("depositFlowTitle"));
    title_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.2}));
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, theme.colors.accent);
    title_->setPalette(palette);
    // The stretch gives the title all the width the chevron leaves.
    row->addWidget(title_, 1);
}

void DepositFlowTopBar::goBack() {
    Navigator* navigator = Navigator::of(this);
    // On the navigator's last route nothing happens, so the flow page cannot be popped into an
    // empty stack.
    if (navigator && navigator->canPop()) {
        navigator->pop();
    }
}

bool DepositFlowTopBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == back_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The ring shows where the keyboard put the focus, not after a page opened.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // FocusOut clears the flag whatever its reason. A mouse click or a focus set by code
        // leaves it false, so neither brings up the ring.
        keyboardFocus_ = event->type() == QEvent::FocusIn &&
                         (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                          reason == Qt::ShortcutFocusReason);
        // The ring is painted by the bar around the chevron, so the bar itself has to repaint when
        // the chevron's focus changes.
        update();
    }
    if (watched == back_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            goBack();
            // Returning true stops the event here, so the chevron does not handle the key as well.
            return true;
        }
    }
    if (watched == back_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The release must land inside the chevron: pressing it and dragging off before letting go
        // cancels the click.
        if (mouse->button() == Qt::LeftButton &&
            back_->rect().contains(mouse->position().toPoint())) {
            goBack();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DepositFlowTopBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        back_->setAccessibleName(AppLocalizations::orEnglish(this).go_back());
    }
}

void DepositFlowTopBar::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme.colors.divider);
    if (keyboardFocus_ && back_->hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.colors.accent, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The ring stands 3 px outside the 24 px chevron, 30 px across, which fits in the 12 px
        // margin above and below.
        painter.drawRoundedRect(QRectF(back_->geometry()).adjusted(-3, -3, 3, 3), 6, 6);
    }
}
