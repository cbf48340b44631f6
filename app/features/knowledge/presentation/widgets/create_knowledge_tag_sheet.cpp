/*
 * Shows a form with one name field that creates a tag or renames an existing one through the tag
 * store. Each edit of the field goes into a shared draft provider, and refresh() turns that draft
 * and the store's saving flag into the state of the two bottom buttons. Submitting runs as a
 * coroutine that waits for the store and closes the sheet only when the store reports success.
 * Store errors arrive separately, through a listener that shows a toast and clears the error. The
 * listeners and the first refresh() use the buttons, so both buttons are built before them.
 */
#include "features/knowledge/presentation/widgets/create_knowledge_tag_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/fields/text_input_filter.h"
#include "features/knowledge/presentation/providers/knowledge_tag_providers.h"
#include "features/knowledge/presentation/providers/knowledge_tag_store_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_container.h"
#include "framework/state/value_notifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The name as typed, for the submit button; reset whenever the sheet closes.
const NotifierProvider<ValueNotifier<QString>>
    knowledgeTagNameDraftProvider({.name = "knowledgeTagNameDraft", .autoDispose = true});
} // namespace

// Surrounding spaces do not count, but case does: for a stored tag "News", the input " News " is
// refused as unchanged, while "news" is accepted. Without an existing tag, any name that is not
// blank passes.
bool CreateKnowledgeTagSheet::canSubmit(const QString& name,
                                        const std::optional<KnowledgeTag>& existing) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    return !existing || trimmed != existing->name;
}

CreateKnowledgeTagSheet::CreateKnowledgeTagSheet(ProviderContainer& container,
                                                 std::optional<KnowledgeTag> existing,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), existing_(std::move(existing)) {
    setObjectName(QStringLiteral("createKnowledgeTagSheet"));
    // open() builds the sheet without a parent, so the lookups for texts and theme then start from
    // the sheet itself.
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent ? parent : this);
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    title_ = new QLabel(texts.knowledgeTexts().knowledge_create_tag(), this);
    QFont bold = title_->font();
    bold.setPixelSize(AppTextScale::scaled(16));
    bold.setBold(true);
    title_->setFont(bold);
    header->addWidget(title_, 1);
    auto* cross = new CommonInkWell(
        new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20, 20,
                      theme.colorScheme.onSurface),
        [this] { closeSheet(); }, this);
    cross->setAccessibleName(texts.close());
    header->addWidget(cross);
    column->addLayout(header);
    column->addSpacing(16);
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("knowledgeTagNameBox"));
    box->setFixedHeight(46);
    box->setStyleSheet(
        QStringLiteral("#knowledgeTagNameBox{border:1px solid %1;border-radius:6px;}")
            .arg(theme.colorScheme.outlineVariant().name(QColor::HexArgb)));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 0, 12, 0);
    name_ = new QLineEdit(existing_ ? existing_->name : QString(), box);
    name_->setObjectName(QStringLiteral("knowledgeTagName"));
    name_->setFrame(false);
    QFont field = name_->font();
    field.setPixelSize(AppTextScale::scaled(14));
    name_->setFont(field);
    name_->setPlaceholderText(texts.knowledgeTexts().knowledge_tag_category());
    name_->setAccessibleName(texts.knowledgeTexts().knowledge_tag_category());
    name_->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    new TextInputFilter(name_, {TextInputFilter::shared(MyanmarSyllableFormatter::instance())});
    boxRow->addWidget(name_);
    column->addWidget(box);
    column->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    auto* cancel = new QPushButton(texts.cancel(), this);
    cancel->setObjectName(QStringLiteral("knowledgeTagCancel"));
    cancel->setFixedHeight(46);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(QStringLiteral("QPushButton{color:#EF4444;border:1.5px solid #EF4444;"
                                         "border-radius:6px;background:transparent;"
                                         "font-weight:600;}"
                                         "QPushButton:disabled{color:#80EF4444;"
                                         "border-color:#80EF4444;}"));
    // A press during a save is dropped here as well, although refresh() also disables the button
    // while saving.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (!saving_) {
            closeSheet();
        }
    });
    cancel_ = cancel;
    actions->addWidget(cancel, 1);
    submit_ = new CommonButton(existing_ ? texts.update() : texts.save(), this);
    submit_->setObjectName(QStringLiteral("knowledgeTagSubmit"));
    submit_->setButtonHeight(46);
    submit_->setTextColor(Qt::white);
    actions->addWidget(submit_, 1);
    column->addLayout(actions);

    // The connection is made after the field got its initial text, so the name of an existing tag
    // does not reach the draft this way; the timer below passes it on.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        container_.read(knowledgeTagNameDraftProvider).set(text);
    });
    container_.listen(knowledgeTagNameDraftProvider, this, [this] { refresh(); });
    // The saving flag lives in the store, so a save that starts or ends reaches the buttons only
    // through this listener.
    container_.listen(knowledgeTagStoreProvider, this,
                      [this](const KnowledgeTagStoreState&) { refresh(); });
    // The message is built before clearError() runs. Clearing matters because this listener shows
    // a toast at each notification that still carries an error, so one left in place would be
    // shown again at the next store change.
    container_.listen(knowledgeTagStoreProvider, this, [this](const KnowledgeTagStoreState& next) {
        if (next.error) {
            const QString message = AppLocalizationsExt::resolve_api_error(
                AppLocalizations::orEnglish(this), *next.error);
            AppToast::show(message, AppToast::Options{.isError = true});
            container_.read(knowledgeTagStoreProvider).clearError();
        }
    });
    // The draft follows the field from the second frame on, so the first shows the button
    // disabled.
    QPointer<CreateKnowledgeTagSheet> self(this);
    // The call is queued until control returns to the event loop, and the guarded pointer covers a
    // sheet that is gone by then.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->container_.read(knowledgeTagNameDraftProvider).set(self->name_->text());
        }
    });
    refresh();
}

