// The Markdown text of one long report: a rich-text delta of N source lines mixing
// headings, nested ordered lists, quotes, code blocks, links, mentions and formatted runs.
// The converter should stay linear in the number of lines.
#include "features/conversation/presentation/utils/message_markdown_export.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// In a rich-text delta the block format of a line sits on its newline op, not on its text. With no
// attributes the key is left out altogether, so a plain line ends in a bare newline op.
QJsonObject lineEnd(const QJsonObject& attributes) {
    return attributes.isEmpty() ? QJsonObject{{"insert", "\n"}}
                                : QJsonObject{{"insert", "\n"}, {"attributes", attributes}};
}

// The kind of line follows n % 8, so 1000 lines give 125 headings, 250 list items, 125 quotes, 125
// code lines and 375 plain lines. The result is the bare JSON array of ops.
QString longReport(int lines) {
    QJsonArray ops;
    for (int n = 0; n < lines; ++n) {
        switch (n % 8) {
        case 0:
            ops.append(QJsonObject{{"insert", QStringLiteral("Section %1").arg(n)}});
            ops.append(lineEnd({{"header", 2}}));
            break;
        case 1:
        case 2:
            ops.append(
                QJsonObject{{"insert", QStringLiteral("Item for @[Member %1](u%1) ").arg(n % 97)}});
            // The asterisks are literal text inside a bold run, so they meet the markers that bold
            // itself produces.
            ops.append(QJsonObject{{"insert", QStringLiteral("due *soon*")},
                                   {"attributes", QJsonObject{{"bold", true}}}});
            ops.append(lineEnd({{"list", "ordered"}, {"indent", n % 2}}));
            break;
        case 3:
            ops.append(QJsonObject{
                {"insert", QStringLiteral("see the notes")},
                {"attributes", QJsonObject{{"link", "https://example.test/notes (draft)"}}}});
            ops.append(lineEnd({{"blockquote", true}}));
            break;
        case 4:
            ops.append(QJsonObject{{"insert", QStringLiteral("let total = ```sum``` * 2;")}});
            ops.append(lineEnd({{"code-block", true}}));
            break;
        default:
            ops.append(QJsonObject{
                {"insert", QStringLiteral("Plain text with [brackets] and_under_scores, "
                                          "ကျေးဇူးတင်ပါတယ် %1")
                               .arg(n)}});
            ops.append(lineEnd({}));
            break;
        }
    }
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// The report is built once, outside the timed loop.
void BM_DeltaToMarkdown(benchmark::State& state) {
    const QString content = longReport(int(state.range(0)));
    qint64 characters = 0;
    for (auto _ : state) {
        const QString markdown = deltaToMarkdown(content);
        characters += markdown.size();
        benchmark::DoNotOptimize(markdown.constData());
    }
    // Items are source lines, so a linear converter shows about the same rate for 100, 1000 and
    // 10000 lines.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["chars"] = benchmark::Counter(double(characters) / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_DeltaToMarkdown)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
