/*
 * Fills the frame's column with a padded create-company button, a divider and the tinted user row.
 * Both clicks close the menu's route with an ExternalMenuResult wrapped in a QVariant;
 * ExternalConversationCard waits for that value and acts on it, so this card opens no page itself.
 */
#include "shared/company_switcher/external_conversation_menu_card.h"

#include "common_widget/decor/common_divider.h"
#include "shared/company_switcher/company_menu_route.h"
#include "shared/company_switcher/create_company_dashed_button.h"
#include "shared/company_switcher/external_card_user_row.h"
#include "shared/company_switcher/menu_result.h"

#include <QVBoxLayout>

ExternalConversationMenuCard::ExternalConversationMenuCard(ProviderContainer& container,
                                                           QWidget* parent)
    : MenuCardFrame(parent) {
    setObjectName(QStringLiteral("externalConversationMenuCard"));
    auto* padding = new QWidget;
    auto* layout = new QVBoxLayout(padding);
    layout->setContentsMargins(12, 12, 12, 8);
    layout->addWidget(new CreateCompanyDashedButton([this] {
        closeCompanyMenu(this, QVariant::fromValue(ExternalMenuResult::createCompany));
    }));
    column()->addWidget(padding);
    column()->addWidget(new CommonDivider);
    column()->addWidget(new ExternalCardUserRow(container, [this] {
        closeCompanyMenu(this, QVariant::fromValue(ExternalMenuResult::profile));
    }));
}

// Adds room for the shadow on both sides: 260 + 2 * 8 = 276, which leaves the visible card 260
// wide.
QSize ExternalConversationMenuCard::sizeHint() const {
    return {kWidth + 2 * kShadow, MenuCardFrame::sizeHint().height()};
}
