// Bubbles on the message list's hot path, offscreen: building and painting (in viewport-high
// slices) a window of 50 visible bubbles of mixed content (mentions, quote, link card from a warm
// preview, reactions, seen-by avatars, self-delete chip, a long body), then one reaction changing
// on one message, which must render that message's content at most; the same window built
// again over the row layouts the first one kept; the heap one cached row layout holds; and
// the long-body rule over 10,000 bodies of 2 to 20 KB.
// The content's header hands out pointers to these, so this program needs them whole.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "features/conversation/presentation/providers/link_preview_providers.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"
#include "features/conversation/presentation/widgets/bubble/message_row_layout.h"

#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWindowBubbles = 50;

// A card that is already known: the warm preview of a link seen earlier.
class WarmLinkPreview final : public LinkPreviewNotifier {
public:
    explicit WarmLinkPreview(QString url) : LinkPreviewNotifier(url), url_(std::move(url)) {}

protected:
    QCoro::Task<std::optional<LinkPreview>> build(Ref&) override {
        LinkPreview preview;
        preview.url = url_;
        preview.title = QStringLiteral("Quarterly report");
        preview.description = QStringLiteral("Figures and notes for the quarter");
        preview.siteName = QStringLiteral("Docs");
        const std::optional<LinkPreview> result = preview;
        co_return result;
    }

private:
    QString url_;
};

SeenBy member(int index) {
    return SeenBy{QStringLiteral("u%1").arg(index), QStringLiteral("Member %1").arg(index),
                  std::nullopt, std::nullopt};
}

QString linkOf(int index) {
    return QStringLiteral("https://docs.example/reports/q%1").arg(index);
}

ChatReportMessageBubble::Params windowParams(int index) {
    ChatMessage message;
    message.id = QStringLiteral("m%1").arg(index);
    message.isMe = index % 3 == 0;
    message.senderId = message.isMe ? QStringLiteral("me") : QStringLiteral("u2");
    message.senderName = message.isMe ? QStringLiteral("Me") : QStringLiteral("Aye Chan");
    message.status = MessageStatus::read;
    message.createdAt = QDateTime(QDate(2026, 12, 17), QTime(9, 0)).addSecs(index * 60);
    message.timestamp = message.createdAt;
    ChatReportMessageBubble::Params params;
    params.slug = QStringLiteral("bench");
    switch (index % 5) {
    case 0:
        message.content = QStringLiteral("Hi @[Ann Lee](u-ann), the draft is at %1 — please check")
                              .arg(linkOf(index));
        break;
    case 1: {
        auto quoted = std::make_shared<ChatMessage>();
        quoted->id = QStringLiteral("q%1").arg(index);
        quoted->senderName = QStringLiteral("Bo Bo");
        quoted->content = QStringLiteral("Can we meet at three?");
        message.replyTo = quoted;
        message.content = QStringLiteral("Yes, three works for @[Bo Bo](u-bo)");
        break;
    }
    case 2:
        message.content = QStringLiteral("Shipped the build");
        params.reactionCounts = {{QStringLiteral("👍"), 3}, {QStringLiteral("❤️"), 1}};
        message.reactsCount = 4;
        break;
    case 3:
        message.content = QStringLiteral("This one deletes itself");
        message.autoDeleteSeconds = 125;
        break;
    default:
        message.content = QStringLiteral("line of a long body\n").repeated(14);
        break;
    }
    if (message.isMe) {
        message.seenBy = {member(1), member(2)};
        message.unseenBy = {member(3)};
        message.seenCount = 5;
        message.unseenCount = 4;
    }
    params.message = message;
    return params;
}

// The rows' messages as the list's model holds them before a window is built.
std::vector<ChatReportMessageBubble::Params> windowRows() {
    std::vector<ChatReportMessageBubble::Params> rows;
    rows.reserve(kWindowBubbles);
    for (int i = 0; i < kWindowBubbles; ++i) {
        rows.push_back(windowParams(i));
    }
    return rows;
}

