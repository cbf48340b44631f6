/*
 * Feeds the common pending list with the drafts of one conversation and handles their edit and
 * delete actions. onState turns each provider state either into a toast or into a fresh set of
 * list parameters, and the list calls back into buildItem for its cards. The cards do not change
 * the list themselves: a delete goes through the notifier, whose new state returns to onState.
 * Since callbacks and coroutines can outlive the sheet, they hold it through a QPointer and test
 * that first.
 */
#include "features/conversation/presentation/report/widgets/sub_report_pending_list_side_sheet.h"

#include "common_widget/delta_content/delta_content.h"
#include "common_widget/pending_list/pending_list_card.h"
#include "common_widget/pending_list/pending_list_side_sheet.h"
#include "common_widget/pending_list/pending_schedule_pill.h"
#include "common_widget/permission/permission_gate.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/report/widgets/report_date_range_row.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/toast/app_toast.h"
#include "utils/format/util_date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QPointer>
#include <QVBoxLayout>

SubReportPendingListSideSheet::SubReportPendingListSideSheet(ProviderContainer& container,
                                                             QString slug, OnEdit onEdit,
                                                             QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)), onEdit_(std::move(onEdit)) {
    setObjectName(QStringLiteral("subReportPendingListSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The inner list starts in its loading form and gets its real parameters from the onState call
    // at the end of the constructor.
    sheet_ = new PendingListSideSheet(PendingListSheetParams{.isLoading = true}, this);
    column->addWidget(sheet_);
    container_.listen(messageDraftListProvider(slug_), this,
                      [this](const MessageDraftListState& state) { onState(state); });
    onState(container_.read(messageDraftListProvider(slug_)).state());
}

SubReportPendingListSideSheet::~SubReportPendingListSideSheet() = default;

QCoro::Task<void> SubReportPendingListSideSheet::open(QWidget* context,
                                                      ProviderContainer& container, QString slug,
                                                      OnEdit onEdit) {
    auto* sheet = new SubReportPendingListSideSheet(container, std::move(slug), std::move(onEdit));
    QCoro::Task<void> shown = PendingListSideSheet::openBeside(context, sheet);
    co_await shown;
}

QWidget* SubReportPendingListSideSheet::card(int index) const {
    return sheet_->itemWidget(index);
}

// A state carrying a new toast is not rendered by this call. The message is cleared in the
// notifier, and the list is left to the onState call for the cleared state.
void SubReportPendingListSideSheet::onState(const MessageDraftListState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    MessageDraftListNotifier& notifier = container_.read(messageDraftListProvider(slug_));
    // A delete's confirmation and a failure with drafts still shown are toasts, once each.
    if (state.successMessageKey && state.successMessageKey != lastSuccess_) {
        // Remembered before the message is consumed, so that a further report of the same state
        // does not show the toast again.
        lastSuccess_ = state.successMessageKey;
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.successMessageKey));
        notifier.consumeSuccessMessage();
        return;
    }
    // Also resets the memory once the key has been cleared. Two deletes in a row with the same key
    // therefore give two toasts: key, none, key.
    lastSuccess_ = state.successMessageKey;
    // An error counts as a toast just when drafts are on screen. With no drafts it falls through
    // to params.error below, where it fills the empty list together with a retry.
    if (state.error && !state.drafts.isEmpty() && state.error != lastError_) {
        lastError_ = state.error;
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error),
                       AppToast::Options{.isError = true});
        notifier.clearError();
        return;
    }
    lastError_ = state.error;

    QPointer<SubReportPendingListSideSheet> self(this);
    // Wraps a notifier action for the list's callbacks: it does nothing once the sheet is gone,
    // and it looks the notifier up at call time instead of keeping a reference.
    auto guarded = [self](auto action) {
        return [self, action] {
            if (self) {
                action(self->container_.read(messageDraftListProvider(self->slug_)));
            }
        };
    };
    PendingListSheetParams params;
    params.isLoading = state.isLoading;
    params.itemCount = int(state.drafts.size());
    // The builder has to return a widget in any case, so a sheet that is gone yields an empty one.
    params.itemBuilder = [self](QWidget* context, int index) -> QWidget* {
        return self ? self->buildItem(context, index) : new QWidget(context);
    };
    params.isLoadingMore = state.isLoadingMore;
    params.loadMoreError = state.loadMoreError;
    // The task is dropped on purpose here and in the two retries: a QCoro task starts at once and
    // runs on without being awaited, and progress is reported through the state.
    params.onLoadMore =
        guarded([](MessageDraftListNotifier& n) { QCoro::Task<void> loading = n.loadMore(); });
    params.onRetryLoadMore =
        guarded([](MessageDraftListNotifier& n) { QCoro::Task<void> loading = n.retryLoadMore(); });
    params.emptyTitle = texts.conversationTexts().report_pending_empty_title();
    params.emptySubtitle = texts.conversationTexts().report_pending_empty_subtitle();
    params.error = state.drafts.isEmpty() ? state.error : std::nullopt;
    params.onRetry =
        guarded([](MessageDraftListNotifier& n) { QCoro::Task<void> loading = n.load(); });
    sheet_->setParams(std::move(params));
}

