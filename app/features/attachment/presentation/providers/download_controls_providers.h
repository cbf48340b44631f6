#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_family.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// What the download control of one attachment shows.
struct FileDownloadState {
    // The queue's fraction; none when the queue has no entry for the attachment.
    std::optional<double> progress;
    // The saved file's path from the records; none without a usable record.
    std::optional<QString> savedPath;
    bool paused = false;

    bool operator==(const FileDownloadState&) const = default;
};

// The saved path of one attachment, read from the records and refreshed whenever the
// queue stops knowing the attachment (its download ended or was cleared).
class SavedAttachmentPathNotifier : public Notifier<std::optional<QString>> {
public:
    explicit SavedAttachmentPathNotifier(QString attachmentId)
        : attachmentId_(std::move(attachmentId)) {}

    QCoro::Task<void> refresh();
    // Shows `path` at once and records it (not awaited).
    void recordSaved(const QString& path);
    // Checks a held path again (drops it when its file is gone).
    QCoro::Task<void> revalidateSavedPath();

protected:
    std::optional<QString> build(Ref& ref) override;

private:
    QString attachmentId_;
    bool wasActive_ = false;
};

// Keyed by attachment id; disposed with the last view that watches it.
extern const NotifierProviderFamily<SavedAttachmentPathNotifier, QString>
    savedAttachmentPathProvider;
extern const ProviderFamily<FileDownloadState, QString> fileDownloadProvider;
