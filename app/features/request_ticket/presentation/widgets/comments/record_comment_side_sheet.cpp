#include "features/request_ticket/presentation/widgets/comments/record_comment_side_sheet.h"

#include "features/request_ticket/presentation/providers/record_comment_composer_notifier.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_look.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kDesktopWidth = 688;

double sheetWidth(const QWidget* context) {
    return ScreenSizeUtil::isDesktopSize(context) ? kDesktopWidth
                                                  : ScreenSizeUtil::getScreenWidth(context);
}

} // namespace

QCoro::Task<void> showRecordCommentSideSheet(QWidget* context, ProviderContainer& container,
                                             RecordCommentThread thread) {
    QPointer<QWidget> opener(context);
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    column->addWidget(new record_comment_pieces::SheetHeader(
        QStringLiteral("Comments"), QStringLiteral("0 Comments"),
        [sheet] { Navigator::of(sheet)->maybePop(); }));
    column->addStretch(1);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, sheetWidth(context));
    co_await shown;
    if (!opener) {
        co_return;
    }
    RecordCommentComposerNotifier& composer = container.read(recordCommentComposerProvider(thread));
    if (composer.state().isEditing()) {
        composer.cancelDraft();
    } else if (composer.state().isReplying()) {
        composer.cancelReply();
    }
}

QCoro::Task<void> showRecordCommentHistorySideSheet(QWidget* context, ProviderContainer& container,
                                                    RecordComment comment,
                                                    RecordCommentThread thread) {
    Q_UNUSED(container);
    Q_UNUSED(comment);
    Q_UNUSED(thread);
    auto* sheet = new QWidget;
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, sheetWidth(context));
    co_await shown;
}
