#pragma once

#include <QString>

#include <array>
#include <optional>

class AppLocalizations;

// The notification sounds a user can choose. The id is what the preferences keep; the
// asset is played from the application's own assets.
class NotificationSound {
public:
    enum Value { liquidSync, crystalChime, wizardsWhisper };

    constexpr NotificationSound(Value value) : value_(value) {}

    // Every sound, in the order the settings list them.
    static const std::array<NotificationSound, 3>& values();
    // The sound with this id; liquidSync when none matches (or no id).
    static NotificationSound fromId(const std::optional<QString>& id);

    Value value() const { return value_; }
    QString id() const;
    // The display name; the same in every language.
    QString label(const AppLocalizations& texts) const;
    // "assets/sounds/<id>.mp3"
    QString asset() const;

    friend bool operator==(NotificationSound a, NotificationSound b) {
        return a.value_ == b.value_;
    }

private:
    Value value_;
};

// The two preferences of the sound settings: written by the settings, read by the desktop
// notifications. On when absent; an absent or unknown id reads as liquidSync.
namespace notification_sound_pref_keys {

inline QString soundOn() {
    return QStringLiteral("notification_sound_on");
}
inline QString soundId() {
    return QStringLiteral("notification_sound_id");
}

} // namespace notification_sound_pref_keys

// The buzz sound; not selectable.
inline QString buzzSoundAsset() {
    return QStringLiteral("assets/sounds/buzz_knock.wav");
}