struct BubbleWindow {
    BubbleWindow(ProviderContainer& container,
                 const std::vector<ChatReportMessageBubble::Params>& rows) {
        window.resize(1280, 800);
        auto* column = new QVBoxLayout(&window);
        column->setSpacing(0);
        for (const ChatReportMessageBubble::Params& row : rows) {
            auto* bubble = new ChatReportMessageBubble(container, row, &window);
            column->addWidget(bubble);
            bubbles.push_back(bubble);
        }
        window.resize(1280, window.sizeHint().height());
        // Laid out and polished as on screen, painted only by render(): the platform
        // window's own expose would paint everything a second time.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        // Deferred layout and the cards' arrival, without the window's paint.
        window.setUpdatesEnabled(false);
        QApplication::processEvents();
        window.setUpdatesEnabled(true);
    }

    int renders() const {
        int total = 0;
        for (ChatReportMessageBubble* bubble : bubbles) {
            if (bubble->content() && bubble->content()->textView()) {
                total += bubble->content()->textView()->renderCount();
            }
        }
        return total;
    }

    QWidget window;
    std::vector<ChatReportMessageBubble*> bubbles;
};

struct WarmContainer {
    WarmContainer()
        : container({linkPreviewProvider.overrideWith(
                        [](const QString& url) { return std::make_unique<WarmLinkPreview>(url); })},
                    &time) {
        for (int i = 0; i < kWindowBubbles; i += 5) {
            warm.push_back(container.listen(linkPreviewProvider(linkOf(i)), [] {}));
        }
        QApplication::processEvents();
    }
    VirtualTimeSource time;
    ProviderContainer container;
    std::vector<ProviderSubscription> warm;
};

// `cold`: every round starts without kept row layouts, as a conversation opened the first
// time; otherwise the window is built again over the layouts the last round kept (scrolling
// back, a page opened again).
void windowOf50Bubbles(benchmark::State& state, bool cold) {
    WarmContainer warm;
    MessageRowLayout::clearCache();
    const std::vector<ChatReportMessageBubble::Params> rows = windowRows();
    int cards = 0;
    QElapsedTimer split;
    std::int64_t buildNs = 0;
    std::int64_t paintNs = 0;
    std::int64_t destroyNs = 0;
    int height = 0;
    QImage viewport(1280, 800, QImage::Format_ARGB32_Premultiplied);
    int layoutsMade = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            MessageRowLayout::clearCache();
            state.ResumeTiming();
        }
        const int made = MessageRowLayout::made();
        split.start();
        auto shown = std::make_unique<BubbleWindow>(warm.container, rows);
        buildNs += split.nsecsElapsed();
        height = shown->window.height();
        // Every bubble painted once, as a list viewport shows them: in viewport-high slices
        // into one viewport-sized buffer that outlives the window. One back buffer as tall
        // as all 50 bubbles (1280 x ~11,700 px, 60 MB) would mostly measure the memory
        // of a surface no screen has. A frame fills one viewport's background, so the
        // window paints its own under the first slice only; the later slices paint the
        // bubbles over what the buffer holds, which costs what painting them over a
        // fresh background does.
        split.start();
        for (int top = 0; top < height; top += viewport.height()) {
            shown->window.render(&viewport, QPoint(),
                                 QRegion(0, top, viewport.width(), viewport.height()),
                                 top == 0 ? QWidget::DrawWindowBackground | QWidget::DrawChildren
                                          : QWidget::RenderFlags(QWidget::DrawChildren));
        }
        paintNs += split.nsecsElapsed();
        state.PauseTiming();
        layoutsMade = MessageRowLayout::made() - made;
        cards = 0;
        for (ChatReportMessageBubble* bubble : shown->bubbles) {
            cards += bubble->content() && bubble->content()->linkPreviewCard() ? 1 : 0;
        }
        // Closing the window is not part of the frame that shows it: timed on its own.
        split.start();
        shown.reset();
        destroyNs += split.nsecsElapsed();
        state.ResumeTiming();
    }
    // Controls and layouts per bubble, the counts every build, show and paint pass walks;
    // with BENCH_WIDGET_CLASSES set, how many of each class (and name) one window holds.
    int widgets = 0;
    int layouts = 0;
    {
        BubbleWindow shown(warm.container, rows);
        const QList<QWidget*> all = shown.window.findChildren<QWidget*>();
        widgets = int(all.size());
        const QList<QLayout*> allLayouts = shown.window.findChildren<QLayout*>();
        layouts = int(allLayouts.size());
        if (qEnvironmentVariableIsSet("BENCH_WIDGET_CLASSES")) {
            QMap<QString, int> classes;
            for (const QWidget* widget : all) {
                classes[QString::fromLatin1(widget->metaObject()->className()) + u'/' +
                        widget->objectName()]++;
            }
            // Layouts by class and the layouts and control above them, with their items.
            for (const QLayout* layout : allLayouts) {
                QString chain = QString::fromLatin1(layout->metaObject()->className());
                for (const QObject* up = layout->parent(); up; up = up->parent()) {
                    chain += u'<' + QString::fromLatin1(up->metaObject()->className());
                    if (up->isWidgetType()) {
                        break;
                    }
                }
                classes[QStringLiteral("layout %1, %2 items").arg(chain).arg(layout->count())]++;
            }
            for (auto it = classes.cbegin(); it != classes.cend(); ++it) {
                std::fprintf(stderr, "%5d %s\n", it.value(), qPrintable(it.key()));
            }
        }
    }
    state.counters["widgets_per_bubble"] = double(widgets) / kWindowBubbles;
    state.counters["layouts_per_bubble"] = double(layouts) / kWindowBubbles;
    if (cards != kWindowBubbles / 5) {
        state.SkipWithError("the warm previews did not show as cards");
    }
    state.counters["link_cards"] = cards;
    state.counters["window_height"] = height;
    const double rounds = double(std::max<std::int64_t>(1, state.iterations()));
    state.counters["build_ms"] = double(buildNs) / rounds / 1e6;
    state.counters["paint_ms"] = double(paintNs) / rounds / 1e6;
    state.counters["destroy_ms"] = double(destroyNs) / rounds / 1e6;
    // Row layouts the last round made: one a row cold, none built again.
    state.counters["row_layouts_made"] = layoutsMade;
}

