/*
 * Hosts the PBX setup as a sheet with a close button, a stepper and one body widget for the
 * current step. The step lives in cloudPbxProvider: the sheet listens to it, swaps the body when
 * the step differs from shownStep_, and shows a toast and closes when the setup becomes complete.
 * The static show resets the setup before it builds the sheet, because the constructor reads the
 * step straight away.
 */
#include "features/api_integration/presentation/widgets/cloud_pbx_setup_side_sheet.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "features/api_integration/presentation/widgets/pbx_audio_library.h"
#include "features/api_integration/presentation/widgets/pbx_call_routing.h"
#include "features/api_integration/presentation/widgets/pbx_server_config_step.h"
#include "features/api_integration/presentation/widgets/pbx_setup_stepper.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/api_integration_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

CloudPbxSetupSideSheet::CloudPbxSetupSideSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("cloudPbxSetupSideSheet"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 16, 24, 8);
    column_->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    close_ = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20, 20,
                                             ThemeController::themeOf(this).colorScheme.onSurface),
                               [this] { close(); });
    close_->setObjectName(QStringLiteral("pbxSetupClose"));
    close_->setCursor(Qt::PointingHandCursor);
    close_->setFocusPolicy(Qt::StrongFocus);
    top->addWidget(close_);
    column_->addLayout(top);
    column_->addSpacing(8);
    stepper_ = new PbxSetupStepper;
    column_->addWidget(stepper_);
    column_->addSpacing(16);
    shownStep_ = container_.read(cloudPbxProvider).state().step;
    showStep(shownStep_);
    container_.listenWithPrevious(
        cloudPbxProvider, this,
        [this](const CloudPbxState& previous, const CloudPbxState& state) {
            // Compared with the step on screen, so other state changes leave the body, and
            // whatever was typed into it, in place.
            if (state.step != shownStep_) {
                showStep(state.step);
            }
            // Only the change from incomplete to complete counts, so later updates of a finished
            // setup bring no second toast. closing_ keeps a completion that arrives after the
            // close button was used from popping the navigator again.
            if (state.isSetupComplete && !previous.isSetupComplete && !closing_) {
                AppToast::show(AppLocalizations::orEnglish(this)
                                   .apiIntegrationTexts()
                                   .pbx_connected_successfully(),
                               {.isSuccess = true});
                close();
            }
        },
        false, container_.read(cloudPbxProvider).state());
    close_->setAccessibleName(AppLocalizations::orEnglish(this).close());
}

QCoro::Task<void> CloudPbxSetupSideSheet::show(QWidget* context, ProviderContainer& container) {
    container.read(cloudPbxProvider).startSetup();
    auto* sheet = new CloudPbxSetupSideSheet(container);
    QCoro::Task<QVariant> shown =
        AppSideSheet::adaptive(context, sheet,
                               AdaptiveSheetOptions{.desktopWidth = kDesktopWidth,
                                                    .mobileHeightFactor = kMobileHeightFactor,
                                                    .sheetBorderRadius = kRadius});
    co_await shown;
}

void CloudPbxSetupSideSheet::showStep(PbxSetupStep step) {
    // Recorded before the body is built, so the listener already compares with the new step if
    // building it changes the state.
    shownStep_ = step;
    stepper_->setStep(step);
    if (body_) {
        // removeWidget only takes the body out of the layout; it stays a visible child of the
        // sheet until it is hidden.
        column_->removeWidget(body_);
        body_->hide();
        // Deletion waits for the event loop because the step change may come from a handler inside
        // this very body, which still has to return.
        body_->deleteLater();
    }
    // A step needs a case here: without one body_ would still point at the widget just given up
    // for deletion, and it would be added again below.
    switch (step) {
    case PbxSetupStep::serverConfiguration:
        body_ = new PbxServerConfigStep(container_);
        break;
    case PbxSetupStep::audioUpload:
        body_ = new PbxAudioLibrary(container_, true);
        break;
    case PbxSetupStep::callRouting:
        body_ = new PbxCallRouting(container_, true);
        break;
    }
    // The stretch gives the body all the height that the close button and the stepper leave.
    column_->addWidget(body_, 1);
}

void CloudPbxSetupSideSheet::close() {
    // Set before the pop so that state changes arriving while the sheet goes away find it closing.
    closing_ = true;
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

void CloudPbxSetupSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The accessible name is a stored string, so it has to be set again when the language
        // changes.
        close_->setAccessibleName(AppLocalizations::orEnglish(this).close());
    }
    QWidget::changeEvent(event);
}
