#pragma once

#include <QString>

#include <optional>

// The one rule for contact phone numbers, for a home country whose code is 95: home numbers
// come out as "0…", foreign ones as "+<digits>", anything without a digit as nothing.
struct ContactPhoneNormalizer {
    static std::optional<QString> normalize(const std::optional<QString>& input);
};
