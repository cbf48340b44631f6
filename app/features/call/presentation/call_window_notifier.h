#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QPoint>

class ProviderContainer;
class QWidget;

// Where the floating call window stands for the current call.
struct CallWindowState {
    // The user moved the call out of the phone panel into the window.
    bool minimized = false;
    // The user closed the window for the current call.
    bool hidden = false;
    // The compact card's top-left corner in the window area.
    QPoint offset;
    bool operator==(const CallWindowState&) const = default;
};

// Starts afresh whenever a call comes or goes, so each call gets the default window and a
// Close lasts until the call ends.
class CallWindowNotifier : public Notifier<CallWindowState> {
public:
    void expand() { setState(CallWindowState{false, false, state().offset}); }
    void minimize() { setState(CallWindowState{true, false, state().offset}); }
    void hide() { setState(CallWindowState{false, true, state().offset}); }
    void moveTo(QPoint offset) {
        setState(CallWindowState{state().minimized, state().hidden, offset});
    }

protected:
    CallWindowState build(Ref& ref) override;
};

// Kept for the session.
extern const NotifierProvider<CallWindowNotifier> callWindowProvider;

// True while a call exists, the window is not hidden, and the call is minimized or no phone
// panel is mounted.
extern const Provider<bool> showsCallWindowProvider;

// Minimizes the call into the window; below desktop size it also leaves the phone page.
void minimizeCallWindow(QWidget* context, ProviderContainer& container);
