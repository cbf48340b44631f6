#pragma once

#include "features/member/domain/entities/company_bot.h"

#include <QString>

// A bot just created. `apiKey` is issued once; it is never stored or logged.
struct CreatedBot {
    CompanyBot bot;
    QString apiKey;

    bool operator==(const CreatedBot&) const = default;
};
