#include "features/deposit/presentation/offered/deposit_flow_top_bar.h"

#include "common_widget/common_svg.h"
#include "framework/navigation/navigator.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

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
    back_->installEventFilter(this);
    row->addWidget(back_);
    title_->setObjectName(QStringLiteral("depositFlowTitle"));
    title_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.2}));
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, theme.colors.accent);
    title_->setPalette(palette);
    row->addWidget(title_, 1);
}

void DepositFlowTopBar::goBack() {
    Navigator* navigator = Navigator::of(this);
    if (navigator && navigator->canPop()) {
        navigator->pop();
    }
}

bool DepositFlowTopBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == back_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            back_->rect().contains(mouse->position().toPoint())) {
            goBack();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DepositFlowTopBar::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme.colors.divider);
}
