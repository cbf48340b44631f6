// A PDF opened while the document plug-in cannot be loaded.
#include "base_repositories/local_persistence/app_database.h"
#include "features/document/presentation/pages/document_viewer_dialog.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/pdf_document_view.h"
#include "l10n/app_localizations_scope.h"

#include "framework/state/provider_container.h"

#include "api_harness.h"
#include "dev_log_capture.h"
#include "test_dirs.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(DocumentViewerMissingPlugin, APdfShowsTheErrorViewAndTheLogSaysWhy) {
    TestDirs dirs;
    ASSERT_TRUE(dirs.isValid());
    ApiHarness api;
    // Header and end marker are enough of a PDF here, since no plug-in gets to open it.
    api.backend.on("GET", QStringLiteral("/files/report.pdf"), [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(200, "%PDF-1.4\n%%EOF\n")
            .withHeader("Content-Type", "application/pdf");
    });
    // Starts capturing before the dialog exists, so the line written during loading cannot be
    // missed.
    DevLogCapture log;
    auto database = std::make_shared<AppDatabase>(
        openAppDatabaseConnectionAt(dirs.filePath(QStringLiteral("app.sqlite"))));
    // Declared before `host`, so the widgets are destroyed first and the container they were given
    // is still there.
    ProviderContainer container({appDatabaseProvider.overrideWithValue(database)}, &api.time);
    QWidget host;
    // Owned by `host` as its child, like the dialog below.
    new AppLocalizationsScope(&host);
    host.resize(900, 700);
    Attachment attachment;
    attachment.id = QStringLiteral("a1");
    attachment.type = AttachmentType::file;
    attachment.fileName = QStringLiteral("report.pdf");
    attachment.fileUrl = api.url(QStringLiteral("/files/report.pdf"));
    auto* dialog = new DocumentViewerDialog(container, attachment, {}, &host);
    dialog->resize(host.size());
    host.show();

    PdfDocumentView* view = nullptr;
    DocumentPreviewErrorView* error = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked up anew on every poll, because the views appear some time after the dialog is
            // built. The error view is searched for inside the PDF view, so one shown elsewhere in
            // the dialog would not count.
            view = dialog->findChild<PdfDocumentView*>();
            error = view ? view->findChild<DocumentPreviewErrorView*>() : nullptr;
            return error != nullptr;
        },
        8000));
    EXPECT_TRUE(error->isVisible());
    // Nothing to retry: the plug-in stays missing for the life of the process.
    EXPECT_EQ(error->retryButton(), nullptr);
    EXPECT_EQ(view->column(), nullptr);
    const QString expected = QStringLiteral("PdfDocumentView: document plug-in not loaded: ");
    // Found by its beginning, as other lines may be logged around it and the middle part is the
    // loader's own text.
    const auto reason = std::find_if(log.lines.begin(), log.lines.end(),
                                     [&](const QString& l) { return l.startsWith(expected); });
    ASSERT_NE(reason, log.lines.end()) << log.lines.join('\n').toStdString();
    // The loader's own reason names the file it looked for.
    EXPECT_TRUE(reason->contains(QStringLiteral("no-such-folder"))) << reason->toStdString();
    EXPECT_TRUE(reason->endsWith(QStringLiteral("PDFs cannot be previewed")));
    // Deleting a child also removes it from its parent, so `host` will not delete it again.
    delete dialog;
}
