/*
 * Shows the pending memories held by a provider as cards inside a shared list sheet. Each state
 * the listener reports goes through onState(), which either turns a one-time message into a toast
 * and has the notifier clear it, or rebuilds the full parameter set for the inner sheet. The inner
 * sheet calls back into buildItem() by index, and that reads the provider again for the memory to
 * show. Edits leave through the owner's callback once the sheet has closed, while deletes are
 * confirmed and then passed to the notifier.
 */
#include "features/conversation/presentation/core_memory/widgets/core_memory_pending_list_side_sheet.h"

#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/pending_list/pending_list_card.h"
#include "common_widget/pending_list/pending_list_side_sheet.h"
#include "common_widget/pending_list/pending_schedule_pill.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_type_helpers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/util_date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Opaque colours for the light theme only, in 0xAARRGGBB order; the dark theme uses onSurface for
// both the icon and the preview.
constexpr QRgb kLightIcon = 0xFF979DD6;
constexpr QRgb kLightPreview = 0xFF1F2937;
constexpr int kTypeIconSize = 14;
} // namespace

CoreMemoryPendingListSideSheet::CoreMemoryPendingListSideSheet(ProviderContainer& container,
                                                               OnEdit onEdit, QWidget* parent)
    : QWidget(parent), container_(container), onEdit_(std::move(onEdit)) {
    setObjectName(QStringLiteral("coreMemoryPendingListSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Has to exist before the listener is registered, since onState() writes to it. It starts in
    // the loading look until the first parameters arrive.
    sheet_ = new PendingListSideSheet(PendingListSheetParams{.isLoading = true}, this);
    column->addWidget(sheet_);
    // Listening keeps the pending list alive while the sheet is open.
    container_.listen(coreMemoryPendingListProvider, this,
                      [this](const CoreMemoryListState& state) { onState(state); });
    // Applies the state the provider already holds, so that the list does not have to wait for the
    // next change.
    onState(container_.read(coreMemoryPendingListProvider).state());
}

CoreMemoryPendingListSideSheet::~CoreMemoryPendingListSideSheet() = default;

QCoro::Task<void> CoreMemoryPendingListSideSheet::open(QWidget* context,
                                                       ProviderContainer& container,
                                                       OnEdit onEdit) {
    auto* sheet = new CoreMemoryPendingListSideSheet(container, std::move(onEdit));
    QCoro::Task<void> shown = PendingListSideSheet::openBeside(context, sheet);
    co_await shown;
}

QWidget* CoreMemoryPendingListSideSheet::card(int index) const {
    return sheet_->itemWidget(index);
}

void CoreMemoryPendingListSideSheet::onState(const CoreMemoryListState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    CoreMemoryListNotifier& notifier = container_.read(coreMemoryPendingListProvider);
    if (state.successMessageKey && state.successMessageKey != lastSuccess_) {
        // The key is remembered before the notifier is told to drop it, so a state that still
        // carries it does not show a second toast. The early return skips the list update and
        // leaves it to a following state without a new message.
        lastSuccess_ = state.successMessageKey;
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.successMessageKey));
        notifier.consumeSuccessMessage();
        return;
    }
    // Follows the key back to null once it is cleared. That lets the same message show again: two
    // deletes in a row that both report the same key give two toasts, provided a state without a
    // key comes between them.
    lastSuccess_ = state.successMessageKey;
    // With items shown a failure is a toast; with none the sheet's error view keeps it.
    if (state.error && !state.memories.isEmpty() && state.error != lastError_) {
        lastError_ = state.error;
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error),
                       AppToast::Options{.isError = true});
        notifier.clearError();
        return;
    }
    // Also records an error that arrived while the list was empty. If items then appear with that
    // same error still set, it counts as already seen and is not repeated as a toast.
    lastError_ = state.error;

    QPointer<CoreMemoryPendingListSideSheet> self(this);
    // Wraps an action on the notifier into a callback that does nothing once the sheet is gone.
    // The notifier is read again on each call instead of being captured by reference.
    auto guarded = [self](auto action) {
        return [self, action] {
            if (self) {
                action(self->container_.read(coreMemoryPendingListProvider));
            }
        };
    };
    PendingListSheetParams params;
    params.isLoading = state.isLoading;
    params.itemCount = int(state.memories.size());
    // The builder returns a widget even when the sheet is gone: an empty one owned by the context.
    params.itemBuilder = [self](QWidget* context, int index) -> QWidget* {
        return self ? self->buildItem(context, index) : new QWidget(context);
    };
    params.isLoadingMore = state.isLoadingMore;
    params.loadMoreError = state.loadMoreError;
    // QCoro tasks start at once and go on running after their Task object is destroyed, so the
    // load is started here and not awaited. The retry callbacks below work the same way.
    params.onLoadMore =
        guarded([](CoreMemoryListNotifier& n) { QCoro::Task<void> loading = n.loadMore(); });
    params.onRetryLoadMore =
        guarded([](CoreMemoryListNotifier& n) { QCoro::Task<void> loading = n.retryLoadMore(); });
    params.emptyTitle = texts.conversationTexts().core_memory_pending_empty_title();
    params.emptySubtitle = texts.conversationTexts().core_memory_pending_empty_subtitle();
    // An error that was already shown as a toast can still be in the state next to items; it is
    // held back here so that the cards are not given up for the error view.
    params.error = state.memories.isEmpty() ? state.error : std::nullopt;
    params.onRetry =
        guarded([](CoreMemoryListNotifier& n) { QCoro::Task<void> loading = n.load(); });
    sheet_->setParams(std::move(params));
}

