#pragma once

#include "features/member/domain/entities/profile_card.h"

#include <QString>

#include <optional>

class AppLocalizations;
class ProviderContainer;
class QWidget;

// Who a member is, as far as the message knows: used until the profile card supplies better.
struct ProfileQuickViewArgs {
    QString slug;
    bool isExternal = false;
    QString userId;
    QString name;
    std::optional<QString> avatar;
};

// What both quick view forms show, from the message's fallbacks and the loaded card (none
// while it loads or after it failed).
struct ProfileQuickViewFacts {
    QString name;
    // Empty when there is none.
    QString position;
    QString roleLabel;
    bool presenceShown = false;
    QString photo;
    QString email;

    // `fullSizePhoto`: the page prefers the card's full-size photo.
    static ProfileQuickViewFacts of(const ProfileQuickViewArgs& args, const ProfileCard* card,
                                    bool fullSizePhoto);
};

// The photo (cropped to cover `side` × `height`) or, without one, the name's initials on its
// sender colour. Without a container only the initials show.
QWidget* buildProfilePhoto(ProviderContainer* container, const QString& photo, const QString& name,
                           int width, int height, QWidget* parent);
