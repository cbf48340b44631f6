/*
 * Asks the user for paths through Qt file dialogs without blocking the event loop. Each request
 * builds a parentless dialog, sets its filters and hands it to one coroutine, which shows it,
 * waits for it to finish, reads the selection and disposes of it. That coroutine reports a
 * cancelled dialog as an absent list, which the open requests turn into an empty list and the save
 * request into no value.
 */
#include "utils/files/dialog_file_picker.h"

#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace {

// Every dialog opens in the user's home folder: the process's working folder (where it was
// started from) means nothing to the user.
QFileDialog* newDialog(QFileDialog::AcceptMode mode, QFileDialog::FileMode fileMode) {
    auto* dialog = new QFileDialog;
    dialog->setAcceptMode(mode);
    dialog->setFileMode(fileMode);
    dialog->setDirectory(QDir::homePath());
    return dialog;
}

// Shows the dialog and waits for the user; the accepted paths or nothing.
QCoro::Task<std::optional<QStringList>> runDialog(QFileDialog* dialog) {
    // The dialog may be destroyed while this coroutine is suspended. The guarded pointer then
    // turns null, and the result is the same as for a cancel.
    QPointer<QFileDialog> guard(dialog);
    // The selection is read after the dialog has closed, so closing must not delete it. This
    // function takes over ownership instead and releases the dialog with deleteLater once the
    // paths are copied.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->show();
    auto finished = waitForSignal(dialog, &QDialog::finished, RealTimeSource::instance(), -1);
    const std::optional<int> code = co_await finished;
    std::optional<QStringList> chosen;
    if (guard && code && *code == QDialog::Accepted) {
        chosen = guard->selectedFiles();
    }
    if (guard) {
        guard->deleteLater();
    }
    co_return chosen;
}

} // namespace

QCoro::Task<QStringList> DialogFilePicker::pickSingleImage() {
    auto pick = pickImageFiles(QFileDialog::ExistingFile);
    const QStringList chosen = co_await pick;
    co_return chosen;
}

QCoro::Task<QStringList> DialogFilePicker::pickImages() {
    auto pick = pickImageFiles(QFileDialog::ExistingFiles);
    const QStringList chosen = co_await pick;
    co_return chosen;
}

QCoro::Task<QList<PickedFile>> DialogFilePicker::pickFiles(QStringList extensions) {
    QFileDialog* dialog = newDialog(QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
    if (!extensions.isEmpty()) {
        QStringList patterns;
        for (const QString& extension : extensions) {
            patterns.append(QStringLiteral("*.") + extension);
        }
        // The extensions "wav" and "mp3" give the filter "WAV, MP3 (*.wav *.mp3)". Only the label
        // is upper case; the patterns keep the caller's spelling.
        dialog->setNameFilter(extensions.join(QStringLiteral(", ")).toUpper() + " (" +
                              patterns.join(QLatin1Char(' ')) + ")");
    }
    auto run = runDialog(dialog);
    const std::optional<QStringList> chosen = co_await run;
    QList<PickedFile> files;
    for (const QString& path : chosen.value_or(QStringList())) {
        const QFileInfo info(path);
        PickedFile file{path, info.fileName(), std::nullopt};
        // The size stays unset for a path that is not an existing regular file, so an unknown size
        // can't be mistaken for a file of zero bytes.
        if (info.isFile()) {
            file.size = info.size();
        }
        files.append(file);
    }
    co_return files;
}

QCoro::Task<QStringList> DialogFilePicker::pickImageFiles(int fileMode) {
    QFileDialog* dialog =
        newDialog(QFileDialog::AcceptOpen, static_cast<QFileDialog::FileMode>(fileMode));
    dialog->setNameFilter(QStringLiteral(
        "Images (*.jpg *.jpeg *.png *.gif *.webp *.bmp *.heic *.heif *.tif *.tiff)"));
    auto run = runDialog(dialog);
    const std::optional<QStringList> chosen = co_await run;
    co_return chosen.value_or(QStringList());
}

QCoro::Task<std::optional<QString>> DialogFilePicker::chooseSaveLocation(QString dialogTitle,
                                                                         QString suggestedName,
                                                                         QString extension) {
    // AnyFile lets the user type a name that does not exist yet, which a save needs.
    QFileDialog* dialog = newDialog(QFileDialog::AcceptSave, QFileDialog::AnyFile);
    dialog->setWindowTitle(dialogTitle);
    dialog->selectFile(suggestedName);
    if (!extension.isEmpty()) {
        dialog->setNameFilter(QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension));
        // The suffix is added when the user types a name without one: "report" becomes
        // "report.pdf".
        dialog->setDefaultSuffix(extension);
    }
    auto run = runDialog(dialog);
    const std::optional<QStringList> chosen = co_await run;
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty()) {
        co_return std::nullopt;
    }
    co_return chosen->first();
}
