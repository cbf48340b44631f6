/*
 * Asks the host over a method channel for picture paths and opens the generic file picker only if
 * that call fails. Both public methods then keep only paths that name an existing file, so callers
 * don't depend on what either source returned.
 */
#include "utils/image/image_pick_util.h"

#include "core/logging/dev_log.h"
#include "shared/app_messenger.h"
#include "utils/files/file_picker.h"

#include "framework/channels/method_channel.h"

#include <QFileInfo>

namespace {

const QString kChannel = QStringLiteral("com.velmora.filepicker");

// Skips unusable entries rather than giving up at the first one, so a missing file followed by a
// present one yields the second.
std::optional<QString> firstExistingFile(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            return path;
        }
    }
    return std::nullopt;
}

// The host panel's answer, or nothing when the host does not answer (then the
// caller falls back to the file picker); entries that are not text are dropped.
QCoro::Task<std::optional<QStringList>> askHostForImages(BinaryMessenger* messenger) {
    const MethodChannel channel(messenger ? messenger : appMessenger(), kChannel);
    auto call = channel.invoke(QStringLiteral("pickImageFiles"));
    const MethodCallOutcome outcome = co_await call;
    if (!outcome.isSuccess()) {
        devLog(QStringLiteral("host picker unavailable (%1); using the file picker")
                   .arg(outcome.errorCode()),
               QStringLiteral("ImagePickUtil"));
        co_return std::nullopt;
    }
    QStringList paths;
    // A successful answer that isn't a list leaves the paths empty. That counts as a choice of
    // nothing, not as a missing host.
    if (const auto* list = outcome.result().getIf<EncodableList>()) {
        for (const EncodableValue& entry : *list) {
            if (const auto* path = entry.getIf<QString>()) {
                paths << *path;
            }
        }
    }
    co_return paths;
}

} // namespace

QCoro::Task<std::optional<QString>> ImagePickUtil::pickSingleImage(BinaryMessenger* messenger) {
    auto ask = askHostForImages(messenger);
    const std::optional<QStringList> fromHost = co_await ask;
    // An empty list is still an answer, so cancelling the host's panel doesn't open a second
    // picker.
    if (fromHost) {
        co_return firstExistingFile(*fromHost);
    }
    auto pick = FilePicker::instance().pickSingleImage();
    const QStringList picked = co_await pick;
    co_return firstExistingFile(picked);
}

QCoro::Task<QStringList> ImagePickUtil::pickMultipleImages(BinaryMessenger* messenger) {
    auto ask = askHostForImages(messenger);
    std::optional<QStringList> paths = co_await ask;
    // Only a failed host call leaves this unset. Both sources then share the filter below, which
    // keeps order and duplicates.
    if (!paths) {
        auto pick = FilePicker::instance().pickImages();
        paths = co_await pick;
    }
    QStringList existing;
    for (const QString& path : std::as_const(*paths)) {
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            existing << path;
        }
    }
    co_return existing;
}