CreateKnowledgeTagSheet::~CreateKnowledgeTagSheet() = default;

// refresh() expresses "disabled" by removing the action, so a look at the widget's enabled flag
// would not answer this question.
bool CreateKnowledgeTagSheet::submitEnabled() const {
    return submit_->hasAction() && !submit_->isLoading();
}

// Runs after each change of the draft or the store and derives everything from their current
// state, so the order in which the two change does not matter. It also updates saving_, which
// submit() and the cancel button rely on.
void CreateKnowledgeTagSheet::refresh() {
    saving_ = container_.read(knowledgeTagStoreProvider).state().isSaving;
    const QString draft = container_.read(knowledgeTagNameDraftProvider).state();
    submit_->setIsLoading(saving_);
    cancel_->setEnabled(!saving_);
    // The button is disabled by having no action.
    if (!canSubmit(draft, existing_) || saving_) {
        submit_->clearOnPressed();
        return;
    }
    // The button needs a plain callback, so the task is dropped at the end of the lambda. The
    // coroutine has already started by then and goes on without its task object.
    submit_->setOnPressed([this] {
        QCoro::Task<void> submitting = submit();
        Q_UNUSED(submitting);
    });
}

// Checks the field itself rather than the draft, since the method is public and may be called
// without the button.
QCoro::Task<void> CreateKnowledgeTagSheet::submit() {
    if (saving_ || !canSubmit(name_->text(), existing_)) {
        co_return;
    }
    // The sheet can be destroyed while the store works. After a co_await only locals and this
    // guarded pointer may be touched until the pointer has been checked.
    const QPointer<CreateKnowledgeTagSheet> self(this);
    KnowledgeTagStoreNotifier& store = container_.read(knowledgeTagStoreProvider);
    bool done = false;
    if (existing_) {
        QCoro::Task<bool> updating = store.updateTag(existing_->id, name_->text());
        done = co_await std::move(updating);
    } else {
        QCoro::Task<std::optional<KnowledgeTag>> creating = store.createTag(name_->text());
        // Named first: GCC 12 mishandles a member call on the temporary of a co_await.
        const std::optional<KnowledgeTag> created = co_await std::move(creating);
        done = created.has_value();
    }
    // On failure the sheet stays open with the typed name, ready for another try.
    if (self && done) {
        self->closeSheet();
    }
}

// Closing means popping the navigator around the sheet; where there is none, the call does
// nothing.
void CreateKnowledgeTagSheet::closeSheet() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

QCoro::Task<void> CreateKnowledgeTagSheet::open(QWidget* context, ProviderContainer& container,
                                                std::optional<KnowledgeTag> existing) {
    // The sheet is created without a parent and handed to the adaptive side sheet, which shows it.
    // The coroutine resumes when that task completes.
    auto* sheet = new CreateKnowledgeTagSheet(container, std::move(existing));
    QCoro::Task<QVariant> shown =
        AppSideSheet::adaptive(context, sheet, AdaptiveSheetOptions{.desktopWidth = kDesktopWidth});
    co_await shown;
}
