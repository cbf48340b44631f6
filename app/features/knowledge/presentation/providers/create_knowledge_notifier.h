#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/knowledge/domain/entities/create_knowledge_request.h"
#include "features/knowledge/domain/entities/knowledge.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class KnowledgeRepository;
class TimeSource;
class UploadFileUseCase;

// Tag ids in the order they were chosen.
using KnowledgeTagIds = QStringList;

struct CreateKnowledgeState {
    QString title;
    QString content;
    bool hasContent = false;
    bool hasBody = false;
    KnowledgeChannel channel = KnowledgeChannel::privateChannel;
    QList<UploadedFile> images;
    QList<UploadedFile> files;
    KnowledgeTagIds tagIds;
    QMap<QString, QString> tagNames;
    // Local attachment id → server upload id, for uploads made in this sheet.
    QMap<QString, QString> uploadedFileIds;
    // Ids of the existing entry's attachments still attached.
    QStringList initialUploadIds;
    bool isEditing = false;
    std::optional<QString> knowledgeId;
    bool wasDraft = false;
    QString baselineTitle;
    QString baselineContent;
    KnowledgeChannel baselineChannel = KnowledgeChannel::privateChannel;
    QStringList baselineAttachmentIds;
    QStringList baselineTagIds;
    bool isSavingDraft = false;
    bool isReleasing = false;
    bool successClose = false;
    std::optional<QString> error;

    struct Changes {
        std::optional<QString> title;
        std::optional<QString> content;
        std::optional<bool> hasContent;
        std::optional<bool> hasBody;
        std::optional<KnowledgeChannel> channel;
        std::optional<QList<UploadedFile>> images;
        std::optional<QList<UploadedFile>> files;
        std::optional<KnowledgeTagIds> tagIds;
        std::optional<QMap<QString, QString>> tagNames;
        std::optional<QMap<QString, QString>> uploadedFileIds;
        std::optional<QStringList> initialUploadIds;
        std::optional<QString> baselineTitle;
        std::optional<QString> baselineContent;
        std::optional<KnowledgeChannel> baselineChannel;
        std::optional<bool> isSavingDraft;
        std::optional<bool> isReleasing;
        std::optional<bool> successClose;
        std::optional<QString> error;
        // Wins over `error`.
        bool clearError = false;
    };
    CreateKnowledgeState copyWith(const Changes& changes) const;

    // Images, then files.
    QList<UploadedFile> attachments() const;
    // Pending or uploading; a failed upload does not count.
    bool hasPendingUpload() const;
    // Always for a new entry; for an existing one against the baseline (title trimmed,
    // content exact, channel, tag and attachment sets).
    bool hasChanges() const;
    bool canSaveDraft() const;
    // An existing draft may be released unchanged.
    bool canRelease() const;
    // What the close prompt's save would do.
    bool canCommit() const;

    bool operator==(const CreateKnowledgeState&) const = default;
};

// The draft count's change after a save: a new draft +1, a draft released -1, else 0.
int knowledgeDraftCountDelta(bool wasDraft, KnowledgeStatus saved);

// The knowledge editor's state: the fields, the attachments with their uploads, the tags
// and the baseline, and saving as a draft or released. A save updates the published list
// and the draft count and reloads the entry's detail.
class CreateKnowledgeNotifier : public Notifier<CreateKnowledgeState> {
public:
    static constexpr char logName[] = "CreateKnowledgeNotifier";

    void updateDraft(const QString& title, const QString& content, bool hasContent, bool hasBody);
    void setChannel(KnowledgeChannel channel);
    // Names are merged in; names of removed tags stay.
    void setTagIds(const KnowledgeTagIds& ids, const QMap<QString, QString>& names = {});
    void hydrateFromExisting(const Knowledge& entry);
    // Title, content and channel only.
    void lockBaseline();
    QCoro::Task<void> addAttachment(QString fileName, QString filePath, qint64 fileSize,
                                    FileSource source);
    QCoro::Task<void> retryUpload(QString localId);
    void removeAttachment(const QString& localId);
    void clearImageAttachments();
    QCoro::Task<void> saveDraft();
    QCoro::Task<void> release();
    void clearError();

    // Kept ids first, then completed new uploads; no repeats.
    CreateKnowledgeRequest buildRequest(KnowledgeStatus status) const;

protected:
    CreateKnowledgeState build(Ref& ref) override;

private:
    QString nextLocalId();
    void patchFile(const QString& localId, const UploadedFile::Changes& changes);
    QCoro::Task<void> uploadOne(QString localId);
    QCoro::Task<void> submit(KnowledgeStatus status);

    std::shared_ptr<KnowledgeRepository> repository_;
    std::shared_ptr<UploadFileUseCase> upload_;
    TimeSource* time_ = nullptr;
    int added_ = 0;
};
