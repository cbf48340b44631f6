#pragma once

#include "shared/company_switcher/accent_menu_row.h"

// "Company Settings" with the building icon.
class CompanySettingsRow : public AccentMenuRow {
    Q_OBJECT
public:
    explicit CompanySettingsRow(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void retranslate() override;
};
