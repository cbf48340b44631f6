#include "features/task/presentation/widgets/task_detail_page_opener.h"

#include "common_widget/scaffold/side_sheet_back_header.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/text_look.h"

#include <QLabel>
#include <QVBoxLayout>

TaskDetailStandInPage::TaskDetailStandInPage(QString taskId, QWidget* parent)
    : QWidget(parent), taskId_(std::move(taskId)) {
    setObjectName(QStringLiteral("taskDetailStandInPage"));
    setAutoFillBackground(true);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);
    QString title = texts.todoTexts().task_detail_title();
    column->addWidget(
        new SideSheetBackHeader(title.replace(QLatin1String("{id}"), taskId_), {}, nullptr, this));
    auto* message = new QLabel(texts.todoTexts().task_detail_not_available(), this);
    message->setObjectName(QStringLiteral("taskDetailStandInMessage"));
    message->setWordWrap(true);
    applyTextStyle(message, appTextTheme(message).bodyMedium);
    applyTextColor(message, AppTextColorRole::onSurfaceVariant);
    column->addWidget(message);
    column->addStretch();
}

Route* openTaskDetailPage(QWidget* context, ProviderContainer& container, const QString& taskId) {
    // The detail page will read the task's notifiers from the container.
    Q_UNUSED(container);
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        return nullptr;
    }
    return navigator->push(
        new PageRoute(new TaskDetailStandInPage(taskId), QStringLiteral("taskDetail"), taskId));
}
