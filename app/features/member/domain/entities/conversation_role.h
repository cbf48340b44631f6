#pragma once

#include <QString>

class AppLocalizations;

// The roles a member can hold in a conversation.
class ConversationRole {
public:
    // The label of a known role key (owner, admin, observer, participant, any case); any
    // other non-empty key with its first letter upper-cased; the empty key unchanged.
    static QString labelFor(const AppLocalizations& texts, const QString& key);
};
