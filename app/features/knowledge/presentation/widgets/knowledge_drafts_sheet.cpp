/*
 * Shows the drafts state in a PendingListSideSheet and sends the member's actions back to the
 * drafts notifier. State changes reach onState(), which either spends a message as a toast and
 * stops, or hands sheet_ a full new set of parameters. The cards come from buildItem(), called
 * back with an index, which reads the provider again rather than the state onState() was given.
 * Callbacks given to the list and its cards hold a QPointer to the sheet, or copies of what they
 * need, since they may run after it is destroyed.
 */
#include "features/knowledge/presentation/widgets/knowledge_drafts_sheet.h"

#include "common_widget/delta_content/delta_content.h"
#include "common_widget/pending_list/pending_list_card.h"
#include "common_widget/pending_list/pending_list_side_sheet.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/theme/app_text_scale.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

KnowledgeDraftsSheet::KnowledgeDraftsSheet(ProviderContainer& container, OnResume onResume,
                                           QWidget* parent)
    : QWidget(parent), container_(container), onResume_(std::move(onResume)) {
    setObjectName(QStringLiteral("knowledgeDraftsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    sheet_ = new PendingListSideSheet(PendingListSheetParams{.isLoading = true}, this);
    column->addWidget(sheet_);
    // Listening keeps the drafts alive while the sheet is shown; closing drops them.
    container_.listen(knowledgeDraftsProvider, this,
                      [this](const KnowledgeDraftsState& state) { onState(state); });
    // Shows the current state at once, replacing the loading look the sheet was built with,
    // instead of waiting for the next change.
    onState(container_.read(knowledgeDraftsProvider).state());
}

KnowledgeDraftsSheet::~KnowledgeDraftsSheet() = default;

QCoro::Task<void> KnowledgeDraftsSheet::open(QWidget* context, ProviderContainer& container,
                                             OnResume onResume) {
    auto* sheet = new KnowledgeDraftsSheet(container, std::move(onResume));
    QCoro::Task<void> shown = PendingListSideSheet::openBeside(context, sheet);
    co_await shown;
}

QWidget* KnowledgeDraftsSheet::card(int index) const {
    return sheet_->itemWidget(index);
}

void KnowledgeDraftsSheet::onState(const KnowledgeDraftsState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    KnowledgeDraftsNotifier& notifier = container_.read(knowledgeDraftsProvider);
    if (state.successMessageKey && state.successMessageKey != lastSuccess_) {
        // Remembered before the notifier is touched: if consuming the message calls back into
        // onState() with the same key, no second toast appears.
        lastSuccess_ = state.successMessageKey;
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.successMessageKey));
        notifier.consumeSuccessMessage();
        return;
    }
    // A state without a message resets this to empty, so the same key can be toasted again for a
    // later success.
    lastSuccess_ = state.successMessageKey;
    // With drafts shown a failed delete is a toast; without any the body shows the error.
    if (state.error && !state.items.isEmpty() && state.error != lastError_) {
        lastError_ = state.error;
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error),
                       AppToast::Options{.isError = true});
        notifier.clearError();
        return;
    }
    // Also records an error shown in the body, so it isn't repeated as a toast should drafts
    // appear while it still stands.
    lastError_ = state.error;

    QPointer<KnowledgeDraftsSheet> self(this);
    // Wraps an action on the notifier so that it does nothing once the sheet is gone; the notifier
    // is read at call time, not kept.
    auto guarded = [self](auto action) {
        return [self, action] {
            if (self) {
                action(self->container_.read(knowledgeDraftsProvider));
            }
        };
    };
    PendingListSheetParams params;
    params.title = texts.knowledgeTexts().knowledge_drafts();
    params.isLoading = state.isLoading;
    params.itemCount = int(state.items.size());
    params.itemBuilder = [self](QWidget* context, int index) -> QWidget* {
        return self ? self->buildItem(context, index) : new QWidget(context);
    };
    params.isLoadingMore = state.isLoadingMore;
    params.loadMoreError = state.loadMoreError;
    // The Task is dropped at once: QCoro starts the work at the call and lets it run on without
    // its Task object.
    params.onLoadMore =
        guarded([](KnowledgeDraftsNotifier& n) { QCoro::Task<void> loading = n.loadMore(); });
    params.onRetryLoadMore =
        guarded([](KnowledgeDraftsNotifier& n) { QCoro::Task<void> loading = n.retryLoadMore(); });
    params.emptyTitle = texts.no_data_here();
    params.error = state.items.isEmpty() ? state.error : std::nullopt;
    params.onRetry =
        guarded([](KnowledgeDraftsNotifier& n) { QCoro::Task<void> loading = n.load(); });
    sheet_->setParams(std::move(params));
}

