/*
 * Builds a centred title page for core memories with a button to the pending items, and a side
 * sheet that carries the same title. The button opens the pending list, and choosing an item there
 * leads on to the editor sheet. Both sheets are opened as coroutines whose results nobody waits
 * for, so the callbacks check that the page still exists.
 */
#include "features/conversation/presentation/pages/chat_report_stand_ins.h"

#include "common_widget/common_button.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_pending_list_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QLabel* chatReportStandInTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

CoreMemoryDetailPage::CoreMemoryDetailPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("coreMemoryDetailPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        chatReportStandInTitle(AppLocalizations::orEnglish(parent).my_core_memory(), this));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    // Created without a parent; adding it to the layout below makes the page its owner.
    auto* pending = new CommonButton(texts.conversationTexts().core_memory_pending_open());
    pending->setObjectName(QStringLiteral("coreMemoryPendingOpen"));
    // The callbacks can run after the page is gone, so they hold a guarded pointer that turns null
    // with it. The container has no such guard and must outlive the button and the open sheet.
    QPointer<CoreMemoryDetailPage> self(this);
    ProviderContainer* shared = &container;
    pending->setOnPressed([self, shared] {
        if (!self) {
            return;
        }
        // Dropping the task does not cancel the sheet: a QCoro coroutine runs on after its Task
        // object is destroyed. The chosen item is ignored, so every choice opens the same editor
        // sheet.
        QCoro::Task<void> opening =
            CoreMemoryPendingListSideSheet::open(self, *shared, [self](const CoreMemory&) {
                if (self) {
                    showCreateCoreMemorySideSheet(self);
                }
            });
        Q_UNUSED(opening);
    });
    layout->addWidget(pending, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

// `context` supplies the texts, the screen size and the place where the sheet opens. The content
// has no parent here and is handed over to the sheet.
void showCreateCoreMemorySideSheet(QWidget* context) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("createCoreMemorySideSheet"));
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(
        chatReportStandInTitle(AppLocalizations::orEnglish(context).my_core_memory(), content));
    // On desktop sizes the sheet takes 60 % of the screen width, for example 900 of 1500; on other
    // sizes it takes the full width.
    const double width = ScreenSizeUtil::getScreenWidth(context) *
                         (ScreenSizeUtil::isDesktopSize(context) ? 0.6 : 1.0);
    QCoro::Task<QVariant> opening = AppSideSheet::right(context, content, width);
    Q_UNUSED(opening);
}
