/*
 * Builds a gallery page of attachment upload previews from made-up file records, so nothing is
 * really uploaded. Sample pictures are painted and written to the temporary directory first,
 * because the records carry paths rather than image data. One helper then creates a preview with
 * do-nothing callbacks and hands it a list of records; the page uses it with the optional
 * controls, without them, and for a single file. The section stores the page function, so the
 * pictures are written when the gallery builds the page, not when the sections are listed.
 */
#include "gallery_section.h"

#include "features/file_upload/presentation/offered/attachment_upload_preview.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Paints a disc and a triangle in shades of the given colour and returns the path of the PNG. The
// path depends on the name alone: a later call with the same name overwrites the earlier picture,
// so pictures shown together need different names.
QString uploadsPicture(const QString& name, QColor colour) {
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("gallery_uploads_") + name + ".png");
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(colour.lighter(160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(200, 70), 40, 40);
    painter.setBrush(colour.darker(150));
    painter.drawPolygon(QPolygonF({QPointF(0, 200), QPointF(110, 80), QPointF(230, 200)}));
    // Painting has to be finished before the image is written out.
    painter.end();
    image.save(path);
    return path;
}

UploadedFile uploadsFile(const QString& id, const QString& path, FileType type, UploadStatus status,
                         std::optional<qint64> size, double progress) {
    UploadedFile file;
    file.id = id;
    file.filePath = path;
    // Keeps what follows the last slash: "/tmp/notes.txt" has it at index 4, so mid(5) gives
    // "notes.txt". Without a slash, lastIndexOf returns -1 and the whole path is kept.
    file.fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    file.fileSize = size;
    file.type = type;
    file.uploadStatus = status;
    file.uploadProgress = progress;
    return file;
}

// Remove and retry are set in both variants. Add, clear and the lock control stay unset unless
// withControls is true, which is how the page shows the preview without them.
AttachmentUploadPreview* uploadsPreview(const QList<UploadedFile>& files, bool withControls,
                                        QWidget* parent) {
    AttachmentUploadPreviewCallbacks callbacks;
    callbacks.onRemove = [](const QString&) {};
    callbacks.onRetry = [](const QString&) {};
    if (withControls) {
        callbacks.onAddImages = [] {};
        callbacks.onClearImages = [] {};
        // A null result means no lock for a file that is not completed. Otherwise the label is
        // created with the card's widget as its parent, which then owns it.
        callbacks.lockControlFor = [](const UploadedFile& file, QWidget* cardParent) -> QWidget* {
            if (file.uploadStatus != UploadStatus::completed) {
                return nullptr;
            }
            auto* lock = new QLabel(QStringLiteral("🔒"), cardParent);
            return lock;
        };
    }
    auto* preview = new AttachmentUploadPreview(callbacks, parent);
    preview->setFiles(files);
    return preview;
}

// Every state of the preview: pictures waiting, uploading, done, failed and undecodable;
// file cards pending, uploading, done (with a lock control) and failed; one and several
// columns.
QWidget* uploadPreviewPage() {
    auto* page = new QWidget;
    page->setMinimumSize(1000, 760);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    // The last record points at a path with no picture behind it, yet its upload status is
    // completed, so a decoding failure is shown apart from a failed upload.
    const QList<UploadedFile> pictures = {
        uploadsFile("p1", uploadsPicture("waiting", QColor(0xFF2563EB)), FileType::image,
                    UploadStatus::pending, 120000, 0),
        uploadsFile("p2", uploadsPicture("uploading", QColor(0xFF059669)), FileType::image,
                    UploadStatus::uploading, 120000, 0.4),
        uploadsFile("p3", uploadsPicture("done", QColor(0xFFD97706)), FileType::image,
                    UploadStatus::completed, 120000, 1),
        uploadsFile("p4", uploadsPicture("failed", QColor(0xFF7C3AED)), FileType::image,
                    UploadStatus::failed, 120000, 0.3),
        uploadsFile("p5", QStringLiteral("/nonexistent/broken.png"), FileType::image,
                    UploadStatus::completed, 0, 1),
    };
    // These paths supply names for the cards; no files are written for them here. The last record
    // has no size at all, which differs from a size of 0.
    const QList<UploadedFile> files = {
        uploadsFile("f1", QStringLiteral("/tmp/Quarterly plan.pdf"), FileType::document,
                    UploadStatus::pending, 2 * 1024 * 1024, 0),
        uploadsFile("f2", QStringLiteral("/tmp/budget-2026.xlsx"), FileType::document,
                    UploadStatus::uploading, 350 * 1024, 0.65),
        uploadsFile("f3", QStringLiteral("/tmp/site visit recording with a very long name.mp4"),
                    FileType::video, UploadStatus::completed, 48 * 1024 * 1024, 1),
        uploadsFile("f4", QStringLiteral("/tmp/notes.txt"), FileType::document,
                    UploadStatus::failed, std::nullopt, 0),
    };

    column->addWidget(galleryCaption(QStringLiteral(
        "Pictures: waiting, 40 %, uploaded, failed, undecodable — with add and clear")));
    column->addWidget(uploadsPreview(pictures + files, true, page));
    column->addWidget(galleryCaption(QStringLiteral("Files only, without the optional controls")));
    column->addWidget(uploadsPreview(files, false, page));
    column->addWidget(galleryCaption(QStringLiteral("One file takes the whole width")));
    // Index 2 is the completed video with the very long name, which tries long text at full width.
    column->addWidget(uploadsPreview({files[2]}, false, page));
    column->addStretch(1);
    return page;
}

} // namespace

QList<GallerySection> uploadsGallerySections() {
    return {
        {QStringLiteral("upload_preview"), QStringLiteral("Attachment upload preview"),
         uploadPreviewPage},
    };
}
