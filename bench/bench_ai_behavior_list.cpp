// One keystroke in the AI behaviour manager's search over 1,000 loaded behaviours, up to the
// painted frame: the key goes into the real search field of a shown AiBehaviorManagerView,
// the view filters its model and lays the list out again, and the frame is the window's
// own repaint (the offscreen platform paints into its backing store). The rows counted are
// the ones the list's delegate painted for that frame: only the rows on screen.
#include "common_widget/fields/common_search_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/ai_api/presentation/ai_behavior_providers.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_list_model.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_view.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLoaded = 1000;

// The active list as if every page had been loaded.
class LoadedBehaviors final : public AiBehaviorsNotifier {
public:
    using AiBehaviorsNotifier::AiBehaviorsNotifier;

protected:
    QCoro::Task<AiBehaviorsState> build(Ref&) override {
        AiBehaviorsState loaded;
        for (int i = 0; i < kLoaded; ++i) {
            AiBehavior behavior;
            behavior.id = QStringLiteral("g-%1").arg(i);
            behavior.name =
                QStringLiteral("Behavior %1 %2").arg(i).arg(i % 7 ? "Sales" : "Support");
            loaded.items.append(behavior);
        }
        co_return loaded;
    }
};

struct ManagerBench {
    ManagerBench() {
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            aiBehaviorsProvider.overrideWith([](const AiBehaviorStatus& status) {
                return std::make_unique<LoadedBehaviors>(status);
            }),
            currentPermissionsProvider.overrideWithValue(
                QSet<QString>{QStringLiteral("view_gem"), QStringLiteral("create_gem"),
                              QStringLiteral("update_gem")}),
        });
        view = std::make_unique<AiBehaviorManagerView>(*container, true);
        view->resize(1280, 760);
        view->show();
        QElapsedTimer waited;
        waited.start();
        while (view->model()->loadedCount() < kLoaded && waited.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        settle();
    }

    // Runs what is due now: the posted layout and the window's repaint.
    static void settle() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
        }
    }

    void type(const QString& text) {
        QLineEdit* line = view->searchField()->lineEdit();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(line, &press);
        }
    }

    void backspace() {
        QLineEdit* line = view->searchField()->lineEdit();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(line, &press);
    }

    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<AiBehaviorManagerView> view;
};

// The keystroke, then the event loop until the list's frame has been painted.
void BM_AiBehaviorSearchKeystrokeToFrame(benchmark::State& state) {
    ManagerBench bench;
    AiBehaviorItemDelegate* delegate = bench.view->delegate();
    bench.view->searchField()->lineEdit()->setFocus();
    // "s", "sa", "sal", "sa", "s", "": narrowing and widening again.
    int step = 0;
    qint64 painted = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        delegate->resetPaintedRows();
        QElapsedTimer wall;
        wall.start();
        switch (step++ % 6) {
        case 0:
            bench.type(QStringLiteral("s"));
            break;
        case 1:
            bench.type(QStringLiteral("a"));
            break;
        case 2:
            bench.type(QStringLiteral("l"));
            break;
        default:
            bench.backspace();
            break;
        }
        // Until the delegate has painted the new rows (at most a second).
        while (delegate->paintedRows() == 0 && wall.elapsed() < 1000) {
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        if (delegate->paintedRows() == 0) {
            state.SkipWithError("the keystroke was not followed by a painted frame");
            break;
        }
        painted += delegate->paintedRows();
        ++frames;
        // Anything else the keystroke left for later is not part of the next one.
        ManagerBench::settle();
    }
    state.counters["rows_painted_per_keystroke"] =
        benchmark::Counter(frames ? double(painted) / double(frames) : 0.0);
    state.counters["rows_loaded"] = bench.view->model()->loadedCount();
    const int rowHeight = AiBehaviorItemDelegate::kCardHeight + AiBehaviorItemDelegate::kGap;
    state.counters["rows_on_screen"] =
        (bench.view->listView()->viewport()->height() + rowHeight - 1) / rowHeight;
}
BENCHMARK(BM_AiBehaviorSearchKeystrokeToFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same keystrokes with the frame rendered on purpose: the key, the list laid out as the
// posted layout would, and the list (or the whole manager) rendered into an image.
void BM_AiBehaviorSearchKeystrokeRendered(benchmark::State& state) {
    ManagerBench bench;
    AiBehaviorItemDelegate* delegate = bench.view->delegate();
    QListView* list = bench.view->listView();
    bench.view->searchField()->lineEdit()->setFocus();
    QImage frame(bench.view->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    qint64 painted = 0;
    for (auto _ : state) {
        delegate->resetPaintedRows();
        QElapsedTimer wall;
        wall.start();
        if (step++ % 2 == 0) {
            bench.type(QStringLiteral("s"));
        } else {
            bench.backspace();
        }
        list->doItemsLayout();
        QPainter painter(&frame);
        if (state.range(0)) {
            bench.view->render(&painter);
        } else {
            // The list has no background of its own (it is transparent over its pane).
            list->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        painter.end();
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        painted += delegate->paintedRows();
        ManagerBench::settle();
    }
    state.counters["rows_painted_per_keystroke"] =
        benchmark::Counter(double(painted) / double(state.iterations()));
}
// 0: the list alone; 1: the whole manager with its background (bar, search field, tabs,
// list and scroll bar).
BENCHMARK(BM_AiBehaviorSearchKeystrokeRendered)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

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
