#pragma once

#include "shared/company_switcher/menu_user_row.h"

// MenuUserRow on a lightly tinted background, in the card of users without a company.
class ExternalCardUserRow : public MenuUserRow {
    Q_OBJECT
public:
    ExternalCardUserRow(ProviderContainer& container, std::function<void()> onTap,
                        QWidget* parent = nullptr);
};
