#pragma once

// Internal to app/l10n: the server-error table behind AppLocalizationsExt.

#include "l10n/app_text_table.h"

#include <QString>

// One value per message code of api_error_keys.inc, in list order.
enum class ApiErrorKey : int {
#define API_ERROR_KEY(key) key,
#include "l10n/api_error_keys.inc"
#undef API_ERROR_KEY
};

inline constexpr std::size_t kApiErrorKeyCount = 0
#define API_ERROR_KEY(key) +1
#include "l10n/api_error_keys.inc"
#undef API_ERROR_KEY
    ;

inline constexpr std::array<std::string_view, kApiErrorKeyCount> kApiErrorKeyNames = {
#define API_ERROR_KEY(key) #key,
#include "l10n/api_error_keys.inc"
#undef API_ERROR_KEY
};

using ApiErrorEntry = l10n_detail::TextEntry<ApiErrorKey>;
using ApiErrorTextsByKey = std::array<const char*, kApiErrorKeyCount>;

// UTF-8 texts in key order (api_error_texts_en.cpp, api_error_texts_my.cpp).
const ApiErrorTextsByKey& apiErrorTextsEn();
const ApiErrorTextsByKey& apiErrorTextsMy();
