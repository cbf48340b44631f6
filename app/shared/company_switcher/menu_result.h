#pragma once

#include "features/company/domain/company.h"

#include <QMetaType>

#include <variant>

// What the menu card closes with besides a company.
enum class MenuResult { profile, personalSetting, createCompany };

// What the card for users without a company closes with.
enum class ExternalMenuResult { profile, createCompany };

// A choice in the menu card: a company to switch to, or one of the account entries.
using MenuChoice = std::variant<Company, MenuResult>;

Q_DECLARE_METATYPE(MenuChoice)
Q_DECLARE_METATYPE(ExternalMenuResult)
