#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "shared/enums/notification_sound.h"

#include <memory>
#include <optional>

class SharedPrefUtils;

// Whether notifications make a sound and which one.
struct NotificationSettingsState {
    bool soundOn = true;
    NotificationSound sound = NotificationSound::liquidSync;

    NotificationSettingsState copyWith(std::optional<bool> soundOn,
                                       std::optional<NotificationSound> sound = {}) const {
        return {soundOn.value_or(this->soundOn), sound.value_or(this->sound)};
    }

    friend bool operator==(const NotificationSettingsState&,
                           const NotificationSettingsState&) = default;
};

// The sound settings, kept in the preferences that the desktop notifications read. A
// setting is written only when it changes, so an unknown stored id stays stored until
// another sound is chosen.
class NotificationSettingsNotifier : public Notifier<NotificationSettingsState> {
public:
    static constexpr char logName[] = "NotificationSettingsNotifier";

    explicit NotificationSettingsNotifier(std::shared_ptr<SharedPrefUtils> prefs);

    void setSoundOn(bool soundOn);
    void selectSound(NotificationSound sound);

protected:
    NotificationSettingsState build(Ref& ref) override;

private:
    bool prefsReady() const;

    std::shared_ptr<SharedPrefUtils> prefs_;
};

// Kept for the whole session.
extern const NotifierProvider<NotificationSettingsNotifier> notificationSettingsProvider;
