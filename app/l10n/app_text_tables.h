#pragma once

// Internal to app/l10n: the keys, their names and the per-language tables
// behind AppLocalizations. Includes every key list, so only the tables, the
// catalogue and their tests see a key being added.

#include "l10n/app_localizations.h"
#include "l10n/app_text_table.h"

// One value per key of every list, in keys/all.inc order.
enum class AppTextKey : int {
#define APP_TEXT(key) key,
#define APP_TEXT_WITH_NAME(key) key,
#include "l10n/keys/all.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME
};

inline constexpr std::size_t kAppTextKeyCount = 0
#define APP_TEXT(key) +1
#define APP_TEXT_WITH_NAME(key) +1
#include "l10n/keys/all.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME
    ;

inline constexpr std::array<std::string_view, kAppTextKeyCount> kAppTextKeyNames = {
#define APP_TEXT(key) #key,
#define APP_TEXT_WITH_NAME(key) #key,
#include "l10n/keys/all.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME
};

using AppTextEntry = l10n_detail::TextEntry<AppTextKey>;
using AppTextsByKey = std::array<const char*, kAppTextKeyCount>;

// UTF-8 texts in key order (app_texts_en.cpp, app_texts_my.cpp).
const AppTextsByKey& appTextsEn();
const AppTextsByKey& appTextsMy();
