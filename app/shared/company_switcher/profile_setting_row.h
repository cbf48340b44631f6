/*
 * Leaves the row's behaviour to AccentMenuRow and adds only the icon and translated text.
 */
#pragma once

#include "shared/company_switcher/accent_menu_row.h"

// "Profile Setting" with its icon.
class ProfileSettingRow : public AccentMenuRow {
    Q_OBJECT
public:
    explicit ProfileSettingRow(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void retranslate() override;
};
