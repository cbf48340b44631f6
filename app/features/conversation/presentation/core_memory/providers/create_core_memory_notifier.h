#pragma once

#include "core/types/result.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/conversation/data/models/create_core_memory_request.h"
#include "features/conversation/domain/entities/core_memory_audience_pick.h"
#include "features/conversation/domain/entities/core_memory_enums.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CreateCoreMemoryUseCase;
class SendCoreMemoryUseCase;
class UpdateCoreMemoryUseCase;
class UploadFileUseCase;
class TimeSource;
struct CoreMemory;
struct CoreMemoryModel;

// Which submission is running.
enum class CoreMemorySubmitKind { draft, record, sendNow };
// "draft", "record", "sendNow".
QString coreMemorySubmitKindName(CoreMemorySubmitKind kind);

// The values of an existing item when editing began.
struct CoreMemoryEditBaseline {
    QString title;
    QString content;
    CoreMemoryType type = CoreMemoryType::memory;
    CoreMemoryAudiencePick audience = CoreMemoryAudiencePick::all;
    std::optional<CoreMemoryStoredAudience> storedAudience;
    QStringList userIds;
    QStringList departmentIds;
    QStringList uploadIds;
    std::optional<QDateTime> scheduledAt;
    bool forceToRead = false;
    QStringList tagIds;

    bool operator==(const CoreMemoryEditBaseline&) const = default;
};

// What copyWith changes; a clear flag empties its field whatever else is given.
struct CreateCoreMemoryChange {
    std::optional<CoreMemoryType> type;
    std::optional<CoreMemoryAudiencePick> audience;
    std::optional<std::optional<CoreMemoryStoredAudience>> storedAudience;
    std::optional<QStringList> audienceUserIds;
    std::optional<QStringList> audienceDepartmentIds;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<QDateTime> scheduledAt;
    std::optional<QList<UploadedFile>> attachments;
    std::optional<QMap<QString, QString>> uploadedFileIds;
    std::optional<QStringList> initialUploadIds;
    std::optional<QStringList> tagIds;
    std::optional<bool> hasContent;
    std::optional<CoreMemorySubmitKind> submitting;
    std::optional<bool> successClose;
    std::optional<QString> error;
    std::optional<bool> forceToRead;
    std::optional<CoreMemoryEditBaseline> baseline;
    std::optional<QString> editingStatus;
    bool clearScheduledAt = false;
    bool clearSubmitting = false;
    bool clearError = false;
};

struct CreateCoreMemoryState {
    CoreMemoryType type = CoreMemoryType::memory;
    CoreMemoryAudiencePick audience = CoreMemoryAudiencePick::all;
    // Set while an opened item's audience is one no pick stands for: it is sent back unchanged
    // until the member picks another audience.
    std::optional<CoreMemoryStoredAudience> storedAudience;
    QStringList audienceUserIds;
    QStringList audienceDepartmentIds;
    QString title;
    // A rich-text delta JSON text.
    QString content;
    std::optional<QDateTime> scheduledAt;
    // In the order added; those of an existing item first.
    QList<UploadedFile> attachments;
    // Local file id to server upload id, for files uploaded while this editor is open.
    QMap<QString, QString> uploadedFileIds;
    // Upload ids of the existing item's files that are still attached.
    QStringList initialUploadIds;
    QStringList tagIds;
    bool hasContent = false;
    std::optional<CoreMemorySubmitKind> submitting;
    bool successClose = false;
    std::optional<QString> error;
    bool forceToRead = false;
    std::optional<CoreMemoryEditBaseline> baseline;
    std::optional<QString> editingStatus;

    CreateCoreMemoryState copyWith(const CreateCoreMemoryChange& change) const;

    bool hasPendingUploads() const;
    bool hasFailedUploads() const;
    // A department audience needs a department; an empty member list passes.
    bool canSubmitAudience() const;
    // Against the baseline; id lists compare as sets. False without a baseline.
    bool hasChanges() const;
    bool canRecord() const;
    // canRecord without the change condition.
    bool canSendNow() const;
    bool isDraftEditable() const;
    QList<UploadedFile> imageAttachments() const;
    QList<UploadedFile> fileAttachments() const;

    bool operator==(const CreateCoreMemoryState&) const = default;
};

// The editor of one memory or announcement, new or existing: the form, its uploads, and
// saving as draft, recording or sending now. Lives as long as the open editor.
class CreateCoreMemoryNotifier : public Notifier<CreateCoreMemoryState> {
public:
    static constexpr char logName[] = "CreateCoreMemoryNotifier";

    struct Parts {
        std::shared_ptr<CreateCoreMemoryUseCase> create;
        std::shared_ptr<UpdateCoreMemoryUseCase> update;
        std::shared_ptr<SendCoreMemoryUseCase> send;
        std::shared_ptr<UploadFileUseCase> upload;
        // Both core memory lists load again.
        std::function<void()> onSuccess;
    };

    // Without parts, build takes them from the session's providers.
    CreateCoreMemoryNotifier() = default;
    explicit CreateCoreMemoryNotifier(Parts parts) : parts_(std::move(parts)), given_(true) {}

    void hydrateFromExisting(const CoreMemory& item);
    void lockBaseline();
    void updateDraft(const QString& content, bool hasContent, const QString& title);
    void setType(CoreMemoryType type);
    void setTagIds(const QStringList& tagIds);
    void setAudience(CoreMemoryAudiencePick pick);
    void setAudienceUserIds(const QStringList& ids);
    void setAudienceDepartmentIds(const QStringList& ids);
    void setScheduledAt(std::optional<QDateTime> scheduledAt);
    void toggleForceToRead();
    QCoro::Task<void> addAttachment(QString name, QString path, qint64 size, FileSource source);
    QCoro::Task<void> retryUpload(QString fileId);
    void removeAttachment(const QString& fileId);
    void clearImageAttachments();
    QCoro::Task<void> saveDraft();
    QCoro::Task<void> record();
    QCoro::Task<void> sendNow();
    void clearError();

    const std::optional<QString>& editingId() const { return editingId_; }
    // The request the form gives now.
    CreateCoreMemoryRequest buildRequest(bool saveAsDraft,
                                         std::optional<QDateTime> scheduledAt) const;

protected:
    CreateCoreMemoryState build(Ref& ref) override;

private:
    QCoro::Task<void> submit(bool saveAsDraft, CoreMemorySubmitKind kind);
    QCoro::Task<void> uploadOne(QString fileId);
    void foldResult(const Result<CoreMemoryModel>& result, CoreMemorySubmitKind kind);
    void patchFile(const QString& fileId, const UploadedFile::Changes& changes);
    QString nextLocalId();
    QDateTime now() const;

    Parts parts_;
    bool given_ = false;
    TimeSource* time_ = nullptr;
    std::optional<QString> editingId_;
    std::uint64_t localIdCounter_ = 0;
};
