// One tick of a connected call's clock in the active call view: the panel's call gets its new
// running time and the view changes the texts of the widgets it has (goal: under 0.5 ms).
// Run: ./bench_active_call_tick

#include "fake_sip_phone.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/call/presentation/call_permission_provider.h"
#include "features/call/presentation/call_tone_providers.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "features/call/presentation/widgets/active_call_view.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The call is taken through the real notifiers to the connected state first; only the clock steps
// in the loop are timed.
void BM_ConnectedCallTick(benchmark::State& state) {
    auto phone = std::make_shared<FakeSipPhone>();
    // The container runs on this hand-moved clock, so a tick comes only when the loop advances it.
    // Declared first, it also outlives the container that holds its address.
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
        // The inner scope destroys the view before the container it reads from is disposed.
        ActiveCallView view(container);
        view.resize(480, 800);
        view.show();
        // Read before the phone emits, so that the notifier exists when the incoming call arrives.
        container.read(sipPhoneProvider);
        phone->emitEvent(SipIncomingCall{"s1", QStringLiteral("Caller"), QStringLiteral("srv-3"),
                                         state.range(0) != 0});
        container.read(phonePanelProvider).answer();
        phone->emitEvent(SipCallConnected{"s1"});
        QCoreApplication::processEvents();
        for (auto _ : state) {
            time.advance(1'000);
        }
        // Counted recursively after the last tick, so widgets that the ticks left behind would
        // show as a larger number.
        state.counters["children"] = double(view.findChildren<QObject*>().size());
    }
    container.dispose();
}
// Two runs: 0 and 1 become false and true in the last field of the incoming call.
BENCHMARK(BM_ConnectedCallTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin while being constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
