#pragma once

#include <QString>

class AppLocalizations;

// How a call is handed to another member: after a consultation, or at once.
enum class CallTransferMode { attended, blind };

// The text the backend receives.
inline QString callTransferModeWord(CallTransferMode mode) {
    return mode == CallTransferMode::attended ? QStringLiteral("attended")
                                              : QStringLiteral("blind");
}

// The mode's title and hint in the current language.
struct CallTransferModeApi {
    static QString localizedTitle(CallTransferMode mode, const AppLocalizations& texts);
    static QString localizedHint(CallTransferMode mode, const AppLocalizations& texts);
};
