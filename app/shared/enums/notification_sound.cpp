/*
 * Gives each notification sound its id, translated label and audio path. The id ties them
 * together: fromId searches by it and asset() builds the file name from it, so changing an id also
 * changes the file asked for and makes the old id read as liquidSync.
 */
#include "shared/enums/notification_sound.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"

const std::array<NotificationSound, 3>& NotificationSound::values() {
    // Built once, on the first call, so the returned reference stays valid between calls. The
    // count is part of the return type and must grow with the list.
    static const std::array<NotificationSound, 3> all = {NotificationSound(liquidSync),
                                                         NotificationSound(crystalChime),
                                                         NotificationSound(wizardsWhisper)};
    return all;
}

NotificationSound NotificationSound::fromId(const std::optional<QString>& id) {
    if (id) {
        for (const NotificationSound sound : values()) {
            if (sound.id() == *id) {
                return sound;
            }
        }
    }
    return liquidSync;
}

QString NotificationSound::id() const {
    switch (value_) {
    case crystalChime:
        return QStringLiteral("crystal_chime");
    case wizardsWhisper:
        return QStringLiteral("wizards_whisper");
    // Leaves the switch to share the return below, which also covers values outside the enum.
    case liquidSync:
        break;
    }
    return QStringLiteral("liquid_sync");
}

QString NotificationSound::label(const AppLocalizations& texts) const {
    switch (value_) {
    case crystalChime:
        return texts.shellTexts().notification_sound_crystal_chime();
    case wizardsWhisper:
        return texts.shellTexts().notification_sound_wizards_whisper();
    case liquidSync:
        break;
    }
    return texts.shellTexts().notification_sound_liquid_sync();
}

QString NotificationSound::asset() const {
    return QStringLiteral("assets/sounds/") + id() + QStringLiteral(".mp3");
}
