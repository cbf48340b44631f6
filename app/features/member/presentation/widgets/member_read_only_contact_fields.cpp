/*
 * Shows a member's e-mail and phone as disabled fields with an icon, built once from the member
 * given. The constructor skips an absent or empty value, and hasContactData applies the same test,
 * so a caller can ask beforehand whether the widget would hold anything.
 */
#include "features/member/presentation/widgets/member_read_only_contact_fields.h"

#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "features/member/domain/entities/company_member.h"
#include "features/member/presentation/widgets/member_field_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"

#include <QVBoxLayout>

MemberReadOnlyContactFields::MemberReadOnlyContactFields(const CompanyMember& member,
                                                         QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const auto add = [&](const QString& label, const QString& icon, const QString& value,
                         const QString& name) {
        // The gap goes in front of a pair, and only when something is already above it, so a
        // member with just a phone gets no blank space at the top.
        if (column->count() > 0) {
            column->addSpacing(10);
        }
        column->addWidget(new MemberFieldLabel(label, this));
        auto* field = new CommonTextField(this);
        field->setObjectName(name);
        field->setText(value);
        field->setPrefixIcon(new CommonSvg(icon, 16, 16));
        field->setEnabled(false);
        column->addWidget(field);
    };
    // An absent value becomes an empty one here, so a single isEmpty check covers both cases.
    const QString email = member.email.value_or(QString());
    const QString phone = member.phone.value_or(QString());
    if (!email.isEmpty()) {
        add(texts.memberTexts().member_email_label(), QStringLiteral("assets/svgs/email_icon.svg"),
            email, QStringLiteral("memberEmailField"));
    }
    if (!phone.isEmpty()) {
        add(texts.memberTexts().member_phone_label(), QStringLiteral("assets/svgs/phone_icon.svg"),
            phone, QStringLiteral("memberPhoneField"));
    }
}

// Has to stay in step with the two checks in the constructor: a further field added only there
// would be reported as no data for a member who has nothing else.
bool MemberReadOnlyContactFields::hasContactData(const CompanyMember& member) {
    return !member.email.value_or(QString()).isEmpty() ||
           !member.phone.value_or(QString()).isEmpty();
}
