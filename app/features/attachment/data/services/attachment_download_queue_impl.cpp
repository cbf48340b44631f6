/*
 * Runs attachment downloads through two queues and a small pool of workers, with one job per
 * attachment id. A request joins the existing job or adds a new one and then waits on its shared
 * result; a worker takes the job, streams it to a partial file, saves and records it, updates the
 * shown state and completes the result last. Pausing and abandoning set flags on the job, and a
 * running worker acts on them once its transfer stops. State changes are made on a copy and go
 * through one publishing method, which tells the listener.
 */
#include "features/attachment/data/services/attachment_download_queue_impl.h"

#include "base_repositories/api/cancel_token.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/attachment/data/services/download_job_result.h"
#include "features/attachment/domain/repositories/attachment_repository.h"
#include "features/attachment/domain/repositories/downloaded_attachment_repository.h"
#include "framework/async/coro.h"
#include "framework/async/time_source.h"
#include "framework/sqlite/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

QString downloadKindName(AttachmentDownloadKind kind) {
    return kind == AttachmentDownloadKind::manual ? QStringLiteral("manual")
                                                  : QStringLiteral("auto");
}

// The return value tells a waiting job from one a worker already holds, since workers pop a job
// before processing it.
template <class Queue, class Job> bool takeOut(Queue& queue, const Job& job) {
    const auto it = std::find(queue.begin(), queue.end(), job);
    if (it == queue.end()) {
        return false;
    }
    queue.erase(it);
    return true;
}

} // namespace

AttachmentDownloadQueueImpl::AttachmentDownloadQueueImpl(
    std::shared_ptr<AttachmentRepository> attachments,
    std::shared_ptr<DownloadedAttachmentRepository> records, QString temporaryFolder,
    TimeSource& time, SaveStreamedFile save)
    : attachments_(std::move(attachments)), records_(std::move(records)),
      temporaryFolder_(std::move(temporaryFolder)), time_(time), save_(std::move(save)) {
}

AttachmentDownloadQueueImpl::~AttachmentDownloadQueueImpl() = default;

std::optional<QString> AttachmentDownloadQueueImpl::partialFileName(const QString& attachmentId) {
    if (attachmentId.isEmpty()) {
        return std::nullopt;
    }
    // Dot and tilde are normally left as they are, so they are named here to be encoded too. The
    // id "a.b/c" becomes "a%2Eb%2Fc" and its file "a%2Eb%2Fc.part".
    const QByteArray stem = QUrl::toPercentEncoding(attachmentId, QByteArray(), ".~");
    // The limit is measured with the longer side file suffix of 10 bytes, so the stem may have at
    // most 245. An id of 81 slashes encodes to 243 bytes and passes; 82 slashes make 246 and are
    // refused.
    if (stem.size() + qsizetype(sizeof(sideFileSuffix) - 1) > maxFileNameBytes) {
        return std::nullopt;
    }
    return QString::fromLatin1(stem) + QLatin1String(partialSuffix);
}

std::optional<QString> AttachmentDownloadQueueImpl::attachmentIdOfPartial(const QString& fileName) {
    if (!fileName.endsWith(QLatin1String(partialSuffix))) {
        return std::nullopt;
    }
    const QString stem = fileName.chopped(int(sizeof(partialSuffix) - 1));
    // "a.b.part" decodes to "a.b", which would encode to "a%2Eb.part", so that name is rejected. A
    // bare ".part" gives an empty id and is rejected as well.
    const QString id = QUrl::fromPercentEncoding(stem.toLatin1());
    // Only names this queue made decode and encode back to themselves.
    if (partialFileName(id) != fileName) {
        return std::nullopt;
    }
    return id;
}

QString AttachmentDownloadQueueImpl::partialPath(const QString& attachmentId) const {
    // The empty fallback is not reached for queued jobs, because enqueue refuses an id without a
    // partial name.
    return QDir(temporaryFolder_).filePath(partialFileName(attachmentId).value_or(QString()));
}

void AttachmentDownloadQueueImpl::discardPartial(const QString& attachmentId) {
    attachments_->discardPartialDownload(partialPath(attachmentId));
}

QCoro::Task<bool>
AttachmentDownloadQueueImpl::awaitResult(std::shared_ptr<DownloadJobResult> result) {
    // The signal is emitted once. A worker can finish the job before its caller gets here, and
    // waiting then would miss it.
    if (result->isDone()) {
        co_return result->value();
    }
    auto wait = waitForSignal(result.get(), &DownloadJobResult::completed, time_, -1);
    const std::optional<bool> saved = co_await std::move(wait);
    co_return saved.value_or(false);
}

