/*
 * Holds the two sound settings in memory and carries changes over to the preferences. The build
 * step reads both values if the preferences are loaded; each setter then compares with the state,
 * publishes the new value and starts a write that nobody waits for. With preferences not loaded, a
 * change still takes effect in the state but is logged instead of stored.
 */
#include "features/notification/presentation/providers/notification_settings_notifier.h"

#include "core/logging/dev_log.h"
#include "utils/shared_pref_utils.h"

NotificationSettingsNotifier::NotificationSettingsNotifier(std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

bool NotificationSettingsNotifier::prefsReady() const {
    return prefs_ && prefs_->isLoaded();
}

NotificationSettingsState NotificationSettingsNotifier::build(Ref&) {
    // Without loaded preferences the struct's own defaults apply: sound on, liquidSync.
    if (!prefsReady()) {
        return {};
    }
    return {prefs_->getBool(notification_sound_pref_keys::soundOn(), true).value_or(true),
            NotificationSound::fromId(prefs_->getString(notification_sound_pref_keys::soundId()))};
}

void NotificationSettingsNotifier::setSoundOn(bool soundOn) {
    if (state().soundOn == soundOn) {
        return;
    }
    setState(state().copyWith(soundOn));
    if (!prefsReady()) {
        devLogAs<NotificationSettingsNotifier>(
            QStringLiteral("preferences not loaded; sound on/off is not stored"));
        return;
    }
    // Not awaited: the setting is already in effect, the file catches up.
    QCoro::Task<bool> saving = prefs_->saveBool(notification_sound_pref_keys::soundOn(), soundOn);
    Q_UNUSED(saving);
}

void NotificationSettingsNotifier::selectSound(NotificationSound sound) {
    if (state().sound == sound) {
        return;
    }
    // The nullopt keeps the current on/off value, so choosing another sound while sound is off
    // leaves it off.
    setState(state().copyWith(std::nullopt, sound));
    if (!prefsReady()) {
        devLogAs<NotificationSettingsNotifier>(
            QStringLiteral("preferences not loaded; the sound is not stored"));
        return;
    }
    QCoro::Task<bool> saving =
        prefs_->saveString(notification_sound_pref_keys::soundId(), sound.id());
    Q_UNUSED(saving);
}

const NotifierProvider<NotificationSettingsNotifier> notificationSettingsProvider(
    [] { return std::make_unique<NotificationSettingsNotifier>(SharedPrefUtils::instance()); },
    {.name = "notificationSettings"});
