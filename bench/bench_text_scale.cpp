// The chat page of the chat page bench world in a window tall enough to show 200 messages:
// switching the text size (the rows laid out again and the page repainted) and switching the
// theme (the page repainted). Goals: each under 16 ms.

#include "chat_page_bench_world.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Sorts its own copy, so the caller's list keeps its order. With an even count it takes the upper
// of the two middle values: for 20 runs, the 11th smallest. An empty list makes at() throw.
double textScaleMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Drops all Qt log output from here on; the program's own lines go through printf and fprintf
    // and still appear.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    ChatPageBench bench;
    bench.window->resize(1280, 9000);
    ChatDetailPage* page = bench.open();
    QElapsedTimer opening;
    opening.start();
    // The null test comes first because the later conditions use the list. After 20 seconds the
    // loop gives up, and the printed count tells how many messages were really there.
    while ((!page->messageList() || bench.state().isLoading ||
            page->messageList()->itemPositions().size() < 200) &&
           opening.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    if (!page->messageList()) {
        std::fprintf(stderr, "the page did not open\n");
        return 1;
    }
    // Finishes the work left over from opening, so the first run is not charged for it.
    pageBenchDrain();
    const int visible = int(page->messageList()->itemPositions().size());
    QPixmap frame(page->size());
    std::vector<double> scaleMs;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Alternating factors make each run a real change. Run 19 ends on 1.0, so the theme runs
        // start at normal size.
        AppTextScale::instance().setFactor(run % 2 == 0 ? 1.3 : 1.0);
        // Delivers the posted events, such as layout requests, inside the timed span; the drain
        // after it is not timed.
        QCoreApplication::sendPostedEvents();
        page->render(&frame);
        scaleMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        pageBenchDrain();
    }
    std::printf("text size switch, %d visible messages: median %.2f ms (goal 16 ms)\n", visible,
                textScaleMedian(scaleMs));
    std::vector<double> themeMs;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        ThemeController::instance().setThemeMode(run % 2 == 0 ? AppThemeMode::dark
                                                              : AppThemeMode::light);
        QCoreApplication::sendPostedEvents();
        page->render(&frame);
        themeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        pageBenchDrain();
    }
    std::printf("theme switch, %d visible messages: median %.2f ms (goal 16 ms)\n", visible,
                textScaleMedian(themeMs));
    // The page is deleted while the bench world and the application still exist.
    delete page;
    return 0;
}