QCoro::Task<bool> AttachmentDownloadQueueImpl::enqueue(AttachmentDownloadJob job) {
    const QString id = job.attachmentId;
    if (!partialFileName(id)) {
        devLogAs<AttachmentDownloadQueueImpl>(
            id.isEmpty() ? QStringLiteral("refused a download without attachment id")
                         : QStringLiteral("refused a download whose attachment id is too "
                                          "long for a file name (%1 characters)")
                               .arg(id.size()));
        // This job never enters jobs_ or a queue. It only lets publishOutcome apply its usual
        // rule: a refused manual request is reported, an automatic one stays silent.
        auto refused = std::make_shared<QueuedJob>();
        refused->job = job;
        refused->kind = job.kind;
        publishOutcome(refused, QString(), std::nullopt, true);
        co_return false;
    }
    if (const JobPtr existing = jobs_.value(id)) {
        // The running transfer is already being cancelled and can't be revived. The flag makes
        // runWorker queue the job anew afterwards, while this caller still gets the result of the
        // paused run.
        if (existing->pauseRequested && job.kind == AttachmentDownloadKind::manual) {
            existing->resumeRequested = true;
        }
        promoteIfManual(existing, job.kind);
        auto joined = awaitResult(existing->result);
        co_return co_await std::move(joined);
    }
    // A pause by the user outlasts its job: automatic requests are turned down until a manual one
    // lifts it or abandonAll clears the set. Downloads shown as paused after a failure or a
    // restart are not in this set.
    if (job.kind == AttachmentDownloadKind::automatic && pausedIds_.contains(id)) {
        co_return false;
    }
    if (job.kind == AttachmentDownloadKind::manual) {
        pausedIds_.remove(id);
    }
    auto queued = std::make_shared<QueuedJob>();
    queued->job = job;
    queued->kind = job.kind;
    queued->result = std::make_shared<DownloadJobResult>();
    queued->cancelSignal = std::make_shared<CancelToken>();
    jobs_.insert(id, queued);
    (job.kind == AttachmentDownloadKind::manual ? manualQueue_ : autoQueue_).push_back(queued);
    // Keeps the fraction already shown, so a download resumed at 0.4 does not drop back. It must
    // come before startWorkers, because a worker runs at once up to its first suspension and may
    // publish newer progress.
    publishProgress(id, {state_.active.value(id).fraction, false});
    startWorkers();
    auto waiting = awaitResult(queued->result);
    co_return co_await std::move(waiting);
}

void AttachmentDownloadQueueImpl::promoteIfManual(const JobPtr& job,
                                                  AttachmentDownloadKind requested) {
    if (requested != AttachmentDownloadKind::manual ||
        job->kind != AttachmentDownloadKind::automatic) {
        return;
    }
    // The kind changes even when a worker already holds the job, so that its outcome is reported
    // to the user. A waiting job also moves to the back of the manual queue. A manual job is never
    // turned back into an automatic one.
    job->kind = AttachmentDownloadKind::manual;
    if (takeOut(autoQueue_, job)) {
        manualQueue_.push_back(job);
    }
}

void AttachmentDownloadQueueImpl::startWorkers() {
    while (workers_ < maxWorkers && (!manualQueue_.empty() || !autoQueue_.empty())) {
        // Counted before the call, because the worker may run to its end and count itself down
        // inside it. With five jobs waiting on slow transfers, three workers start and the other
        // two jobs are taken as workers come free.
        ++workers_;
        runWorker();
    }
}

