// The notes page's painted list at 1280 x 800 holding 1,000 notes (as after paging) with rich
// previews (bold runs, a list and a link): scrolling 120 px a frame over the whole list and
// painting the viewport, then relocking one unlocked note. Goals: each scroll frame under
// 4 ms; each card laid out once per width ("layouts" equals the notes after the first paint
// and does not grow while scrolling); a relock repaints one row ("relock_rows"). Run with
// QT_QPA_PLATFORM=offscreen.
#include "features/notes/presentation/widgets/note_list_view.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Drives one NoteListView through a first paint, a scroll over its whole height and a change to a
// single row, then prints the figures and turns them into an exit code. benchRows() builds the
// same rows at each call except for the note named as unlocked, so handing over a second list
// amounts to relocking that note. The view's own counters of layouts and painted rows are read
// between the steps. The order matters: pending paints are flushed before the relock, or they
// would count towards it.
constexpr int kBenchNotes = 1000;

QString benchBody(int i) {
    // arg() replaces both places marked %1, so note 5 names supplier 5 and its link ends in p5.
    // The double backslashes leave \n as a JSON escape in the text.
    return QStringLiteral("[{\"insert\":\"Supplier %1\",\"attributes\":{\"bold\":true}},"
                          "{\"insert\":\" asked for a second quote on cement and steel, "
                          "delivery to the Bago yard before the rains, with the invoices "
                          "attached. \"},{\"insert\":\"price list\",\"attributes\":{\"link\":"
                          "\"https://example.com/p%1\"}},{\"insert\":\"\\nCall the yard\"},"
                          "{\"insert\":\"\\n\",\"attributes\":{\"list\":\"bullet\"}},"
                          "{\"insert\":\"Check the invoices\"},"
                          "{\"insert\":\"\\n\",\"attributes\":{\"list\":\"bullet\"}}]")
        .arg(i);
}

QList<NoteListRow> benchRows(const QString& unlockedId) {
    QList<NoteListRow> rows;
    rows.reserve(kBenchNotes);
    for (int i = 0; i < kBenchNotes; ++i) {
        Note note;
        note.id = QString::number(i);
        note.title = QStringLiteral("Supplier call %1: cement prices").arg(i);
        note.context = benchBody(i);
        // Notes 3, 13, 23 and so on are locked, 100 in all. The id passed as unlocked should be
        // one of them, as "3" is below.
        note.isLocked = i % 10 == 3;
        note.isPinned = i % 7 == 0;
        note.tags = {Tag{.id = QStringLiteral("t1"), .name = QStringLiteral("Suppliers")},
                     Tag{.id = QStringLiteral("t2"), .name = QStringLiteral("Finance")}};
        // No note has an empty id, so an empty argument leaves all the locked notes locked.
        const bool unlocked = note.id == unlockedId;
        NoteCardInput card{.title = note.title,
                           .body = note.context,
                           .tags = note.tags,
                           .pinned = note.isPinned,
                           .selected = i == 0,
                           .locked = note.isLocked,
                           .unlocked = unlocked,
                           .actions = {.tap = true,
                                       .pin = true,
                                       .remove = true,
                                       .lock = true,
                                       .removePin = true,
                                       .changePin = true,
                                       .lockAgain = true}};
        rows.append(NoteListRow{.note = note, .card = card, .dimmed = i != 0});
    }
    return rows;
}

// Takes its own copy to sort, so the caller's frames keep their order. The index is p times the
// size, rounded down and held to the last element: 10 values at 0.99 give index 9. The list must
// not be empty, as size() - 1 would wrap round.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    NoteListView view;
    // Integer division gives a width of 426 px.
    view.resize(1280 / 3, 800);
    view.show();
    // Deals with the events of showing the empty view before the clock starts.
    QApplication::processEvents();

    QElapsedTimer first;
    first.start();
    // The time takes in building the rows as well as handing them over and painting them.
    view.setRows(benchRows(QStringLiteral("3")));
    view.viewport()->repaint();
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    const int layoutsAfterFirst = view.layoutCount();

    QScrollBar* bar = view.verticalScrollBar();
    std::vector<double> frames;
    // The maximum is read again at each step, so the loop follows the list if its height changes.
    // At least the frame at 0 is recorded, which percentile() needs.
    for (int y = 0; y <= bar->maximum(); y += 120) {
        QElapsedTimer frame;
        frame.start();
        bar->setValue(y);
        view.viewport()->repaint();
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    const int layoutsAfterScroll = view.layoutCount();

    // Relock note 3 (locked, unlocked before): only its row changes.
    bar->setValue(0);
    view.viewport()->repaint();
    QApplication::processEvents();
    // Taken after the repaint and the events above, so layouts done by scrolling back are not
    // counted as the relock's.
    const int before = view.layoutCount();
    view.setRows(benchRows(QString()));
    // The view paints what it has marked as changed. A forced repaint of the viewport here would
    // paint all the visible rows and hide how many the relock touched.
    QApplication::processEvents();
    const int relockLayouts = view.layoutCount() - before;
    const int relockRows = view.lastPaintedRows();

    std::printf("notes=%d first_layout_and_paint_ms=%.1f layouts_after_first=%d "
                "layouts_after_scroll=%d frames=%zu frame_p50_ms=%.3f frame_p99_ms=%.3f "
                "frame_max_ms=%.3f relock_layouts=%d relock_rows=%d\n",
                kBenchNotes, firstMs, layoutsAfterFirst, layoutsAfterScroll, frames.size(),
                percentile(frames, 0.5), percentile(frames, 0.99),
                *std::max_element(frames.begin(), frames.end()), relockLayouts, relockRows);
    // The slowest single frame decides, not a percentile, and a frame of exactly 4 ms fails.
    const bool ok = *std::max_element(frames.begin(), frames.end()) < 4.0 &&
                    layoutsAfterFirst == kBenchNotes && layoutsAfterScroll == layoutsAfterFirst &&
                    relockLayouts == 1 && relockRows == 1;
    // A missed goal gives exit code 1, so a script can act on it without reading the printed line.
    return ok ? 0 : 1;
}
