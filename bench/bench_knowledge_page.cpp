// The knowledge base page's painted list and the knowledge tags table, offscreen:
// - the list's model and card painter over 3,000 loaded entries (tags, a draft now and then,
//   rich previews) in a 340-px column: each 120-px scroll frame with its repaint under 4 ms;
//   the outline previews computed once per entry ("previews" equals the entries and does
//   not grow while scrolling), and one preview of a 5,000-character body with bullets and
//   numbers under 50 µs; a card laid out at most once while scrolling; each frame's processor
//   time beside its clock time, so frames that waited for a loaded machine show as such;
// - the tags table with 2,000 rows: each scroll frame under 4 ms, and no widget per row or
//   cell (the table's widget count does not grow with its rows).
// Run with QT_QPA_PLATFORM=offscreen; exits 1 when a goal is missed.
#include "common_widget/tables/reusable_table.h"
#include "features/knowledge/presentation/offered/knowledge_settings_page.h"
#include "features/knowledge/presentation/widgets/knowledge_card.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kEntries = 3000;
constexpr int kTags = 2000;

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, std::size_t(share * double(values.size()))));
}

QString richBody(int i, int targetLength) {
    QJsonArray ops;
    int written = 0;
    for (int n = 0; written < targetLength; ++n) {
        const QString text = QStringLiteral("  Step %1 of entry %2: check the racks, labels and "
                                            "exits before the shift  ")
                                 .arg(n)
                                 .arg(i);
        ops.append(QJsonObject{{"insert", text}});
        ops.append(QJsonObject{
            {"insert", "\n"}, {"attributes", QJsonObject{{"list", n % 2 ? "bullet" : "ordered"}}}});
        written += int(text.size());
    }
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

QList<Knowledge> entries() {
    QList<Knowledge> rows;
    rows.reserve(kEntries);
    const QDateTime created(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < kEntries; ++i) {
        Knowledge entry;
        entry.id = QString::number(5000 + i);
        entry.title = QStringLiteral("Warehouse handbook part %1").arg(i);
        entry.content = richBody(i, 400);
        entry.status = i % 7 == 0 ? KnowledgeStatus::draft : KnowledgeStatus::published;
        entry.channel = i % 2 ? KnowledgeChannel::publicChannel : KnowledgeChannel::privateChannel;
        entry.tags = {KnowledgeTag{"1", "Operations", "", {}}, KnowledgeTag{"2", "Safety", "", {}}};
        entry.authorName = QStringLiteral("Aye Aye");
        entry.createdAt = created.addSecs(-60 * i);
        entry.updatedAt = entry.createdAt.addSecs(i % 3 ? 0 : 90);
        rows.append(entry);
    }
    return rows;
}

// The processor time this thread spent, in ms: a frame much longer on the clock than on
// the processor waited for the machine, not for our work.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Frame {
    double wallMs = 0;
    double cpuMs = 0;
    int drawnCards = 0;
};

template <class Scroll, class Drawn>
std::vector<Frame> scrollFrames(QScrollBar* bar, Scroll repaint, Drawn drawn) {
    std::vector<Frame> frames;
    for (int y = 0; y <= bar->maximum(); y += 120) {
        const int drawnBefore = drawn();
        QElapsedTimer frame;
        const double cpuBefore = threadCpuMs();
        frame.start();
        bar->setValue(y);
        repaint();
        frames.push_back(
            {double(frame.nsecsElapsed()) / 1e6, threadCpuMs() - cpuBefore, drawn() - drawnBefore});
    }
    return frames;
}

std::vector<double> wallOf(const std::vector<Frame>& frames) {
    std::vector<double> ms;
    for (const Frame& frame : frames) {
        ms.push_back(frame.wallMs);
    }
    return ms;
}

