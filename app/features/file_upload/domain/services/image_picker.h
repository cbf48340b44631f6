#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// One picture as the image picker hands it over; `size` when the picker knows it.
struct PickedImage {
    QString path;
    std::optional<qint64> size;
};

// The picker cannot serve the source at all (no camera on this machine); its message is
// meant for the user.
class ImageSourceUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Chooses pictures for the pick use cases. Pictures larger than the given box come back
// scaled to fit it and re-encoded at `quality`. Cancelling gives an empty list or nothing;
// a platform fault throws.
class ImagePicker {
public:
    enum class Source { gallery, camera };

    virtual ~ImagePicker() = default;
    virtual QCoro::Task<QList<PickedImage>> pickMultiImage(int quality, int maxWidth,
                                                           int maxHeight) = 0;
    virtual QCoro::Task<std::optional<PickedImage>> pickImage(Source source, int quality,
                                                              int maxWidth, int maxHeight) = 0;
};
