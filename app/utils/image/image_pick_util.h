#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class BinaryMessenger;

// Lets the user choose one picture: the host's open panel, or the generic
// file picker when the host does not answer.
class ImagePickUtil {
public:
    // The path of an existing file, or nothing (cancelled, or no usable entry).
    // `messenger` null: the app's messenger.
    static QCoro::Task<std::optional<QString>>
    pickSingleImage(BinaryMessenger* messenger = nullptr);
};
