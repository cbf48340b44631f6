// The comment sheet over a thread of 300 comments and 900 replies (three each). Reported: the
// sheet built, laid out and painted at 688 × 900 (goal: under 60 ms); one scroll step of
// 48 pixels painted (goal: under 4 ms a frame); a resize to another width, with the cards laid
// out again counted against the cards in view (goal: only those).

#include "features/request_ticket/domain/repositories/record_comment_repository.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_side_sheet.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The thread at hand, without a network under it.
class HeldThread final : public RecordCommentRepository {
public:
    // Keeps the whole thread in memory, and no method changes it, so every sheet opened on it
    // shows the same comments.
    explicit HeldThread(QList<RecordComment> comments) : comments_(std::move(comments)) {}
    QCoro::Task<Result<QList<RecordComment>>> getComments(RecordCommentThread) override {
        co_return Result<QList<RecordComment>>(Success<QList<RecordComment>>{comments_});
    }
    QCoro::Task<Result<RecordComment>> postComment(RecordCommentThread, QString,
                                                   std::optional<QString>, QStringList) override {
        // Writing fails in both methods, so a sheet that did try to post or edit could not alter
        // the thread between iterations.
        co_return Result<RecordComment>(Failure{QStringLiteral("read only")});
    }
    QCoro::Task<Result<RecordComment>> editComment(RecordCommentThread, QString, QString) override {
        co_return Result<RecordComment>(Failure{QStringLiteral("read only")});
    }
    QCoro::Task<Result<QList<RecordCommentHistoryEntry>>> getHistory(RecordCommentThread) override {
        co_return Result<QList<RecordCommentHistoryEntry>>(
            Success<QList<RecordCommentHistoryEntry>>{{}});
    }

private:
    QList<RecordComment> comments_;
};

// Builds the same thread every time, since all values come from the indexes. Lengths, authors, own
// comments and edited ones vary on different remainders, so neighbouring cards differ in height
// and content.
QList<RecordComment> bigThread() {
    QList<RecordComment> comments;
    const QDateTime start(QDate(2026, 2, 1), QTime(9, 0));
    for (int i = 0; i < 300; ++i) {
        RecordComment comment;
        comment.id = QStringLiteral("c-%1").arg(i);
        comment.authorName = QStringLiteral("Person %1").arg(i % 11);
        // The text is repeated one to three times: comment 3 has one copy, comment 5 has three.
        comment.content = QStringLiteral("Comment %1: the delivery of the second batch of "
                                         "desks moves to Thursday; the vendor asks for the "
                                         "loading bay from nine.")
                              .arg(i)
                              .repeated(1 + i % 3);
        comment.isMine = i % 4 == 0;
        comment.editCount = i % 5 == 0 ? 2 : 0;
        comment.createdAt = start.addSecs(i * 600);
        for (int r = 0; r < 3; ++r) {
            RecordComment reply;
            reply.id = QStringLiteral("r-%1-%2").arg(i).arg(r);
            // Never the author of the comment itself, as the offset is 1 to 3 out of 11: comment
            // 10 is by Person 10 and its replies by Persons 0, 1 and 2.
            reply.authorName = QStringLiteral("Person %1").arg((i + r + 1) % 11);
            reply.content = QStringLiteral("Noted, reply %1.").arg(r);
            // One to three minutes after the comment, so the replies end before the next comment,
            // ten minutes on.
            reply.createdAt = comment.createdAt.addSecs(60 * (r + 1));
            comment.replies.append(reply);
        }
        comments.append(comment);
    }
    return comments;
}

// The state each bench starts from: a container whose thread has already arrived, so loading is
// not part of any figure.
struct Loaded {
    RecordCommentThread thread{RecordCommentKind::workRequest, QStringLiteral("wr-bench")};
    ProviderContainer container{{recordCommentRepositoryProvider.overrideWithValue(
        std::make_shared<HeldThread>(bigThread()))}};
    // Must stay the last member. Its initializer uses thread and container, and in reverse order
    // of destruction the subscription ends before the container does.
    ProviderSubscription held = container.listen(recordCommentsProvider(thread), [] {});

    Loaded() {
        // The value may come only after events have run, so the loop turns them over until it is
        // there. It has no time limit and depends on HeldThread answering with a Success.
        while (!container.read(recordCommentsProvider(thread)).state().hasValue()) {
            QCoreApplication::processEvents();
        }
    }
};

void BM_CommentSheetOpensPainted(benchmark::State& state) {
    Loaded loaded;
    for (auto _ : state) {
        // On the heap, so that its destruction can be placed in the paused part below.
        auto* sheet = new record_comment_sheet::CommentSheet(loaded.container, loaded.thread);
        sheet->resize(record_comment_sheet::kDesktopWidth, 900);
        sheet->show();
        QImage frame(sheet->size(), QImage::Format_ARGB32_Premultiplied);
        // Rendering into an image paints the sheet at once, whatever the offscreen window does
        // with its own repaints.
        sheet->render(&frame);
        benchmark::DoNotOptimize(sheet->threadView()->cardCount());
        state.PauseTiming();
        delete sheet;
        // Clears events still waiting from the deleted sheet, so the next iteration does not pay
        // for them.
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

void BM_CommentSheetScrollFrame(benchmark::State& state) {
    Loaded loaded;
    record_comment_sheet::CommentSheet sheet(loaded.container, loaded.thread);
    sheet.resize(record_comment_sheet::kDesktopWidth, 900);
    sheet.show();
    sheet.repaint();
    record_comment_sheet::ThreadView* view = sheet.threadView();
    QScrollBar* bar = view->verticalScrollBar();
    // One image for all frames, so allocating it is not part of a scroll step.
    QImage frame(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        int next = bar->value() + 48;
        // Past the end the view jumps back to the top, and that frame is timed like the others.
        if (next > bar->maximum()) {
            next = 0;
        }
        bar->setValue(next);
        // Painted for certain: an offscreen window may drop a repaint it cannot show.
        view->viewport()->render(&frame);
    }
}

void BM_CommentSheetResize(benchmark::State& state) {
    Loaded loaded;
    record_comment_sheet::CommentSheet sheet(loaded.container, loaded.thread);
    sheet.resize(record_comment_sheet::kDesktopWidth, 900);
    sheet.show();
    sheet.repaint();
    record_comment_sheet::ThreadView* view = sheet.threadView();
    // From the middle there are cards both above and below the view, so laying out more than the
    // visible ones would show in the count.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    int width = record_comment_sheet::kDesktopWidth;
    long laid = 0;
    long frames = 0;
    for (auto _ : state) {
        // Switches between two widths, beginning with 520, so that each resize really changes the
        // width and the cards have to wrap anew.
        width = width == record_comment_sheet::kDesktopWidth ? 520
                                                             : record_comment_sheet::kDesktopWidth;
        const int before = view->layoutCount();
        sheet.resize(width, 900);
        QImage frame(sheet.size(), QImage::Format_ARGB32_Premultiplied);
        sheet.render(&frame);
        // Taken after the render, so cards laid out only when painted are counted too.
        laid += view->layoutCount() - before;
        ++frames;
    }
    state.counters["cards_laid_per_resize"] = double(laid) / double(frames);
    state.counters["cards"] = view->cardCount();
}

} // namespace

// No iteration count is given for these three, so the library picks one and may call a function
// several times, each time with a new Loaded.
BENCHMARK(BM_CommentSheetOpensPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentSheetScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentSheetResize)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Set whatever the caller chose, and before QApplication, which reads it when constructed.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
