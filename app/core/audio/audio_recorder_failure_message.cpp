/*
 * Sorts the error text of a failed recording start into a kind and words recorder failures for the
 * user. The classifier yields just three kinds: no microphone, permission denied or not supported.
 * The other kinds must be set by whoever reports the failure, and the message function covers them
 * all.
 */
#include "core/audio/audio_recorder_failure_message.h"

#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/shell_texts.h"

// A missing device is checked first, so "No input device: access denied" gives noMicrophone. Text
// that matches nothing, such as "recording not supported: no media plug-in", gives notSupported.
AudioRecorderError classifyRecorderStartError(const QString& errorText) {
    const QString l = errorText.toLower();
    if (l.contains(QLatin1String("input device not found")) ||
        l.contains(QLatin1String("no audio input")) ||
        l.contains(QLatin1String("no input device"))) {
        return AudioRecorderError::noMicrophone;
    }
    if (l.contains(QLatin1String("permission")) || l.contains(QLatin1String("denied"))) {
        return AudioRecorderError::permissionDenied;
    }
    return AudioRecorderError::notSupported;
}

QString AudioRecorderFailureMessage::localizedMessage(const AudioRecorderFailure& failure,
                                                      const AppLocalizations& texts) {
    // Used by the prefixed messages, which append it as it is, untranslated; the permission and
    // microphone messages stand alone and ignore it.
    const QString& detail = failure.detail;
    switch (failure.error) {
    case AudioRecorderError::permissionRequired:
        return texts.shellTexts().microphone_permission_required();
    case AudioRecorderError::permissionDenied:
        return texts.shellTexts().microphone_permission_denied();
    case AudioRecorderError::noMicrophone:
        return texts.shellTexts().no_microphone_found();
    case AudioRecorderError::notSupported:
        return texts.shellTexts().audio_recording_not_supported_prefix() + detail;
    case AudioRecorderError::recordingFailed:
        return texts.shellTexts().recording_failed_prefix() + detail;
    case AudioRecorderError::stopFailed:
        return texts.shellTexts().failed_to_stop_recording_prefix() + detail;
    case AudioRecorderError::playFailed:
        return texts.shellTexts().failed_to_play_audio_prefix() + detail;
    // Leaves the switch because its detail is resolved through the catalogue below instead of
    // being appended raw.
    case AudioRecorderError::uploadFailed:
        break;
    }
    // The detail is the server's message or error key.
    return texts.shellTexts().failed_to_upload_audio_prefix() +
           AppLocalizationsExt::resolve_api_error(texts, detail);
}
