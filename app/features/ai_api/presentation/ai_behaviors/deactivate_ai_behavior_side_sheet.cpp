/*
 * Builds the sheet that asks for agreement before an AI behaviour is deleted, and reports to the
 * caller whether the delete succeeded. The tick box sets agreed_ and the delete provider's state
 * sets loading_; both feed refreshConfirm(), which decides whether the confirm button has a
 * handler. A press runs onConfirm(), which closes the sheet with true on success, while the back
 * button closes it with false. Failures are shown by the provider listener, not by onConfirm().
 * The constructor creates the labels empty and calls retranslate() last, because that fills every
 * one of them.
 */
#include "features/ai_api/presentation/ai_behaviors/deactivate_ai_behavior_side_sheet.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/overlays/snack_bar.h"
#include "features/ai_api/presentation/ai_behavior_providers.h"
#include "features/ai_api/presentation/offered/ai_behavior_sheet_close.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ai_api_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The pale red field with its dashed red frame behind the warning title.
class DeactivationBanner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill(DeactivateAiBehaviorSideSheet::kDanger);
        fill.setAlphaF(0.08);
        QPainterPath shape;
        // The 0.75 inset is half the 1.5 stroke width set below, and the radius of 8 matches the
        // border's, so these values change together. A 200 by 50 banner gets a fill of 198.5 by
        // 48.5.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
        painter.fillPath(shape, fill);
        DottedBorderPainter border;
        border.color = QColor(DeactivateAiBehaviorSideSheet::kDanger);
        border.strokeWidth = 1.5;
        border.dashLength = 6;
        border.gapLength = 4;
        border.radius = 8;
        border.paint(painter, size());
    }
};

QLabel* deactivationLabel(const AppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setFont(AppTheme::font(ThemeController::themeOf(parent), style));
    return label;
}

} // namespace

DeactivateAiBehaviorSideSheet::DeactivateAiBehaviorSideSheet(ProviderContainer& container,
                                                             AiBehavior behavior, QWidget* parent)
    : QWidget(parent), container_(container), behavior_(std::move(behavior)) {
    setObjectName(QStringLiteral("deactivateAiBehaviorSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    auto* back = new InkIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"), this);
    back->setObjectName(QStringLiteral("deactivateBack"));
    back->setCircular(true);
    back->setIconSize(20);
    back->setOnTap([this] { closeAiBehaviorSheet(this, false); });
    back_ = back;
    auto* backRow = new QHBoxLayout;
    backRow->addWidget(back);
    backRow->addStretch();
    column->addLayout(backRow);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width, so the wrapping labels break into more lines
    // on a narrow sheet.
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);
    auto* banner = new DeactivationBanner(content);
    banner->setObjectName(QStringLiteral("deactivationBanner"));
    auto* bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(16, 14, 16, 14);
    bannerRow->setSpacing(10);
    // The icon is created without a parent; the layout is already installed on the banner, so
    // adding it there makes the banner its owner.
    bannerRow->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/warning_icon.svg"), 22, 22, QColor(kDanger)));
    bannerTitle_ = deactivationLabel(AppTextStyle{16, 600, 1.3}, banner);
    QPalette danger = bannerTitle_->palette();
    danger.setColor(QPalette::WindowText, QColor(kDanger));
    bannerTitle_->setPalette(danger);
    bannerRow->addWidget(bannerTitle_, 1);
    body->addWidget(banner);
    // The count must match the arrays in retranslate(), which finds each section's two labels by
    // the same index.
    for (int i = 0; i < 4; ++i) {
        auto* section = new QVBoxLayout;
        section->setSpacing(6);
        QLabel* title = deactivationLabel(AppTextStyle{14, 700, 1.3}, content);
        QLabel* text = deactivationLabel(AppTextStyle{13, 400, 1.4}, content);
        sectionTitles_.append(title);
        sectionTexts_.append(text);
        section->addWidget(title);
        section->addWidget(text);
        body->addLayout(section);
    }
    body->addStretch();
    scroll->setWidget(content);
    // The stretch of 1 gives the spare height to the scroll area, so the agreement and the confirm
    // button stay visible below long text.
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(12);
    agreeLabel_ = deactivationLabel(AppTextStyle{14, 400, 1.2}, this);
    agreeLabel_->setWordWrap(false);
    agreement_ = new CommonCheckBox(
        false,
        [this] {
            // agreed_ holds the choice and the box is set from it. From false, a first tap gives
            // true and can arm the button; a second gives false and disarms it.
            agreed_ = !agreed_;
            agreement_->setValue(agreed_);
            refreshConfirm();
        },
        agreeLabel_, this);
    agreement_->setObjectName(QStringLiteral("deactivateAgreement"));
    footer->addWidget(agreement_);
    footer->addStretch();
    confirm_ = new CommonButton(QString(), this);
    confirm_->setObjectName(QStringLiteral("deactivateConfirm"));
    confirm_->setBgColor(QColor(kDanger));
    confirm_->setButtonWidth(130);
    confirm_->setButtonHeight(44);
    footer->addWidget(confirm_);
    column->addLayout(footer);

    // Registered after the footer is built, since the callback uses confirm_ through
    // refreshConfirm().
    container_.listenWithPrevious(
        aiBehaviorDeleteProvider, this,
        [this](const AiBehaviorDeleteState& previous, const AiBehaviorDeleteState& state) {
            loading_ = state.isLoading;
            refreshConfirm();
            // Reports an error only when it differs from the previous state's, so a state change
            // that still carries the same message shows no second snack bar. It is cleared once
            // shown, so that the same message from a later attempt counts as new.
            if (state.error && state.error != previous.error) {
                SnackBar::show(this, *state.error, container_.timeSource(), QColor(kDanger));
                container_.read(aiBehaviorDeleteProvider).clearError();
            }
        },
        true);
    refreshConfirm();
    retranslate();
}

