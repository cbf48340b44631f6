#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// The progress and unacknowledged results of the actions on one image attachment.
struct AttachmentActionState {
    bool isSaving = false;
    bool isCopying = false;
    bool copySucceeded = false;
    std::optional<QString> copyError;
    std::optional<QString> downloadError;
    bool isPreparingEdit = false;
    std::optional<QString> editError;

    bool operator==(const AttachmentActionState&) const = default;
};

// The cached file an image editor opens.
struct AttachmentEditSource {
    QString path;
    std::int64_t size = 0;

    bool operator==(const AttachmentEditSource&) const = default;
};

// Copy to the clipboard, save to disk and prepare for the image editor, for one
// attachment file address; each runs at most once at a time.
class AttachmentActionNotifier : public Notifier<AttachmentActionState> {
public:
    static constexpr char logName[] = "AttachmentActionNotifier";
    // Bytes in; the saved path, or none for a failed or cancelled save (never throws).
    using SaveFunction = std::function<QCoro::Task<std::optional<QString>>(QByteArray bytes)>;

    explicit AttachmentActionNotifier(QString fileUrl) : fileUrl_(std::move(fileUrl)) {}

    QCoro::Task<void> copyImageToClipboard();
    QCoro::Task<std::optional<QString>> saveToDisk(SaveFunction save);
    QCoro::Task<std::optional<AttachmentEditSource>> resolveEditSource();
    void acknowledgeEditFailure();
    void acknowledgeDownloadFailure();
    void acknowledgeCopyResult();

protected:
    AttachmentActionState build(Ref&) override { return {}; }

private:
    void update(const std::function<void(AttachmentActionState&)>& change);

    QString fileUrl_;
};

// Keyed by the attachment's file URL as stored on it; disposed when no view watches.
extern const NotifierProviderFamily<AttachmentActionNotifier, QString> attachmentActionProvider;
