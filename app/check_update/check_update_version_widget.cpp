#include "check_update/check_update_version_widget.h"

#include "check_update/check_update_dialog.h"
#include "check_update/check_update_providers.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "update_view_model.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QRgb kVersionGreyLight = 0xFF757575;
constexpr QRgb kUpdateDotRed = 0xFFF44336;
constexpr int kUpdateDotSide = 7;
constexpr int kUpdateDotGap = 5;

// The red dot, drawn after a gap so the gap goes with it.
class CheckUpdateDot final : public QWidget {
public:
    CheckUpdateDot() { setFixedSize(kUpdateDotGap + kUpdateDotSide, kUpdateDotSide); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kUpdateDotRed));
        painter.drawEllipse(QRectF(kUpdateDotGap, 0, kUpdateDotSide, kUpdateDotSide));
    }
};

} // namespace

CheckUpdateVersionWidget::CheckUpdateVersionWidget(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("checkUpdateVersion"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    text_ = new QLabel(QStringLiteral("V ") + UpdateViewModel::installedVersion());
    text_->setObjectName(QStringLiteral("checkUpdateVersionText"));
    text_->setTextFormat(Qt::PlainText);
    row->addWidget(text_, 0, Qt::AlignVCenter);
    dot_ = new CheckUpdateDot;
    dot_->setObjectName(QStringLiteral("checkUpdateVersionDot"));
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    row->addStretch();

    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &CheckUpdateVersionWidget::applyColors);
    // Listening starts the check the first time any label is shown in this session.
    container_.listen(checkUpdateFutureProvider, this, [this] { refresh(); });
    refresh();
}

void CheckUpdateVersionWidget::refresh() {
    const AsyncValue<UpdateState>& result = container_.read(checkUpdateFutureProvider).state();
    available_.reset();
    if (!result.isLoading() && !result.hasError() && result.hasValue()) {
        if (const auto* available = std::get_if<UpdateAvailable>(&result.value())) {
            available_ = *available;
        }
    }
    dot_->setVisible(available_.has_value());
    setCursor(available_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    applyColors();
}

void CheckUpdateVersionWidget::applyColors() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    text_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.0}));
    QColor color;
    if (available_) {
        color = appColors(this).brandText;
    } else {
        color = theme.isDark() ? theme.colorScheme.onSurfaceVariant()
                               : QColor::fromRgba(kVersionGreyLight);
    }
    // The application style sheet colours labels; only a style sheet of its own wins.
    text_->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
}

void CheckUpdateVersionWidget::mousePressEvent(QMouseEvent* event) {
    if (available_ && event->button() == Qt::LeftButton) {
        // Accepted, so the release comes here rather than to the parent.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CheckUpdateVersionWidget::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (!available_ || event->button() != Qt::LeftButton || !rect().contains(event->pos())) {
        return;
    }
    // Runs on its own; the dialog's route owns the dialog.
    showCheckUpdateDialog(this, container_, *available_);
}
