// The viewer dialog against a local backend serving the files, through the real file cache.
#include "base_repositories/local_persistence/app_database.h"
#include "features/attachment/domain/entities/attachment_model.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/document/data/parsers/docx_parser.h"
#include "features/document/data/parsers/ooxml_package.h"
#include "features/document/data/parsers/xlsx_parser.h"
#include "features/document/data/pdf/pdf_page_raster.h"
#include "features/document/presentation/offered/document_viewer.h"
#include "features/document/presentation/pages/document_viewer_dialog.h"
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/providers/pdf_viewer_notifier.h"
#include "features/document/presentation/providers/video_playback_notifier.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/docx_document_view.h"
#include "features/document/presentation/widgets/pdf_document_view.h"
#include "features/document/presentation/widgets/pdf_page_thumbnail_rail.h"
#include "features/document/presentation/widgets/spotlight_blur_overlay.h"
#include "features/document/presentation/widgets/spreadsheet_document_view.h"
#include "features/document/presentation/widgets/video_document_view.h"
#include "l10n/app_localizations_scope.h"
#include "utils/common/full_file_url.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include "api_harness.h"
#include "dev_accounts.h"
#include "dev_world.h"
#include "test_dirs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a PDF of A4 sheets in memory, blank but for the page number in the top left corner, so
// that tests can tell a drawn page by its white.
QByteArray pdfBytes(int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one unit is one point: a sheet is about 595 x 842, and the number starts
    // 20 points in from the left.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the painter's origin is the sheet's own corner.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // The writer already stands on its first page, so three pages take two calls.
        if (i > 0) {
            writer.newPage();
        }
        painter.drawText(QPointF(20, 20), QStringLiteral("%1").arg(i + 1));
    }
    // The closing part of the PDF is written only when painting ends, so this has to come before
    // the bytes are returned.
    painter.end();
    return bytes;
}

// Runs the real dialog and file cache against the harness's backend, with a database in the test's
// own folder. A test registers replies, opens an attachment with open() and waits on the event
// loop for the reader to appear.
class DocumentViewerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test's body.
        ASSERT_TRUE(dirs.isValid());
        database = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath(QStringLiteral("app.sqlite"))));
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                appDatabaseProvider.overrideWithValue(database),
                // No player here: a video's body is its error view, and nothing streams.
                videoPlayerFactoryProvider.overrideWithValue(
                    [](const VideoPlayerConfig&) { return std::unique_ptr<IVideoPlayer>(); })},
            &api.time);
        // Parent of the dialogs, so one a test leaves open is destroyed along with it.
        host = std::make_unique<QWidget>();
        scope = new AppLocalizationsScope(host.get());
        host->resize(900, 700);
    }
    // Dialogs work on the container by reference, so the host that owns them goes first.
    void TearDown() override {
        host.reset();
        container.reset();
    }

    // The path serves as the id too, so different paths give different attachments, while the file
    // name stays report.pdf and keeps the type a PDF.
    Attachment pdf(const QString& path) const {
        Attachment a;
        a.id = path;
        a.type = AttachmentType::file;
        a.fileName = QStringLiteral("report.pdf");
        a.fileUrl = api.url(path);
        return a;
    }

    // The dialog belongs to the host, but a test may delete it earlier, as those that open several
    // in turn do. No layout places it, hence the resize by hand.
    DocumentViewerDialog* open(const Attachment& attachment, DocumentViewerOptions options = {}) {
        auto* dialog =
            new DocumentViewerDialog(*container, attachment, std::move(options), host.get());
        dialog->resize(host->size());
        host->show();
        dialog->show();
        return dialog;
    }

    // Keeps the event loop turning until the condition holds, so downloads, renders and queued
    // signals can arrive. Gives false when the time runs out, so callers assert on it.
    template <class P> bool waitFor(P ready, int ms = 8000) { return QTest::qWaitFor(ready, ms); }

    TestDirs dirs;
    // Declared before the container, which holds a pointer to its clock and so has to be destroyed
    // earlier.
    ApiHarness api;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> host;
    AppLocalizationsScope* scope = nullptr;
};

} // namespace

