#include "utils/image/image_pick_util.h"

#include "core/logging/dev_log.h"
#include "shared/app_messenger.h"
#include "utils/files/file_picker.h"

#include "framework/channels/method_channel.h"

#include <QFileInfo>

namespace {

const QString kChannel = QStringLiteral("com.velmora.filepicker");

std::optional<QString> firstExistingFile(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<QString>> ImagePickUtil::pickSingleImage(BinaryMessenger* messenger) {
    const MethodChannel channel(messenger ? messenger : appMessenger(), kChannel);
    auto call = channel.invoke(QStringLiteral("pickImageFiles"));
    const MethodCallOutcome outcome = co_await call;
    if (outcome.isSuccess()) {
        const EncodableValue& reply = outcome.result();
        const auto* list = reply.getIf<EncodableList>();
        if (!list) {
            co_return std::nullopt;
        }
        QStringList paths;
        for (const EncodableValue& entry : *list) {
            if (const auto* path = entry.getIf<QString>()) {
                paths << *path;
            }
        }
        co_return firstExistingFile(paths);
    }
    devLog(QStringLiteral("host picker unavailable (%1); using the file picker")
               .arg(outcome.errorCode()),
           QStringLiteral("ImagePickUtil"));
    auto pick = FilePicker::instance().pickSingleImage();
    const QStringList picked = co_await pick;
    co_return firstExistingFile(picked);
}
