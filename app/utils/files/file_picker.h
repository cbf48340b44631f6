#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One file chosen in the open dialog. The platform may give no path (a file
// that exists only as data); `size` is the byte count when it reported one.
struct PickedFile {
    QString path;
    QString name;
    std::optional<qint64> size;

    bool operator==(const PickedFile&) const = default;
};

// The platform's generic open and save dialogs. Process-wide and replaceable,
// so tests pick files without a native dialog.
class FilePicker {
public:
    virtual ~FilePicker() = default;

    // One picture chosen by the user: its path (an entry may be empty when the
    // platform gives no path); an empty list when the user cancels.
    virtual QCoro::Task<QStringList> pickSingleImage() = 0;

    // Pictures chosen by the user, several at once, in the dialog's order; an
    // empty list when the user cancels. Pickers that offer one at a time need
    // not override it.
    virtual QCoro::Task<QStringList> pickImages();

    // Files, several at once; an empty list when the user cancels. `extensions` ("wav")
    // restrict the choice, any type when empty. A picker without an open dialog of its
    // own picks nothing.
    virtual QCoro::Task<QList<PickedFile>> pickFiles(QStringList extensions = {});

    // A location chosen in the save dialog, or nothing when the user cancels.
    // `extension` restricts the file type ("pdf").
    virtual QCoro::Task<std::optional<QString>>
    chooseSaveLocation(QString dialogTitle, QString suggestedName, QString extension) = 0;

    // The dialog-backed picker unless another was installed.
    static FilePicker& instance();
    // Null restores the dialog-backed picker.
    static void install(std::shared_ptr<FilePicker> picker);
};