QWidget* SubReportPendingListSideSheet::buildItem(QWidget* context, int index) {
    // Reads the state anew instead of using the one onState had. The list may build a card later,
    // when drafts have been removed, so an index past the end gives an empty widget.
    const MessageDraftListState& state = container_.read(messageDraftListProvider(slug_)).state();
    if (index < 0 || index >= state.drafts.size()) {
        return new QWidget(context);
    }
    // A copy, since the edit and delete callbacks keep the draft after the state's list has
    // changed.
    const MessageDraft draft = state.drafts.at(index);
    QPointer<SubReportPendingListSideSheet> self(this);
    PendingListCardParams params;
    params.timestamp = draft.createdAt;
    params.body = buildContent(draft, context);
    params.onEdit = [self, draft] {
        if (self) {
            self->onEditPressed(draft);
        }
    };
    ProviderContainer* container = &container_;
    params.editWrapper = [container](QWidget* editButton) -> QWidget* {
        // Once the gate has dropped the button, a later grant shows nothing until the list is
        // built again.
        return new PermissionGate(
            *container, QStringLiteral("edit_message_draft"),
            [button = QPointer<QWidget>(editButton)]() -> QWidget* { return button.data(); });
    };
    params.onDelete = [self, draft] {
        if (self) {
            QCoro::Task<void> confirming = self->confirmDelete(draft);
        }
    };
    // While the id is in deletingIds the card shows its delete as running; the flag follows the
    // state, not the tap.
    params.isDeleting = state.deletingIds.contains(draft.id);
    if (draft.scheduledAt) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        params.schedulePill =
            new PendingSchedulePill(*draft.scheduledAt,
                                    texts.conversationTexts().report_scheduled_for(
                                        UtilDateTimeParser::formatDateWithAmPm(*draft.scheduledAt)),
                                    context);
    }
    auto* card = new PendingListCard(std::move(params), context);
    card->setObjectName(QStringLiteral("pending-draft-") + draft.id);
    return card;
}

QWidget* SubReportPendingListSideSheet::buildContent(const MessageDraft& draft, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Splits the stored message into its date range and the remaining text, so the dates appear as
    // a row of their own and not inside the preview.
    const ReportSplitSource split = container_.read(reportSplitBodyProvider(draft.message));
    if (split.from || split.to) {
        ReportDateRangeRow::Params range;
        range.from = split.from;
        range.to = split.to;
        range.compact = true;
        auto* row = new ReportDateRangeRow(std::move(range), box);
        row->setObjectName(QStringLiteral("pending-draft-range"));
        column->addWidget(row);
    }
    DeltaContentOptions options;
    // Without a separate source the whole message is previewed, cut to two lines.
    options.content = split.source.value_or(draft.message);
    options.maxLines = 2;
    options.overflow = DeltaOverflow::ellipsis;
    auto* content = new DeltaContent(&container_, options, box);
    content->setObjectName(QStringLiteral("pending-draft-body"));
    column->addWidget(content);
    return box;
}

void SubReportPendingListSideSheet::onEditPressed(const MessageDraft& draft) {
    // The lambda owns copies of the callback and the draft, because it runs after the sheet has
    // been closed and must not reach back into it.
    PendingListSideSheet::closeThen(this, [onEdit = onEdit_, draft] {
        if (onEdit) {
            onEdit(draft);
        }
    });
}

// The draft is taken by value: the coroutine is suspended while the question is open, and a
// reference could dangle by then.
QCoro::Task<void> SubReportPendingListSideSheet::confirmDelete(MessageDraft draft) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QPointer<SubReportPendingListSideSheet> self(this);
    QCoro::Task<bool> asking = PendingListSideSheet::confirmDelete(
        this, texts.conversationTexts().report_draft_delete_title(),
        texts.conversationTexts().report_draft_delete_message());
    const bool confirmed = co_await asking;
    // A refusal and a sheet closed in the meantime both end here. The test must come before
    // container_ and slug_ are used again, as both are members.
    if (!confirmed || !self) {
        co_return;
    }
    MessageDraftListNotifier& notifier = container_.read(messageDraftListProvider(slug_));
    // No result is handled here; success and failure arrive in onState as message keys.
    QCoro::Task<void> deleting = notifier.deleteDraft(draft.id);
    co_await deleting;
}
