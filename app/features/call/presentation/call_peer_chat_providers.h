#pragma once

#include "features/call/domain/entities/call_log_entry.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class ProviderContainer;
class QWidget;

struct CallPeerChatState {
    // The id of the history entry whose chat is being started.
    std::optional<QString> startingCallId;
    // The message of the last failed start.
    std::optional<QString> error;

    bool operator==(const CallPeerChatState&) const = default;
};

// Starts the personal chat with the other party of a history entry; one start at a time.
class CallPeerChatNotifier : public Notifier<CallPeerChatState> {
public:
    // The conversation's slug, or nothing (a start already runs, the start failed, or the
    // notifier went meanwhile).
    QCoro::Task<std::optional<QString>> startChat(CallLogEntry entry);
    void clearError();

protected:
    CallPeerChatState build(Ref&) override { return {}; }
};

// Released with the last screen that watches it.
extern const NotifierProvider<CallPeerChatNotifier> callPeerChatProvider;

// Starts the chat with the entry's peer and opens the conversation. With `closeSheet`, the
// sheet holding `context` closes first and the conversation opens from its navigator. A
// failure stays in callPeerChatProvider for the history column to show.
QCoro::Task<void> openPeerChat(QWidget* context, ProviderContainer& container, CallLogEntry entry,
                               bool closeSheet = false);
