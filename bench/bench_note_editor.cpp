// The note tags filtered per keystroke (the tag type-ahead and the common tag picker over
// 5,000 tags), and the note editor opened on a 20,000-character note with 500 formatting runs:
// the document built from its delta text and the sheet's first paint. Goals: under 1 ms per
// keystroke, under 60 ms to open. Run with QT_QPA_PLATFORM=offscreen.
#include "common_widget/tag_picker/tag_picker.h"
#include "features/notes/data/models/note_model.h"
#include "features/notes/data/services/note_draft_persistence_service.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "features/notes/presentation/widgets/create_note_side_sheet.h"
#include "features/tag/domain/repositories/tag_repository.h"
#include "features/tag/presentation/providers/tag_list_notifier.h"
#include "features/tag/presentation/providers/tag_providers.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times two tag filters and the opening of the note sheet with Google Benchmark, on data built
// ahead of the timed loops. The filter benchmarks turn the output of manyTags() into the list type
// their filter takes and step through kKeystrokes, one query per iteration. The sheet benchmark
// passes longNoteBody() through NoteModel, then builds a new sheet per iteration from that note
// and a container of overridden providers. BENCHMARK registers the functions before main runs, and
// main starts them once the QApplication exists, which the sheet needs as a widget.
constexpr int kTags = 5000;
// Apart from case, the first four queries occur in the "Work" names, while "works" and "worksh"
// occur in none, because a space follows the word. The loops below wrap at 6, the length of this
// array, so a change here must also change them.
const char* const kKeystrokes[] = {"w", "wo", "wor", "work", "works", "worksh"};

QList<Tag> manyTags() {
    const char* const words[] = {"Work", "Home", "Finance", "Suppliers", "မှတ်စု", "Travel"};
    QList<Tag> tags;
    for (int i = 0; i < kTags; ++i) {
        // The word follows i % 6 and the number is i, so names never repeat: 0 gives "Work 0" and
        // 7 gives "Home 7". The 834 multiples of 6 below 5,000 become the "Work" tags.
        tags.append(
            Tag{.id = QString::number(i),
                .name = QStringLiteral("%1 %2").arg(QString::fromUtf8(words[i % 6])).arg(i)});
    }
    return tags;
}

void BM_TagTypeAheadFilter5000(benchmark::State& state) {
    const QList<Tag> tags = manyTags();
    int key = 0;
    for (auto _ : state) {
        const QList<Tag> shown = tag_filter::byPattern(tags, QString::fromUtf8(kKeystrokes[key]));
        benchmark::DoNotOptimize(shown.size());
        key = (key + 1) % 6;
    }
}

void BM_TagPickerFilter5000(benchmark::State& state) {
    QList<TagOption> options;
    for (const Tag& tag : manyTags()) {
        // Both values can be dereferenced because manyTags() sets id and name on each tag.
        options.append(TagOption{*tag.id, *tag.name});
    }
    int key = 0;
    for (auto _ : state) {
        const QString query = QString::fromUtf8(kKeystrokes[key]);
        const QList<TagOption> shown = tag_picker::visibleTags(options, query);
        benchmark::DoNotOptimize(shown.size());
        // Runs on the same query as the filter, so an iteration's time is the sum of the two
        // calls.
        benchmark::DoNotOptimize(tag_picker::canCreate(options, query));
        key = (key + 1) % 6;
    }
}

// No tags on the server; the bench never saves.
class NoTags final : public TagRepository {
public:
    QCoro::Task<Result<QList<Tag>>> getTags(std::optional<QString>, std::optional<QString>,
                                            std::optional<QString>) override {
        // Success with an empty list and nothing awaited, so a tag load ends at once.
        co_return Success<QList<Tag>>{QList<Tag>()};
    }
    QCoro::Task<Result<Tag>> createTag(QString) override { co_return Failure{QString()}; }
    QCoro::Task<Result<Tag>> updateTag(QString, QString) override { co_return Failure{QString()}; }
};

// 20,000 characters in 1,000 runs, every other one formatted (bold, italic, a colour, a
// list line), as a long note's delta text.
QString longNoteBody() {
    QJsonArray ops;
    const QString chunk = QStringLiteral("Quarterly stock count notes ");
    for (int run = 0; run < 1000; ++run) {
        // The 28-character chunk is cut to 20, so 1,000 runs give 20,000 characters. Line breaks
        // come on top: 100 from the runs ending in 9 and one from the closing op.
        QString text = chunk.repeated(1).left(20);
        if (run % 10 == 9) {
            text.append(QLatin1Char('\n'));
        }
        QJsonObject op{{"insert", text}};
        // Odd runs get one attribute and even runs none. Run 9 is 1 modulo 8, so it is bold and
        // also ends in a line break.
        switch (run % 8) {
        case 1:
            op.insert("attributes", QJsonObject{{"bold", true}});
            break;
        case 3:
            op.insert("attributes", QJsonObject{{"italic", true}});
            break;
        case 5:
            op.insert("attributes", QJsonObject{{"color", "#FF1D2AA6"}});
            break;
        case 7:
            op.insert("attributes", QJsonObject{{"underline", true}});
            break;
        default:
            break;
        }
        ops.append(op);
    }
    ops.append(QJsonObject{{"insert", "\n"}});
    return compactJsonText(ops);
}

void BM_OpenEditorOn20000CharacterNote(benchmark::State& state) {
    QTemporaryDir dir;
    auto prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
    TaskResult<void> loading(prefs->init());
    // Loading is a coroutine, so events are processed until it is done and the draft service gets
    // preferences that are already loaded.
    while (!loading.isDone()) {
        QApplication::processEvents();
    }
    // The note repository is a null pointer, so this setup holds only while opening the sheet
    // makes no call on it.
    ProviderContainer container({
        noteCompanyIdProvider.overrideWithValue(QStringLiteral("bench")),
        noteRepositoryProvider.overrideWithValue(std::shared_ptr<NoteRepository>()),
        noteDraftServiceProvider.overrideWithValue(
            std::make_shared<NoteDraftPersistenceService>(prefs)),
        tagRepositoryProvider.overrideWithValue(
            std::static_pointer_cast<TagRepository>(std::make_shared<NoTags>())),
    });
    const QString body = longNoteBody();
    const Note note = NoteModel::fromJson(QJsonObject{{"id", "1"},
                                                      {"title", "Stock count"},
                                                      {"context", body},
                                                      {"created_at", "2026-10-02T09:00:00Z"}});
    for (auto _ : state) {
        CreateNoteSideSheet sheet(container, note);
        // Sized before it is shown, so the first layout already has the final width.
        sheet.resize(CreateNoteSideSheet::kWidth, 900);
        sheet.show();
        // The first paint of everything shown.
        sheet.repaint();
        benchmark::DoNotOptimize(sheet.bodyJson().size());
        state.PauseTiming();
        sheet.hide();
        state.ResumeTiming();
    }
    // Counts the JSON text with its keys and attributes, so it is well above the 20,000 characters
    // of the note.
    state.counters["delta_text_chars"] = double(note.context.size());
}

} // namespace

BENCHMARK(BM_TagTypeAheadFilter5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagPickerFilter5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenEditorOn20000CharacterNote)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt takes its own arguments out of argv first, then Initialize takes the benchmark flags.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
