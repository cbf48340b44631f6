#pragma once

#include "utils/files/file_picker.h"

// FilePicker on Qt's file dialogs, shown as their own windows.
class DialogFilePicker : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override;
    QCoro::Task<QStringList> pickImages() override;
    QCoro::Task<QList<PickedFile>> pickFiles(QStringList extensions = {}) override;
    QCoro::Task<std::optional<QString>>
    chooseSaveLocation(QString dialogTitle, QString suggestedName, QString extension) override;

private:
    // `fileMode` is a QFileDialog::FileMode, kept out of this header.
    static QCoro::Task<QStringList> pickImageFiles(int fileMode);
};
