/*
 * Maps a line's wire text to a state and reduces a member's presence to one status through ordered
 * early returns.
 */
#include "features/call/domain/entities/call_presence.h"

CallLineState callLineStateFromText(const QString& text) {
    struct Word {
        const char* text;
        CallLineState state;
    };
    static constexpr Word words[] = {
        {"available", CallLineState::available},     {"ringing", CallLineState::ringing},
        {"progressing", CallLineState::progressing}, {"talking", CallLineState::talking},
        {"holding", CallLineState::holding},         {"unavailable", CallLineState::unavailable},
    };
    for (const Word& word : words) {
        if (text == QLatin1String(word.text)) {
            return word.state;
        }
    }
    return CallLineState::unknown;
}

bool CallPresence::isLineInCall() const {
    return lineState == CallLineState::ringing || lineState == CallLineState::progressing ||
           lineState == CallLineState::talking || lineState == CallLineState::holding;
}

CallPeerStatus CallPresence::status() const {
    if (!hasAccount || !connected) {
        return CallPeerStatus::offline;
    }
    // Tested before the unavailable line, so do-not-disturb on an unavailable line gives busy, not
    // offline.
    if (doNotDisturb || isLineInCall()) {
        return CallPeerStatus::busy;
    }
    if (lineState == CallLineState::unavailable) {
        return CallPeerStatus::offline;
    }
    // An unrecognised wire text arrives here as unknown, so a connected member with an account and
    // no do-not-disturb still shows as available.
    return CallPeerStatus::available;
}
