/*
 * Builds a sheet of six warnings around a confirm button and runs the PBX disconnection when it is
 * pressed. Progress and failure come back through the listener on cloudPbxProvider set up in the
 * constructor, while success is handled in onConfirm, which shows a toast and pops the sheet. The
 * warning labels start empty and get their texts from retranslate, at construction and again on
 * each language change.
 */
#include "features/api_integration/presentation/widgets/pbx_disconnect_side_sheet.h"

#include "common_widget/admin/api_disconnect_sheet.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/api_integration_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

PbxDisconnectSideSheet::PbxDisconnectSideSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("pbxDisconnectSideSheet"));
    QList<QWidget*> children;
    for (int i = 0; i < 6; ++i) {
        auto* warning = new QWidget;
        auto* column = new QVBoxLayout(warning);
        // The gap belongs to the warning above it: the first five get kWarningGap (24) below, the
        // sixth gets 0.
        column->setContentsMargins(0, 0, 0, i < 5 ? kWarningGap : 0);
        column->setSpacing(4);
        auto* title = new QLabel;
        title->setWordWrap(true);
        applyTextStyle(title, AppTextStyle{14, 700, 1.3});
        auto* text = new QLabel;
        text->setWordWrap(true);
        applyTextStyle(text, AppTextStyle{14, 400, 1.4});
        column->addWidget(title);
        column->addWidget(text);
        warnings_.append(qMakePair(title, text));
        children.append(warning);
    }
    // The loading flag is read once here, so a sheet opened while a disconnection is already
    // running starts in the loading state; later changes arrive through the listener below.
    body_ = new ApiDisconnectSheet(
        container_, children,
        [this] {
            // A QCoro task starts running at the call, and dropping its handle does not cancel it.
            QCoro::Task<void> confirming = onConfirm();
            Q_UNUSED(confirming);
        },
        container_.read(cloudPbxProvider).state().isDisconnecting);
    body_->setOnClose([this] {
        // Looked up at the moment of closing, because the sheet is constructed before it is handed
        // to AppSideSheet.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_);
    container_.listenWithPrevious(
        cloudPbxProvider, this,
        [this](const CloudPbxState& previous, const CloudPbxState& state) {
            body_->setIsLoading(state.isDisconnecting);
            // Comparing with the previous state keeps one error from being toasted again when
            // another field changes: no error then E shows a toast, E then E does not.
            if (state.disconnectError && state.disconnectError != previous.disconnectError) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *state.disconnectError),
                               {.isError = true});
                container_.read(cloudPbxProvider).clearDisconnectError();
            }
        },
        false, container_.read(cloudPbxProvider).state());
    // Needs warnings_ filled by the loop above.
    retranslate();
}

QCoro::Task<void> PbxDisconnectSideSheet::show(QWidget* context, ProviderContainer& container) {
    auto* sheet = new PbxDisconnectSideSheet(container);
    QCoro::Task<QVariant> shown =
        AppSideSheet::adaptive(context, sheet,
                               AdaptiveSheetOptions{.desktopWidth = kDesktopWidth,
                                                    .mobileHeightFactor = kMobileHeightFactor,
                                                    .sheetBorderRadius = 5});
    co_await shown;
}

QList<QPair<QString, QString>> PbxDisconnectSideSheet::warnings() const {
    QList<QPair<QString, QString>> shown;
    for (const auto& [title, text] : warnings_) {
        shown.append({title->text(), text->text()});
    }
    return shown;
}

QCoro::Task<void> PbxDisconnectSideSheet::onConfirm() {
    // The widget can be destroyed while the coroutine is suspended, so after the co_await members
    // are reached only through this guarded pointer, and it is tested before isVisible().
    const QPointer<PbxDisconnectSideSheet> self(this);
    QCoro::Task<bool> disconnecting = container_.read(cloudPbxProvider).disconnect();
    const bool disconnected = co_await disconnecting;
    // Closed meanwhile: the page follows the state, but no toast.
    if (!disconnected || !self || !self->isVisible()) {
        co_return;
    }
    // Shown before the pop, since the text is looked up through this sheet.
    AppToast::show(
        AppLocalizations::orEnglish(self).apiIntegrationTexts().pbx_disconnected_successfully(),
        {.isSuccess = true});
    if (Navigator* navigator = Navigator::of(self)) {
        navigator->pop();
    }
}

void PbxDisconnectSideSheet::retranslate() {
    const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(this).apiIntegrationTexts();
    // Paired with warnings_ by position, so this array needs at least as many entries as the
    // constructor creates label pairs; a seventh warning means changing both.
    const QPair<QString, QString> lines[] = {
        {texts.pbx_warn_loss_title(), texts.pbx_warn_loss_text()},
        {texts.pbx_warn_persistence_title(), texts.pbx_warn_persistence_text()},
        {texts.pbx_warn_ongoing_title(), texts.pbx_warn_ongoing_text()},
        {texts.pbx_warn_security_title(), texts.pbx_warn_security_text()},
        {texts.pbx_warn_reconfig_title(), texts.pbx_warn_reconfig_text()},
        {texts.pbx_warn_billing_title(), texts.pbx_warn_billing_text()},
    };
    for (int i = 0; i < warnings_.size(); ++i) {
        warnings_[i].first->setText(lines[i].first);
        warnings_[i].second->setText(lines[i].second);
    }
}

void PbxDisconnectSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
