#pragma once

#include <QStringList>

#include <functional>

// Lets the user choose image files. The call returns at once; `done` runs
// later on the UI thread with the chosen paths in the picker's order, or an
// empty list when the user cancels.
class ImageFilePicker {
public:
    using Done = std::function<void(const QStringList& paths)>;

    virtual ~ImageFilePicker() = default;
    virtual void pickImageFiles(Done done) = 0;
};
