#include "file_dialog_image_picker.h"

#include <QDir>
#include <QFileDialog>

FileDialogImagePicker::~FileDialogImagePicker() {
    for (const QPointer<QFileDialog>& dialog : std::as_const(open_)) {
        delete dialog.data();
    }
}

QString FileDialogImagePicker::nameFilter() {
    // Both spellings of each type's extensions, in the order JPEG, PNG, GIF,
    // WebP, BMP, TIFF.
    return QStringLiteral("Images (*.jpg *.jpeg *.png *.gif *.webp *.bmp *.tif *.tiff)");
}

void FileDialogImagePicker::pickImageFiles(Done done) {
    // No parent: the dialog is its own window, not a sheet of the main window,
    // and the call returns before the user chooses.
    auto* dialog = new QFileDialog;
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The user's home folder, not the folder the program was started from.
    dialog->setDirectory(QDir::homePath());
    dialog->setNameFilter(nameFilter());
    dialog->setWindowTitle(QStringLiteral("Select Images"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
    dialog->setWindowModality(Qt::NonModal);

    open_.removeAll(nullptr);
    open_.append(dialog);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, done = std::move(done)](int code) {
                         const QStringList paths =
                             code == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
                         dialog->deleteLater();
                         if (done) {
                             done(paths);
                         }
                     });
    dialog->show();
}