QCoro::Task<void> AttachmentDownloadQueueImpl::runWorker() {
    // The queue outlives every worker it started.
    const std::shared_ptr<AttachmentDownloadQueueImpl> self = shared_from_this();
    for (;;) {
        JobPtr job;
        if (!manualQueue_.empty()) {
            job = manualQueue_.front();
            manualQueue_.pop_front();
        } else if (!autoQueue_.empty()) {
            job = autoQueue_.front();
            autoQueue_.pop_front();
        } else {
            break;
        }
        const QString id = job->job.attachmentId;
        bool saved = false;
        // An exception ends this job only; the worker goes on to the next one, and the waiting
        // callers still get a result.
        try {
            auto processing = process(job);
            saved = co_await std::move(processing);
        } catch (...) {
            devLogAs<AttachmentDownloadQueueImpl>(
                QStringLiteral("worker failed on %1: %2")
                    .arg(id, exceptionText(std::current_exception())));
            saved = false;
        }
        // After abandonAll a new job may hold the same id, and that entry must stay.
        if (jobs_.value(id) == job) {
            jobs_.remove(id);
        }
        // A job that failed with 40% stored stays visible as paused at 0.4. One that failed with
        // nothing usable stored, and without a pause, disappears from the active downloads, as
        // does a saved one. For an abandoned job the state is left alone, since abandonAll has
        // already reset it.
        const bool keep =
            !saved && !job->abandoned && (job->pauseRequested || job->partialFraction.has_value());
        if (!job->abandoned) {
            if (keep) {
                markPaused(id, job->partialFraction);
            } else {
                clearProgress(id);
            }
        }
        // Completing may resume callers that enqueue the same id right away. By now the entry is
        // gone from jobs_, so they start a new job instead of joining this finished one.
        job->result->complete(saved);
        if (keep && job->pauseRequested && job->resumeRequested) {
            // The user asked again while the pause was winding down.
            AttachmentDownloadJob again = job->job;
            again.kind = AttachmentDownloadKind::manual;
            // The returned task is dropped on purpose; the download runs on without it. If a
            // resumed caller has already queued this id, the call joins that job.
            enqueue(std::move(again));
        }
    }
    --workers_;
}

QCoro::Task<bool> AttachmentDownloadQueueImpl::process(JobPtr job) {
    const QString id = job->job.attachmentId;
    if (temporaryFolder_.isEmpty() || !private_files::makeFolder(temporaryFolder_)) {
        devLogAs<AttachmentDownloadQueueImpl>(
            QStringLiteral("fetch failed for %1: no private temporary folder").arg(id));
        publishOutcome(job, QStringLiteral("Could not prepare the download folder"), std::nullopt,
                       true);
        co_return false;
    }
    const QString target = partialPath(id);
    bool keepPartial = false;
    try {
        // The callback's plain this pointer relies on runWorker, which holds the queue through
        // self while it awaits this coroutine.
        auto downloading =
            attachments_->downloadFileTo(job->job.fileUrl, target, job->cancelSignal,
                                         [this, job](std::int64_t stored, std::int64_t total) {
                                             reportProgress(job, stored, total);
                                         });
        const Result<> result = co_await std::move(downloading);
        // Checked before the result, so an abandoned transfer leaves no record or outcome even if
        // it finished. Its bytes are dropped here because it may have written after abandonAll
        // swept the folder.
        if (job->abandoned) {
            discardPartial(id);
            co_return false;
        }
        if (result.isFailure()) {
            // Whether the stored bytes can be resumed decides if the partial file is kept. The
            // fraction also goes to the job, where runWorker reads it to show the download as
            // paused.
            job->partialFraction = attachments_->partialDownloadProgress(target);
            keepPartial = job->partialFraction.has_value();
            // A pause stops the transfer through its cancel signal and arrives here as a failure,
            // so it is not reported as an error.
            if (!job->pauseRequested) {
                const QString message = result.error().value_or(QString());
                devLogAs<AttachmentDownloadQueueImpl>(
                    QStringLiteral("fetch failed for %1: %2").arg(id, message));
                publishOutcome(job, message, std::nullopt, true);
            }
            if (!keepPartial) {
                discardPartial(id);
            }
            co_return false;
        }
        // Shows the download as full while it is being saved. Progress reports may not have got
        // there, as those without a known total are ignored.
        publishProgress(id, {1.0, false});
        auto saving = save_(job->job.extension, job->job.displayName, target);
        const SaveFileResult saved = co_await std::move(saving);
        const bool hasPath = !saved.failure && !saved.path.isEmpty();
        // abandonAll may have run during the save; no record is written then.
        if (hasPath && !job->abandoned) {
            auto recording = records_->recordDownload(id, time_.now().toLocalTime(), saved.path);
            co_await std::move(recording);
        }
        publishOutcome(job, std::nullopt, saved.failure, saved.publishedPublicly);
        devLogAs<AttachmentDownloadQueueImpl>(
            QStringLiteral("%1 kind=%2 saved=%3")
                .arg(id, downloadKindName(job->kind),
                     hasPath ? QStringLiteral("true") : QStringLiteral("false")));
        // Whatever is left of the partial file must go, or a later restore could show a finished
        // download as paused.
        discardPartial(id);
        co_return hasPath;
    } catch (...) {
        // Bytes already judged resumable survive an exception thrown after that point.
        if (!keepPartial) {
            discardPartial(id);
        }
        throw;
    }
}

