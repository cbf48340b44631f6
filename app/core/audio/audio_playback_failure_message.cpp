/*
 * Turns the text of a playback error into one of a few kinds, and a kind into the sentence a view
 * shows. The player notifier keeps only the kind in its state. The wording is then looked up in
 * whichever catalogue the caller passes.
 */
#include "core/audio/audio_playback_failure_message.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"

// Substring checks run from top to bottom, so order decides when several fit: "connection timeout"
// contains "io" and gives network, not timedOut. Empty text matches nothing and gives unknown.
AudioPlaybackError classifyAudioError(const QString& errorText) {
    const QString& t = errorText;
    const QString l = errorText.toLower();
    const auto has = [](const QString& text, const char* part) {
        return text.contains(QLatin1String(part));
    };
    if (has(t, "-1005") || has(l, "network") || has(l, "io")) {
        return AudioPlaybackError::network;
    }
    if (has(t, "-1004") || has(l, "malformed")) {
        return AudioPlaybackError::corrupted;
    }
    if (has(t, "-1002") || has(l, "unsupported")) {
        return AudioPlaybackError::unsupportedFormat;
    }
    if (has(t, "-1001") || has(l, "timeout")) {
        return AudioPlaybackError::timedOut;
    }
    if (has(l, "404") || has(l, "not found")) {
        return AudioPlaybackError::notFound;
    }
    return AudioPlaybackError::unknown;
}

QString AudioPlaybackFailureMessage::localizedMessage(AudioPlaybackError error,
                                                      const AppLocalizations& texts) {
    switch (error) {
    case AudioPlaybackError::network:
        return texts.shellTexts().audio_network_error();
    case AudioPlaybackError::corrupted:
        return texts.shellTexts().audio_file_corrupted();
    case AudioPlaybackError::unsupportedFormat:
        return texts.shellTexts().audio_format_not_supported();
    case AudioPlaybackError::timedOut:
        return texts.shellTexts().audio_timed_out();
    case AudioPlaybackError::notFound:
        return texts.shellTexts().audio_file_not_found();
    // Leaves the switch for the general message below; without a default label, compilers can warn
    // about a kind that has no case.
    case AudioPlaybackError::unknown:
        break;
    }
    return texts.shellTexts().audio_unable_to_play();
}
