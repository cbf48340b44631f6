/*
 * Turns messages into list rows in one pass, putting a date row in front whenever the local day
 * changes from the message before.
 */
#include "features/conversation/presentation/report/pages/report_display_items.h"

QList<ChatDisplayItem> buildReportDisplayItems(const MessageList& messages) {
    QList<ChatDisplayItem> items;
    // Leaves room for date rows to avoid regrowing: 80 messages reserve 80 + 10 + 1 = 91.
    items.reserve(messages.size() + messages.size() / 8 + 1);
    LocalDayRun days;
    std::optional<QDate> currentDay;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const MessageList::Item& item = messages.itemAt(i);
        const QDate day = days.dayOf(item->createdAt);
        if (!currentDay || *currentDay != day) {
            items.append(ChatDateItem{day});
            currentDay = day;
        }
        items.append(ChatMessageItem{item});
    }
    return items;
}
