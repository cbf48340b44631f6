#pragma once

#include "utils/files/file_picker.h"

// FilePicker on Qt's file dialogs, shown as their own windows.
class DialogFilePicker : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override;
    QCoro::Task<std::optional<QString>>
    chooseSaveLocation(QString dialogTitle, QString suggestedName, QString extension) override;
};
