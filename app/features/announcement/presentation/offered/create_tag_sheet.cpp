/*
 * Shows a sheet with one name field that creates a tag or, when given one, renames it. Text
 * changes and changes of the tag list state both lead to refresh(), which decides whether the
 * button has an action; pressing it runs submit(), which waits for the list notifier and closes
 * the sheet on success.
 */
#include "features/announcement/presentation/offered/create_tag_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/fields/text_input_filter.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_text_scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

CreateTagSheet::CreateTagSheet(ProviderContainer& container, std::optional<AnnouncementTag> tag,
                               QWidget* parent)
    : QWidget(parent), container_(container), tag_(std::move(tag)) {
    setObjectName(QStringLiteral("createTagSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    title_ = new QLabel(tag_ ? texts.conversationTexts().announcement_tag_edit_title()
                             : texts.conversationTexts().announcement_tag_create_title(),
                        this);
    QFont bold = title_->font();
    bold.setPixelSize(AppTextScale::scaled(16));
    bold.setBold(true);
    title_->setFont(bold);
    header->addWidget(title_);
    header->addStretch();
    auto* cross = new CommonInkWell(
        new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20, 20),
        [this] { closeSheet(); }, this);
    cross->setAccessibleName(texts.close());
    header->addWidget(cross);
    column->addLayout(header);
    name_ = new QLineEdit(tag_ ? tag_->name : QString(), this);
    name_->setPlaceholderText(texts.conversationTexts().announcement_tag_category());
    name_->setAccessibleName(texts.conversationTexts().announcement_tag_category());
    name_->setMinimumHeight(46);
    new TextInputFilter(name_, {TextInputFilter::shared(MyanmarSyllableFormatter::instance())});
    connect(name_, &QLineEdit::textChanged, this, [this] { refresh(); });
    column->addWidget(name_);
    column->addStretch();
    submit_ = new CommonButton(tag_ ? texts.update() : texts.save(), this);
    submit_->setButtonHeight(46);
    submit_->setTextColor(Qt::white);
    column->addWidget(submit_);
    container_.listen(announcementTagListProvider, this, [this] { refresh(); });
    // Comes last because refresh() needs both the field and the button.
    refresh();
}

bool CreateTagSheet::canSubmit() const {
    const QString text = name_->text().trimmed();
    // The comparison is case-sensitive and made after trimming: for the tag "Work", "Work " cannot
    // be submitted but "work" can.
    return !text.isEmpty() && (!tag_ || text != tag_->name);
}

void CreateTagSheet::refresh() {
    // The flag belongs to the shared tag list, so a save started outside this sheet also shows as
    // loading here and blocks the button.
    const bool saving = container_.read(announcementTagListProvider).state().isSaving;
    submit_->setIsLoading(saving);
    // The button is disabled by having no action.
    if (!canSubmit() || saving) {
        submit_->clearOnPressed();
        return;
    }
    submit_->setOnPressedDeferred([this](std::function<void()> done) {
        // The sheet and the callback are passed as parameters so that they live in the coroutine's
        // frame; the closure itself is gone when this callback returns. finished() runs even if
        // the sheet has been destroyed by then.
        auto run = [](QPointer<CreateTagSheet> sheet,
                      std::function<void()> finished) -> QCoro::Task<void> {
            if (sheet) {
                QCoro::Task<void> submitting = sheet->submit();
                co_await std::move(submitting);
            }
            finished();
        };
        QCoro::Task<void> running = run(QPointer<CreateTagSheet>(this), std::move(done));
        Q_UNUSED(running);
    });
}

QCoro::Task<void> CreateTagSheet::submit() {
    // Checked again because submit() is public and can be called without the button.
    if (!canSubmit()) {
        co_return;
    }
    // The sheet can be closed during the wait, so it is reached only through this pointer
    // afterwards.
    const QPointer<CreateTagSheet> self(this);
    AnnouncementTagListNotifier& list = container_.read(announcementTagListProvider);
    bool done = false;
    if (tag_) {
        QCoro::Task<bool> updating = list.updateTag(tag_->id, name_->text());
        done = co_await std::move(updating);
    } else {
        QCoro::Task<std::optional<AnnouncementTag>> creating = list.createTag(name_->text());
        // Named first: GCC 12 mishandles a member call on an awaited temporary.
        const std::optional<AnnouncementTag> created = co_await std::move(creating);
        done = created.has_value();
    }
    // After a failure the sheet stays open with the typed name, ready for another try.
    if (self && done) {
        self->closeSheet();
    }
}

void CreateTagSheet::closeSheet() {
    if (Navigator* navigator = Navigator::of(this)) {
        // Pops without a value: the result of the save is in the shared tag list, not in the
        // route.
        navigator->pop();
    }
}
