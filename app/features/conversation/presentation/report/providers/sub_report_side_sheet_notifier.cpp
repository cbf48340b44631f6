#include "features/conversation/presentation/report/providers/sub_report_side_sheet_notifier.h"

#include "features/conversation/presentation/report/providers/report_providers.h"

SubReportSideSheetState SubReportSideSheetNotifier::build(Ref& ref) {
    drafts_ = ref.watch(subReportDraftPersistenceServiceProvider);
    return SubReportSideSheetState{};
}
