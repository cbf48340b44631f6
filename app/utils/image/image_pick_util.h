#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class BinaryMessenger;

// Lets the user choose pictures: the host's open panel, or the generic file
// picker when the host does not answer.
class ImagePickUtil {
public:
    // The path of an existing file, or nothing (cancelled, or no usable entry).
    // `messenger` null: the app's messenger.
    static QCoro::Task<std::optional<QString>>
    pickSingleImage(BinaryMessenger* messenger = nullptr);

    // Every chosen picture that is an existing file, in the order the panel
    // gives them; an empty list when cancelled.
    static QCoro::Task<QStringList> pickMultipleImages(BinaryMessenger* messenger = nullptr);
};