std::vector<double> cpuOf(const std::vector<Frame>& frames) {
    std::vector<double> ms;
    for (const Frame& frame : frames) {
        ms.push_back(frame.cpuMs);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    // One preview of a long body, as the model computes it once per entry.
    const QString longBody = richBody(0, 5000);
    std::vector<double> previews;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString preview = knowledgeCardPreview(longBody);
        previews.push_back(double(timer.nsecsElapsed()) / 1e3);
        if (preview.isEmpty()) {
            return 2;
        }
    }
    const double previewUs = percentile(previews, 0.5);

    QListView list;
    auto* model = new KnowledgeListModel(&list);
    auto* delegate = new KnowledgeCardDelegate(model, &list);
    delegate->setTexts({QStringLiteral("Draft"), QStringLiteral("Edited on")});
    delegate->setLook(true, 2, QStringLiteral("5003"));
    list.setModel(model);
    list.setItemDelegate(delegate);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setUniformItemSizes(false);
    // As the page has it: rows follow the width the scroll bar leaves.
    list.setResizeMode(QListView::Adjust);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(340, 800);
    list.show();
    QApplication::processEvents();
    QElapsedTimer first;
    first.start();
    model->setEntries(entries());
    QApplication::processEvents();
    list.viewport()->repaint();
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    const int previewsAfterFirst = model->computedPreviews();
    const int madeBeforeScroll = delegate->madeLayouts();
    const std::vector<Frame> listRun = scrollFrames(
        list.verticalScrollBar(), [&] { list.viewport()->repaint(); },
        [&] { return delegate->drawnCards(); });
    const std::vector<double> listFrames = wallOf(listRun);
    const std::vector<double> listCpu = cpuOf(listRun);
    const int previewsAfterScroll = model->computedPreviews();
    const int layoutsAfterScroll = delegate->cachedLayouts();
    // Scrolling lays a card out at most once: for the width the scroll bar leaves, when it
    // first shows (the list was laid out before the bar appeared); never on every paint.
    const int madeWhileScrolling = delegate->madeLayouts() - madeBeforeScroll;

    QList<HorizontalHeaderModel> headers{{"Created Date", 168},
                                         {"Tag Name", 200, Qt::AlignLeft | Qt::AlignVCenter, true},
                                         {"Created By", 206},
                                         {"Action", 115}};
    ReusableTable table(
        headers,
        [](int row) {
            TableIconAction edit;
            edit.iconPath = QStringLiteral("assets/svgs/edit.svg");
            TableCell action;
            action.actions = {edit};
            return QList<TableCell>{
                TableCell::ofText(QStringLiteral("01 Mar 2026  08:00")),
                TableCell::ofText(QStringLiteral("Tag %1").arg(row)),
                TableCell::ofText(row % 50 ? QStringLiteral("Aye Aye") : QStringLiteral("-")),
                action};
        },
        0);
    table.setShowRowNumber(true);
    table.resize(1000, 800);
    table.show();
    QApplication::processEvents();
    const int widgetsEmpty = int(table.findChildren<QWidget*>().size());
    table.setRowCount(kTags);
    table.refreshRows();
    QApplication::processEvents();
    const int widgetsFull = int(table.findChildren<QWidget*>().size());
    const std::vector<double> tableFrames = wallOf(scrollFrames(
        table.verticalScrollBar(), [&] { table.repaint(); }, [] { return 0; }));

    const double listMax = *std::max_element(listFrames.begin(), listFrames.end());
    // The frames over the goal: those whose processor time is over it too did the work; the
    // rest waited for the machine. Cards drawn per frame tell what the working ones did.
    int slow = 0;
    int slowOnCpu = 0;
    int slowCards = 0;
    int cards = 0;
    for (const Frame& frame : listRun) {
        cards += frame.drawnCards;
        if (frame.wallMs >= 4.0) {
            ++slow;
            slowCards += frame.drawnCards;
            slowOnCpu += frame.cpuMs >= 4.0 ? 1 : 0;
        }
        if (qEnvironmentVariableIsSet("KNOWLEDGE_BENCH_SLOW_FRAMES") && frame.wallMs >= 4.0) {
            std::printf("slow list frame: %.3f ms, on the processor %.3f ms, cards drawn %d\n",
                        frame.wallMs, frame.cpuMs, frame.drawnCards);
        }
    }
    const double listCpuMax = *std::max_element(listCpu.begin(), listCpu.end());
    const double tableMax = *std::max_element(tableFrames.begin(), tableFrames.end());
    std::printf("entries=%d first_layout_and_paint_ms=%.1f previews_after_first=%d "
                "previews_after_scroll=%d layouts_after_scroll=%d list_frames=%zu "
                "list_frame_p50_ms=%.3f list_frame_p99_ms=%.3f list_frame_max_ms=%.3f "
                "list_frames_over_4ms=%d preview_5000_chars_us=%.1f\n"
                "list_cpu_p50_ms=%.3f list_cpu_p99_ms=%.3f list_cpu_max_ms=%.3f "
                "slow_frames_over_4ms_on_cpu=%d/%d cards_drawn_per_frame=%.2f "
                "cards_drawn_per_slow_frame=%.2f layouts_made_while_scrolling=%d\n",
                kEntries, firstMs, previewsAfterFirst, previewsAfterScroll, layoutsAfterScroll,
                listFrames.size(), percentile(listFrames, 0.5), percentile(listFrames, 0.99),
                listMax,
                int(std::count_if(listFrames.begin(), listFrames.end(),
                                  [](double ms) { return ms >= 4.0; })),
                previewUs, percentile(listCpu, 0.5), percentile(listCpu, 0.99), listCpuMax,
                slowOnCpu, slow, double(cards) / double(listRun.size()),
                slow ? double(slowCards) / slow : 0.0, madeWhileScrolling);
    std::printf("tags=%d table_frames=%zu table_frame_p50_ms=%.3f table_frame_max_ms=%.3f "
                "table_widgets_empty=%d table_widgets_full=%d\n",
                kTags, tableFrames.size(), percentile(tableFrames, 0.5), tableMax, widgetsEmpty,
                widgetsFull);
    const bool ok = listMax < 4.0 && madeWhileScrolling <= kEntries &&
                    previewsAfterFirst == kEntries && previewsAfterScroll == kEntries &&
                    previewUs < 50.0 && tableMax < 4.0 && widgetsFull == widgetsEmpty;
    return ok ? 0 : 1;
}
