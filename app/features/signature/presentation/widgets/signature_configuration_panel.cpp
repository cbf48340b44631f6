/*
 * Edits one existing template through the shared edit provider: the fields show the name and body,
 * and the provider's state decides what the update button and the toasts do. User edits flow from
 * the fields' signals into the notifier, and the resulting state comes back through react().
 * Filling the fields and seeding the notifier are separate steps: load() touches just the widgets,
 * and loadAfterFrame() then brings the notifier into line with them. A save starts from the button
 * and ends in react(), which reports success or an error.
 */
#include "features/signature/presentation/widgets/signature_configuration_panel.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "features/signature/presentation/widgets/signature_editor_fields.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

SignatureConfigurationPanel::SignatureConfigurationPanel(ProviderContainer& container,
                                                         Signature signature, QWidget* parent)
    : QWidget(parent), container_(container), signature_(std::move(signature)) {
    setObjectName(QStringLiteral("signatureConfigurationPanel"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    title_ = new QLabel(body);
    title_->setObjectName(QStringLiteral("signatureConfigurationTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitleBold);
    column->addWidget(title_);
    fields_ = new SignatureEditorFields(container_, editorHeight, body);
    column->addWidget(fields_);
    auto* footer = new QHBoxLayout();
    footer->addStretch(1);
    update_ = new CommonButton(QString(), body);
    update_->setObjectName(QStringLiteral("signatureConfigurationUpdate"));
    update_->setButtonHeight(44);
    update_->setButtonWidth(140);
    footer->addWidget(update_);
    column->addLayout(footer);
    column->addStretch(1);
    scroll->setWidget(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    fields_->load(signature_.name, signature_.content);
    connect(fields_, &SignatureEditorFields::nameEdited, this,
            [this](const QString& name) { notifier().setName(name); });
    connect(fields_, &SignatureEditorFields::documentEdited, this, [this] { syncDocument(); });
    // Tied to this panel as listener. The first state is not awaited here: retranslate() below
    // ends in react(), which gives the button its initial binding.
    container_.listen(editSignatureProvider, this,
                      [this](const CreateSignatureState& next) { react(next); });
    retranslate();
    // Seeding writes to the provider, so it waits for the event loop instead of running inside
    // construction. With this panel as the timer's context, the call is dropped if the panel is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { loadAfterFrame(); });
}

SignatureConfigurationPanel::~SignatureConfigurationPanel() = default;

CreateSignatureNotifier& SignatureConfigurationPanel::notifier() const {
    return container_.read(editSignatureProvider);
}

void SignatureConfigurationPanel::setSignature(const Signature& signature) {
    // A refreshed copy of the template already shown replaces the stored one without reloading the
    // fields, so text being typed survives.
    if (signature.id == signature_.id) {
        signature_ = signature;
        return;
    }
    signature_ = signature;
    // The lambda reads signature_ when it runs, not when it is queued. After two quick switches
    // both callbacks load the latest template, never the earlier one.
    QTimer::singleShot(0, this, [this] {
        fields_->load(signature_.name, signature_.content);
        loadAfterFrame();
    });
}

void SignatureConfigurationPanel::loadAfterFrame() {
    // The order matters: hydrate from the stored template, overwrite the body with the editor's
    // own serialisation, then lock the baseline. Locked before the sync, the baseline would
    // predate the editor's JSON, which can be spelled differently from the stored text.
    notifier().hydrateFromExisting(signature_);
    syncDocument();
    notifier().lockBaseline();
}

void SignatureConfigurationPanel::syncDocument() {
    notifier().syncDocument(fields_->deltaJson(), fields_->hasContent());
}

void SignatureConfigurationPanel::react(const CreateSignatureState& next) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // State changes arrive for many reasons, so the last error is remembered and an unchanged one
    // is not shown again. A state without an error resets the memory, which lets the same message
    // appear after a later failure.
    if (next.error != shownError_) {
        shownError_ = next.error;
        if (next.error && !next.error->isEmpty()) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *next.error),
                           AppToast::Options{.isError = true});
        }
    }
    // The success flag is acknowledged before the toast, and the button is left as it was for this
    // state.
    if (next.successClose) {
        notifier().acknowledgeSaved();
        AppToast::show(texts.documentTexts().signature_updated_successfully());
        return;
    }
    // The button's callback may run after the panel has gone, so it holds a guarded pointer and
    // ends early when that is null. Nothing touches the panel after the await.
    const QPointer<SignatureConfigurationPanel> self(this);
    bindSubmitButton(*update_, next.canCommit(), next.isSubmitting, [self]() -> QCoro::Task<void> {
        if (!self) {
            co_return;
        }
        QCoro::Task<void> saving = self->notifier().submit();
        co_await saving;
    });
}

void SignatureConfigurationPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void SignatureConfigurationPanel::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.documentTexts().signature_configuration_title());
    update_->setText(texts.update());
    // Binds the button again from the current state once its text has changed.
    react(notifier().state());
}
