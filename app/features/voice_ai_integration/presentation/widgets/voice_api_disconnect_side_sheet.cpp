/*
 * Shows six consequences of removing a voice key and runs the removal once the user confirms. The
 * confirm callback starts onConfirm(), which waits for the disconnect notifier and closes the
 * sheet with true on success; the close callback closes it with false. That value travels through
 * the navigator to the coroutine in show(), which hands it to the caller. Loading and errors take
 * another path: the listener on the notifier's state passes them to the body and to a toast.
 */
#include "features/voice_ai_integration/presentation/widgets/voice_api_disconnect_side_sheet.h"

#include "common_widget/admin/api_disconnect_sheet.h"
#include "features/voice_ai_integration/presentation/voice_ai_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

VoiceApiDisconnectSideSheet::VoiceApiDisconnectSideSheet(ProviderContainer& container,
                                                         VoiceProvider provider, QWidget* parent)
    : QWidget(parent), container_(container), provider_(std::move(provider)) {
    QList<QWidget*> lines;
    // The labels start empty and are filled by retranslate(), so this count must match the number
    // of texts there. Labels 0 to 4 leave a gap of 16 below them and label 5 leaves none.
    for (int i = 0; i < 6; ++i) {
        auto* bullet = new QLabel;
        bullet->setWordWrap(true);
        bullet->setContentsMargins(0, 0, 0, i < 5 ? 16 : 0);
        bullets_.append(bullet);
        lines.append(bullet);
    }
    body_ = new ApiDisconnectSheet(
        container_, lines,
        [this] {
            QCoro::Task<void> confirming = onConfirm();
            Q_UNUSED(confirming);
        },
        false);
    body_->setOnClose([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop(false);
        }
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_);
    container_.listenWithPrevious(
        voiceApiDisconnectProvider, this,
        [this](const VoiceApiDisconnectState& previous, const VoiceApiDisconnectState& state) {
            body_->setIsLoading(state.isLoading);
            // A toast appears only when the message changes. Clearing the error straight
            // afterwards resets the comparison, so the same message is shown again if a second
            // attempt fails the same way.
            if (state.error && state.error != previous.error) {
                AppToast::show(*state.error, {.isError = true});
                container_.read(voiceApiDisconnectProvider).clearError();
            }
        },
        true);
    retranslate();
}

QCoro::Task<bool> VoiceApiDisconnectSideSheet::show(QWidget* context, ProviderContainer& container,
                                                    VoiceProvider provider) {
    auto* sheet = new VoiceApiDisconnectSideSheet(container, std::move(provider));
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, kWidth, RightSheetOptions{.sheetBorderRadius = 5});
    const QVariant result = co_await shown;
    // A sheet dismissed without a value gives an invalid QVariant, which counts as false. The type
    // check also keeps other values out: a QVariant holding the number 1 would convert to true.
    co_return result.typeId() == QMetaType::Bool&& result.toBool();
}

QString VoiceApiDisconnectSideSheet::disconnectId() const {
    // With id "42" the result is "42"; with no id it is the provider key. An id that is present
    // but empty is used as it is.
    return provider_.id.value_or(provider_.provider);
}

QCoro::Task<void> VoiceApiDisconnectSideSheet::onConfirm() {
    // The sheet can be closed and deleted during the wait. The pointer then turns null, and it
    // must be tested before any member is used.
    const QPointer<VoiceApiDisconnectSideSheet> self(this);
    QCoro::Task<bool> disconnecting =
        container_.read(voiceApiDisconnectProvider).disconnect(disconnectId());
    const bool disconnected = co_await disconnecting;
    if (!self || !disconnected) {
        // Nothing is reported here on failure: the state listener shows the message, and the sheet
        // stays open for another try.
        co_return;
    }
    AppToast::show(AppLocalizations::orEnglish(this).ai_api_disconnected(), {.isSuccess = true});
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(true);
    }
}

// Sets the texts for the constructor and again after a language change. Text i belongs to label i,
// so the array needs at least as many entries as there are labels, or the loop would read past its
// end.
void VoiceApiDisconnectSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QString lines[] = {texts.ai_disconnect_loss(),     texts.ai_disconnect_persistence(),
                             texts.ai_disconnect_ongoing(),  texts.ai_disconnect_security(),
                             texts.ai_disconnect_reconfig(), texts.ai_disconnect_billing()};
    for (int i = 0; i < bullets_.size(); ++i) {
        bullets_[i]->setText(QStringLiteral("\u2022  ") + lines[i]);
        bullets_[i]->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.4}));
    }
}

void VoiceApiDisconnectSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
