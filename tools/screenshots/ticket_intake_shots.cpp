/*
 * Shows the ticket attachment field alone on a pushed page, filled with three invented files in
 * different upload states, and saves it once per look. Nothing is uploaded: states, progress and
 * the error are written straight into the file records. Only the photo is really put on disk,
 * because its tile draws from the file.
 */
#include "ticket_intake_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_attachment_field.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include "shared/data_directories.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Fills a file record by hand. Type and MIME type both come from the text after the last dot, so
// "site-survey.pdf" gives "pdf". The /tmp path is only composed; no file is created there.
UploadedFile shotFile(const char* id, const char* name, qint64 size, UploadStatus status,
                      double progress) {
    UploadedFile file;
    file.id = QString::fromLatin1(id);
    file.fileName = QString::fromUtf8(name);
    file.filePath = QStringLiteral("/tmp/") + *file.fileName;
    file.fileSize = size;
    file.type = UploadedFile::getFileTypeFromExtension(file.fileName->section(u'.', -1));
    file.mimeType = UploadedFile::getMimeTypeFromExtension(file.fileName->section(u'.', -1));
    file.source = FileSource::file;
    file.uploadStatus = status;
    file.uploadProgress = progress;
    return file;
}

// A pasted-looking photo where the intake stages pasted images, so the uploaded tile shows it.
QString shotPhoto() {
    const QString path = QDir(appTemporaryDirectory()).filePath(QStringLiteral("site-photo.png"));
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(0xFF7FB3E6));
    sky.setColorAt(1, QColor(0xFFF4D7A1));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0xFF3C6E47));
    painter.setPen(Qt::NoPen);
    // Both ellipses are centred below the 320-pixel image, so only their tops show as hills: this
    // one peaks at y = 360 - 140 = 220, the next at 380 - 150 = 230.
    painter.drawEllipse(QPoint(120, 360), 260, 140);
    painter.setBrush(QColor(0xFF2E5538));
    painter.drawEllipse(QPoint(400, 380), 240, 150);
    // The painter has to finish before the image it draws on is saved.
    painter.end();
    image.save(path, "PNG");
    return path;
}

void pushIntakeField(Navigator& navigator) {
    auto* holder = new QWidget;
    holder->setAutoFillBackground(true);
    navigator.push(new PageRoute(holder, QStringLiteral("ticketIntakeShots")));
    // Lets the pushed page settle into the window before the field is created inside it.
    settleFor(50);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 20, 24, 20);
    UploadedFile failed =
        shotFile("u2", "installer.exe", 48 * 1024 * 1024, UploadStatus::failed, 0.0);
    failed.errorMessage = QStringLiteral("upload_file_type_blocked");
    // 2 MiB plus 300 KiB, that is 2,404,352 bytes, gives a size that is not a whole number of
    // megabytes.
    UploadedFile photo = shotFile("u3", "site-photo.png", 2 * 1024 * 1024 + 300 * 1024,
                                  UploadStatus::completed, 1.0);
    // Replaces the composed /tmp path with the place where the picture was really written.
    photo.filePath = shotPhoto();
    const QList<UploadedFile> files = {
        shotFile("u1", "site-survey.pdf", 10 * 1024 * 1024, UploadStatus::uploading, 0.45), failed,
        photo};
    // Parented at once: the field takes its width from the window it is made in.
    auto* field = new RequestTicketAttachmentField(
        files, {.onPick = [] {}, .onRemove = {}, .onRetry = {}, .onDrop = {}}, true, holder);
    field->setMaximumWidth(720);
    column->addWidget(field);
    // The stretch takes the spare height and keeps the field at the top.
    column->addStretch(1);
}

} // namespace

// Builds a fresh page after each look is applied and pops it before the next. Returns false
// without a navigator or if any save failed.
bool saveTicketIntakeShots(QWidget& window, MyApp& app,
                           const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        pushIntakeField(*navigator);
        settleFor(300);
        ok = save(window, QStringLiteral("ticket_attachment_intake") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(150);
    }
    kShotLooks[0].apply(app);
    return ok;
}
