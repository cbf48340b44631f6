// A notification arriving while the app shows: the pop-up notifier takes it, the host builds
// its card in place of the one on show and the window repaints (offscreen, 1280 × 800).

#include "features/notification/presentation/providers/notification_popup_notifier.h"
#include "features/notification/presentation/widgets/notification_popup_overlay_host.h"
#include "framework/state/provider_container.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

NotificationItem arriving(int i) {
    NotificationItem item;
    item.id = QStringLiteral("n-%1").arg(i);
    item.type = NotificationType::mention;
    item.rawEvent = QStringLiteral("user_mentioned");
    item.title = QStringLiteral("You were mentioned");
    item.subtitle =
        QStringLiteral("Hnin Wai Phyo: @Aung Min Thu please check the delivery %1").arg(i);
    item.createdAt = QDateTime::currentDateTime();
    return item;
}

void BM_PushRepaintsTheCard(benchmark::State& state) {
    ProviderContainer container;
    NotificationPopupOverlayHost host(&container, new QLabel(QStringLiteral("page")));
    host.resize(1280, 800);
    host.show();
    QApplication::processEvents();
    QImage frame(host.size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        container.read(notificationPopupProvider).push(arriving(i++));
        host.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        // The replaced cards go as the event loop would take them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    container.dispose();
}
BENCHMARK(BM_PushRepaintsTheCard)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
