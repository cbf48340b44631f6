#pragma once

#include <QString>

enum class CallLineState {
    available,
    ringing,
    progressing,
    talking,
    holding,
    unavailable,
    unknown
};

// Exact, case-sensitive match of the wire texts; anything else is `unknown`.
CallLineState callLineStateFromText(const QString& text);

// A member's presence as the call screens summarise it.
enum class CallPeerStatus { available, busy, offline };

// One member's call presence.
struct CallPresence {
    QString userId;
    bool hasAccount = false;
    bool connected = false;
    bool doNotDisturb = false;
    CallLineState lineState = CallLineState::unknown;

    // The first rule that applies: no line or not registered is offline; do-not-disturb or a
    // line in a call is busy; an unavailable line is offline; anything else is available.
    CallPeerStatus status() const;
    bool operator==(const CallPresence&) const = default;

private:
    bool isLineInCall() const;
};
