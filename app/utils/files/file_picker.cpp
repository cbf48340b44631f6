#include "utils/files/file_picker.h"

#include "utils/files/dialog_file_picker.h"

namespace {

std::shared_ptr<FilePicker>& installedPicker() {
    static std::shared_ptr<FilePicker> picker;
    return picker;
}

} // namespace

FilePicker& FilePicker::instance() {
    static DialogFilePicker dialogs;
    const std::shared_ptr<FilePicker>& installed = installedPicker();
    return installed ? *installed : dialogs;
}

void FilePicker::install(std::shared_ptr<FilePicker> picker) {
    installedPicker() = std::move(picker);
}
