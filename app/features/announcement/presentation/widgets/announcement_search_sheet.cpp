/*
 * Searches the announcements already loaded by words and by day, and shows the matches as cards or
 * a message in their place. Typing and picking a day write to two providers; the sheet listens to
 * these and to the list provider, and a change in one of them runs showResults(), which reads the
 * state again and filters it. The widgets therefore never pass the query to the results directly.
 * The filter keeps the lower-cased plain text of items between runs, so a keystroke mostly
 * compares strings instead of reading deltas again.
 */
#include "features/announcement/presentation/widgets/announcement_search_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/pickers/common_date_picker.h"
#include "features/announcement/presentation/providers/announcement_list_providers.h"
#include "features/announcement/presentation/widgets/announcement_card.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// The returned reference points into the hash and holds only until the next insert, so the caller
// must finish with it before asking for another item.
const AnnouncementSearchFilter::Readable&
AnnouncementSearchFilter::readableText(const CoreMemory& item) {
    auto found = readable_.find(item.id);
    // An edited item is read again.
    if (found == readable_.end() || found->updatedAt != item.updatedAt) {
        // Inserting under an id that is already there replaces the old entry, so one id has one
        // version. A missing title becomes an empty string, which cannot contain the non-empty
        // needle.
        found = readable_.insert(item.id,
                                 Readable{item.updatedAt, item.title.value_or(QString()).toLower(),
                                          deltaToPlainText(item.content).toLower()});
    }
    return *found;
}

// Keeps the order of `items`. The day is tested first because it is cheap and spares the rejected
// items the reading of their delta. An empty needle skips the text test, so a day alone finds
// everything shown on that day.
QList<CoreMemory> AnnouncementSearchFilter::filter(const QList<CoreMemory>& items,
                                                   const QString& query,
                                                   const std::optional<QDate>& day) {
    const QString needle = normalized(query);
    QList<CoreMemory> found;
    for (const CoreMemory& item : items) {
        // The day is compared in local time: an item shown at 23:30 UTC on 4 May belongs to 5 May
        // for a reader at UTC+2.
        if (day && AnnouncementValues::shownDate(item).toLocalTime().date() != *day) {
            continue;
        }
        if (!needle.isEmpty()) {
            const Readable& text = readableText(item);
            if (!text.title.contains(needle) && !text.body.contains(needle)) {
                continue;
            }
        }
        found.append(item);
    }
    return found;
}

AnnouncementSearchSheet::AnnouncementSearchSheet(ProviderContainer& container, OnChosen onChosen,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), onChosen_(std::move(onChosen)) {
    setObjectName(QStringLiteral("announcementSearchSheet"));
    const AppLocalizations& all = AppLocalizations::orEnglish(parent ? parent : this);
    const ConversationTexts& texts = all.conversationTexts();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(texts.an_search_title(), this);
    QFont font = title->font();
    font.setPointSizeF(12);
    font.setBold(true);
    title->setFont(font);
    header->addWidget(title, 1);
    auto* close =
        new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), all.close(), this);
    close->setObjectName(QStringLiteral("announcementSearchClose"));
    close->setIconSize(18);
    close->setThemeTinted(true);
    // The callbacks hold a guarded pointer, which turns null if the sheet is destroyed before they
    // run.
    const QPointer<AnnouncementSearchSheet> self(this);
    close->setOnTap([self] {
        if (self) {
            if (Navigator* navigator = Navigator::of(self)) {
                navigator->pop();
            }
        }
    });
    header->addWidget(close);
    column->addLayout(header);

    search_ = new CommonSearchField(this, &container_.timeSource());
    search_->setObjectName(QStringLiteral("announcementSearchField"));
    search_->setHintText(all.search());
    // Only the provider is written here; its listener below brings the new results.
    search_->setOnChanged([this](const QString& text) {
        container_.read(announcementSearchQueryProvider).set(text);
    });
    column->addWidget(search_);
    date_ = new CommonDatePicker(texts.an_set_date(), this);
    date_->setObjectName(QStringLiteral("announcementSearchDate"));
    date_->setAllowBackDate(true);
    date_->setOnChanged([this](QDate day) { setDay(day); });
    date_->setOnClear([this] { setDay(std::nullopt); });
    column->addWidget(date_);

    messages_ = new QWidget(this);
    resultColumn_ = new QVBoxLayout(messages_);
    resultColumn_->setContentsMargins(0, 0, 0, 0);
    resultColumn_->setSpacing(8);
    column->addWidget(messages_, 1);
    resultList_ = new AnnouncementCardList(false, 2, 8, this);
    resultList_->setObjectName(QStringLiteral("announcementSearchResults"));
    resultList_->setOnOpen([self](const CoreMemory& item) {
        if (!self) {
            return;
        }
        // The callback is copied out first, as closing may destroy the sheet and `onChosen_` with
        // it.
        const OnChosen chosen = self->onChosen_;
        // The sheet goes first, then the page acts on the choice.
        if (Navigator* navigator = Navigator::of(self)) {
            navigator->pop();
        }
        if (chosen) {
            chosen(item);
        }
    });
    resultList_->hide();
    column->addWidget(resultList_, 1);

    // A change of the loaded list counts too: items that arrive while the sheet is open join the
    // results without a new keystroke. The direct call afterwards fills the sheet for the state it
    // opens with.
    container_.listen(announcementSearchQueryProvider, this, [this] { showResults(); });
    container_.listen(announcementSearchDateProvider, this, [this] { showResults(); });
    container_.listen(announcementListProvider, this, [this] { showResults(); });
    showResults();
}

