/*
 * Collects the transfer date and payment slip for a deposit and shows upload progress and errors.
 * Control runs in a circle: the fields' callbacks only write to depositCheckoutProvider, and its
 * listener hands the resulting state to present(), which updates the widgets. Errors take the same
 * route as keys and become text in retranslate().
 */
#include "features/deposit/presentation/widgets/deposit_slip_panel.h"

#include "features/deposit/presentation/providers/deposit_providers.h"
#include "features/deposit/presentation/widgets/slip_upload_field.h"
#include "features/deposit/presentation/widgets/transfer_date_field.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

// The base is built first, with a fresh widget as its content, so content() can already serve as
// parent in the initializers that follow. The title stays empty until retranslate() sets it.
DepositSlipPanel::DepositSlipPanel(ProviderContainer& container, QWidget* parent)
    : DepositPanel(QString(), new QWidget, parent), container_(container),
      date_(new TransferDateField(content())), slip_(new SlipUploadField(content())),
      uploading_(new SlipUploadingRow(content())), error_(new QLabel(content())) {
    setObjectName(QStringLiteral("depositSlipPanel"));
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    date_->setFieldWidth(dateWidth);
    column->addWidget(date_, 0, Qt::AlignLeft);
    column->addWidget(slip_);
    column->addWidget(uploading_);
    const AppThemeData& theme = ThemeController::themeOf(this);
    error_->setObjectName(QStringLiteral("slipError"));
    error_->setFont(AppTheme::font(theme, AppTextStyle{12, 500, 1.2}));
    error_->setWordWrap(true);
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, theme.colorScheme.error);
    error_->setPalette(red);
    column->addWidget(error_);

    date_->setOnChanged([this](const QDate& date) {
        container_.read(depositCheckoutProvider).setTransferDate(date);
    });
    slip_->setOnFileSelected([this](const QString& path, bool pasted) {
        // The returned Task can be dropped because the upload runs on without it; its progress
        // comes back through isUploadingSlip and slipError in the state.
        QCoro::Task<void> uploading =
            container_.read(depositCheckoutProvider).setSlipFile(path, pasted);
        Q_UNUSED(uploading);
    });
    slip_->setOnRemove([this] { container_.read(depositCheckoutProvider).clearSlipFile(); });
    // The field's own errors go into the provider rather than straight to the label, since the
    // next present() would overwrite anything set here directly.
    slip_->setOnError(
        [this](const QString& key) { container_.read(depositCheckoutProvider).setSlipError(key); });
    retranslate();
    container_.listen(
        depositCheckoutProvider, this,
        [this](const DepositCheckoutState& state) { present(state); }, true);
}

void DepositSlipPanel::present(const DepositCheckoutState& state) {
    date_->setDate(state.transferDate);
    slip_->setFile(state.slipFile);
    uploading_->setVisible(state.isUploadingSlip);
    // The key is kept, not the finished text, so that a language change can resolve it again. It
    // must be stored before retranslate() below, which reads it.
    errorKey_ = state.slipError;
    error_->setVisible(errorKey_.has_value());
    retranslate();
}

void DepositSlipPanel::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    setTitle(texts.depositTexts().deposit_upload_slip());
    // Without an error the label keeps its old text, which does not show because present() has
    // hidden it.
    if (errorKey_) {
        error_->setText(AppLocalizationsExt::resolve_api_error(texts, *errorKey_));
    }
}

void DepositSlipPanel::changeEvent(QEvent* event) {
    DepositPanel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
