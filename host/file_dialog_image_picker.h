#pragma once

#include "image_file_picker.h"

#include <QList>
#include <QPointer>

class QFileDialog;

// Picks images through a modeless, parentless QFileDialog: several existing
// files, no folders, JPEG, PNG, GIF, WebP, BMP and TIFF only.
class FileDialogImagePicker : public ImageFilePicker {
public:
    FileDialogImagePicker() = default;
    FileDialogImagePicker(const FileDialogImagePicker&) = delete;
    FileDialogImagePicker& operator=(const FileDialogImagePicker&) = delete;
    // Closes dialogs still open; their callers get no answer.
    ~FileDialogImagePicker() override;

    void pickImageFiles(Done done) override;

    static QString nameFilter();

private:
    QList<QPointer<QFileDialog>> open_;
};
