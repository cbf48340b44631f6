#pragma once

#include "features/file_upload/domain/entities/file_upload_type.h"
#include "features/file_upload/presentation/notifiers/attachment_upload_state.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <optional>

class UploadFileUseCase;

// Which composer a queue belongs to: the composer kind ("chat_input", "comment_<kind>", ...)
// and the conversation or record.
struct AttachmentUploadKey {
    QString scope;
    QString slug;

    bool operator==(const AttachmentUploadKey&) const = default;
};

inline size_t qHash(const AttachmentUploadKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.scope, key.slug);
}

enum class StickerAttachRejection { unreadable, noSlots, tooLarge };

struct StickerRejection {
    QString displayName;
    StickerAttachRejection reason;
};

// A composer's pending attachments: each file uploads the moment it is added, with its
// progress, failure and retry; files can be removed at any time and marked spotlight.
// Every change after an await looks the file up again by its local id, so removals,
// retries and progress of other files in between are never overwritten.
class AttachmentUploadNotifier : public Notifier<AttachmentUploadState> {
public:
    static constexpr char logName[] = "AttachmentUploadNotifier";

    AttachmentUploadNotifier() = default;
    explicit AttachmentUploadNotifier(const AttachmentUploadKey&) {}

    // Completes when the upload has ended either way.
    QCoro::Task<void> addFileAndUpload(QString fileName, QString filePath,
                                       std::optional<qint64> fileSize, FileSource source,
                                       std::optional<FileUploadType> type = std::nullopt,
                                       std::optional<QJsonObject> payload = std::nullopt);
    // Only a listed file whose upload failed goes again.
    QCoro::Task<void> retryUpload(QString localId,
                                  std::optional<FileUploadType> type = std::nullopt,
                                  std::optional<QJsonObject> payload = std::nullopt);
    void removeFile(const QString& localId);
    void removeImages();
    void toggleSpotlightLock(const QString& localId);
    void clear();
    // Nothing when the sticker was added; otherwise why not. `isTooLarge` is the
    // composer's size test.
    QCoro::Task<std::optional<StickerRejection>>
    addStickerAndUpload(QString assetPath, QString stickerId,
                        std::function<bool(qint64 size)> isTooLarge, int countLimit,
                        std::optional<QJsonObject> payload = std::nullopt,
                        std::optional<FileUploadType> type = std::nullopt);

protected:
    AttachmentUploadState build(Ref& ref) override;

private:
    QCoro::Task<void> uploadFile(QString localId, std::optional<QJsonObject> payload,
                                 std::optional<FileUploadType> type);
    void failFile(const QString& localId, const QString& message);
    // Applies `change` to the listed file with that id; false when it is gone.
    bool updateFile(const QString& localId, const std::function<void(UploadedFile&)>& change);
    const UploadedFile* fileWithId(const QString& localId) const;

    std::shared_ptr<UploadFileUseCase> upload_;
    int idCounter_ = 0;
    int failureCounter_ = 0;
};