AnnouncementSearchSheet::~AnnouncementSearchSheet() = default;

// Sets the picker as well as the provider, so a day given by a caller also shows in the field;
// nullopt clears both.
void AnnouncementSearchSheet::setDay(const std::optional<QDate>& day) {
    date_->setValue(day);
    container_.read(announcementSearchDateProvider).set(day);
}

// Rebuilds the lower part from the providers' state. Of `messages_` and `resultList_`, which share
// the same place, exactly one is left visible on each way out.
void AnnouncementSearchSheet::showResults() {
    // takeAt() hands over the layout item but not its widget, so both are removed. The label is
    // hidden at once because deleteLater() waits for the event loop, and until then it would show
    // beside the new ones. Stretches have no widget.
    while (QLayoutItem* item = resultColumn_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Cleared before the early return, so results() is empty while nothing is searched.
    found_.clear();
    const ConversationTexts& texts = AppLocalizations::orEnglish(this).conversationTexts();
    const QString query = container_.read(announcementSearchQueryProvider).state();
    const std::optional<QDate> day = container_.read(announcementSearchDateProvider).state();
    const auto message = [&](const QString& text, bool strong) {
        auto* label = new QLabel(text, messages_);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setBold(strong);
        label->setFont(font);
        label->setObjectName(strong ? QStringLiteral("announcementSearchNoData")
                                    : QStringLiteral("announcementSearchHint"));
        resultColumn_->addWidget(label);
    };
    const auto showMessages = [&] {
        resultList_->setItems({}, false, false);
        resultList_->hide();
        messages_->show();
    };
    // A query of spaces without a day is idle as well, and adds the hint to type. A search without
    // a match shows only the first message.
    if (AnnouncementSearchFilter::isIdle(query, day)) {
        resultColumn_->addStretch(1);
        message(texts.an_no_data(), true);
        message(texts.an_type_to_search(), false);
        resultColumn_->addStretch(1);
        showMessages();
        return;
    }
    found_ = filter_.filter(container_.read(announcementListProvider).state().items, query, day);
    if (found_.isEmpty()) {
        resultColumn_->addStretch(1);
        message(texts.an_no_data(), true);
        resultColumn_->addStretch(1);
        showMessages();
        return;
    }
    resultList_->setItems(found_, false, false);
    messages_->hide();
    resultList_->show();
}

// The sheet is built without a parent and handed to the side sheet. The task ends when that one is
// done; its value is dropped, as a choice travels through `onChosen`.
QCoro::Task<void> AnnouncementSearchSheet::open(QWidget* context, ProviderContainer& container,
                                                OnChosen onChosen) {
    auto* sheet = new AnnouncementSearchSheet(container, std::move(onChosen));
    QCoro::Task<QVariant> shown = AppSideSheet::adaptive(context, sheet);
    co_await shown;
}
