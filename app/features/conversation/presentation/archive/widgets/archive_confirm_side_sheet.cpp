#include "features/conversation/presentation/archive/widgets/archive_confirm_side_sheet.h"

// Stands in until the confirmation lands: it closes at once, archiving nothing.
QCoro::Task<bool> ArchiveConfirmSideSheet::show(QWidget*, ProviderContainer&, Conversation, bool) {
    co_return false;
}
