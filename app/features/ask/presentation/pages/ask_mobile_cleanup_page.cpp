#include "features/ask/presentation/pages/ask_mobile_cleanup_page.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "features/ask/presentation/widgets/cleanup_schedule_side_sheet.h"
#include "framework/navigation/route.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ask {

namespace {

constexpr QRgb kMobileCleanupRed = 0xFFEF4444;

QString mobileCleanupTileText(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return QStringLiteral("Chat records will be automatically cleared every 7 days.");
    case CleanupOption::month:
        return QStringLiteral("Chat records will be automatically cleared every 30 days.");
    default:
        return QStringLiteral(
            "Delete all chat records immediately. This action is permanent and cannot be undone.");
    }
}

// One choice: red icon, title and explanation; outlined in red when chosen.
class MobileCleanupTile : public QWidget {
public:
    MobileCleanupTile(CleanupOption option, std::function<void()> onTap)
        : onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("cleanupTile_") + CleanupOptionLook::entryLabel(option));
        const AppThemeData& theme = ThemeController::themeOf(this);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 14, 14, 14);
        row->setSpacing(12);
        row->addWidget(new CommonSvg(CleanupOptionLook::entryIcon(option), 22, 22,
                                     QColor::fromRgba(kMobileCleanupRed)),
                       0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* title = new QLabel(CleanupOptionLook::entryLabel(option));
        title->setFont(AppTheme::font(theme, AppTextStyle{15, 600, 1.3}));
        QPalette red = title->palette();
        red.setColor(QPalette::WindowText, QColor::fromRgba(kMobileCleanupRed));
        title->setPalette(red);
        texts->addWidget(title);
        auto* body = new QLabel(mobileCleanupTileText(option));
        body->setWordWrap(true);
        body->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.4}));
        QPalette grey = body->palette();
        grey.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant());
        body->setPalette(grey);
        texts->addWidget(body);
        row->addLayout(texts, 1);
        setCursor(Qt::PointingHandCursor);
    }
    void setChosen(bool chosen) {
        chosen_ = chosen;
        update();
    }
    bool isChosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
        QColor border = chosen_ ? QColor::fromRgba(kMobileCleanupRed) : scheme.outlineVariant();
        if (!chosen_) {
            border.setAlphaF(0.3);
        }
        painter.setPen(QPen(border, chosen_ ? 1.6 : 1));
        painter.setBrush(scheme.surfaceContainerLow());
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()) && onTap_) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
    bool chosen_ = false;
};

} // namespace

AskMobileCleanupPage::AskMobileCleanupPage(bool companyAssistant, CleanupOption current,
                                           std::function<void(CleanupOption)> onConfirm,
                                           QWidget* parent)
    : QWidget(parent), onConfirm_(std::move(onConfirm)) {
    setObjectName(QStringLiteral("askMobileCleanupPage"));
    setAutoFillBackground(true);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.colorScheme.surface);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 20);
    column->setSpacing(12);

    const bool scheduled =
        companyAssistant && (current == CleanupOption::week || current == CleanupOption::month);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    if (scheduled) {
        header->addWidget(new CommonSvg(CleanupOptionLook::buttonIcon(current), 22, 22,
                                        QColor::fromRgba(kMobileCleanupRed)));
    }
    title_ = new QLabel;
    title_->setFont(AppTheme::font(theme, AppTextStyle{18, 600, 1.3}));
    header->addWidget(title_, 1);
    close_ = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20, 20,
                                             theme.colorScheme.onSurface),
                               [this] { Route::closeRouteOf(this); });
    close_->setObjectName(QStringLiteral("cleanupPageClose"));
    close_->setBorderRadius(16);
    close_->setPadding(QMargins(6, 6, 6, 6));
    header->addWidget(close_);
    column->addLayout(header);
    column->addSpacing(8);

    if (companyAssistant) {
        offered_ << CleanupOption::week << CleanupOption::month;
    }
    offered_ << CleanupOption::now;
    for (CleanupOption option : offered_) {
        auto* tile = new MobileCleanupTile(option, [this, option] { choose(option); });
        tiles_ << tile;
        column->addWidget(tile);
    }
    column->addStretch(1);

    confirm_ = new CommonButton;
    confirm_->setObjectName(QStringLiteral("cleanupPageConfirm"));
    confirm_->setBgColor(QColor::fromRgba(kMobileCleanupRed));
    confirm_->setTextColor(Qt::white);
    confirm_->setButtonHeight(48);
    // No action until a tile is chosen: the button stays disabled (and looks it) till then.
    column->addWidget(confirm_);
    if (scheduled) {
        choose(current);
    }
    retranslate();
}

void AskMobileCleanupPage::choose(CleanupOption option) {
    const qsizetype at = offered_.indexOf(option);
    if (at < 0) {
        return;
    }
    chosen_ = option;
    for (int i = 0; i < tiles_.size(); ++i) {
        static_cast<MobileCleanupTile*>(tiles_[i])->setChosen(i == at);
    }
    if (!confirm_->hasAction()) {
        confirm_->setOnPressed([this] { confirmChosen(); });
    }
}

void AskMobileCleanupPage::confirmChosen() {
    if (!chosen_) {
        return;
    }
    // The page goes first; the flow then continues on the assistant page.
    const CleanupOption option = *chosen_;
    const std::function<void(CleanupOption)> onConfirm = onConfirm_;
    Route::closeRouteOf(this);
    if (onConfirm) {
        onConfirm(option);
    }
}

QString AskMobileCleanupPage::title() const {
    return title_->text();
}

void AskMobileCleanupPage::retranslate() {
    const AppLocalizations& l = AppLocalizations::orEnglish(this);
    title_->setText(l.ask_delete());
    confirm_->setText(l.ask_cleanup_confirm());
}

void AskMobileCleanupPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

} // namespace ask
