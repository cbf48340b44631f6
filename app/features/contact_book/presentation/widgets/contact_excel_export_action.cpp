/*
 * Runs the template download as a loop through memberImportTemplateProvider. A tap starts the
 * download there, and the states that come back go to react, which swaps button and spinner,
 * reports the outcome and then clears it from the provider. The widget keeps no download state of
 * its own. The translated names are set at construction and again on a language change.
 */
#include "features/contact_book/presentation/widgets/contact_excel_export_action.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "features/contact_book/presentation/providers/contact_import_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>

ContactExcelExportAction::ContactExcelExportAction(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("contactExcelExport"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new InkIconButton(QStringLiteral("assets/svgs/excel_download_icon.svg"), this);
    button_->setObjectName(QStringLiteral("contactExcelExportButton"));
    button_->setIconSize(26);
    button_->setBoxSize(QSizeF(46, 46));
    button_->setOnTap([this] {
        // The handle may go at the end of this scope: a QCoro coroutine runs on without it, and
        // the outcome arrives through the listener below. The text is looked up at the tap, so it
        // follows the current language.
        QCoro::Task<void> downloading =
            container_.read(memberImportTemplateProvider)
                .download(AppLocalizations::orEnglish(this).contactBookTexts().cb_export_excel());
        Q_UNUSED(downloading);
    });
    row->addWidget(button_);
    spinner_ = new AppLoadingIndicator(20, 2.5, QColor(), this);
    spinner_->setObjectName(QStringLiteral("contactExcelExportBusy"));
    row->addWidget(spinner_);
    retranslate();
    container_.listen(memberImportTemplateProvider, this,
                      [this](const MemberImportTemplateState& state) { react(state); });
    // Applies the state the provider already holds, so a widget made during a running download
    // starts with the spinner.
    react(container_.read(memberImportTemplateProvider).state());
}

void ContactExcelExportAction::react(const MemberImportTemplateState& state) {
    // Read before the button is hidden, because hiding a focused widget takes its focus away.
    const bool hadFocus = button_->hasFocus();
    button_->setVisible(!state.isBusy);
    button_->setEnabled(!state.isBusy);
    spinner_->setVisible(state.isBusy);
    if (hadFocus && state.isBusy) {
        spinner_->setFocus();
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (state.isSaved) {
        AppToast::show(texts.file_saved_successfully(), AppToast::Options{.isSuccess = true});
        // Cleared once shown, so a later state change does not raise the same toast again.
        container_.read(memberImportTemplateProvider).clearFeedback();
    } else if (state.errorKey) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.errorKey),
                       AppToast::Options{.isError = true});
        container_.read(memberImportTemplateProvider).clearFeedback();
    }
}

void ContactExcelExportAction::retranslate() {
    const QString name = AppLocalizations::orEnglish(this).contactBookTexts().cb_export_excel();
    button_->setName(name);
    button_->setToolTip(name);
    // Takes the button's name, so assistive tools still find the action named while the button is
    // hidden.
    spinner_->setAccessibleName(name);
}

void ContactExcelExportAction::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
