#pragma once

#include "core/audio/audio_player_state.h"

#include <QString>

class AppLocalizations;

// The kind of a playback failure, read from the error's text (first match wins).
AudioPlaybackError classifyAudioError(const QString& errorText);

// What a clip's view says about a failure, in the catalogue's language.
class AudioPlaybackFailureMessage {
public:
    static QString localizedMessage(AudioPlaybackError error, const AppLocalizations& texts);
};
