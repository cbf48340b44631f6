/*
 * Answers the message list's questions for the report page and carries out the jump to a report.
 * The list asks for rows, an object name, the unread marker and whether to mark reports seen. The
 * jump runs the other way: it loads a message through the notifier, finds its row and scrolls the
 * view there after a frame.
 */
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/pages/report_detail_page_state.h"
#include "features/conversation/presentation/report/pages/report_display_items.h"
#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"
#include "features/conversation/presentation/widgets/message_list/message_list_view.h"

#include <QPointer>

// ---- the list's delegate ----

QList<ChatDisplayItem> ReportDetailPage::State::displayItems(const MessageList& messages) const {
    return buildReportDisplayItems(messages);
}

QString ReportDetailPage::State::listObjectName() const {
    return QStringLiteral("report-list-") + slug_;
}

void ReportDetailPage::State::raiseListOverlays() {
    if (datePill_) {
        datePill_->raise();
    }
}

std::optional<LastSeen> ReportDetailPage::State::unreadMarker(const MessageState& state) const {
    return state.lastSeen;
}

bool ReportDetailPage::State::marksSeenNow(const MessageState& state) const {
    return state.syncStatus != MessageSyncStatus::syncing;
}

// ---- jump to a report ----

void ReportDetailPage::State::scrollToMessageById(const QString& messageId) {
    QCoro::Task<void> jumping = scrollToMessageByIdTask(messageId);
}

// Takes the id by value because the coroutine frame must own it across the co_await; a reference
// could dangle once the caller returns.
QCoro::Task<void> ReportDetailPage::State::scrollToMessageByIdTask(QString messageId) {
    const QPointer<ReportDetailPage> mounted(&page_);
    if (!messageNotifier_) {
        co_return;
    }
    MessageNotifier* notifier = messageNotifier_;
    QCoro::Task<bool> loading = notifier->ensureMessageLoaded(messageId);
    const bool loaded = co_await loading;
    // The page may have been destroyed during the wait, so this test comes before any member is
    // read.
    if (!mounted || !loaded) {
        co_return;
    }
    const QList<ChatDisplayItem> items = buildReportDisplayItems(messageState().messages);
    const qsizetype k = findMessageItemIndex(items, messageId);
    if (k < 0) {
        co_return;
    }
    // Rows are built oldest first while the view counts from the newest, so the index is mirrored:
    // with 10 rows, k = 7 gives 10 - 1 - 7 = 2.
    const int index = int(items.size() - 1 - k);
    afterFrame([this, index] {
        if (listView_->isAttached()) {
            QCoro::Task<void> scrolling = listView_->scrollController().scrollTo(
                index, 0.5, std::chrono::milliseconds(jumpScrollMs));
        }
    });
}
