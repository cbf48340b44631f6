/*
 * Keeps the floating window's state in step with the phone and derives from it whether the window
 * shows. The notifier resets itself when a call appears or goes, and the visibility provider
 * combines that state with the presence of a call and the number of mounted panels.
 */
#include "features/call/presentation/call_window_notifier.h"

#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"
#include "utils/layout/screen_size_util.h"

#include <memory>

CallWindowState CallWindowNotifier::build(Ref& ref) {
    // Seeded with the present state, so the first phone change during a running call does not
    // count as a new call.
    auto hadCall = std::make_shared<bool>(ref.read(sipPhoneProvider).state().call.has_value());
    ref.listen(sipPhoneProvider, [this, hadCall](const SipPhoneState& phone) {
        const bool hasCall = phone.call.has_value();
        if (hasCall != *hadCall) {
            *hadCall = hasCall;
            setState(CallWindowState{});
        }
    });
    return CallWindowState{};
}

const NotifierProvider<CallWindowNotifier> callWindowProvider({.name = "callWindow"});

namespace {

// Whether the phone has a call, so the window follows only that part of the phone state.
const Provider<bool> callWindowHasCallProvider(
    [](Ref& ref) { return ref.watch(sipPhoneProvider).state().call.has_value(); },
    {.name = "callWindowHasCall", .autoDispose = true});

} // namespace

const Provider<bool> showsCallWindowProvider(
    [](Ref& ref) {
        const bool hasCall = ref.watch(callWindowHasCallProvider);
        const CallWindowState& window = ref.watch(callWindowProvider).state();
        const int mountedPanels = ref.watch(phonePanelMountCountProvider).state();
        // Minimized outweighs a mounted panel: with one panel mounted, a minimized call shows the
        // window and an expanded one does not.
        return hasCall && !window.hidden && (window.minimized || mountedPanels == 0);
    },
    {.name = "showsCallWindow", .autoDispose = true});

void minimizeCallWindow(QWidget* context, ProviderContainer& container) {
    container.read(callWindowProvider).minimize();
    if (ScreenSizeUtil::isDesktopSize(context)) {
        return;
    }
    // The window is already minimized here, so it shows even if the panel is still mounted while
    // the page leaves.
    if (Navigator* navigator = Navigator::of(context); navigator && navigator->canPop()) {
        navigator->pop();
    }
}