TEST_F(DocumentViewerFiles, APdfShowsItsPagesWithTheWatermarkWhenAsked) {
    api.backend.on("GET", QStringLiteral("/files/report.pdf"), [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(200, pdfBytes(3)).withHeader("Content-Type", "application/pdf");
    });
    // The same file without and then with the text, so the plain round shows that the darkening
    // comes from the stamp.
    for (const bool watermark : {false, true}) {
        SCOPED_TRACE(watermark);
        DocumentViewerOptions options;
        if (watermark) {
            options.watermarkText = QStringLiteral("Aung Min Thu");
        }
        DocumentViewerDialog* dialog = open(pdf(QStringLiteral("/files/report.pdf")), options);
        PdfDocumentView* view = nullptr;
        // The parts arrive one after another: the view, then its column, then the first page's
        // image. Testing them in this order keeps the condition from following a null pointer.
        ASSERT_TRUE(waitFor([&] {
            view = dialog->findChild<PdfDocumentView*>();
            return view && view->column() && !view->raster()->image(0).isNull();
        }));
        EXPECT_EQ(view->raster()->pageCount(), 3);
        PdfPageColumn* column = view->column();
        // The sheets are painted into an image of the viewport's size, so pixels can be read
        // without grabbing the screen.
        QImage frame(column->viewport()->size(), QImage::Format_RGB32);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&frame);
            column->paintSheets(painter, frame.rect());
        }
        // The sampled area starts a tenth of the width in. The page number begins 20 points into a
        // sheet of about 595, some 3 percent, so it falls outside and can't count as darkening.
        const PdfPageMetrics m = column->metrics();
        // The pages are white but for a number in their corner: the stamp darkens some of the
        // sheet's pixels only when asked.
        const QRect sheet(int(m.pageLeft() + m.pageWidth() * 0.1), 24, int(m.pageWidth() * 0.8),
                          int(m.pageHeight(0) * 0.5));
        int darkened = 0;
        for (int y = sheet.top(); y < sheet.bottom(); y += 3) {
            for (int x = sheet.left(); x < sheet.right(); x += 3) {
                // White gives 255; the limit of 252 leaves room for rounding. Each darker sample
                // adds one, and every third pixel in both directions is enough to meet a tiled
                // text.
                darkened += qGray(frame.pixel(x, y)) < 252;
            }
        }
        // Checks both ways: no dark sample without the stamp, at least one with it.
        EXPECT_EQ(darkened > 0, watermark) << darkened;
        // Gone before the next round opens its dialog, as both rounds share one container and its
        // viewer state.
        delete dialog;
    }
}

TEST_F(DocumentViewerFiles, AFailedDownloadShowsTheCachesMessageAndRetryFetchesAgain) {
    // The handler captures this by reference, so changing it later turns the same address from
    // failing to serving.
    bool serve = false;
    api.backend.on("GET", QStringLiteral("/files/late.pdf"), [&](const FakeHttpRequest&) {
        if (!serve) {
            return FakeHttpReply::bytes(500, "down");
        }
        return FakeHttpReply::bytes(200, pdfBytes(1)).withHeader("Content-Type", "application/pdf");
    });
    DocumentViewerDialog* dialog = open(pdf(QStringLiteral("/files/late.pdf")));
    DocumentPreviewErrorView* error = nullptr;
    ASSERT_TRUE(waitFor([&] {
        error = dialog->findChild<DocumentPreviewErrorView*>();
        return error != nullptr;
    }));
    EXPECT_FALSE(error->detail().isEmpty());
    ASSERT_NE(error->retryButton(), nullptr);
    // Exactly one request so far: the viewer does not try again by itself.
    EXPECT_EQ(api.backend.requestsTo(QStringLiteral("/files/late.pdf")).size(), 1);

    serve = true;
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        auto* view = dialog->findChild<PdfDocumentView*>();
        return view && view->column() && !view->raster()->image(0).isNull();
    }));
    // The failed answer was not kept as the file: Retry went back to the backend, once.
    EXPECT_EQ(api.backend.requestsTo(QStringLiteral("/files/late.pdf")).size(), 2);
}