QWidget* CoreMemoryPendingListSideSheet::buildHeader(const CoreMemory& memory, QWidget* parent) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("pending-memory-type"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QColor tint = theme.isDark() ? theme.colorScheme.onSurface : QColor::fromRgba(kLightIcon);
    layout->addWidget(new CommonSvg(CoreMemoryTypeHelpers::typeIcon(memory.type), kTypeIconSize,
                                    kTypeIconSize, tint, row));
    auto* label = new QLabel(CoreMemoryTypeHelpers::labelFor(memory.type, texts), row);
    label->setObjectName(QStringLiteral("pending-memory-type-label"));
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}

// The state is read when the card is built, which can be later than the itemCount given to the
// sheet. If 5 items were announced and only 4 are left, index 4 gets an empty widget instead of
// reading past the end.
QWidget* CoreMemoryPendingListSideSheet::buildItem(QWidget* context, int index) {
    const CoreMemoryListState& state = container_.read(coreMemoryPendingListProvider).state();
    if (index < 0 || index >= state.memories.size()) {
        return new QWidget(context);
    }
    // A copy, because the callbacks below outlive this call: a card edits or deletes the memory it
    // was built for, even if the list has since shifted under its index.
    const CoreMemory memory = state.memories.at(index);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPointer<CoreMemoryPendingListSideSheet> self(this);
    PendingListCardParams params;
    params.timestamp = memory.createdAt;
    params.metaRow = buildHeader(memory, context);
    params.title = memory.title;
    // Tests the text and not the raw delta, so content made up only of spaces or line breaks gets
    // no preview body.
    if (!deltaToPlainText(memory.content).trimmed().isEmpty()) {
        DeltaContentOptions options;
        options.content = memory.content;
        options.maxLines = 2;
        options.overflow = DeltaOverflow::ellipsis;
        options.style.setForeground(theme.isDark() ? theme.colorScheme.onSurface
                                                   : QColor::fromRgba(kLightPreview));
        auto* preview = new DeltaContent(&container_, options, context);
        preview->setObjectName(QStringLiteral("pending-memory-preview"));
        params.body = preview;
    }
    params.onEdit = [self, memory] {
        if (self) {
            self->onEditPressed(memory);
        }
    };
    params.onDelete = [self, memory] {
        if (self) {
            // The Task object is dropped at once, but the coroutine carries on while the question
            // is open.
            QCoro::Task<void> confirming = self->confirmDelete(memory);
        }
    };
    // Looked up by id, so only the cards whose own delete is running are marked.
    params.isDeleting = state.deletingIds.contains(memory.id);
    if (memory.scheduledAt) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        params.schedulePill = new PendingSchedulePill(
            *memory.scheduledAt,
            texts.conversationTexts().core_memory_scheduled_for(
                UtilDateTimeParser::formatDateWithAmPm(*memory.scheduledAt)),
            context);
    }
    auto* card = new PendingListCard(std::move(params), context);
    card->setObjectName(QStringLiteral("pending-memory-") + memory.id);
    return card;
}

void CoreMemoryPendingListSideSheet::onEditPressed(const CoreMemory& memory) {
    // Captures copies of the callback and the memory and not this, because the sheet may no longer
    // exist when the action runs after closing.
    PendingListSideSheet::closeThen(this, [onEdit = onEdit_, memory] {
        if (onEdit) {
            onEdit(memory);
        }
    });
}

// Takes the memory by value: the coroutine suspends while the user decides, and the card whose
// handler supplied it may be rebuilt or destroyed by then.
QCoro::Task<void> CoreMemoryPendingListSideSheet::confirmDelete(CoreMemory memory) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QPointer<CoreMemoryPendingListSideSheet> self(this);
    QCoro::Task<bool> asking = PendingListSideSheet::confirmDelete(
        this, texts.conversationTexts().core_memory_delete_title(),
        texts.conversationTexts().core_memory_delete_message());
    const bool confirmed = co_await asking;
    // The sheet can be closed during the question, so self is checked before container_ is used.
    // Declining and a vanished sheet both end without a delete.
    if (!confirmed || !self) {
        co_return;
    }
    CoreMemoryListNotifier& notifier = container_.read(coreMemoryPendingListProvider);
    QCoro::Task<void> deleting = notifier.deleteMemory(memory.id);
    // No member is used after this wait, so the sheet may go away while the delete is still
    // running.
    co_await deleting;
}
