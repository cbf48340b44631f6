// Dragging the floating call window over a 1920 × 1080 window: one pan step moves the card
// and lets the event loop run (goal: under 1 ms). The counters tell how often the page under
// the card was laid out or resized meanwhile (goal: never).
// Run: ./bench_call_window_drag

#include "fake_sip_phone.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/call/presentation/call_permission_provider.h"
#include "features/call/presentation/call_tone_providers.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "features/call/presentation/widgets/call_window.h"
#include "features/call/presentation/widgets/dial_pad.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/overlay.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

namespace {

// Counts the layouts and resizes of the page below the card.
class PageWatch : public QObject {
public:
    // Qt sends LayoutRequest to a widget when its layout has to be redone, so a count above zero
    // means that moving the card disturbed the page.
    int layouts = 0;
    int resizes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            ++layouts;
        } else if (event->type() == QEvent::Resize) {
            ++resizes;
        }
        // The base class returns false, so the event still reaches the page. Returning true would
        // swallow it and change what is being measured.
        return QObject::eventFilter(watched, event);
    }
};

// Brings a fake call to the connected state, places its card over the page and drags it. The clock
// is declared before the container that points to it, so it is destroyed after it.
void BM_CallWindowDrag(benchmark::State& state) {
    auto phone = std::make_shared<FakeSipPhone>();
    VirtualTimeSource time;
    ProviderContainer container(
        {sipPhoneServiceProvider.overrideWithValue(phone),
         callPermissionProvider.overrideWithValue(std::make_shared<ScriptedCallPermission>()),
         callTonePlayerProvider.overrideWithValue(
             std::shared_ptr<CallTonePlayer>(std::make_shared<SilentCallTonePlayer>())),
         secureStoreProvider.overrideWithValue(
             std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>()))},
        &time);
    {
        // The widgets live in this inner block because they use the container: they must be gone
        // before dispose() runs below.
        Navigator navigator;
        navigator.resize(1920, 1080);
        auto* page = new DialPad(container, DialPad::Settings{});
        navigator.setHome(page);
        navigator.show();
        // The steps follow the order of a real call: registered, ringing, answered, connected. The
        // id "s1" ties the connected event to the incoming call, so the two must match.
        container.read(sipPhoneProvider);
        phone->emitRegistration(SipRegistrationStatus::registered);
        phone->emitEvent(
            SipIncomingCall{"s1", QStringLiteral("Caller"), QStringLiteral("srv-3"), false});
        container.read(phonePanelProvider).answer();
        phone->emitEvent(SipCallConnected{"s1"});
        auto* entry = new CallWindow(container);
        navigator.overlay()->insert(entry);
        entry->place();
        // Lets the first layout and show events pass before the filter is installed. Otherwise
        // they would be counted as caused by the drag.
        QCoreApplication::processEvents();
        PageWatch watch;
        page->installEventFilter(&watch);
        int step = 0;
        for (auto _ : state) {
            // Moves 3 pixels right and down for 200 steps, then back for 200. Steps 0 to 199 ask
            // for 600 pixels each way and steps 200 to 399 undo them, so the card doesn't drift
            // off however many iterations run.
            const int d = (step++ / 200) % 2 == 0 ? 3 : -3;
            entry->drag({d, d});
            // Part of the timed step: posted events are delivered here, so a layout request to the
            // page reaches the watch and its cost counts.
            QCoreApplication::processEvents();
        }
        state.counters["pageLayouts"] = watch.layouts;
        state.counters["pageResizes"] = watch.resizes;
        page->removeEventFilter(&watch);
    }
    container.dispose();
}
BENCHMARK(BM_CallWindowDrag)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Must run before QApplication is constructed, which picks the platform. It replaces any value
    // from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
