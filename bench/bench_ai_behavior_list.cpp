// One keystroke of the AI behaviour search over 1,000 loaded behaviours: filter and repaint.
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_list_model.h"

#include <QApplication>
#include <QImage>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

QList<AiBehavior> thousandBehaviors() {
    QList<AiBehavior> items;
    for (int i = 0; i < 1000; ++i) {
        AiBehavior behavior;
        behavior.id = QStringLiteral("g-%1").arg(i);
        behavior.name = QStringLiteral("Behavior %1 %2").arg(i).arg(i % 7 ? "Sales" : "Support");
        items.append(behavior);
    }
    return items;
}

void BM_AiBehaviorSearchKeystroke(benchmark::State& state) {
    AiBehaviorListModel model;
    AiBehaviorItemDelegate delegate;
    delegate.setCanEdit(true);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.resize(800, 600);
    view.show();
    model.setItems(thousandBehaviors());
    QCoreApplication::processEvents();
    const QStringList typed{QStringLiteral("s"), QStringLiteral("sa"), QStringLiteral("sal"),
                            QStringLiteral("sa"), QStringLiteral("s"), QString()};
    // Rendered into an image: the offscreen platform does not expose the window.
    QImage canvas(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    qint64 painted = 0;
    for (auto _ : state) {
        delegate.resetPaintedRows();
        model.setQuery(typed[step++ % typed.size()]);
        view.viewport()->render(&canvas);
        painted += delegate.paintedRows();
    }
    state.counters["rows_painted_per_keystroke"] =
        benchmark::Counter(double(painted) / double(state.iterations()));
    state.counters["rows_loaded"] = 1000;
}
BENCHMARK(BM_AiBehaviorSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