void AttachmentDownloadQueueImpl::reportProgress(const JobPtr& job, std::int64_t stored,
                                                 std::int64_t total) {
    // Without a known total there is no fraction to show.
    if (job->abandoned || total <= 0) {
        return;
    }
    const double fraction = std::clamp(double(stored) / double(total), 0.0, 1.0);
    const int percent = int(100.0 * fraction);
    // Publishes when the whole percent changes, not on every chunk. With a total of 10000, 1234
    // bytes give 12 and are shown, 1299 still give 12 and are skipped, 1310 give 13. lastPercent
    // starts at -1, so 0% is shown too.
    if (percent == job->lastPercent) {
        return;
    }
    job->lastPercent = percent;
    publishProgress(job->job.attachmentId, {fraction, false});
}

void AttachmentDownloadQueueImpl::pause(const QString& attachmentId) {
    const JobPtr job = jobs_.value(attachmentId);
    if (!job || job->pauseRequested) {
        return;
    }
    job->pauseRequested = true;
    pausedIds_.insert(attachmentId);
    // A waiting job has no worker to wind it down, so it is finished here: it leaves jobs_, keeps
    // the fraction already shown, and its callers get false.
    if (takeOut(manualQueue_, job) || takeOut(autoQueue_, job)) {
        jobs_.remove(attachmentId);
        markPaused(attachmentId, std::nullopt);
        job->result->complete(false);
        return;
    }
    // The transfer stops with a failure; the worker shows what was stored as paused.
    job->cancelSignal->cancel();
}

void AttachmentDownloadQueueImpl::acknowledgeOutcomes(
    const QList<AttachmentDownloadOutcome>& outcomes) {
    if (disposed_ || outcomes.isEmpty()) {
        return;
    }
    AttachmentDownloadQueueState next = state_;
    // Matched by sequence number, so outcomes added since the caller read its list stay pending,
    // and unknown ones change nothing.
    const auto removed = next.pendingOutcomes.removeIf([&](const AttachmentDownloadOutcome& o) {
        return std::any_of(
            outcomes.begin(), outcomes.end(),
            [&](const AttachmentDownloadOutcome& a) { return a.sequence == o.sequence; });
    });
    if (removed > 0) {
        publish(std::move(next));
    }
}

QCoro::Task<void> AttachmentDownloadQueueImpl::abandonAll() {
    const std::shared_ptr<AttachmentDownloadQueueImpl> self = shared_from_this();
    std::vector<JobPtr> waiting(manualQueue_.begin(), manualQueue_.end());
    waiting.insert(waiting.end(), autoQueue_.begin(), autoQueue_.end());
    manualQueue_.clear();
    autoQueue_.clear();
    for (const JobPtr& job : waiting) {
        job->abandoned = true;
        jobs_.remove(job->job.attachmentId);
    }
    // The waiting jobs were removed above, so what is left in jobs_ is held by workers.
    const QList<JobPtr> running = jobs_.values();
    jobs_.clear();
    for (const JobPtr& job : running) {
        job->abandoned = true;
    }
    pausedIds_.clear();
    // Makes a restorePartials loop that is under way stop before it shows further files from its
    // old listing. nextSequence_ is not reset, so a late acknowledgement can't match a newer
    // outcome.
    ++generation_;
    if (!disposed_) {
        publish(AttachmentDownloadQueueState{});
    }
    // Completing and cancelling may resume other coroutines; the queue is consistent now.
    for (const JobPtr& job : waiting) {
        job->result->complete(false);
    }
    // The abandoned flags are set before this point, so a worker resumed inside cancel already
    // sees its own.
    for (const JobPtr& job : running) {
        job->cancelSignal->cancel();
    }
    // Also removes the partial files of paused downloads, which have no job here.
    sweepTempFolder(0);
    co_return;
}

