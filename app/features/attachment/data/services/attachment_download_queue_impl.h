#pragma once

#include "features/attachment/domain/repositories/attachment_download_queue.h"
#include "utils/files/save_file_util.h"

#include <QHash>
#include <QSet>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class AttachmentRepository;
class CancelToken;
class DownloadJobResult;
class DownloadedAttachmentRepository;
class TimeSource;

// Downloads attachment files, at most three at a time, the user's requests before
// automatic ones. Each download goes to "<encoded id>.part" in the private temporary
// folder (resumable, see AttachmentRepository), is moved into the downloads tree when
// complete and recorded. A paused or failed download that kept bytes shows as paused at
// its stored fraction, also after a restart (files of the last 7 days).
//
// The partial file's name is the attachment id with every byte outside A–Z, a–z, 0–9, "-"
// and "_" percent-encoded, so no id can name a path outside the folder and the restore can
// decode it back; an empty id, or one too long for a file name, is refused.
class AttachmentDownloadQueueImpl
    : public AttachmentDownloadQueue,
      public std::enable_shared_from_this<AttachmentDownloadQueueImpl> {
public:
    static constexpr char logName[] = "AttachmentDownloadQueue";
    static constexpr int maxWorkers = 3;
    static constexpr std::int64_t restoreMaxAgeSeconds = 604800;
    static constexpr char partialSuffix[] = ".part";
    static constexpr char sideFileSuffix[] = ".part.etag";
    static constexpr int maxFileNameBytes = 255;

    using SaveStreamedFile = std::function<QCoro::Task<SaveFileResult>(
        QString extension, QString name, QString sourcePath)>;

    // `temporaryFolder` empty: every download fails (no private folder could be made).
    AttachmentDownloadQueueImpl(std::shared_ptr<AttachmentRepository> attachments,
                                std::shared_ptr<DownloadedAttachmentRepository> records,
                                QString temporaryFolder, TimeSource& time,
                                SaveStreamedFile save = SaveFileUtil::saveStreamedFile);
    ~AttachmentDownloadQueueImpl() override;

    QCoro::Task<bool> enqueue(AttachmentDownloadJob job) override;
    void pause(const QString& attachmentId) override;
    void acknowledgeOutcomes(const QList<AttachmentDownloadOutcome>& outcomes) override;
    QCoro::Task<void> abandonAll() override;
    const AttachmentDownloadQueueState& state() const override { return state_; }
    void setStateListener(StateListener listener) override { listener_ = std::move(listener); }

    // Shows the downloads stopped with bytes on disk as paused, after sweeping partial
    // files older than 7 days. Started once when the queue is made.
    QCoro::Task<void> restorePartials();
    // No state is published any more.
    void dispose();

    // "<encoded id>.part", or nothing for an id that cannot name a partial file.
    static std::optional<QString> partialFileName(const QString& attachmentId);
    // The attachment id of a partial file's name, or nothing for a name this queue did
    // not make.
    static std::optional<QString> attachmentIdOfPartial(const QString& fileName);

    int runningWorkers() const { return workers_; }

private:
    struct QueuedJob {
        AttachmentDownloadJob job;
        std::shared_ptr<DownloadJobResult> result;
        int lastPercent = -1;
        bool abandoned = false;
        bool pauseRequested = false;
        bool resumeRequested = false;
        std::optional<double> partialFraction;
        std::shared_ptr<CancelToken> cancelSignal;
        AttachmentDownloadKind kind = AttachmentDownloadKind::automatic;
    };
    using JobPtr = std::shared_ptr<QueuedJob>;

    QCoro::Task<bool> awaitResult(std::shared_ptr<DownloadJobResult> result);
    void promoteIfManual(const JobPtr& job, AttachmentDownloadKind requested);
    void startWorkers();
    QCoro::Task<void> runWorker();
    QCoro::Task<bool> process(JobPtr job);
    void reportProgress(const JobPtr& job, std::int64_t stored, std::int64_t total);
    void sweepTempFolder(std::int64_t maxAgeSeconds);
    QString partialPath(const QString& attachmentId) const;
    void discardPartial(const QString& attachmentId);

    void publishProgress(const QString& id, AttachmentDownloadProgress progress);
    void markPaused(const QString& id, std::optional<double> fraction);
    void clearProgress(const QString& id);
    void publishOutcome(const JobPtr& job, std::optional<QString> downloadError,
                        std::optional<SaveFileFailure> saveFailure, bool publishedPublicly);
    void publish(AttachmentDownloadQueueState next);

    std::shared_ptr<AttachmentRepository> attachments_;
    std::shared_ptr<DownloadedAttachmentRepository> records_;
    QString temporaryFolder_;
    TimeSource& time_;
    SaveStreamedFile save_;

    std::deque<JobPtr> manualQueue_;
    std::deque<JobPtr> autoQueue_;
    QHash<QString, JobPtr> jobs_;
    int workers_ = 0;
    int nextSequence_ = 0;
    QSet<QString> pausedIds_;
    int generation_ = 0;
    bool disposed_ = false;
    AttachmentDownloadQueueState state_;
    StateListener listener_;
};
