// The middle of a chat bubble on the message list's hot path: building the content of a
// text message (mention, link, Copy, collapsible body) at a bubble's width, and handing a
// row the same inputs again, which must rebuild nothing. Runs on the offscreen platform.
// The content's header hands out pointers to these, so this program needs them whole.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"

#include "framework/state/provider_container.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBubbleContentWidth = 360;

ChatReportMessageBubble::Params benchParams(int index) {
    ChatMessage message;
    message.id = QStringLiteral("m%1").arg(index);
    message.content = QStringLiteral("Hi @[Ann Lee](u-ann-1), the draft %1 is at "
                                     "https://docs.example/reports/q%1 — please check")
                          .arg(index);
    message.createdAt = QDateTime::currentDateTimeUtc();
    ChatReportMessageBubble::Params params;
    params.message = message;
    params.slug = QStringLiteral("bench");
    return params;
}

// The content stands in a column of a pane, as in a bubble being selected.
struct ContentHost {
    ContentHost() : column(new QVBoxLayout(&pane)) { column->setContentsMargins(0, 0, 0, 0); }
    MessageElementPane pane;
    QVBoxLayout* column;
};

void BM_BuildTextContent(benchmark::State& state) {
    ProviderContainer container;
    ContentHost host;
    int index = 0;
    for (auto _ : state) {
        ChatReportMessageBubbleContent content(container);
        content.placeIn(host.column, &host.pane);
        content.setInputs(benchParams(++index), false, {});
        host.pane.resize(kBubbleContentWidth, 40);
        benchmark::DoNotOptimize(host.pane.heightForWidth(kBubbleContentWidth));
        benchmark::DoNotOptimize(host.pane.sizeHint());
    }
}

void BM_SameInputsAgain(benchmark::State& state) {
    ProviderContainer container;
    ContentHost host;
    ChatReportMessageBubbleContent content(container);
    content.placeIn(host.column, &host.pane);
    const ChatReportMessageBubble::Params params = benchParams(1);
    content.setInputs(params, false, {});
    const DeltaTextView* text = content.textView();
    const int renders = text->renderCount();
    for (auto _ : state) {
        content.setInputs(params, false, {});
    }
    if (content.textView() != text || text->renderCount() != renders) {
        state.SkipWithError("equal inputs rebuilt the content");
    }
}

BENCHMARK(BM_BuildTextContent)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SameInputsAgain)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