QCoro::Task<bool> DeactivateAiBehaviorSideSheet::show(QWidget* context,
                                                      ProviderContainer& container,
                                                      AiBehavior behavior) {
    auto* sheet = new DeactivateAiBehaviorSideSheet(container, std::move(behavior));
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, kWidth, RightSheetOptions{.sheetBorderRadius = 5});
    const QVariant result = co_await shown;
    // A sheet that ends without a bool result counts as not deleted.
    co_return sheetResult<bool>(result).value_or(false);
}

void DeactivateAiBehaviorSideSheet::refreshConfirm() {
    confirm_->setIsLoading(loading_);
    // Both conditions are needed: with agreed_ true and loading_ true the handler is removed, so a
    // second press cannot start another delete while one is running.
    if (agreed_ && !loading_) {
        confirm_->setOnPressed([this] {
            // Dropping the task does not cancel it; the coroutine runs on by itself after the
            // handler returns.
            QCoro::Task<void> confirming = onConfirm();
            Q_UNUSED(confirming);
        });
    } else {
        confirm_->clearOnPressed();
    }
}

QCoro::Task<void> DeactivateAiBehaviorSideSheet::onConfirm() {
    // The sheet may be destroyed while the delete is pending. The guard is tested after the wait,
    // before any member is used; if the delete fails, the sheet stays open for another try.
    const QPointer<DeactivateAiBehaviorSideSheet> self(this);
    QCoro::Task<bool> deleting =
        container_.read(aiBehaviorDeleteProvider).deleteBehavior(behavior_.id);
    const bool deleted = co_await deleting;
    if (self && deleted) {
        closeAiBehaviorSheet(this, true);
    }
}

// Changes texts only, so a language switch keeps the tick and the loading state.
void DeactivateAiBehaviorSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    bannerTitle_->setText(texts.aiApiTexts().ai_behavior_deactivation_warnings());
    const QString titles[] = {texts.aiApiTexts().ai_behavior_permanent_action(),
                              texts.aiApiTexts().ai_behavior_training_data(),
                              texts.aiApiTexts().ai_behavior_conversation_history(),
                              texts.aiApiTexts().ai_behavior_api_usage()};
    const QString lines[] = {texts.aiApiTexts().ai_behavior_permanent_action_text(),
                             texts.aiApiTexts().ai_behavior_training_data_text(),
                             texts.aiApiTexts().ai_behavior_conversation_history_text(),
                             texts.aiApiTexts().ai_behavior_api_usage_text()};
    for (int i = 0; i < 4; ++i) {
        sectionTitles_[i]->setText(titles[i]);
        sectionTexts_[i]->setText(QStringLiteral("\u2022  ") + lines[i]);
    }
    agreeLabel_->setText(texts.aiApiTexts().ai_behavior_i_agree());
    confirm_->setText(texts.confirm());
}

void DeactivateAiBehaviorSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
