/*
 * Opens the document viewer on sample files and saves a picture of each kind: PDF, word document,
 * spreadsheet, video and a file without a preview. serveDocumentViewerData() has to run first,
 * because it places the files on the backend and stores the address from which the attachments
 * build their URLs. Each step then sets the look, opens the dialog, waits for content, saves and
 * pops, so one dialog is open at a time. A wait that runs out is reported on stderr and makes the
 * result false, but the remaining pictures are still taken.
 */
#include "document_viewer_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "dev_office.h"
#include "dev_video.h"

#include "core/session/app_keys.h"
#include "features/document/data/pdf/pdf_page_raster.h"
#include "features/document/data/video/video_player.h"
#include "features/document/presentation/pages/document_viewer_dialog.h"
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/providers/pdf_viewer_notifier.h"
#include "features/document/presentation/widgets/docx_document_view.h"
#include "features/document/presentation/widgets/pdf_document_view.h"
#include "features/document/presentation/widgets/spreadsheet_document_view.h"
#include "features/document/presentation/widgets/video_document_view.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Set by serveDocumentViewerData() and read whenever an attachment is made. Until then it is empty
// and the URLs would be bare paths.
QString gDocumentUrl;
const char kManualPath[] = "/files/shot-warehouse-manual.pdf";

// Draws the PDF in memory. The bytes are complete only after painter.end(), which finishes the
// document, so they must not be read before that.
QByteArray manualPdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots to the inch one painter unit is one point, so the coordinates below are points on
    // the page.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 0; i < 60; ++i) {
        if (i > 0) {
            // The size has to be set before newPage() to apply to the new page. Odd indexes get
            // Letter and even ones A4, so pages 1, 3 and 5 are A4 and pages 2, 4 and 6 are Letter.
            writer.setPageSize(i % 2 ? QPageSize(QPageSize::Letter) : QPageSize(QPageSize::A4));
            writer.newPage();
        }
        QFont title(QStringLiteral("Sans"), 22);
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(QPointF(56, 90), QStringLiteral("Warehouse manual, page %1").arg(i + 1));
        painter.setFont(QFont(QStringLiteral("Sans"), 11));
        for (int line = 0; line < 30; ++line) {
            // The baselines run from 140 to 662 (140 + 29 * 18), which leaves the bar at 700 clear
            // of the text.
            painter.drawText(QPointF(56, 140 + line * 18),
                             QStringLiteral("%1.%2  Stack pallets no higher than the yellow line; "
                                            "keep the aisles clear.")
                                 .arg(i + 1)
                                 .arg(line + 1));
        }
        painter.fillRect(QRectF(56, 700, 200, 60), QColor(0x27, 0x80, 0xB9));
    }
    painter.end();
    return bytes;
}

Attachment manual() {
    Attachment a;
    a.id = QStringLiteral("shot-manual");
    a.type = AttachmentType::file;
    a.fileUrl = gDocumentUrl + QString::fromLatin1(kManualPath);
    a.fileName = QStringLiteral("warehouse-manual.pdf");
    return a;
}

// Has to come before a dialog is opened, so that the viewer is built in the right theme and
// language.
void applyLook(MyApp& app, AppThemeMode mode, bool myanmar) {
    ThemeController::instance().setThemeMode(mode);
    app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
}

} // namespace

