/*
 * Builds a column with a bold title at the top and a wrapped note centred in the space below,
 * hands it to the right-hand side sheet and waits for that sheet's task to finish.
 */
#include "features/conversation/presentation/report/widgets/members_side_sheet_stand_in.h"

#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

QCoro::Task<void> MembersSideSheet::show(QWidget* context, QString slug, bool isExternal) {
    Q_UNUSED(isExternal);
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("membersSideSheet"));
    // The slug is only kept as a property of the widget; nothing in this method reads it.
    content->setProperty("slug", slug);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    auto* title = new QLabel(texts.org_members_header(), content);
    QFont bold = title->font();
    bold.setPixelSize(16);
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    column->addWidget(title);
    column->addStretch(1);
    auto* note = new QLabel(texts.report_members_coming(), content);
    note->setObjectName(QStringLiteral("membersSideSheetNote"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addStretch(1);
    // Outside desktop sizes the sheet takes the full width of the window that holds the context
    // widget.
    const double width =
        ScreenSizeUtil::isDesktopSize(context) ? kDesktopWidth : double(context->window()->width());
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, content, width);
    co_await shown;
}
