// "My Core Memory" at scale and the editor's keystroke. Goals:
// 1. the page with 2,000 loaded memories (rich text, plain text, pictures and files mixed):
//    a scroll frame (a wheel notch handled and the list painted) under 4 ms;
// 2. a width change of the page relaid out (and painted) under 30 ms;
// 3. one keystroke's document sync in the editor (the delta to JSON, mention embeds back to
//    tokens, the draft write queued) under 1 ms for a 5,000-character body.
// A plain program: it prints median, p99 and worst of each.

#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"
#include "features/conversation/presentation/core_memory/pages/core_memory_detail_page.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/create_core_memory_side_sheet.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"
#include "utils/shared_pref_utils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times the real page and the editor's sync code, and prints the results. The page part puts
// LoadedFeed behind the list provider, so the page reads made-up memories from its state, then
// drives it with wheel events and resizes. The editor part builds no page: it edits a controller
// and calls the side sheet's sync and the draft service directly. Each step starts its own timer
// and adds one value in milliseconds to a vector, which report turns into a line of output.
constexpr int kMemories = 2000;

// Takes the vector by value because it sorts, which leaves the caller's samples in the order they
// were measured. The value is picked by index without interpolation: for 600 samples p99 is index
// 594, with five larger ones above it, and for 40 samples it is index 39, the worst itself. At
// least one sample is needed, as at() throws on an empty vector.
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(share * double(values.size()))));
}

// The verdict rests on p99 alone and is strict: a p99 equal to the goal counts as missed, while a
// worst value above it does not matter.
void report(const char* what, const std::vector<double>& ms, double goal) {
    const double p50 = percentile(ms, 0.5);
    std::printf("%s: %zu samples, median %.2f ms, p99 %.2f ms, worst %.2f ms (goal %.0f ms: %s)\n",
                what, ms.size(), p50, percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()),
                goal, percentile(ms, 0.99) < goal ? "met at p99" : "MISSED at p99");
}

// Builds memory i from remainders of i, so every run sees the same mixture. Even ones are rich
// text and odd ones plain; the untitled ones (3, 7, 11 and so on) are therefore plain. Pictures
// and files overlap at times: 10 is divisible by 5 and leaves 3 when divided by 7, so it carries
// both.
CoreMemory memoryAt(int i, const QDateTime& base) {
    CoreMemory m;
    m.id = QString::number(100000 + i);
    m.type = QStringLiteral("memory");
    m.status = QStringLiteral("sent");
    m.audienceMode = i % 3 == 0 ? QStringLiteral("all") : QStringLiteral("selected_roles");
    m.audienceSystemRoles = {QStringLiteral("supervisor")};
    m.title = i % 4 == 3 ? QString() : QStringLiteral("Delivery note %1").arg(i);
    if (i % 2 == 0) {
        const QJsonArray ops{
            QJsonObject{{"insert", QStringLiteral("Call ")}},
            QJsonObject{{"insert", QStringLiteral("@[Hnin Wai Phyo](104)")}},
            QJsonObject{{"insert", QStringLiteral(" before the truck leaves; item %1 ").arg(i)},
                        {"attributes", QJsonObject{{"bold", true}}}},
            QJsonObject{{"insert", QStringLiteral("goes to the Yangon branch.\n")}},
        };
        m.content = QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
    } else {
        m.content = QStringLiteral("Plain note %1: the gate code changes on Monday.").arg(i);
    }
    if (i % 5 == 0) {
        AttachmentModel picture;
        picture.id = QStringLiteral("img-%1").arg(i);
        picture.type = AttachmentType::image;
        picture.fileUrl = QStringLiteral("https://files.invalid/site-%1.png").arg(i);
        picture.fileName = QStringLiteral("site-%1.png").arg(i);
        m.attachments.append(picture);
    }
    if (i % 7 == 3) {
        AttachmentModel file;
        file.id = QStringLiteral("file-%1").arg(i);
        file.type = AttachmentType::file;
        file.fileUrl = QStringLiteral("https://files.invalid/stock-%1.pdf").arg(i);
        file.fileName = QStringLiteral("stock-%1.pdf").arg(i);
        m.attachments.append(file);
    }
    m.author.name = i % 2 ? QStringLiteral("Aung Min Thu") : QStringLiteral("Thandar Aye");
    // Each index is ten minutes older than the one before, so index 0 is the newest and the list
    // comes out newest first without a sort.
    m.createdAt = base.addSecs(-qint64(i) * 600);
    return m;
}

// The feed as loaded: every memory already in the state.
class LoadedFeed final : public CoreMemoryListNotifier {
public:
    LoadedFeed() : CoreMemoryListNotifier(CoreMemoryListConfig::feed()) {}

protected:
    CoreMemoryListState build(Ref&) override {
        CoreMemoryListState state;
        const QDateTime base = QDateTime::fromString("2026-03-01T08:00:00Z", Qt::ISODate);
        for (int i = 0; i < kMemories; ++i) {
            state.memories.append(memoryAt(i, base));
        }
        // The three values must agree with the rows above: a finished load, a total equal to the
        // number of rows, and nothing more to fetch.
        state.isLoading = false;
        state.total = kMemories;
        state.hasMore = false;
        return state;
    }
};

