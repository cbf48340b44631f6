/*
 * Holds the process-wide choice of file picker and the default behaviour of the optional picks.
 * Calls go to the installed picker, or to a dialog-backed one when the slot is null.
 */
#include "utils/files/file_picker.h"

#include "utils/files/dialog_file_picker.h"

namespace {

std::shared_ptr<FilePicker>& installedPicker() {
    static std::shared_ptr<FilePicker> picker;
    return picker;
}

} // namespace

QCoro::Task<QStringList> FilePicker::pickImages() {
    auto pick = pickSingleImage();
    const QStringList picked = co_await pick;
    co_return picked;
}

QCoro::Task<QList<PickedFile>> FilePicker::pickFiles(QStringList) {
    co_return QList<PickedFile>();
}

// The reference does not keep an installed picker alive: a later install drops the slot's share of
// it.
FilePicker& FilePicker::instance() {
    static DialogFilePicker dialogs;
    const std::shared_ptr<FilePicker>& installed = installedPicker();
    return installed ? *installed : dialogs;
}

void FilePicker::install(std::shared_ptr<FilePicker> picker) {
    installedPicker() = std::move(picker);
}