QCoro::Task<void> AttachmentDownloadQueueImpl::restorePartials() {
    const std::shared_ptr<AttachmentDownloadQueueImpl> self = shared_from_this();
    const int generation = generation_;
    try {
        // Sweeping first means the listing below no longer offers files past the age limit.
        sweepTempFolder(restoreMaxAgeSeconds);
        if (temporaryFolder_.isEmpty()) {
            co_return;
        }
        const QFileInfoList entries =
            QDir(temporaryFolder_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& entry : entries) {
            // markPaused calls the listener, which may call abandonAll; the rest of the listing is
            // then out of date.
            if (generation_ != generation) {
                co_return;
            }
            const std::optional<QString> id = attachmentIdOfPartial(entry.fileName());
            if (!id) {
                continue;
            }
            const std::optional<double> fraction =
                attachments_->partialDownloadProgress(entry.filePath());
            // A job or progress already shown for the id is newer than what the disk says, so it
            // wins.
            if (!fraction || jobs_.contains(*id) || state_.active.contains(*id) || disposed_) {
                continue;
            }
            markPaused(*id, fraction);
        }
    } catch (...) {
        devLogAs<AttachmentDownloadQueueImpl>(QStringLiteral("partial restore failed: ") +
                                              exceptionText(std::current_exception()));
    }
}

void AttachmentDownloadQueueImpl::sweepTempFolder(std::int64_t maxAgeSeconds) {
    if (temporaryFolder_.isEmpty()) {
        return;
    }
    try {
        const QDateTime cutOff = time_.now().addSecs(-maxAgeSeconds);
        const QFileInfoList entries =
            QDir(temporaryFolder_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& entry : entries) {
            // Side files end in ".part.etag" and are not matched on their own; the sweep goes by
            // the partial file.
            if (!entry.fileName().endsWith(QLatin1String(partialSuffix))) {
                continue;
            }
            // Age 0 takes every partial file, whatever clock wrote it.
            if (maxAgeSeconds > 0 && entry.lastModified() > cutOff) {
                continue;
            }
            attachments_->discardPartialDownload(entry.filePath());
        }
    } catch (...) {
        devLogAs<AttachmentDownloadQueueImpl>(QStringLiteral("temp sweep failed: ") +
                                              exceptionText(std::current_exception()));
    }
}

void AttachmentDownloadQueueImpl::dispose() {
    // Workers are not stopped. Their downloads still finish, get recorded and complete their
    // results; just the published state stands still.
    disposed_ = true;
    listener_ = nullptr;
}

void AttachmentDownloadQueueImpl::publish(AttachmentDownloadQueueState next) {
    if (disposed_ || next == state_) {
        return;
    }
    // The state is replaced before the listener runs, so a listener that reads state() sees what
    // it was given. An unchanged state is not announced.
    state_ = std::move(next);
    if (listener_) {
        listener_(state_);
    }
}

void AttachmentDownloadQueueImpl::publishProgress(const QString& id,
                                                  AttachmentDownloadProgress progress) {
    if (disposed_) {
        return;
    }
    AttachmentDownloadQueueState next = state_;
    next.active.insert(id, progress);
    publish(std::move(next));
}

void AttachmentDownloadQueueImpl::markPaused(const QString& id, std::optional<double> fraction) {
    // Without a stored fraction the one on show is kept, or 0 if the id is not shown. A download
    // queued at 0.4 and paused again stays at 0.4.
    const double current = state_.active.contains(id) ? state_.active.value(id).fraction : 0.0;
    publishProgress(id, {fraction.value_or(current), true});
}

void AttachmentDownloadQueueImpl::clearProgress(const QString& id) {
    if (disposed_ || !state_.active.contains(id)) {
        return;
    }
    AttachmentDownloadQueueState next = state_;
    next.active.remove(id);
    publish(std::move(next));
}

void AttachmentDownloadQueueImpl::publishOutcome(const JobPtr& job,
                                                 std::optional<QString> downloadError,
                                                 std::optional<SaveFileFailure> saveFailure,
                                                 bool publishedPublicly) {
    // The kind is read now, not when the job was queued, so an automatic download the user asked
    // for meanwhile is reported. Outcomes collect in the state until they are acknowledged or
    // abandonAll resets it.
    if (disposed_ || job->kind != AttachmentDownloadKind::manual || job->abandoned) {
        return;
    }
    AttachmentDownloadQueueState next = state_;
    next.pendingOutcomes.append(AttachmentDownloadOutcome{nextSequence_++, std::move(downloadError),
                                                          saveFailure, publishedPublicly});
    publish(std::move(next));
}
