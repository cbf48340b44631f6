#pragma once

#include <QString>

#include <optional>

// The roles a member can hold in a conversation, beside the member's company role.
// Labels are the same in every language.
class ConversationRole {
public:
    enum Value { owner, admin, observer, participant };

    static QString key(Value role);
    static QString label(Value role);
    // The role whose key equals `key` lower-cased; none for none or an unknown key.
    static std::optional<Value> fromKey(const std::optional<QString>& key);
    // The label of a known key; the empty key unchanged; any other key with its first
    // character upper-cased.
    static QString labelFor(const QString& key);
};
