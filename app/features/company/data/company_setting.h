#pragma once

#include <QString>

// One key/value setting of the current company (e.g. `chatting_policy` = "restrict").
struct CompanySetting {
    QString key;
    QString value;

    bool operator==(const CompanySetting&) const = default;
};

// Known keys, with what readers assume when the key is missing.
namespace company_setting_keys {
inline constexpr char chattingPolicy[] = "chatting_policy"; // "restrict" | "non_restrict"
inline constexpr char chattingPolicyDefault[] = "non_restrict";
inline constexpr char transparencyPolicy[] = "transparency_policy"; // "transparency" | "privacy"
inline constexpr char transparencyPolicyDefault[] = "transparency";
} // namespace company_setting_keys
