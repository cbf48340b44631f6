/*
 * Edits one template in a sheet while the notifier behind createSignatureProvider holds the state.
 * Field edits go in through setName and syncDocument; changes come back through react, which
 * updates the title and the submit button, shows errors and closes the route. Existing values fill
 * the fields during construction, and the notifier receives them one event-loop turn later. The
 * overrides for the close guard read that same state, so the guard and the submit button judge by
 * one source.
 */
#include "features/signature/presentation/widgets/create_signature_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "features/signature/presentation/widgets/signature_editor_fields.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/document_texts.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/side_sheet/sheet_insets.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

CreateSignatureSideSheet::CreateSignatureSideSheet(ProviderContainer& container,
                                                   std::optional<Signature> existing, bool desktop,
                                                   QWidget* parent)
    : QWidget(parent), ComposerCloseMixin(this), container_(container),
      existing_(std::move(existing)) {
    setObjectName(QStringLiteral("createSignatureSideSheet"));
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 20);
    column->setSpacing(16);
    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    title_ = new QLabel(content);
    title_->setObjectName(QStringLiteral("createSignatureTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitleBold);
    header->addWidget(title_, 1);
    close_ = new AppFloatingCloseButton(closeAction(), content);
    close_->setObjectName(QStringLiteral("createSignatureClose"));
    header->addWidget(close_);
    column->addLayout(header);
    // On desktop the editor has a fixed height and the stretch added after the footer takes up the
    // spare room; otherwise the fields themselves stretch to fill the column.
    fields_ = new SignatureEditorFields(
        container_, desktop ? std::optional<int>(desktopEditorHeight) : std::nullopt, content);
    column->addWidget(fields_, desktop ? 0 : 1);
    auto* footer = new QHBoxLayout();
    footer->addStretch(1);
    submit_ = new CommonButton(QString(), content);
    submit_->setObjectName(QStringLiteral("createSignatureSubmit"));
    submit_->setButtonHeight(44);
    submit_->setButtonWidth(140);
    footer->addWidget(submit_);
    column->addLayout(footer);
    if (desktop) {
        column->addStretch(1);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SheetInsets(content, false, this));

    // Filled before the signals are connected, so the initial text does not come back as an edit
    // by the user.
    fields_->load(existing_ ? existing_->name : QString(),
                  existing_ ? existing_->content : QString());
    connect(fields_, &SignatureEditorFields::nameEdited, this,
            [this](const QString& name) { notifier().setName(name); });
    connect(fields_, &SignatureEditorFields::documentEdited, this, [this] { syncDocument(); });
    container_.listen(createSignatureProvider, this,
                      [this](const CreateSignatureState& next) { react(next); });
    ComposerRouteGuard::install(*this);
    // Runs once the title, fields and button exist, since it goes on to react(), which uses them.
    retranslate();
    react(state());
    // With the sheet as the timer's context, the call is dropped if the sheet is destroyed first.
    QTimer::singleShot(0, this, [this] { loadAfterFirstFrame(); });
}

CreateSignatureSideSheet::~CreateSignatureSideSheet() = default;

CreateSignatureNotifier& CreateSignatureSideSheet::notifier() const {
    return container_.read(createSignatureProvider);
}

const CreateSignatureState& CreateSignatureSideSheet::state() const {
    return notifier().state();
}

void CreateSignatureSideSheet::loadAfterFirstFrame() {
    if (existing_) {
        // The order matters: hydrate with the stored template, then sync the body as the editor
        // writes it out, then lock. The baseline is thus taken after the sync, so a stored body
        // that is merely formatted differently does not have to match the editor's output.
        notifier().hydrateFromExisting(*existing_);
        syncDocument();
        notifier().lockBaseline();
    } else {
        syncDocument();
    }
}

void CreateSignatureSideSheet::syncDocument() {
    notifier().syncDocument(fields_->deltaJson(), fields_->hasContent());
}

void CreateSignatureSideSheet::react(const CreateSignatureState& next) {
    // State changes that leave the error as it was must not repeat the toast, so the last one is
    // remembered. The same error twice in a row shows once; with a cleared state in between it
    // shows twice, because clearing resets shownError_ too.
    if (next.error != shownError_) {
        shownError_ = next.error;
        if (next.error && !next.error->isEmpty()) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                                  *next.error),
                           AppToast::Options{.isError = true});
        }
    }
    // The latch is set before the route is closed, so a further state change that still carries
    // successClose cannot close it a second time.
    if (next.successClose && !closing_) {
        closing_ = true;
        Route::closeRouteOf(this);
        return;
    }
    // The first react() runs before hydration, when the notifier may not have an editingId yet;
    // existing_ gives the right title from the start.
    title_->setText(
        next.editingId || existing_
            ? AppLocalizations::orEnglish(this).documentTexts().edit_signature_title()
            : AppLocalizations::orEnglish(this).documentTexts().create_signature_title());
    const QPointer<CreateSignatureSideSheet> self(this);
    // Bound again at each state change to carry the current enabled and busy flags. The guarded
    // pointer is tested when the press arrives, and the sheet is not touched after the wait, so it
    // may close while the save is still running.
    bindSubmitButton(*submit_, next.canCommit() && !closing_, next.isSubmitting,
                     [self]() -> QCoro::Task<void> {
                         if (!self) {
                             co_return;
                         }
                         QCoro::Task<void> saving = self->notifier().submit();
                         co_await saving;
                     });
}

bool CreateSignatureSideSheet::isMutating() const {
    return state().isSubmitting;
}

bool CreateSignatureSideSheet::canSave() const {
    return state().canSubmit();
}

bool CreateSignatureSideSheet::hasChanges() const {
    return state().hasChanges();
}

bool CreateSignatureSideSheet::canCommit() const {
    return state().canCommit();
}

ClosePromptTexts CreateSignatureSideSheet::closePrompt() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The save choice carries the same word as the submit button: update for an existing template,
    // create for a new one.
    return saveChangesClosePrompt(texts, existing_ ? texts.update() : texts.create(),
                                  texts.discard());
}

std::optional<ClosePromptTexts> CreateSignatureSideSheet::blockedClosePrompt() const {
    return cannotSaveClosePrompt(AppLocalizations::orEnglish(this));
}

QCoro::Task<void> CreateSignatureSideSheet::onSave() {
    // The same submit as the button's. Its outcome is not returned but arrives through the state,
    // where react() closes the sheet or shows the error.
    QCoro::Task<void> saving = notifier().submit();
    co_await saving;
}

void CreateSignatureSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void CreateSignatureSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    submit_->setText(existing_ ? texts.update() : texts.create());
    // Sets the title in the new language; an error already shown is not repeated, since
    // shownError_ still matches.
    react(state());
}

QCoro::Task<void> showCreateSignatureSideSheet(QWidget* context, ProviderContainer& container,
                                               std::optional<Signature> existing) {
    // The layout is chosen once, from the size at opening; the sheet does not keep the flag, so a
    // later resize does not switch it.
    auto* sheet = new CreateSignatureSideSheet(container, std::move(existing),
                                               ScreenSizeUtil::isDesktopSize(context));
    QCoro::Task<QVariant> showing = AppSideSheet::adaptive(context, sheet);
    co_await showing;
}
