/*
 * Asks for a location, then writes the PDF there on a background task and maps the result to one
 * of three outcomes. The picker runs first, and without a location nothing is written. The
 * background job reports through a string, where empty means success.
 */
#include "utils/files/pdf_file_saver.h"

#include "core/logging/dev_log.h"
#include "utils/background/background_task.h"
#include "utils/files/file_picker.h"

#include <QSaveFile>

QCoro::Task<PdfSaveOutcome> PdfFileSaver::save(QByteArray bytes, QString dialogTitle,
                                               QString fileName) {
    auto choose =
        FilePicker::instance().chooseSaveLocation(dialogTitle, fileName, QStringLiteral("pdf"));
    const std::optional<QString> location = co_await choose;
    if (!location || location->isEmpty()) {
        co_return PdfSaveOutcome::dismissed;
    }
    const QString path = *location;
    // Written whole or not at all: an existing file is replaced only on success.
    auto write = runInBackground<QString>([path, bytes] {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            // An empty text would read as success to the code below, so a failure without a
            // message gets a fixed one. Leaving without a commit discards the temporary data.
            return file.errorString().isEmpty() ? QStringLiteral("write failed")
                                                : file.errorString();
        }
        return QString();
    });
    const QString error = co_await write;
    if (!error.isEmpty()) {
        devLog(QStringLiteral("[PdfFileSaver] write failed: %1 (%2)").arg(path, error));
        co_return PdfSaveOutcome::failed;
    }
    co_return PdfSaveOutcome::saved;
}