QWidget* KnowledgeDraftsSheet::buildItem(QWidget* context, int index) {
    const KnowledgeDraftsState& state = container_.read(knowledgeDraftsProvider).state();
    // The index may be out of date by the time the list asks: with 3 drafts, 0 to 2 give a card
    // and anything else a blank widget, never null.
    if (index < 0 || index >= state.items.size()) {
        return new QWidget(context);
    }
    // A copy, because the edit and delete callbacks below outlast this call and the state may
    // change under a reference.
    const Knowledge draft = state.items.at(index);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QPointer<KnowledgeDraftsSheet> self(this);
    PendingListCardParams params;
    params.timestamp = draft.createdAt;
    auto* meta = new QWidget(context);
    auto* metaRow = new QHBoxLayout(meta);
    metaRow->setContentsMargins(0, 0, 0, 0);
    metaRow->setSpacing(6);
    auto* channel = new QLabel(draft.channel == KnowledgeChannel::publicChannel
                                   ? texts.knowledgeTexts().knowledge_channel_public()
                                   : texts.knowledgeTexts().knowledge_channel_private(),
                               meta);
    QFont small = channel->font();
    small.setPixelSize(AppTextScale::scaled(12));
    small.setWeight(QFont::Medium);
    channel->setFont(small);
    metaRow->addWidget(channel);
    metaRow->addStretch();
    params.metaRow = meta;
    params.title = draft.title;
    DeltaContentOptions options;
    options.content = draft.content;
    options.maxLines = 2;
    options.overflow = DeltaOverflow::ellipsis;
    params.body = new DeltaContent(&container_, options, context);
    params.onEdit = [self, draft] {
        if (self) {
            self->resume(draft);
        }
    };
    params.onDelete = [self, draft] {
        if (self) {
            QCoro::Task<void> confirming = self->confirmDelete(draft);
        }
    };
    params.isDeleting = state.deletingIds.contains(draft.id);
    auto* card = new PendingListCard(std::move(params), context);
    card->setObjectName(QStringLiteral("knowledge-draft-") + draft.id);
    return card;
}

void KnowledgeDraftsSheet::resume(const Knowledge& draft) {
    // The closure owns copies of the callback and the draft and doesn't use the sheet, so it can
    // run after the close has destroyed it.
    PendingListSideSheet::closeThen(this, [onResume = onResume_, draft] {
        if (onResume) {
            onResume(draft);
        }
    });
}

// Takes the draft by value: the coroutine is suspended during the question, and a reference could
// dangle by the time its id is used.
QCoro::Task<void> KnowledgeDraftsSheet::confirmDelete(Knowledge draft) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QPointer<KnowledgeDraftsSheet> self(this);
    QCoro::Task<bool> asking = PendingListSideSheet::confirmDelete(
        this, texts.knowledgeTexts().knowledge_delete_draft_title(),
        texts.knowledgeTexts().knowledge_delete_draft_message());
    const bool confirmed = co_await asking;
    // The sheet can be destroyed while the question is open, so self is tested before container_
    // is reached through this.
    if (!confirmed || !self) {
        co_return;
    }
    QCoro::Task<void> deleting = container_.read(knowledgeDraftsProvider).deleteDraft(draft.id);
    co_await deleting;
}