void benchPage() {
    // The container must outlive the page built on it, which is why the page is deleted by hand at
    // the end of this function.
    ProviderContainer container({
        coreMemoryListProvider.overrideWith([] { return std::make_unique<LoadedFeed>(); }),
        hasPermissionProvider.overrideWith([](Ref&, const QString&) { return true; }),
    });
    auto* page = new CoreMemoryDetailPage(container);
    page->resize(1100, 860);
    page->show();
    // The first layouts and paints happen here, before any timer runs, so they do not land in the
    // first scroll sample.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    PositionedList* list = page->list();
    const QPointF at(list->width() / 2.0, list->height() / 2.0);
    std::vector<double> scroll;
    for (int step = 0; step < 600; ++step) {
        QElapsedTimer timer;
        timer.start();
        // Upwards: back in time through the reversed list.
        QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent handles the notch before it returns, sendPostedEvents then runs what the notch
        // queued, such as layout requests, and repaint paints at once where update would only
        // schedule it. Together they put the whole frame inside the timed stretch.
        QCoreApplication::sendEvent(list, &wheel);
        QCoreApplication::sendPostedEvents();
        list->repaint();
        scroll.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    int oldest = 0;
    // The highest index on screen shows how far the 600 notches got. A value near 0 would mean
    // that the list hardly moved and that the frame times say little.
    for (const ItemPosition& p : list->itemPositions()) {
        oldest = std::max(oldest, p.index);
    }
    std::printf("scrolled to item %d of %d; row widgets alive %d\n", oldest, kMemories,
                list->builtWidgetCount());
    report("scroll frame (wheel notch + paint)", scroll, 4);

    std::vector<double> widths;
    for (int step = 0; step < 40; ++step) {
        QElapsedTimer timer;
        timer.start();
        // The page starts at 1100 wide, so step 0 must go to 760; beginning with 1100 would make
        // the first resize a change of nothing. From then on every step alters the width.
        page->resize(step % 2 ? 1100 : 760, 860);
        QCoreApplication::sendPostedEvents();
        page->repaint();
        widths.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report("width change relaid out and painted", widths, 30);
    delete page;
}

void benchKeystroke() {
    QTemporaryDir dir;
    auto prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
    // The preferences are loaded before the draft service is used, and the call waits up to ten
    // seconds for that.
    runTask(prefs->init(), 10000);
    CoreMemoryDraftPersistenceService drafts(prefs);
    QJsonArray ops{QJsonObject{{"insert", QStringLiteral("Weekly stock rules")},
                               {"attributes", QJsonObject{{"bold", true}, {"size", "large"}}}},
                   QJsonObject{{"insert", QStringLiteral("\n")}}};
    // 5,000 characters of body with a mention about every 600.
    QString body;
    int written = 0;
    int mentions = 0;
    while (written < 5000) {
        const QString sentence =
            QStringLiteral("Count the shelves in row %1 and write the totals down. ").arg(written);
        body += sentence;
        written += int(sentence.size());
        // Whole-number division makes this true once for each further 600 characters, as a
        // sentence is far shorter than that. The first mention comes when written reaches 600 and
        // the eighth at 4,800, the last before the loop ends just past 5,000.
        if (written / 600 > mentions) {
            // The text gathered so far goes in ahead of the mention and is then cleared, so no
            // sentence is added twice.
            ops.append(QJsonObject{{"insert", body}});
            ops.append(QJsonObject{{"insert", QStringLiteral("@[Hnin Wai Phyo](104)")}});
            body.clear();
            ++mentions;
        }
    }
    // A Quill document ends with a line break, so the rest of the body is closed with one.
    ops.append(QJsonObject{{"insert", body + QStringLiteral("\n")}});
    RichTextController controller(QuillDeltaParser::documentFromOps(mentionTokensToEmbeds(ops)));
    std::printf("editor body: %d positions, %d mentions\n", controller.length(), mentions);
    std::vector<double> sync;
    // The body grows by one character a step, so the last samples sync a text 400 characters
    // longer than the first.
    for (int step = 0; step < 400; ++step) {
        // The keystroke itself is the editor's; the sync is what the sheet adds to it.
        controller.replaceText(controller.length() - 1, 0, QStringLiteral("x"));
        QElapsedTimer timer;
        timer.start();
        const CreateCoreMemorySideSheet::Synced synced = CreateCoreMemorySideSheet::syncedFrom(
            controller.toDelta(), controller.plainText(), true, QString());
        drafts.saveBody(synced.content, QStringLiteral("1"), synced.title, CoreMemoryType::memory);
        sync.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Lets work queued by the edit and the draft save run between samples, outside the timed
        // stretch.
        QCoreApplication::processEvents();
    }
    report("keystroke document sync, 5,000 characters", sync, 1);
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // With the variable unset both parts run; set to "keystroke", only the second does. The names
    // are found as substrings, so the separator does not matter.
    const QString parts = qEnvironmentVariable("CORE_MEMORY_BENCH_PARTS", "page,keystroke");
    if (parts.contains("page")) {
        benchPage();
    }
    if (parts.contains("keystroke")) {
        benchKeystroke();
    }
    // The exit code is 0 even when a goal is missed; the verdict is only in the printed lines.
    return 0;
}
