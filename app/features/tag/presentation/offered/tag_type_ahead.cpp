#include "features/tag/presentation/offered/tag_type_ahead.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "core/types/api_message_exception.h"
#include "features/tag/presentation/providers/tag_list_notifier.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Waits for the list, then narrows it; ends with nothing when the field went meanwhile.
QCoro::Task<QList<Tag>> tagSuggestions(QPointer<TagTypeAhead> field, TimeSource* time,
                                       QString pattern) {
    if (field && field->tags().isLoading() && !field->tags().hasValue()) {
        auto settled = waitForSignal(field.data(), &TagTypeAhead::tagsSettled, *time, -1);
        co_await settled;
    }
    if (!field) {
        co_return QList<Tag>();
    }
    const AsyncValue<QList<Tag>>& tags = field->tags();
    if (tags.hasError() && !tags.hasValue()) {
        if (const std::exception_ptr error = tags.error().exception) {
            std::rethrow_exception(error);
        }
        throw ApiMessageException(tags.error().message);
    }
    co_return tag_filter::byPattern(tags.hasValue() ? tags.value() : QList<Tag>(), pattern);
}

} // namespace

TagTypeAhead::TagTypeAhead(ProviderContainer& container, std::function<void(const Tag&)> onSelected,
                           TextController* controller, QWidget* parent, TimeSource* timeSource)
    : QWidget(parent), container_(container), onSelected_(std::move(onSelected)),
      controller_(controller), tags_(AsyncValue<QList<Tag>>::loading()) {
    setObjectName(QStringLiteral("tagTypeAhead"));
    TimeSource* time = timeSource ? timeSource : &container_.timeSource();
    QPointer<TagTypeAhead> self(this);
    typeAhead_ = new CommonTypeAhead<Tag>(
        [self, time](const QString& pattern) { return tagSuggestions(self, time, pattern); },
        [](const Tag& tag) {
            auto* row = new QLabel(tag.name.value_or(QString()));
            row->setContentsMargins(16, 10, 16, 10);
            return row;
        },
        [this](const Tag& tag) { choose(tag); }, this, time);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(typeAhead_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(typeAhead_);
    if (controller_) {
        typeAhead_->setController(controller_);
    }
    typeAhead_->field()->setTextInputAction(TextInputAction::next);
    typeAhead_->setHintText(AppLocalizations::orEnglish(this).notesTexts().nt_choose_tags());

    // Watching keeps the list loaded (and refetched after a save) while the field is shown.
    container_.listen(
        tagListProvider, this,
        [this](const AsyncValue<QList<Tag>>& tags) {
            tags_ = tags;
            if (!tags.isLoading()) {
                emit tagsSettled();
            }
        },
        true);
}

TagTypeAhead::~TagTypeAhead() = default;

void TagTypeAhead::setEmptyBuilder(std::function<QWidget*()> emptyBuilder) {
    typeAhead_->setEmptyBuilder(std::move(emptyBuilder));
}

void TagTypeAhead::setSuggestionsController(SuggestionsController* controller) {
    typeAhead_->setSuggestionsController(controller);
}

void TagTypeAhead::choose(const Tag& tag) {
    typeAhead_->controller()->setText(tag.name.value_or(QString()));
    if (onSelected_) {
        onSelected_(tag);
    }
}

void TagTypeAhead::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        typeAhead_->setHintText(AppLocalizations::orEnglish(this).notesTexts().nt_choose_tags());
    }
    QWidget::changeEvent(event);
}