TEST_F(DocumentViewerFiles, OpeningTheRailKeepsTheCurrentPageOnTop) {
    api.backend.on("GET", QStringLiteral("/files/long.pdf"), [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(200, pdfBytes(12))
            .withHeader("Content-Type", "application/pdf");
    });
    DocumentViewerDialog* dialog = open(pdf(QStringLiteral("/files/long.pdf")));
    PdfDocumentView* view = nullptr;
    ASSERT_TRUE(waitFor([&] {
        view = dialog->findChild<PdfDocumentView*>();
        return view && view->column();
    }));
    PdfPageColumn* column = view->column();
    // Until the pages are laid out the scroll range is zero, and a value set then would be clamped
    // to the top.
    ASSERT_TRUE(waitFor([&] { return column->verticalScrollBar()->maximum() > 0; }));
    // The window's layout settles first.
    QTest::qWait(50);
    // Pages count from 0, so this is the fifth one, scrolled 30 px past its top to make the later
    // snap to the page's start visible.
    column->verticalScrollBar()->setValue(int(column->metrics().offsetOf(4)) + 30);
    // Lets the scroll reach the notifier before its current page is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(container->read(pdfViewerProvider).state().currentPage, 4);
    container->read(pdfViewerProvider).toggleRail();
    ASSERT_TRUE(waitFor([&] { return view->rail() != nullptr; }));
    QCoreApplication::processEvents();
    // The offset is asked for again after the rail has opened, so it belongs to the new layout.
    // The bar stands exactly on the page's top: the extra 30 px are gone, and the page is still
    // the same.
    EXPECT_EQ(column->verticalScrollBar()->value(),
              int(std::lround(column->metrics().offsetOf(4))));
    EXPECT_EQ(container->read(pdfViewerProvider).state().currentPage, 4);
}

