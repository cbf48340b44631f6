// One very long message on its whole road, for a 1 MB and a 20 MB text without blanks, on
// the offscreen platform: the NewMessage payload read as the socket hands it over; one
// chat-list row painting it as its latest message (first paint and again); the bubble of a
// 1280-px chat page folded (built, laid out and painted); "See More" to the first painted
// frame; then, until the pieces near the viewport are laid out, the longest stretch the
// main thread did not answer (a 1 ms heartbeat) and the slowest frame painting the
// viewport every 16 ms; memory (resident set growth and peak). A plain program printing
// its figures; the goal is every frame and stall within a 16 ms frame.
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_item.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_model.h"

#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Resident set and its peak, in MB.
std::pair<double, double> memoryMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = 0;
    double peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const auto kb = [&line] { return line.mid(6).trimmed().split(' ').first().toDouble(); };
            if (line.startsWith("VmRSS:")) {
                rss = kb() / 1024;
            } else if (line.startsWith("VmHWM:")) {
                peak = kb() / 1024;
            }
        }
    }
    return {rss, peak};
}

double msSince(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

QByteArray newMessageFrame(const QString& content) {
    QJsonObject message{{QStringLiteral("id"), QStringLiteral("long-1")},
                        {QStringLiteral("conversation_id"), QStringLiteral("c1")},
                        {QStringLiteral("sender_id"), QStringLiteral("u2")},
                        {QStringLiteral("sender_name"), QStringLiteral("Aye")},
                        {QStringLiteral("message_type"), QStringLiteral("text")},
                        {QStringLiteral("message"), content},
                        {QStringLiteral("created_at"), QStringLiteral("2026-12-28T04:00:00Z")}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

void runFor(int characters, const char* label) {
    const auto [rssBefore, peakBefore] = memoryMb();
    const QString text(characters, u'x');
    std::printf("== %s message (%d characters, no blanks)\n", label, characters);

    // The socket's payload: JSON text to the message model.
    const QByteArray frame = newMessageFrame(text);
    QElapsedTimer clock;
    clock.start();
    const QJsonObject payload = QJsonDocument::fromJson(frame).object();
    double decodeMs = msSince(clock);
    clock.start();
    ChatMessageModel parsed;
    try {
        parsed = ChatMessageModel::parseSocketNewMessage(payload).message;
    } catch (const std::exception& error) {
        std::printf("  NewMessage payload refused: %s\n", error.what());
    }
    std::printf("  NewMessage: JSON decode %.1f ms, message model %.1f ms, body kept whole: %s\n",
                decodeMs, msSince(clock), parsed.content.size() == characters ? "yes" : "NO");

    // A chat-list row with it as the latest message.
    {
        Conversation conversation;
        conversation.id = QStringLiteral("c1");
        conversation.slug = QStringLiteral("c1");
        conversation.name = QStringLiteral("Long talk");
        LatestMessage latest;
        latest.sender = QStringLiteral("Aye");
        latest.senderId = QStringLiteral("u2");
        latest.message = text;
        conversation.latestMessage = latest;
        ConversationListModel model;
        model.setRows({conversation});
        ConversationListItem item;
        QImage row(360, ConversationListItem::kRowHeight, QImage::Format_ARGB32_Premultiplied);
        QStyleOptionViewItem option;
        option.rect = row.rect();
        QPainter painter(&row);
        {
            // A short row first: the first paint of a run also loads the fonts.
            Conversation warm = conversation;
            warm.slug = QStringLiteral("warm");
            warm.latestMessage->message = QStringLiteral("Good morning");
            ConversationListModel shortModel;
            shortModel.setRows({warm});
            item.paint(&painter, option, shortModel.index(0));
            item.resetShapedText();
        }
        clock.start();
        item.paint(&painter, option, model.index(0));
        const double firstMs = msSince(clock);
        double worst = 0;
        for (int paint = 0; paint < 20; ++paint) {
            clock.start();
            item.paint(&painter, option, model.index(0));
            worst = std::max(worst, msSince(clock));
        }
        std::printf("  chat-list row: first paint %.2f ms, later paints at most %.2f ms, "
                    "characters shaped %lld\n",
                    firstMs, worst, static_cast<long long>(item.longestShapedText()));
    }

    // The chat page's bubble: folded, then opened.
    VirtualTimeSource time;
    ProviderContainer container({}, &time);
    ChatMessage message;
    message.id = QStringLiteral("long-1");
    message.content = text;
    message.createdAt = QDateTime::currentDateTimeUtc();
    message.senderId = QStringLiteral("u2");
    ChatReportMessageBubble::Params params;
    params.slug = QStringLiteral("bench");
    params.message = message;

    QScrollArea page;
    page.resize(1280, 800);
    page.setWidgetResizable(true);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    page.setWidget(column);
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    QApplication::processEvents();
    QImage viewport(1280, 800, QImage::Format_ARGB32_Premultiplied);

    // A short message first: the first bubble of a run also pays for fonts and styles.
    {
        ChatReportMessageBubble::Params warm = params;
        warm.message.id = QStringLiteral("warm-1");
        warm.message.content = QStringLiteral("Good morning");
        auto* first = new ChatReportMessageBubble(container, warm, column);
        layout->addWidget(first);
        QApplication::processEvents();
        page.render(&viewport);
        delete first;
        QApplication::processEvents();
    }

    const double rssBeforeBubble = memoryMb().first;
    clock.start();
    auto* bubble = new ChatReportMessageBubble(container, params, column);
    layout->addWidget(bubble);
    layout->addStretch();
    QApplication::processEvents();
    page.render(&viewport);
    const double foldedMs = msSince(clock);
    ChatReportMessageBubbleContent* content = bubble->content();
    auto* body =
        content ? qobject_cast<CollapsibleMessageBody*>(content->collapsibleBody()) : nullptr;
    if (!body || !body->toggle()) {
        std::printf("  the bubble did not fold the text\n");
        return;
    }
    std::printf("  folded bubble: built, laid out and painted in %.1f ms; characters laid out "
                "%d\n",
                foldedMs, content->textView()->rendering()->document()->characterCount() - 1);

    clock.start();
    QTest::mouseClick(body, Qt::LeftButton, {}, body->toggle()->rect.center());
    QApplication::processEvents();
    page.render(&viewport);
    std::printf("  See More to the first painted frame: %.1f ms\n", msSince(clock));
    if (qEnvironmentVariableIsSet("BENCH_LONG_TEXT_FIRST_FRAMES_ONLY")) {
        return;
    }

    // The rest lays out while the window keeps answering: a heartbeat every ms measures the
    // stalls, a frame every 16 ms paints the viewport (scrolled down as a reader would).
    double longestStall = 0;
    double slowestFrame = 0;
    int frames = 0;
    QElapsedTimer beat;
    beat.start();
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, msSince(beat));
        beat.start();
    });
    QTimer painter;
    painter.setInterval(16);
    QObject::connect(&painter, &QTimer::timeout, [&] {
        QElapsedTimer paint;
        paint.start();
        page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum() / 2);
        page.render(&viewport);
        slowestFrame = std::max(slowestFrame, msSince(paint));
        ++frames;
        beat.start();
    });
    QEventLoop loop;
    QTimer done;
    done.setInterval(5);
    // Settled: complete at three checks in a row after a frame scrolled to the middle (a
    // frame's scroll may bring more near).
    int settledChecks = 0;
    QObject::connect(&done, &QTimer::timeout, [&] {
        settledChecks = body->piecesComplete() ? settledChecks + 1 : 0;
        if (settledChecks >= 3 && frames > 0) {
            loop.quit();
        }
    });
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    clock.start();
    heartbeat.start();
    painter.start();
    done.start();
    loop.exec();
    const double restMs = msSince(clock);
    const auto [rssAfter, peakAfter] = memoryMb();
    std::printf("  opened text's middle laid out after %.0f ms (%d pieces, %d of them laid out, "
                "complete: %s); longest main-thread stall %.1f ms; slowest of %d frames %.1f ms\n",
                restMs, body->pieceCount() + 1, body->piecesShown(),
                body->piecesComplete() ? "yes" : "NO", longestStall, frames, slowestFrame);
    std::printf("  memory: resident %.0f MB (+%.0f MB for this message, +%.0f MB of it since its "
                "bubble was built), peak %.0f MB\n",
                rssAfter, rssAfter - rssBefore, rssAfter - rssBeforeBubble,
                std::max(peakAfter, peakBefore));

    clock.start();
    delete bubble;
    QApplication::processEvents();
    std::printf("  closing the bubble: %.1f ms\n", msSince(clock));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    for (const auto& [name, value] : {std::pair{"DEFAULT_URL", "http://127.0.0.1:9/api"},
                                      {"X_API_KEY", "bench"},
                                      {"SH_ENCRYPT_KEY", "bench-key-of-thirty-two-bytes-ok"}}) {
        if (qEnvironmentVariableIsEmpty(name)) {
            qputenv(name, value);
        }
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    runFor(1 << 20, "1 MB");
    if (!qEnvironmentVariableIsSet("BENCH_LONG_TEXT_SMALL_ONLY")) {
        runFor(20 << 20, "20 MB");
    }
    return 0;
}