void BM_ColdWindowOf50Bubbles(benchmark::State& state) {
    windowOf50Bubbles(state, true);
}

void BM_WindowOf50BubblesBuiltAgain(benchmark::State& state) {
    windowOf50Bubbles(state, false);
}

// Bytes one cached row holds: its layout (elements, measured texts, the sender's disc), from
// the heap in use before and after making and drawing a cache's worth of rows of the bench's
// mix; and the bytes of the pictures a row drawing it holds on top, which the cache drops.
void BM_MemoryPerCachedRow(benchmark::State& state) {
    WarmContainer warm;
    QWidget context;
    context.resize(1280, 800);
    QImage target(1280, 200, QImage::Format_ARGB32_Premultiplied);
    const std::vector<ChatReportMessageBubble::Params> rows = windowRows();
    constexpr int kRows = 400;
    std::int64_t bytes = 0;
    std::int64_t pictures = 0;
    const auto makeRow = [&](int index) {
        const ChatReportMessageBubble::Params& params = rows[std::size_t(index) % rows.size()];
        MessageRowLayout::Inputs inputs;
        inputs.sender = true;
        inputs.senderRoom = 424;
        inputs.receipt = params.message.isMe;
        auto layout = std::make_shared<MessageRowLayout>(warm.container, params, inputs, &context);
        layout->attach(&context, nullptr, &context, nullptr);
        QPainter painter(&target);
        int top = 0;
        for (const MessageRowLayout::Part part :
             {MessageRowLayout::Part::footer, MessageRowLayout::Part::sender}) {
            std::unique_ptr<QLayoutItem> item(MessageRowLayout::item(layout, part));
            const QSize size = item->sizeHint();
            item->setGeometry(QRect(QPoint(0, top), QSize(424, size.height())));
            top += size.height();
        }
        // Painted three times, as a row scrolled or hovered is: the third paint records it.
        for (int paint = 0; paint < 3; ++paint) {
            layout->paintPicture(painter, &context, target.rect(), {});
        }
        pictures += layout->pictureBytes();
        // Kept by the cache, no row drawing it: its pictures go.
        layout->attach(nullptr, nullptr, nullptr, nullptr);
        return layout;
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<MessageRowLayout>> kept;
        kept.reserve(kRows);
        // The pictures' and texts' process-wide caches warmed first, as a window shown does.
        for (int i = 0; i < int(rows.size()); ++i) {
            makeRow(i);
        }
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < kRows; ++i) {
            kept.push_back(makeRow(i));
        }
        const std::size_t after = mallinfo2().uordblks;
        bytes += std::int64_t(after) - std::int64_t(before);
        state.ResumeTiming();
    }
    const double rounds = double(std::max<std::int64_t>(1, state.iterations()));
    state.counters["bytes_per_cached_row"] = double(bytes) / rounds / kRows;
    // Only the warm-up rows' pictures count too: per row made.
    state.counters["picture_bytes_per_shown_row"] =
        double(pictures) / rounds / double(kRows + int(rows.size()));
}

