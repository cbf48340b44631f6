// A long note in the rich-text editor: 2,000 lines (headings, formatted runs,
// lists, code lines, member and keyword mentions, Myanmar text) loaded into a
// shown editor and saved back to the delta document, as opening and saving a
// note does. Run with QT_QPA_PLATFORM=offscreen.
#include "common_widget/mention/mention_chip_span.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 2000;

// Cycles through eight kinds of line, 250 rounds in all, and appends 24 operations per round,
// 6,000 altogether. In a delta the format of a whole line sits on its line break, which is why
// headings, bullets and code lines add "\n" as an operation of its own, while bold or background
// sits on the text it covers.
RichTextDocument longNote() {
    QJsonArray ops;
    for (int n = 0; n < kLines; ++n) {
        switch (n % 8) {
        case 0:
            ops.append(QJsonObject{{"insert", QStringLiteral("Section %1").arg(n / 8)}});
            ops.append(QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"header", 2}}}});
            break;
        case 1:
            ops.append(QJsonObject{{"insert", "Ask "}});
            // The member ids repeat after 97 mention lines, so the 250 such lines mix new members
            // with ones seen before.
            ops.append(MentionEmbed::fromMention(QString::number(n % 97), "Ann Lee", std::nullopt)
                           .toOperation());
            ops.append(QJsonObject{{"insert", " about "}});
            ops.append(KeywordMentionEmbed::fromKeyword("k9", "Leave policy").toOperation());
            ops.append(QJsonObject{{"insert", " before "}});
            ops.append(
                QJsonObject{{"insert", "Friday"}, {"attributes", QJsonObject{{"bold", true}}}});
            // The line break carries no attributes, so this stays an ordinary paragraph in spite
            // of the bold word before it.
            ops.append(QJsonObject{{"insert", ".\n"}});
            break;
        // Two neighbouring lines take this branch, so each round has a list of two bullets and not
        // just single ones.
        case 2:
        case 3:
            ops.append(QJsonObject{{"insert", QStringLiteral("Item %1 with ").arg(n)}});
            ops.append(QJsonObject{{"insert", "a highlight"},
                                   {"attributes", QJsonObject{{"background", "#FFFFF59D"}}}});
            ops.append(
                QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}});
            break;
        case 4:
            ops.append(QJsonObject{{"insert", QStringLiteral("total += items[%1]").arg(n)}});
            ops.append(
                QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"code-block", true}}}});
            break;
        case 5:
            ops.append(QJsonObject{{"insert", "အစည်းအဝေး မှတ်တမ်းကို သောကြာနေ့ မတိုင်မီ ပို့ပေးပါ။\n"}});
            break;
        // Reached for remainders 6 and 7, so a quarter of the note is plain lines with an italic
        // run and a link.
        default:
            ops.append(QJsonObject{{"insert", "Plain text of an ordinary line, "},
                                   {"attributes", QJsonObject{{"italic", true}}}});
            ops.append(QJsonObject{{"insert", "then a link"},
                                   {"attributes", QJsonObject{{"link", "https://example.com"}}}});
            ops.append(QJsonObject{{"insert", "\n"}});
            break;
        }
    }
    return QuillDeltaParser::documentFromOps(ops);
}

void BM_LoadAndSaveNote2000Lines(benchmark::State& state) {
    const RichTextDocument note = longNote();
    // Declared before the editor that holds its address, so it is destroyed after it.
    RichTextController controller;
    RichTextEditor editor(&controller);
    editor.addEmbedBuilders(mentionEmbedBuilders(nullptr));
    editor.resize(800, 600);
    // Shown, with its first events handled, before the loop starts. The timing then covers a
    // visible editor and leaves out the cost of opening it.
    editor.show();
    QApplication::processEvents();
    for (auto _ : state) {
        controller.setDocument(note);
        // Laid out and painted once, as the shown editor does after loading.
        editor.viewport()->repaint();
        const RichTextDocument saved = controller.document();
        benchmark::DoNotOptimize(saved.length());
        if (state.iterations() == 0 && !(saved == note)) {
            state.SkipWithError("the saved note differs from the loaded one");
        }
    }
    state.counters["lines"] = kLines;
    // Counted on the parsed note, so it gives the size of the document really loaded, whatever the
    // parser made of the operations it was given.
    state.counters["ops"] = double(note.operations().size());
}

// The parts: the bridge alone (no layout) and saving alone.
void BM_BridgeLoadNote2000Lines(benchmark::State& state) {
    const RichTextDocument note = longNote();
    RichTextController controller;
    for (auto _ : state) {
        controller.setDocument(note);
        // Reading the length gives the loop a result the compiler has to keep.
        benchmark::DoNotOptimize(controller.length());
    }
}

void BM_SaveNote2000Lines(benchmark::State& state) {
    // Loaded once by the constructor, outside the loop, so that the iterations time nothing but
    // getting the document back out of the controller.
    RichTextController controller(longNote());
    for (auto _ : state) {
        benchmark::DoNotOptimize(controller.document().length());
    }
}

} // namespace

BENCHMARK(BM_LoadAndSaveNote2000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeLoadNote2000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNote2000Lines)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Needed before any benchmark creates a widget. It also takes Qt's own options out of the
    // arguments before the benchmark library reads the rest.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
