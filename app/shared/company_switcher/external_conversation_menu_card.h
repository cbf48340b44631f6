#pragma once

#include "shared/company_switcher/menu_card_frame.h"

class ProviderContainer;

// The smaller menu of users without a company, 260 wide: the create-company button and
// the own profile; a choice closes the menu's route with an ExternalMenuResult.
class ExternalConversationMenuCard : public MenuCardFrame {
    Q_OBJECT
public:
    explicit ExternalConversationMenuCard(ProviderContainer& container, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    static constexpr int kWidth = 260;
};
