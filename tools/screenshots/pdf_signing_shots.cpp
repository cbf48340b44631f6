/*
 * Builds a contract and two signature templates in memory, serves them through the backend and
 * goes through signing in the document viewer once per look. Each pass opens the viewer, waits for
 * the first page's image, opens the picker, places the first template, scrolls down and saves.
 * Zoom and the placed signature are kept in the container, not in the dialog, so a pass resets the
 * one at its start and removes the other at its end. A step that times out prints a line to stderr
 * and makes the result false, and the next look is still tried.
 */
#include "pdf_signing_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/session/app_keys.h"
#include "features/document/data/pdf/pdf_page_raster.h"
#include "features/document/presentation/pages/document_viewer_dialog.h"
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/providers/signature_notifier.h"
#include "features/document/presentation/widgets/pdf_document_view.h"
#include "features/document/presentation/widgets/signature_picker_sheet.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/env.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>

#include <cstdio>

namespace {

// Used twice, for serving the file and for the attachment's address, so that the viewer's request
// meets the served bytes.
const char kContractPath[] = "/files/shot-delivery-contract.pdf";

QByteArray contractPdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so the positions and distances below are
    // in points. Resolution and page size are set before the painter starts, so the first page has
    // them too.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // Starting the painter already opens page one, so only pages two and three are asked
            // for.
            writer.newPage();
        }
        QFont title(QStringLiteral("Sans"), 20);
        title.setBold(true);
        // Set again on each page, because the painter still holds the small body font from the
        // page before.
        painter.setFont(title);
        painter.drawText(QPointF(56, 90), QStringLiteral("Delivery contract, %1 of 3").arg(i + 1));
        painter.setFont(QFont(QStringLiteral("Sans"), 11));
        for (int line = 0; line < 24; ++line) {
            // The last baseline is at 140 + 23 * 18 = 554, which leaves a gap above the signature
            // rule at 700.
            painter.drawText(QPointF(56, 140 + line * 18),
                             QStringLiteral("%1.%2  The carrier delivers the racks to bay 4 "
                                            "within five working days.")
                                 .arg(i + 1)
                                 .arg(line + 1));
        }
        painter.drawLine(QPointF(300, 700), QPointF(540, 700));
        painter.drawText(QPointF(300, 716), QStringLiteral("Signed for the buyer"));
    }
    // Ending the painter writes the closing part of the PDF, so it has to come before `bytes` is
    // returned.
    painter.end();
    return bytes;
}

// A template's content is JSON text inside a JSON string field, so the ops are serialised here and
// then escaped once more with the row.
QString delta(const QJsonArray& ops) {
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

void applyLook(MyApp& app, AppThemeMode mode, bool myanmar) {
    ThemeController::instance().setThemeMode(mode);
    app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
}

} // namespace

