/*
 * Asks for a member's new name in a side sheet and hands it back through the navigator. A change
 * in the field runs refresh(), which gives the footer its action only while canApply() holds. The
 * footer and the callback given to the field both end in apply(), which pops the sheet with the
 * trimmed text; show() awaits that pop and converts the value.
 */
#include "features/member/presentation/widgets/edit_member_name_side_sheet.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/member/presentation/widgets/member_name_field.h"
#include "features/member/presentation/widgets/member_read_only_contact_fields.h"
#include "features/member/presentation/widgets/member_sheet_footer.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"
#include "shared/side_sheet/app_side_sheet.h"

#include "framework/navigation/navigator.h"

#include <QTimer>
#include <QVBoxLayout>

EditMemberNameSideSheet::EditMemberNameSideSheet(const QString& currentName,
                                                 const CompanyMember& member, QWidget* parent)
    : QWidget(parent), currentName_(currentName),
      field_(new MemberNameField(currentName, true, {}, [this] { apply(); })),
      footer_(new MemberSheetFooter(AppLocalizations::orEnglish(this).update())) {
    setObjectName(QStringLiteral("editMemberNameSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(new SideSheetBackHeader(
        AppLocalizations::orEnglish(this).memberTexts().member_edit_name()));
    // The initializer list created the field without a parent, so the sheet takes ownership here.
    field_->setParent(this);
    column->addWidget(field_);
    if (MemberReadOnlyContactFields::hasContactData(member)) {
        column->addWidget(new MemberReadOnlyContactFields(member, this));
    }
    column->addStretch();
    footer_->setParent(this);
    column->addWidget(footer_);
    connect(field_->field(), &CommonTextField::changed, this, [this] { refresh(); });
    refresh();
    // Focus waits for the next event loop turn, when the constructor has returned; with the sheet
    // as context, the timer is dropped if the sheet dies first.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* editor = field_->field()->editor()) {
            editor->setFocus();
        }
    });
}

// With "Anna" given, "Anna " and "   " are refused, while "Anna B" is accepted.
bool EditMemberNameSideSheet::canApply() const {
    const QString typed = field_->field()->text().trimmed();
    return !typed.isEmpty() && typed != currentName_.trimmed();
}

void EditMemberNameSideSheet::refresh() {
    if (canApply()) {
        footer_->setAction([this] { apply(); });
    } else {
        footer_->setAction(nullptr);
    }
}

void EditMemberNameSideSheet::apply() {
    // Checked again because the field's callback reaches this without passing through the footer's
    // gating.
    if (!canApply()) {
        return;
    }
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(field_->field()->text().trimmed());
    }
}

QCoro::Task<std::optional<QString>> EditMemberNameSideSheet::show(QWidget* context,
                                                                  const QString& currentName,
                                                                  const CompanyMember& member,
                                                                  double width) {
    // Both reference parameters are read before the first suspension, so they need not outlive the
    // await.
    auto* sheet = new EditMemberNameSideSheet(currentName, member);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 5});
    const QVariant result = co_await shown;
    co_return sheetResult<QString>(result);
}
