#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The platform's generic open and save dialogs. Process-wide and replaceable,
// so tests pick files without a native dialog.
class FilePicker {
public:
    virtual ~FilePicker() = default;

    // One picture chosen by the user: its path (an entry may be empty when the
    // platform gives no path); an empty list when the user cancels.
    virtual QCoro::Task<QStringList> pickSingleImage() = 0;

    // A location chosen in the save dialog, or nothing when the user cancels.
    // `extension` restricts the file type ("pdf").
    virtual QCoro::Task<std::optional<QString>>
    chooseSaveLocation(QString dialogTitle, QString suggestedName, QString extension) = 0;

    // The dialog-backed picker unless another was installed.
    static FilePicker& instance();
    // Null restores the dialog-backed picker.
    static void install(std::shared_ptr<FilePicker> picker);
};
