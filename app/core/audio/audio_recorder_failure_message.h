#pragma once

#include "core/audio/audio_recorder_state.h"

#include <QString>

class AppLocalizations;

// The kind of a failure to start recording, read from the error's text: a missing
// input device first, then a refused permission, else not supported.
AudioRecorderError classifyRecorderStartError(const QString& errorText);

// What the composer says about a recorder failure, in the catalogue's language.
class AudioRecorderFailureMessage {
public:
    static QString localizedMessage(const AudioRecorderFailure& failure,
                                    const AppLocalizations& texts);
};
