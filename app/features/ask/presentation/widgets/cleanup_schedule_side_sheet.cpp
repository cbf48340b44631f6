#include "features/ask/presentation/widgets/cleanup_schedule_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ask {

namespace {

constexpr QRgb kCleanupSheetRed = 0xFFEF4444;

// The title banner: a faint red fill inside a dashed red outline.
class CleanupDashedBanner : public QWidget {
public:
    explicit CleanupDashedBanner(QWidget* child) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 14, 16, 14);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = QColor::fromRgba(kCleanupSheetRed);
        fill.setAlphaF(0.06);
        QPen pen(QColor::fromRgba(kCleanupSheetRed), 1.2, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
};

// The information card on the surface container colour.
class CleanupInfoCard : public QWidget {
public:
    CleanupInfoCard() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surfaceContainerHigh());
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

QString CleanupOptionLook::buttonIcon(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return QStringLiteral("assets/svgs/1W.svg");
    case CleanupOption::month:
        return QStringLiteral("assets/svgs/1M.svg");
    case CleanupOption::now:
        return QStringLiteral("assets/svgs/trash.svg");
    case CleanupOption::none:
        break;
    }
    return QStringLiteral("assets/svgs/clock.svg");
}

QString CleanupOptionLook::entryIcon(CleanupOption option) {
    return option == CleanupOption::now ? QStringLiteral("assets/svgs/trash_icon.svg")
                                        : buttonIcon(option);
}

QString CleanupOptionLook::entryLabel(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return QStringLiteral("Delete After 1 Week");
    case CleanupOption::month:
        return QStringLiteral("Delete After 1 Month");
    case CleanupOption::now:
        return QStringLiteral("Clean Now");
    case CleanupOption::none:
        break;
    }
    return {};
}

QString CleanupOptionLook::confirmMessage(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return QStringLiteral("Chat records will be automatically cleared every 7 days.");
    case CleanupOption::month:
        return QStringLiteral("Chat records will be automatically cleared every 30 days.");
    case CleanupOption::now:
        return QStringLiteral("Do you want to delete all chat records.");
    case CleanupOption::none:
        break;
    }
    return {};
}

QString CleanupOptionLook::successToast(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return QStringLiteral("Cleanup scheduled \u2014 chats will clear every 7 days");
    case CleanupOption::month:
        return QStringLiteral("Cleanup scheduled \u2014 chats will clear every 30 days");
    case CleanupOption::now:
        return QStringLiteral("Chat history cleared");
    case CleanupOption::none:
        break;
    }
    return {};
}

std::optional<int> CleanupOptionLook::retentionDays(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return 7;
    case CleanupOption::month:
        return 30;
    default:
        return std::nullopt;
    }
}

CleanupScheduleSideSheet::CleanupScheduleSideSheet(CleanupOption option, QWidget* parent)
    : QWidget(parent), option_(option) {
    setObjectName(QStringLiteral("cleanupScheduleSheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(20);

    back_ = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/chevron_left_icon.svg"), 22,
                                            22, theme.colorScheme.onSurface),
                              [this] { Route::closeRouteOf(this); });
    back_->setObjectName(QStringLiteral("cleanupSheetBack"));
    back_->setBorderRadius(18);
    back_->setPadding(QMargins(6, 6, 6, 6));
    column->addWidget(back_, 0, Qt::AlignLeft);

    title_ = new QLabel;
    title_->setFont(AppTheme::font(theme, AppTextStyle{18, 600, 1.3}));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, QColor::fromRgba(kCleanupSheetRed));
    title_->setPalette(titlePalette);
    column->addWidget(new CleanupDashedBanner(title_));

    auto* card = new CleanupInfoCard;
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 16, 16, 16);
    cardRow->setSpacing(14);
    cardRow->addWidget(new CommonSvg(CleanupOptionLook::buttonIcon(option), 28, 28,
                                     QColor::fromRgba(kCleanupSheetRed)),
                       0, Qt::AlignTop);
    info_ = new QLabel;
    info_->setWordWrap(true);
    info_->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.5}));
    cardRow->addWidget(info_, 1);
    column->addWidget(card);
    column->addStretch(1);

    confirm_ = new CommonButton;
    confirm_->setObjectName(QStringLiteral("cleanupSheetConfirm"));
    confirm_->setBgColor(QColor::fromRgba(kCleanupSheetRed));
    confirm_->setTextColor(Qt::white);
    confirm_->setButtonHeight(48);
    confirm_->setOnPressed(
        [this] { Route::closeRouteOf(this, QVariant::fromValue(int(option_))); });
    column->addWidget(confirm_);
    retranslate();
}

QString CleanupScheduleSideSheet::title() const {
    return title_->text();
}

QString CleanupScheduleSideSheet::infoText() const {
    return info_->text();
}

void CleanupScheduleSideSheet::retranslate() {
    const AppLocalizations& l = AppLocalizations::orEnglish(this);
    switch (option_) {
    case CleanupOption::week:
        title_->setText(l.ask_schedule_weekly_cleanup());
        info_->setText(l.ask_cleanup_weekly_info());
        break;
    case CleanupOption::month:
        title_->setText(l.ask_schedule_monthly_cleanup());
        info_->setText(l.ask_cleanup_monthly_info());
        break;
    case CleanupOption::now:
        title_->setText(l.ask_delete_all_records());
        info_->setText(l.ask_cleanup_now_info());
        break;
    case CleanupOption::none:
        title_->clear();
        info_->clear();
        break;
    }
    confirm_->setText(l.ask_cleanup_confirm());
}

void CleanupScheduleSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

QCoro::Task<std::optional<CleanupOption>> CleanupScheduleSideSheet::show(QWidget* context,
                                                                         CleanupOption option) {
    RightSheetOptions options;
    options.barrierColor = QColor::fromRgba(kBarrier);
    options.slideMs = kSlideMs;
    QCoro::Task<QVariant> showing =
        AppSideSheet::right(context, new CleanupScheduleSideSheet(option), kWidth, options);
    const QVariant result = co_await showing;
    const std::optional<int> value = sheetResult<int>(result);
    if (!value) {
        co_return std::nullopt;
    }
    co_return static_cast<CleanupOption>(*value);
}

} // namespace ask