// Leaves the app in dark Myanmar, the last look; a caller that needs another one sets it
// afterwards.
bool savePdfSigningShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    backend.serveFile(kContractPath, contractPdf(), "application/pdf");
    // Text-only templates: the capture needs no picture to load.
    const QJsonArray rows{
        QJsonObject{
            {"id", "31"},
            {"name", "Formal"},
            {"content",
             delta(QJsonArray{QJsonObject{{"insert", "Aung Min Thu"},
                                          {"attributes", QJsonObject{{"italic", true}}}},
                              QJsonObject{{"insert", "\nWarehouse lead, Shwe Pyi Trading\n"}}})}},
        QJsonObject{{"id", "32"},
                    {"name", "Initials"},
                    {"content", delta(QJsonArray{QJsonObject{{"insert", "A.M.T.\n"}}})}},
    };
    // The meta gives page 1 of 1, so these two rows are the whole list.
    backend.serveJson(
        "/signatures",
        QJsonObject{{"data", rows}, {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
    // Drops a list that may have been read earlier, so the picker gets the rows served above.
    container.invalidate(signatureListProvider);

    Attachment contract;
    contract.id = QStringLiteral("shot-contract");
    contract.type = AttachmentType::file;
    contract.fileUrl = Env::defaultUrl() + QString::fromLatin1(kContractPath);
    contract.fileName = QStringLiteral("delivery-contract.pdf");

    // `suffix` is written out by hand and must agree with the other two fields, because it alone
    // tells the stills apart.
    struct Look {
        AppThemeMode mode;
        bool myanmar;
        const char* suffix;
    };
    const Look looks[] = {{AppThemeMode::light, false, "light_en"},
                          {AppThemeMode::light, true, "light_my"},
                          {AppThemeMode::dark, false, "dark_en"},
                          {AppThemeMode::dark, true, "dark_my"}};
    bool ok = true;
    for (const Look& look : looks) {
        applyLook(app, look.mode, look.myanmar);
        // The scroll position used further down is a fixed number, so it reaches the same spot
        // only if each pass starts at the same zoom.
        container.read(documentZoomProvider).reset();
        DocumentViewerOptions options;
        // Reports success and drops the bytes; the stills show the viewer before anything is sent.
        options.onSendSignedCopy = [](QByteArray) -> QCoro::Task<Result<>> {
            co_return Success<>{};
        };
        ModalRoute* route = openDocumentViewerDialog(navigator, container, contract, options);
        auto* dialog = route ? qobject_cast<DocumentViewerDialog*>(route->content()) : nullptr;
        // Searches again on each call, since the view may appear only after the dialog has opened.
        // A null dialog gives null, which the wait below treats as not ready.
        const auto view = [&] { return dialog ? dialog->findChild<PdfDocumentView*>() : nullptr; };
        if (!settleUntil(
                [&] {
                    PdfDocumentView* pdf = view();
                    // The checks run from the outside in, each guarding the next: the view, its
                    // column, then a rendered image for page 0.
                    return pdf && pdf->column() && !pdf->raster()->image(0).isNull();
                },
                8000)) {
            std::fprintf(stderr, "the contract did not show its pages\n");
            ok = false;
            navigator->pop();
            continue;
        }
        // The picker over the reader, its templates listed (the light English and dark
        // Myanmar looks).
        QCoro::Task<void> picking = view()->openSignaturePicker();
        SignaturePickerSheet* sheet = nullptr;
        settleUntil(
            [&] {
                sheet = window.findChild<SignaturePickerSheet*>();
                // A visible list is not enough, as it can still be empty; the row count must be
                // above zero too.
                return sheet && sheet->list()->isVisible() && sheet->list()->model()->rowCount();
            },
            8000);
        settleFor(400);
        if (!sheet) {
            std::fprintf(stderr, "the signature picker did not open\n");
            ok = false;
        } else {
            // True when exactly one of light and Myanmar holds: light English gives true != false,
            // dark Myanmar false != true. Light Myanmar and dark English compare equal and save no
            // picker still.
            if ((look.mode == AppThemeMode::light) != look.myanmar) {
                ok = save(window, QStringLiteral("pdf_signing_picker_") +
                                      QString::fromLatin1(look.suffix)) &&
                     ok;
            }
            // Row 0 is the "Formal" template. The task is not awaited; the wait below sees the
            // outcome through signatureProvider.
            QCoro::Task<void> placing = sheet->place(0);
            Q_UNUSED(placing);
        }
        if (!settleUntil(
                [&] { return container.read(signatureProvider).state().placed.has_value(); },
                15000)) {
            std::fprintf(stderr, "no signature was placed\n");
            ok = false;
        }
        // Down to the signature, at 70 % of the first page.
        if (PdfDocumentView* pdf = view(); pdf && pdf->column()) {
            pdf->column()->verticalScrollBar()->setValue(420);
        }
        settleFor(800);
        // Saved even if no signature was placed, so the still shows what was on screen; `ok` is
        // already false then.
        ok = save(window,
                  QStringLiteral("pdf_signing_placed_") + QString::fromLatin1(look.suffix)) &&
             ok;
        // Without this the next pass would find a placed signature at once, and its wait would
        // prove nothing.
        container.read(signatureProvider).remove();
        navigator->pop();
        settleFor(200);
    }
    return ok;
}