// The paths given here must match those used by the attachments below, which join them to the
// stored address.
void serveDocumentViewerData(StillBackend& backend, const QString& url) {
    gDocumentUrl = url;
    backend.serveFile(kManualPath, manualPdf(), "application/pdf");
    backend.serveFile("/files/shot-stock-notes.docx", devStockNotesDocx(),
                      "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    backend.serveFile("/files/shot-stock-count.xlsx", devStockCountXlsx(),
                      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}

// Returns false at once if no navigator is attached. A full run makes eight pictures: two of the
// PDF, four of the office files, one of the video and one of the file without a preview.
bool saveDocumentViewerShots(QWidget& window, MyApp& app, ProviderContainer& container,
                             const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    bool ok = true;
    struct Look {
        AppThemeMode mode;
        bool myanmar;
        bool railAndZoom;
        const char* name;
    };
    // The look that zooms comes second, so the first picture is taken before this loop changes the
    // zoom.
    const Look looks[] = {{AppThemeMode::light, false, false, "document_viewer_pdf_light_en"},
                          {AppThemeMode::dark, true, true, "document_viewer_pdf_rail_dark_my"}};
    for (const Look& look : looks) {
        applyLook(app, look.mode, look.myanmar);
        DocumentViewerOptions options;
        if (look.railAndZoom) {
            options.watermarkText = QStringLiteral("Aung Min Thu");
        }
        ModalRoute* route = openDocumentViewerDialog(navigator, container, manual(), options);
        auto* dialog = route ? qobject_cast<DocumentViewerDialog*>(route->content()) : nullptr;
        // Searched afresh on each call, since the view may appear only some time after the dialog
        // has opened.
        const auto view = [&] { return dialog ? dialog->findChild<PdfDocumentView*>() : nullptr; };
        // True once the first two pages both have an image. The checks run in order, because the
        // view and its raster can still be missing while the document loads.
        const auto pagesShown = [&] {
            PdfDocumentView* pdf = view();
            return pdf && pdf->raster() && !pdf->raster()->image(0).isNull() &&
                   !pdf->raster()->image(1).isNull();
        };
        if (!settleUntil(pagesShown, 8000)) {
            std::fprintf(stderr, "the PDF did not show its pages\n");
            ok = false;
        } else if (look.railAndZoom) {
            // Rail and zoom are changed through their providers, and only after the pages have
            // shown. The second wait gives the pages time to be drawn again; running out of it is
            // not counted as a failure.
            container.read(pdfViewerProvider).toggleRail();
            container.read(documentZoomProvider).zoomIn();
            settleUntil(pagesShown, 3000);
        }
        settleFor(600);
        ok = save(window, QString::fromLatin1(look.name)) && ok;
        navigator->pop();
        // Handles the events queued by the pop before the next dialog opens.
        QCoreApplication::processEvents();
    }

    // The word document and the spreadsheet, in both looks.
    struct Office {
        AppThemeMode mode;
        bool myanmar;
        const char* path;
        const char* fileName;
        const char* name;
    };
    const Office offices[] = {
        {AppThemeMode::light, false, "/files/shot-stock-notes.docx", "stock-notes.docx",
         "document_viewer_docx_light_en"},
        {AppThemeMode::dark, true, "/files/shot-stock-notes.docx", "stock-notes.docx",
         "document_viewer_docx_dark_my"},
        {AppThemeMode::light, false, "/files/shot-stock-count.xlsx", "stock-count.xlsx",
         "document_viewer_xlsx_light_en"},
        {AppThemeMode::dark, true, "/files/shot-stock-count.xlsx", "stock-count.xlsx",
         "document_viewer_xlsx_dark_my"},
    };
    for (const Office& office : offices) {
        applyLook(app, office.mode, office.myanmar);
        // Each opening at 100 %, whatever the PDF shot left.
        container.read(documentZoomProvider).reset();
        Attachment file;
        // The picture's name serves as the id, so the four openings have different ids even where
        // they share a file.
        file.id = QString::fromLatin1(office.name);
        file.type = AttachmentType::file;
        file.fileUrl = gDocumentUrl + QString::fromLatin1(office.path);
        file.fileName = QString::fromLatin1(office.fileName);
        ModalRoute* route = openDocumentViewerDialog(navigator, container, file, {});
        auto* dialog = route ? qobject_cast<DocumentViewerDialog*>(route->content()) : nullptr;
        // Either reader counts as shown, because the loop handles both kinds of file.
        const auto shown = [&] {
            return dialog && (dialog->findChild<DocxDocumentView*>() ||
                              dialog->findChild<SpreadsheetDocumentView*>());
        };
        if (!settleUntil(shown, 8000)) {
            std::fprintf(stderr, "%s did not open in its reader\n", office.fileName);
            // The dialog cannot be null here, as the wait succeeds only with one. For a word
            // document the search finds no spreadsheet and the branch is skipped.
            ok = false;
        } else if (auto* sheet = dialog->findChild<SpreadsheetDocumentView*>();
                   sheet && office.myanmar && sheet->tabs().size() > 1) {
            // The dark look shows the second sheet, with its dates.
            sheet->tabs()[1]->click();
        }
        settleFor(500);
        ok = save(window, QString::fromLatin1(office.name)) && ok;
        navigator->pop();
        QCoreApplication::processEvents();
    }

    // A clip still being sent plays from its local file, held at its first frame, under the
    // watermark of a confidential chat.
    {
        applyLook(app, AppThemeMode::dark, false);
        // Removes the folder with its clip at the end of the block, so the viewer has to be popped
        // before then.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("site-walk.mp4"));
        QFile file(path);
        const QByteArray clip = devTestPatternMp4(640, 360, 4);
        // An empty clip, a file that does not open and a short write are treated alike: no picture
        // is taken and the result is false.
        if (clip.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(clip) != clip.size()) {
            std::fprintf(stderr, "could not make the clip\n");
            ok = false;
        } else {
            // Closed before the viewer opens the same path, so that all bytes have reached the
            // file.
            file.close();
            Attachment video;
            video.id = QStringLiteral("shot-site-walk");
            video.type = AttachmentType::file;
            video.fileName = QStringLiteral("site-walk.mp4");
            // Nothing is served at this address; the clip comes from the local path.
            video.fileUrl = gDocumentUrl + QStringLiteral("/files/site-walk.mp4");
            video.localPath = path;
            DocumentViewerOptions options;
            options.watermarkText = QStringLiteral("Aung Min Thu");
            ModalRoute* route = openDocumentViewerDialog(navigator, container, video, options);
            auto* dialog = route ? qobject_cast<DocumentViewerDialog*>(route->content()) : nullptr;
            VideoDocumentView* view = dialog ? dialog->findChild<VideoDocumentView*>() : nullptr;
            const auto framed = [&] {
                return view && view->surface() && view->surface()->framesPainted() > 0;
            };
            if (!settleUntil(framed, 8000)) {
                std::fprintf(stderr, "the clip showed no frame\n");
                ok = false;
            } else {
                // This is a toggle, so it pauses only a clip that is playing. It comes after the
                // first painted frame, since pausing earlier could leave the surface blank.
                view->togglePlaying();
            }
            settleFor(500);
            ok = save(window, QStringLiteral("document_viewer_video_dark_en")) && ok;
            navigator->pop();
            QCoreApplication::processEvents();
        }
    }

    applyLook(app, AppThemeMode::light, false);
    // This file is not served either. There is no content to wait for, so a fixed pause replaces
    // the polling used above.
    Attachment slides;
    slides.fileUrl = gDocumentUrl + QStringLiteral("/files/quarterly-review.pptx");
    slides.fileName = QStringLiteral("quarterly-review.pptx");
    openDocumentViewerDialog(navigator, container, slides, {});
    settleFor(400);
    ok = save(window, QStringLiteral("document_viewer_unsupported_light_en")) && ok;
    navigator->pop();
    QCoreApplication::processEvents();
    return ok;
}
