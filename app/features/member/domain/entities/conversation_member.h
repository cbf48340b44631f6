#pragma once

#include <QString>

// A member of one conversation as its roster lists it; grows with the member feature.
struct ConversationMember {
    QString id;
    QString name;
    // The address of the member's photo; empty when there is none.
    QString profile;

    bool operator==(const ConversationMember&) const = default;
};