// The confidential "Pricing Committee" of the development world: its price sheet opens as any
// PDF, its margin breakdown (sent spotlight-locked) under the blur with the lens.
TEST_F(DocumentViewerFiles, TheSpotlightLockedFileOfTheDevWorldOpensUnderTheBlur) {
    seedWorld(api.backend);
    DevAccounts& accounts = DevAccounts::of(api.backend);
    // The message list is fetched as a signed-in user, so the token goes out as a bearer header
    // below.
    const QString token =
        accounts.signIn(*accounts.user(QStringLiteral("1")), QStringLiteral("device-a"),
                        QStringLiteral("desktop"), QStringLiteral("Test PC"));
    QNetworkAccessManager network;
    // Keeps a proxy set on the machine from taking requests meant for the local backend.
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(
        QUrl(api.url(QStringLiteral("/message/list?slug=shwe-pyi-pricing-committee"))));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
    ASSERT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // Keyed by file name. Attachments without a name share the empty key, and a repeated name
    // keeps the last one, so the cases below use names that stand for one file.
    QHash<QString, Attachment> files;
    for (const QJsonValue& row :
         QJsonDocument::fromJson(reply->readAll()).object().value("data").toArray()) {
        for (const AttachmentModel& a :
             AttachmentModel::listFromJson(row.toObject().value("attachments"))) {
            files.insert(a.fileName.value_or(QString()), a);
        }
    }
    const struct {
        QString name;
        bool locked;
    } cases[] = {
        {QStringLiteral("price-sheet-Q3.pdf"), false},
        {QStringLiteral("margin-breakdown-Q3.pdf"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A missing key would give a default attachment, so the name is checked first.
        ASSERT_TRUE(files.contains(c.name));
        const Attachment& attachment = files.value(c.name);
        // The lock comes from the backend's JSON; the options below pass it on to the viewer.
        EXPECT_EQ(attachment.isSpotlight, c.locked);
        // What the chat's file card passes for an attachment of a confidential conversation.
        DocumentViewerOptions options;
        options.allowSave = false;
        options.watermarkText = QStringLiteral("Aung Min Thu");
        options.spotlightOnly = attachment.isSpotlight;
        DocumentViewerDialog* dialog = open(attachment, options);
        PdfDocumentView* view = nullptr;
        ASSERT_TRUE(waitFor([&] {
            view = dialog->findChild<PdfDocumentView*>();
            return view && view->column() && !view->raster()->image(0).isNull();
        }));
        EXPECT_EQ(view->raster()->pageCount(), 1);
        auto* overlay = view->column()->findChild<SpotlightBlurOverlay*>();
        // The overlay has to be there for the locked file and absent for the other. As this check
        // is fatal, a null pointer after it means the unlocked file.
        ASSERT_EQ(overlay != nullptr, c.locked);
        if (overlay) {
            // Over the whole page area, holding the blurred page, the lens closed.
            EXPECT_TRUE(overlay->isVisible());
            EXPECT_EQ(overlay->geometry(), view->column()->rect());
            // The blurred copy is made after the overlay appears, so it is waited for, while the
            // closed lens can be checked at once.
            EXPECT_TRUE(waitFor([&] { return overlay->hasBlurredPicture(); }));
            EXPECT_FALSE(overlay->lensCenter().has_value());
        }
        delete dialog;
    }
}

// Opening waits for the dialog: the task completes when it closes, by Escape or the close
// button. A video opens the viewer too, and is never downloaded through the file cache.
TEST_F(DocumentViewerFiles, ShowingTheViewerCompletesWhenTheDialogHasClosed) {
    // Without animations a route is on or off the stack as soon as it is pushed or popped. The
    // setting is static and outlives the test, so it is switched back on at the end.
    Navigator::setAnimationsEnabled(false);
    auto* navigator = new Navigator(host.get());
    navigator->resize(host->size());
    auto* page = new QWidget();
    navigator->setHome(page);
    host->show();
    // The file name has to vary here, because its ending decides which body the dialog shows.
    const auto attachment = [&](const QString& name) {
        Attachment a;
        a.id = name;
        a.type = AttachmentType::file;
        a.fileName = name;
        a.fileUrl = api.url(QStringLiteral("/files/") + name);
        return a;
    };
    enum class Close { escape, closeButton };
    const struct {
        const char* what;
        QString name;
        bool allowSave;
        Close close;
    } cases[] = {
        {"closed with Escape", QStringLiteral("notes.txt"), true, Close::escape},
        {"closed with the button", QStringLiteral("notes.txt"), true, Close::closeButton},
        {"a video without saving, closed with Escape", QStringLiteral("clip.mp4"), false,
         Close::escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentViewerOptions options;
        options.allowSave = c.allowSave;
        // QCoro tasks start running when called, so the dialog is already up on the next line,
        // before anything is awaited.
        QCoro::Task<> shown =
            showDocumentViewer(page, *container, attachment(c.name), std::move(options));
        // The home page and the viewer.
        ASSERT_EQ(navigator->routes().size(), 2);
        // The route on top: an earlier case's dialog may not have been deleted yet.
        auto* dialog = navigator->currentRoute()->view()->findChild<DocumentViewerDialog*>();
        ASSERT_NE(dialog, nullptr);
        // The fixture's factory gives no player, yet the video view is still built; any other name
        // must not get one.
        EXPECT_EQ(dialog->findChild<VideoDocumentView*>() != nullptr,
                  c.name.endsWith(QLatin1String(".mp4")));
        // Gives the task a chance to finish too early, so the check after it shows that an open
        // dialog really holds it.
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown.isReady());
        if (c.close == Close::escape) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            // The ink well inside the close button is the widget that takes the press.
            QTest::mouseClick(dialog->header()->closeButton()->inkWell(), Qt::LeftButton);
        }
        EXPECT_TRUE(waitFor([&] { return shown.isReady(); }, 2000));
        EXPECT_EQ(navigator->routes().size(), 1);
    }
    // Read after all cases, so it covers the video's opening and closing.
    EXPECT_TRUE(api.backend.requestsTo(QStringLiteral("/files/clip.mp4")).isEmpty());
    Navigator::setAnimationsEnabled(true);
}

// A zoom step paints at once from the page images already held, stretched, never the
// placeholder; the sharp copies follow on their own.
TEST_F(DocumentViewerFiles, AZoomStepPaintsFromTheHeldImagesThenSharpens) {
    api.backend.on("GET", QStringLiteral("/files/report.pdf"), [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(200, pdfBytes(3)).withHeader("Content-Type", "application/pdf");
    });
    DocumentViewerDialog* dialog = open(pdf(QStringLiteral("/files/report.pdf")));
    PdfDocumentView* view = nullptr;
    ASSERT_TRUE(waitFor([&] {
        view = dialog->findChild<PdfDocumentView*>();
        return view && view->column() && !view->raster()->image(0).isNull();
    }));
    PdfPageColumn* column = view->column();
    // The middle of the first sheet: white from the page image, grey under the placeholder.
    const auto middleOfFirstPage = [&] {
        // Painted anew at each call, so the result is what the column would draw at that moment,
        // not what was last on screen.
        QImage frame(column->viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&frame);
        column->paintSheets(painter, frame.rect());
        // Ended before the pixel is read from the image it paints on.
        painter.end();
        const PdfPageMetrics m = column->metrics();
        const int top = column->verticalScrollBar()->value();
        // Half a page down, but no more than half the viewport, so the point stays in the frame
        // when the sheet is taller: for a page 1000 high in a viewport of 600, min(500, 300) takes
        // 300. The gap above the sheet is added and the scroll position taken off.
        const QPoint middle(int(m.pageLeft() + m.pageWidth() / 2),
                            int(m.offsetOf(0) + PdfPageMetrics::kGap +
                                std::min(m.pageHeight(0) / 2, qreal(frame.height() / 2)) - top));
        return qGray(frame.pixel(middle));
    };
    EXPECT_EQ(middleOfFirstPage(), 255);
    // The first render has to be finished, or the sharpening seen after the step could be left
    // over from opening.
    EXPECT_FALSE(column->isSharpening());
    // One step in and one back. From 1.0 the target 1.25 is larger, so the first round zooms in;
    // from 1.25 the target 1.0 is smaller, so the second zooms out.
    for (const double expected : {1.25, 1.0}) {
        SCOPED_TRACE(expected);
        expected > column->zoom() ? container->read(documentZoomProvider).zoomIn()
                                  : container->read(documentZoomProvider).zoomOut();
        ASSERT_DOUBLE_EQ(column->zoom(), expected);
        // No event loop runs between the step and this paint, so it has to make do with the images
        // already held. White means they were stretched, grey that the placeholder came through.
        EXPECT_EQ(middleOfFirstPage(), 255);
        EXPECT_TRUE(column->isSharpening());
        EXPECT_TRUE(waitFor([&] { return !column->isSharpening(); }, 2000));
        // Still white after the sharp copies have replaced the stretched ones.
        EXPECT_EQ(middleOfFirstPage(), 255);
    }
}

// Word documents and spreadsheets come through the file cache, are parsed off the UI thread
// and show in their readers; a file that is no package says why.
TEST_F(DocumentViewerFiles, WordDocumentsAndSpreadsheetsOpenInTheirReaders) {
    // A lambda that returns a value can't use a fatal assertion, so a file that won't open is
    // reported and yields empty bytes.
    const auto fixture = [](const char* name) {
        QFile file(QDir(qEnvironmentVariable("DOCUMENT_FIXTURES_DIR"))
                       .filePath(QStringLiteral("readers/") + QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    };
    // Held in locals because the handlers below capture them by reference and answer later, during
    // the waits.
    const QByteArray docx = fixture("runs.docx");
    const QByteArray xlsx = fixture("cells.xlsx");
    api.backend.on("GET", QStringLiteral("/files/runs.docx"),
                   [&](const FakeHttpRequest&) { return FakeHttpReply::bytes(200, docx); });
    api.backend.on("GET", QStringLiteral("/files/cells.xlsx"),
                   [&](const FakeHttpRequest&) { return FakeHttpReply::bytes(200, xlsx); });
    // The download succeeds with status 200, so the error shown further down comes from reading
    // the content, not from the network.
    api.backend.on("GET", QStringLiteral("/files/broken.docx"), [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(200, QByteArray("plain text, not a package"));
    });
    const auto attachment = [&](const QString& name) {
        Attachment a;
        a.id = name;
        a.type = AttachmentType::file;
        a.fileName = name;
        a.fileUrl = api.url(QStringLiteral("/files/") + name);
        return a;
    };

    DocumentViewerDialog* word = open(attachment(QStringLiteral("runs.docx")));
    DocxDocumentView* docxView = nullptr;
    // The assignment is the condition: the wait goes on while the search gives null and leaves the
    // found view in the variable.
    ASSERT_TRUE(waitFor([&] { return (docxView = word->findChild<DocxDocumentView*>()); }));
    ASSERT_NE(docxView->blockList(), nullptr);
    // The list reports positions only for blocks it has laid out, so this shows that content
    // reached the screen and not just the view's frame.
    EXPECT_TRUE(waitFor([&] { return !docxView->positionsListener().positions().isEmpty(); }));
    delete word;

    DocumentViewerDialog* sheet = open(attachment(QStringLiteral("cells.xlsx")));
    SpreadsheetDocumentView* sheetView = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (sheetView = sheet->findChild<SpreadsheetDocumentView*>()); }));
    EXPECT_EQ(sheetView->tabs().size(), 2);
    ASSERT_NE(sheetView->grid(), nullptr);
    // Model indexes count from 0: third row, second column.
    EXPECT_EQ(sheetView->grid()->model()->index(2, 1).data().toString(), QStringLiteral("plain"));
    delete sheet;

    DocumentViewerDialog* broken = open(attachment(QStringLiteral("broken.docx")));
    DocumentPreviewErrorView* error = nullptr;
    ASSERT_TRUE(waitFor([&] { return (error = broken->findChild<DocumentPreviewErrorView*>()); }));
    // The message for an unreadable document, where a failed download shows the cache's own.
    EXPECT_EQ(error->detail(), QStringLiteral("This document could not be read"));
    delete broken;
}

