#include "utils/files/dialog_file_picker.h"

#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace {

// Shows the dialog and waits for the user; the accepted paths or nothing.
QCoro::Task<std::optional<QStringList>> runDialog(QFileDialog* dialog) {
    QPointer<QFileDialog> guard(dialog);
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

QCoro::Task<QList<PickedFile>> DialogFilePicker::pickFiles() {
    auto* dialog = new QFileDialog;
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    auto run = runDialog(dialog);
    const std::optional<QStringList> chosen = co_await run;
    QList<PickedFile> files;
    for (const QString& path : chosen.value_or(QStringList())) {
        const QFileInfo info(path);
        PickedFile file{path, info.fileName(), std::nullopt};
        if (info.isFile()) {
            file.size = info.size();
        }
        files.append(file);
    }
    co_return files;
}

QCoro::Task<QStringList> DialogFilePicker::pickImageFiles(int fileMode) {
    auto* dialog = new QFileDialog;
    dialog->setFileMode(static_cast<QFileDialog::FileMode>(fileMode));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral(
        "Images (*.jpg *.jpeg *.png *.gif *.webp *.bmp *.heic *.heif *.tif *.tiff)"));
    auto run = runDialog(dialog);
    const std::optional<QStringList> chosen = co_await run;
    co_return chosen.value_or(QStringList());
}

QCoro::Task<std::optional<QString>> DialogFilePicker::chooseSaveLocation(QString dialogTitle,
                                                                         QString suggestedName,
                                                                         QString extension) {
    auto* dialog = new QFileDialog;
    dialog->setWindowTitle(dialogTitle);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(suggestedName);
    if (!extension.isEmpty()) {
        dialog->setNameFilter(QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension));
        dialog->setDefaultSuffix(extension);
    }
    auto run = runDialog(dialog);
    const std::optional<QStringList> chosen = co_await run;
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty()) {
        co_return std::nullopt;
    }
    co_return chosen->first();
}
