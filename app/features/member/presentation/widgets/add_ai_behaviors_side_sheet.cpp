#include "features/member/presentation/widgets/add_ai_behaviors_side_sheet.h"

#include "common_widget/scaffold/side_sheet_back_header.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"

#include <QLabel>
#include <QVBoxLayout>

AddAiBehaviorsSideSheet::AddAiBehaviorsSideSheet(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("addAiBehaviorsSideSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(new SideSheetBackHeader(texts.member_ai_add()));
    auto* note = new QLabel(texts.member_ai_behaviors_coming(), this);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch();
}

QCoro::Task<void> AddAiBehaviorsSideSheet::show(QWidget* context, std::optional<AiBehavior> current,
                                                CompanyMember member,
                                                std::function<void()> onDone) {
    Q_UNUSED(current);
    Q_UNUSED(member);
    Q_UNUSED(onDone);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, new AddAiBehaviorsSideSheet(), 420, {.sheetBorderRadius = 5});
    co_await shown;
}
