#pragma once

#include "features/call/domain/entities/call_log_entry.h"
#include "features/call/domain/entities/call_transfer.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// Compared only for identity.
enum class ActiveCallPhase { ringing, calling, connecting, connected };
enum class CallToggle { record, mute, hold, speaker, keypad };
enum class CallRecording { off, recording, paused };

// The call as the screens draw it.
struct ActiveCall {
    CallDirection direction = CallDirection::outgoing;
    ActiveCallPhase phase = ActiveCallPhase::calling;
    // May be empty.
    QString peerName;
    // The number given to callMember for a call placed here; empty otherwise.
    QString number;
    // Empty when unknown.
    QString peerUserId;
    std::chrono::milliseconds elapsed{0};
    // The toggles that are on, in the order they were added.
    QList<CallToggle> toggles;
    bool hasServerCall = false;
    bool canSwitchSpeaker = false;
    bool isVideo = false;
    bool hasLocalVideo = false;
    bool cameraOn = false;
    bool isSharingScreen = false;
    bool canShareScreen = false;
    CallRecording recording = CallRecording::off;
    bool isRecordBusy = false;

    bool canControlRecording() const {
        return phase == ActiveCallPhase::connected && hasServerCall && !isRecordBusy;
    }
    // Recording starts only on audio calls.
    bool canRecord() const { return canControlRecording() && !isVideo; }
    bool canUse(CallToggle toggle) const;
    bool isOn(CallToggle toggle) const { return toggles.contains(toggle); }
    QString displayName() const { return peerName.isEmpty() ? number : peerName; }

    // Only `elapsed` and `toggles` change on a copy.
    ActiveCall withElapsed(std::chrono::milliseconds value) const;
    ActiveCall withToggles(QList<CallToggle> value) const;

    bool operator==(const ActiveCall&) const = default;
};

// The phone panel: the idle dial pad's number, the call shown, a transfer in progress or
// finished, and one error to show.
struct PhonePanelState {
    QString number;
    std::optional<ActiveCall> call;
    std::optional<CallTransfer> transfer;
    std::optional<FinishedTransfer> finished;
    // A message or server error key, shown once.
    std::optional<QString> error;

    // What the dial pad shows: the transfer's typed number while choosing a recipient.
    QString padNumber() const;

    // `call` and `transfer` are replaced only when given (a given none clears them); `number`
    // and `finished` are kept; `error` is always the given one, so a copy without an error
    // clears a pending one.
    struct Changes {
        std::optional<std::optional<ActiveCall>> call;
        std::optional<std::optional<CallTransfer>> transfer;
        std::optional<QString> error;
    };
    PhonePanelState copyWith(const Changes& changes) const;

    bool operator==(const PhonePanelState&) const = default;
};
