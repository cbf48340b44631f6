#pragma once

#include "features/conversation/presentation/chat/pages/chat_display_items.h"

// The report list's rows (oldest first): a day row before the first report of each local
// calendar day, then the reports. Reports are never folded, so the chat page's row helpers
// (keys, days, the initial index, anchor lookups) apply to these rows unchanged.
QList<ChatDisplayItem> buildReportDisplayItems(const MessageList& messages);
