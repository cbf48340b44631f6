#include "features/conversation/presentation/widgets/create_conversation_side_sheet.h"

// Stands in until the sheet lands: it closes at once without creating anything.
QCoro::Task<void> CreateConversationSideSheet::show(QWidget*, ProviderContainer&,
                                                    CreateConversationCallback) {
    co_return;
}
