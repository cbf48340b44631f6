/*
 * Asks four independent sources whether a logout would lose anything and gathers the answers in
 * one UnsavedWork. The recording flag is read first and directly, the two asynchronous probes are
 * awaited one after the other, and the preference keys are scanned last. A probe that fails is
 * logged and counts as false, so it does not hide the answers of the others.
 */
#include "core/cleaners/get_unsaved_work_use_case.h"

#include "core/cleaners/draft_prefs_policy.h"
#include "core/cleaners/local_data_cleaner.h"
#include "core/logging/dev_log.h"
#include "utils/shared_pref_utils.h"

#include <exception>

namespace {

const QString kUnsavedWorkLog = QStringLiteral("GetUnsavedWorkUseCase");

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The sources answer false on their own errors; one that throws anyway is treated alike.
QCoro::Task<bool> ask(StoreProbe probe, QString what) {
    // The probe was taken by value, so its closure stays in this coroutine's frame until the task
    // has finished. An empty probe means there is no such store.
    if (!probe) {
        co_return false;
    }
    // Stays false when the probe throws, because the assignment below is then not reached.
    bool answer = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> asking = probe();
        answer = co_await asking;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLog(what + QStringLiteral(" check failed: ") + describeCleanerError(failure),
               kUnsavedWorkLog);
    }
    co_return answer;
}

} // namespace

GetUnsavedWorkUseCase::GetUnsavedWorkUseCase(StoreProbe hasRestorableTranscriptDraft,
                                             StoreProbe hasPendingMessages,
                                             std::shared_ptr<SharedPrefUtils> prefs,
                                             std::function<bool()> isLiveRecording)
    : hasRestorableTranscriptDraft_(std::move(hasRestorableTranscriptDraft)),
      hasPendingMessages_(std::move(hasPendingMessages)), prefs_(std::move(prefs)),
      isLiveRecording_(std::move(isLiveRecording)) {
}

QCoro::Task<UnsavedWork> GetUnsavedWorkUseCase::call() {
    // Copied before the first wait, so that nothing after it reads a member of this object, which
    // may have been released meanwhile.
    const StoreProbe draftProbe = hasRestorableTranscriptDraft_;
    const StoreProbe outboxProbe = hasPendingMessages_;
    const std::shared_ptr<SharedPrefUtils> prefs = prefs_;
    UnsavedWork work;
    // Must stay ahead of the first co_await because it uses the member directly. An empty function
    // short-circuits to false.
    work.recording = isLiveRecording_ && isLiveRecording_();
    QCoro::Task<bool> draft = ask(draftProbe, QStringLiteral("transcript draft"));
    work.draft = co_await draft;
    QCoro::Task<bool> outbox = ask(outboxProbe, QStringLiteral("outbox"));
    work.outbox = co_await outbox;
    try {
        // Null preferences count as no draft; the && keeps them from being dereferenced.
        work.composer = prefs && DraftPrefsPolicy::hasAny(*prefs);
    } catch (const std::exception& e) {
        devLog(QStringLiteral("composer draft check failed: ") + QString::fromUtf8(e.what()),
               kUnsavedWorkLog);
    }
    // With nothing but an unsent message this logs "recording=false draft=false outbox=true
    // composer=false".
    devLog(QStringLiteral("recording=%1 draft=%2 outbox=%3 composer=%4")
               .arg(flag(work.recording), flag(work.draft), flag(work.outbox), flag(work.composer)),
           kUnsavedWorkLog);
    co_return work;
}

const Provider<std::shared_ptr<GetUnsavedWorkUseCase>> getUnsavedWorkUseCaseProvider(
    [](Ref& ref) {
        const LocalDataStores stores = ref.watch(localDataStoresProvider);
        return std::make_shared<GetUnsavedWorkUseCase>(stores.hasRestorableTranscriptDraft,
                                                       stores.hasPendingMessages, stores.prefs,
                                                       stores.isLiveRecording);
    },
    {.name = "getUnsavedWorkUseCase"});
