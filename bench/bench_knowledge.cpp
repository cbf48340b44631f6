// The knowledge base's two hot paths: reading a reply page of 30 entries with 5 attachments
// and 3 tags each (goal: under 2 ms), and the editor's change test on a 20,000-character body
// run once per keystroke (goal: under 0.2 ms).

#include "features/knowledge/data/datasources/knowledge_remote_datasource.h"
#include "features/knowledge/presentation/providers/create_knowledge_notifier.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Times two knowledge base operations that need neither network nor window: turning a reply that
// is already a JSON object into a page, and asking an edit form whether it differs from its
// baseline. The inputs are built before the timed loops, so generating them is not counted. The
// form is set up to differ only in the last character of its body, and each pass gives it a fresh
// copy of that text, as typing would.
QJsonObject knowledgeBenchPage() {
    QJsonArray rows;
    for (int i = 0; i < 30; ++i) {
        QJsonArray attachments;
        for (int a = 0; a < 5; ++a) {
            // Attachments 0 and 1 are images and 2 to 4 are files, so each entry makes the reader
            // handle both types.
            attachments.append(QJsonObject{
                {"id", QStringLiteral("a%1-%2").arg(i).arg(a)},
                {"type", a < 2 ? "image" : "file"},
                {"file_url", QStringLiteral("https://files.example/k/%1/%2.bin").arg(i).arg(a)},
                {"file_name", a < 2 ? QStringLiteral("Photo %1.JPG").arg(a)
                                    : QStringLiteral("Report %1.pdf").arg(a)},
                {"size", 120000 + a}});
        }
        QJsonArray tags;
        for (int t = 0; t < 3; ++t) {
            tags.append(QJsonObject{{"id", 700 + t},
                                    {"name", QStringLiteral("Tag %1").arg(t)},
                                    {"creator", QJsonObject{{"name", "Aye Aye"}}},
                                    {"created_at", "2026-03-01T08:00:00.000Z"}});
        }
        // The content is itself JSON text inside a string, so its newline is written as an escaped
        // backslash and an n.
        rows.append(QJsonObject{
            {"id", 5000 + i},
            {"title", QStringLiteral("Entry %1").arg(i)},
            {"content",
             QStringLiteral("[{\"insert\":\"How we handle case %1 at the company.\\n\"}]").arg(i)},
            {"channel", i % 2 ? "public" : "private"},
            {"status", "published"},
            {"attachments", attachments},
            {"tags", tags},
            {"author", QJsonObject{{"id", 1}, {"name", "Aye Aye"}, {"profile", "https://x/p.png"}}},
            {"is_mine", true},
            {"created_at", "2026-03-01T08:00:00.000Z"},
            {"updated_at", "2026-03-02T09:30:00.000Z"}});
    }
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", 1}, {"last_page", 2}}},
                       {"draft_count", 4}};
}

void BM_KnowledgeReadPage(benchmark::State& state) {
    const QJsonObject body = knowledgeBenchPage();
    for (auto _ : state) {
        KnowledgePage page = KnowledgeRemoteDatasource::readPage(body, 1);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_KnowledgeReadPage)->Unit(benchmark::kMillisecond);

// An opened published entry with a 20,000-character body, 8 tags and 6 attachments; the
// keystroke changed the last character, so every comparison runs to its end.
void BM_KnowledgeHasChangesPerKeystroke(benchmark::State& state) {
    CreateKnowledgeState form;
    form.isEditing = true;
    const QString body = QString(20000, QLatin1Char('a'));
    form.baselineContent = body;
    QString typed = body;
    // Writing through the index detaches typed from body, so the baseline keeps its "a". Both have
    // 20,000 characters and differ only at index 19,999, so neither the length nor an early
    // character gives the difference away.
    typed[typed.size() - 1] = QLatin1Char('b');
    form.content = typed;
    form.title = form.baselineTitle = QStringLiteral("Handbook");
    for (int i = 0; i < 8; ++i) {
        form.tagIds.append(QString::number(700 + i));
    }
    // Tags, title and attachment ids equal their baselines, which leaves the body as the only
    // change to find.
    form.baselineTagIds = form.tagIds;
    for (int i = 0; i < 6; ++i) {
        UploadedFile file;
        file.id = QStringLiteral("a%1").arg(i);
        file.type = i < 3 ? FileType::image : FileType::document;
        (i < 3 ? form.images : form.files).append(file);
        // The ids are added in one sequence, a0 to a5, which is the three images followed by the
        // three documents.
        form.baselineAttachmentIds.append(file.id);
    }
    for (auto _ : state) {
        // The keystroke's copy of the body, as the sheet hands it over.
        form.content = typed;
        // Assigning a QString only shares its buffer; detaching forces the real copy of 20,000
        // characters, so the time covers that copy as well as the comparison.
        form.content.detach();
        benchmark::DoNotOptimize(form.hasChanges());
    }
}
BENCHMARK(BM_KnowledgeHasChangesPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