// The Media Desk's office files are real packages the readers take apart as a person would
// see them; the large ones stop at the caps, the locked one says it is protected.
TEST_F(DocumentViewerFiles, TheMediaDeskOfficeFilesReadAsTheyShould) {
    seedWorld(api.backend);
    DevAccounts& accounts = DevAccounts::of(api.backend);
    const QString token =
        accounts.signIn(*accounts.user(QStringLiteral("1")), QStringLiteral("device-a"),
                        QStringLiteral("desktop"), QStringLiteral("Test PC"));
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    // Fetches an address with the token and returns the body. The status is not looked at, so an
    // error answer shows up as a failure in whatever parses it.
    const auto get = [&](const QString& url) {
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        EXPECT_TRUE(waitFor([&] { return reply->isFinished(); }, 30000));
        return reply->readAll();
    };
    QHash<QString, QString> urls;
    // Asks for up to 100 messages in one answer, as no second page is fetched.
    for (const QJsonValue& row :
         QJsonDocument::fromJson(
             get(api.url(QStringLiteral("/message/list?slug=shwe-pyi-media-desk&per_page=100"))))
             .object()
             .value("data")
             .toArray()) {
        for (const AttachmentModel& a :
             AttachmentModel::listFromJson(row.toObject().value("attachments"))) {
            urls.insert(a.fileName.value_or(QString()), resolveFullFileUrl(a.fileUrl));
        }
    }
    // Checked before any parsing, so a file missing from the seeded conversation is reported by
    // its name.
    for (const char* name : {"stock-notes.docx", "staff-handbook.docx", "stock-count.xlsx",
                             "mac-export-1904.xlsx", "full-ledger.xlsx", "locked-budget.xlsx"}) {
        ASSERT_TRUE(urls.contains(QLatin1String(name))) << name;
    }

    const DocxDocument notes = parseDocxBytes(get(urls.value(QStringLiteral("stock-notes.docx"))));
    QSet<int> kinds;
    QStringList links;
    for (const DocxBlock& block : notes.blocks) {
        // The variant's index serves as the block's kind; the set drops repeats, so the check
        // below asks for each of the four at least once, in any order.
        kinds.insert(int(block.index()));
        // Links are gathered from top-level paragraphs only; those in lists or tables are not
        // looked at.
        if (const auto* p = std::get_if<DocxParagraph>(&block)) {
            for (const DocxRun& run : p->runs) {
                if (run.link) {
                    links << *run.link;
                }
            }
        }
    }
    EXPECT_EQ(kinds, QSet<int>({0, 1, 2, 3})) << "paragraphs, list items, a table, a picture";
    // std::get throws if the first block is no paragraph, which fails the test as well.
    EXPECT_EQ(std::get<DocxParagraph>(notes.blocks.first()).headingLevel, 1);
    // The parser hands both targets on as written, whatever their scheme, and in document order.
    EXPECT_EQ(links, QStringList({"https://example.com/prices", "javascript:alert(1)"}));

    const DocxDocument handbook =
        parseDocxBytes(get(urls.value(QStringLiteral("staff-handbook.docx"))));
    EXPECT_TRUE(handbook.truncated);
    // The block count may pass the cap a little, hence at least; the spreadsheet's row cap below
    // is checked as exact.
    EXPECT_GE(handbook.blocks.size(), kDocxMaxBlocks);

    const SpreadsheetWorkbook count =
        parseXlsxBytes(get(urls.value(QStringLiteral("stock-count.xlsx"))));
    // Fatal, because the next lines index the second and third sheets.
    ASSERT_EQ(count.sheets.size(), 3);
    EXPECT_EQ(count.sheets[1].rows[2][1], QStringLiteral("01 Jul 2024"));
    // A number of 18 digits comes out in exponent form with nine decimals: 123456789000000000
    // reads 1.234567890e+17.
    EXPECT_EQ(count.sheets[2].rows[1][1], QStringLiteral("1.234567890e+17"));
    const SpreadsheetWorkbook mac =
        parseXlsxBytes(get(urls.value(QStringLiteral("mac-export-1904.xlsx"))));
    // Workbooks count days from one of two starts. In the 1904 system day 0 is 1 January 1904, a
    // date the usual 1900 system numbers 1462, so the right text shows that the workbook's own
    // system was used.
    EXPECT_EQ(mac.sheets[0].rows[0][1], QStringLiteral("01 Jan 1904"));

    const SpreadsheetWorkbook ledger =
        parseXlsxBytes(get(urls.value(QStringLiteral("full-ledger.xlsx"))));
    ASSERT_EQ(ledger.sheets.size(), 1);
    // Cut at both caps, rows and columns, and flagged, so that a reader can be told the sheet goes
    // on.
    EXPECT_TRUE(ledger.sheets[0].truncated);
    EXPECT_EQ(ledger.sheets[0].rows.size(), kXlsxMaxRows);
    EXPECT_EQ(ledger.sheets[0].columnCount, kXlsxMaxColumns);

    // Reading on without an exception is the failure here. An exception of another type is not
    // caught and fails the test too.
    try {
        parseXlsxBytes(get(urls.value(QStringLiteral("locked-budget.xlsx"))));
        ADD_FAILURE() << "a locked workbook was read";
    } catch (const OoxmlParseException& e) {
        // The kind matters, not just the throw: it is what tells a protected workbook from a
        // damaged one.
        EXPECT_EQ(e.failure(), OoxmlFailure::encrypted);
    }
}
