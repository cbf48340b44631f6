#include "features/ai_api/presentation/offered/api_disconnect_side_sheet.h"

#include "common_widget/admin/api_disconnect_sheet.h"
#include "common_widget/common_button.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

ApiDisconnectSideSheet::ApiDisconnectSideSheet(ProviderContainer& container, AiProvider provider,
                                               bool isIndividual, QWidget* parent)
    : QWidget(parent), container_(container), provider_(std::move(provider)),
      individual_(isIndividual) {
    QList<QWidget*> lines;
    for (int i = 0; i < 6; ++i) {
        auto* paragraph = new QLabel;
        paragraph->setWordWrap(true);
        paragraph->setContentsMargins(0, 0, 0, 12);
        paragraphs_.append(paragraph);
        lines.append(paragraph);
    }
    body_ = new ApiDisconnectSheet(
        container_, lines,
        [this] {
            QCoro::Task<void> confirming = onConfirm();
            Q_UNUSED(confirming);
        },
        false);
    body_->confirmButton()->setButtonWidth(130);
    body_->confirmButton()->setButtonHeight(44);
    body_->setOnClose([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop(false);
        }
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_);

    const auto onState = [this](const ApiDisconnectState& previous,
                                const ApiDisconnectState& next) {
        body_->setIsLoading(next.isLoading);
        if (next.error && next.error != previous.error) {
            AppToast::show(*next.error, {.isError = true});
            notifier().clearError();
        }
    };
    if (individual_) {
        container_.listenWithPrevious(apiIndividualDisconnectProvider, this, onState, true);
    } else {
        container_.listenWithPrevious(apiDisconnectProvider, this, onState, true);
    }
    retranslate();
}

QCoro::Task<bool> ApiDisconnectSideSheet::show(QWidget* context, ProviderContainer& container,
                                               AiProvider provider, bool isIndividual) {
    auto* sheet = new ApiDisconnectSideSheet(container, std::move(provider), isIndividual);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, kWidth, RightSheetOptions{.sheetBorderRadius = 5});
    const QVariant result = co_await shown;
    co_return result.typeId() == QMetaType::Bool&& result.toBool();
}

QString ApiDisconnectSideSheet::disconnectId() const {
    return provider_.id.value_or(provider_.provider);
}

ApiDisconnectNotifier& ApiDisconnectSideSheet::notifier() const {
    if (individual_) {
        return container_.read(apiIndividualDisconnectProvider);
    }
    return container_.read(apiDisconnectProvider);
}

QCoro::Task<void> ApiDisconnectSideSheet::onConfirm() {
    const QPointer<ApiDisconnectSideSheet> self(this);
    QCoro::Task<bool> disconnecting = notifier().disconnect(disconnectId());
    const bool disconnected = co_await disconnecting;
    if (!self || !disconnected) {
        co_return;
    }
    AppToast::show(AppLocalizations::orEnglish(this).ai_api_disconnected(), {.isSuccess = true});
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(true);
    }
}

void ApiDisconnectSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QString lines[] = {texts.ai_disconnect_loss(),     texts.ai_disconnect_persistence(),
                             texts.ai_disconnect_ongoing(),  texts.ai_disconnect_security(),
                             texts.ai_disconnect_reconfig(), texts.ai_disconnect_billing()};
    for (int i = 0; i < paragraphs_.size(); ++i) {
        paragraphs_[i]->setText(QStringLiteral("\u2022  ") + lines[i]);
        paragraphs_[i]->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.4}));
    }
}

void ApiDisconnectSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
