#pragma once

#include "features/file_upload/domain/services/image_picker.h"
#include "framework/state/lifetime_guard.h"

#include <atomic>
#include <cstdint>

class QWidget;

// The desktop's image picker: the host's "pickImageFiles" channel (the generic open
// dialog when it fails) or the installed camera capture, then every picture larger than
// the box is scaled to fit and re-encoded off the UI thread into the application's private
// temporary folder. When that copy cannot be written the original is used.
class DesktopImagePicker final : public ImagePicker {
public:
    static constexpr char logName[] = "DesktopImagePicker";

    QCoro::Task<QList<PickedImage>> pickMultiImage(int quality, int maxWidth,
                                                   int maxHeight) override;
    QCoro::Task<std::optional<PickedImage>> pickImage(Source source, int quality, int maxWidth,
                                                      int maxHeight) override;

    // The picture to hand over for `path`: a scaled copy in `folder` when it exceeds the
    // box, else the original (also when the copy fails). Safe on any thread.
    static PickedImage fitIntoBox(const QString& path, int quality, int maxWidth, int maxHeight,
                                  const QString& folder, std::uint64_t serial);

private:
    QCoro::Task<PickedImage> fit(QString path, int quality, int maxWidth, int maxHeight);

    std::atomic<std::uint64_t> serial_{0};
    // Last, so it ends first.
    LifetimeGuard lifetime_;
};