void BM_OneReactionChanged(benchmark::State& state) {
    WarmContainer warm;
    BubbleWindow shown(warm.container, windowRows());
    shown.window.repaint();
    ChatReportMessageBubble* changed = shown.bubbles[2];
    ChatReportMessageBubble::Params params = changed->params();
    MessageReaction thumbsUp;
    thumbsUp.id = QStringLiteral("r-new");
    thumbsUp.type = QStringLiteral("👍");
    thumbsUp.userId = QStringLiteral("u9");
    thumbsUp.name = QStringLiteral("Member 9");
    const int before = shown.renders();
    std::int64_t rounds = 0;
    for (auto _ : state) {
        // Someone adds or takes back a thumbs-up: the message and the counts change.
        const bool adding = params.reactionCounts[0].second == 3;
        params.reactionCounts[0].second = adding ? 4 : 3;
        if (adding) {
            params.message.reactions.append(thumbsUp);
        } else {
            params.message.reactions.removeLast();
        }
        params.message.reactsCount = int(params.message.reactions.size());
        changed->setParams(params);
        QApplication::processEvents();
        changed->repaint();
        ++rounds;
    }
    const int renders = shown.renders() - before;
    // Only the changed message's content may render again, at most once a change.
    if (renders > rounds) {
        state.SkipWithError("a reaction change rendered other messages' content");
    }
    state.counters["content_renders_per_change"] =
        rounds > 0 ? double(renders) / double(rounds) : 0.0;
}

// Bodies of 2 to 20 KB: plain text, text with line breaks, and deltas.
std::vector<QString> longBodies() {
    QRandomGenerator random(31);
    std::vector<QString> bodies;
    bodies.reserve(10'000);
    for (int i = 0; i < 10'000; ++i) {
        const int size = 2048 + int(random.bounded(18 * 1024));
        QString body;
        body.reserve(size + 64);
        switch (i % 3) {
        case 0:
            while (body.size() < size) {
                body += QStringLiteral("words of an ordinary paragraph ");
            }
            break;
        case 1:
            while (body.size() < size) {
                body += QStringLiteral("a short line\n");
            }
            break;
        default:
            body = QStringLiteral("[");
            while (body.size() < size) {
                body +=
                    QStringLiteral("{\"insert\":\"bold words\",\"attributes\":{\"bold\":true}},");
            }
            body += QStringLiteral("{\"insert\":\"\\n\"}]");
            break;
        }
        bodies.push_back(std::move(body));
    }
    return bodies;
}

void BM_LongBodyRule(benchmark::State& state) {
    const std::vector<QString> bodies = longBodies();
    std::int64_t bytes = 0;
    for (const QString& body : bodies) {
        bytes += body.size() * qsizetype(sizeof(QChar));
    }
    const int limit = longBodyChars(360);
    for (auto _ : state) {
        int longOnes = 0;
        for (const QString& body : bodies) {
            longOnes += isLongBody(body, limit) ? 1 : 0;
        }
        benchmark::DoNotOptimize(longOnes);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(bodies.size()));
    state.SetBytesProcessed(state.iterations() * bytes);
}

BENCHMARK(BM_ColdWindowOf50Bubbles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowOf50BubblesBuiltAgain)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MemoryPerCachedRow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneReactionChanged)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LongBodyRule)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // The avatars' picture cache builds an API client; nothing is sent.
    for (const auto& [name, value] : {std::pair{"DEFAULT_URL", "http://127.0.0.1:9/api"},
                                      {"X_API_KEY", "bench"},
                                      {"SH_ENCRYPT_KEY", "bench-key-of-thirty-two-bytes-ok"}}) {
        if (qEnvironmentVariableIsEmpty(name)) {
            qputenv(name, value);
        }
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
