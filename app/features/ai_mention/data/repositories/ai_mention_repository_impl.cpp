/*
 * Serves the keyword list from a local cache and keeps it current by asking the server for changes
 * and merging delta pages; without a cursor, or when the server asks for a reset, it loads the
 * whole list again. Loads, socket replies and company wipes pass through one slot, inFlight_, so
 * two of them do not write the cache at the same time. Plain cached reads wait for a pending
 * company wipe and then read without a request. The administration calls use neither the slot nor
 * the cache.
 */
#include "features/ai_mention/data/repositories/ai_mention_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/ai_mention/data/datasources/ai_mention_remote_datasource.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"

#include "framework/async/real_time_source.h"

#include <QJsonObject>

namespace {

constexpr DevLogger kLog = devLoggerOf<AiMentionRepositoryImpl>();

QList<MentionableKeyword> toEntities(const QList<MentionableKeywordModel>& models) {
    QList<MentionableKeyword> entities;
    entities.reserve(models.size());
    for (const MentionableKeywordModel& model : models) {
        entities.append(model.toEntity());
    }
    return entities;
}

} // namespace

AiMentionRepositoryImpl::AiMentionRepositoryImpl(
    std::shared_ptr<AiMentionRemoteDatasource> remote,
    std::shared_ptr<MentionableKeywordsLocalDataSource> local,
    std::shared_ptr<ReverbService> reverb, TimeSource* time)
    : remote_(std::move(remote)), local_(std::move(local)), reverb_(std::move(reverb)),
      time_(time ? time : &RealTimeSource::instance()) {
}

AiMentionRepositoryImpl::~AiMentionRepositoryImpl() = default;

QDateTime AiMentionRepositoryImpl::now() const {
    return time_->now().toLocalTime();
}

// ---- the slot ----

QCoro::Task<AiMentionRepositoryImpl::Outcome> AiMentionRepositoryImpl::singleFlight(Work work) {
    // A caller that finds a flight here joins it, and its own work is never started.
    std::shared_ptr<Flight> flight = inFlight_;
    if (!flight) {
        flight = std::make_shared<Flight>();
        // Set before runLoad is called: a QCoro task starts at the call, so work that ends without
        // suspending must already find its flight in the slot to be able to clear it.
        inFlight_ = flight;
        // Runs on its own and wakes every caller that shares it when it ends.
        runLoad(std::move(work), flight);
    }
    QCoro::Task<Outcome> waiting = Flight::wait(flight);
    Outcome outcome = co_await waiting;
    co_return outcome;
}

// Runs the work, turns an exception into a Failure, frees the slot, wakes the waiters and last
// starts a wipe that was noted meanwhile. The order of these steps matters.
QCoro::Task<void> AiMentionRepositoryImpl::runLoad(Work work, std::shared_ptr<Flight> flight) {
    // Nobody owns this run but its waiters: the repository stays alive until it ends.
    const std::shared_ptr<AiMentionRepositoryImpl> self = weak_from_this().lock();
    // self is null when no shared_ptr owns the repository, so the token is still asked before
    // members are used after the await.
    const LifetimeToken alive = lifetime_.token();
    std::optional<Outcome> outcome;
    try {
        // work is held in this coroutine's frame, so a lambda coroutine inside it can still read
        // its captures after it has been suspended.
        QCoro::Task<Outcome> running = work();
        outcome = co_await running;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        kLog(QStringLiteral("unexpected error in mentionable-keywords sync - ") +
             exceptionText(error));
        // With this, outcome holds a value on both paths, which the dereference in finish relies
        // on.
        outcome = Failure{ExceptionHandler::handleException(error), error};
    }
    // The slot is freed before finish, so a waiter that asks for another load once it resumes gets
    // a new flight and not this ended one. The comparison keeps this run from clearing a slot that
    // holds another flight.
    if (alive && inFlight_ == flight) {
        inFlight_.reset();
    }
    flight->finish(std::move(*outcome));
    // A company change noted during this run could not start its wipe while the slot was taken, so
    // it is tried again here.
    if (alive) {
        startPendingWipe();
    }
}

// The first company is only stored. With A, A, B just the step to B marks a wipe; an empty id is
// ignored and keeps the company known so far, so A, empty, A wipes nothing.
void AiMentionRepositoryImpl::noteCurrentCompany(const QString& companyId) {
    if (companyId.isEmpty()) {
        return;
    }
    if (companyId_ && *companyId_ != companyId) {
        companyWipePending_ = true;
    }
    companyId_ = companyId;
    // At once: a switch replaces the session's container right after this, and the next
    // container's repository (first company of its own) reads the same cache.
    startPendingWipe();
}

void AiMentionRepositoryImpl::startPendingWipe() {
    // While a flight holds the slot the wipe stays pending; runLoad calls this method again when
    // that flight has ended.
    if (!companyWipePending_ || inFlight_) {
        return;
    }
    auto flight = std::make_shared<Flight>();
    inFlight_ = flight;
    // Lets settleCompanySwitch recognise a wipe that is already running, since the pending flag is
    // down by then. The pointer is kept after the wipe ends, so a later flight cannot have the
    // same address and be mistaken for it.
    wipeFlight_ = flight;
    runLoad(
        [this]() -> QCoro::Task<Outcome> {
            QCoro::Task<void> wiping = wipeIfCompanyChanged();
            co_await wiping;
            co_return Success<QList<MentionableKeyword>>{{}};
        },
        flight);
}

QCoro::Task<void> AiMentionRepositoryImpl::wipeIfCompanyChanged() {
    if (!companyWipePending_) {
        co_return;
    }
    // Lowered before the first await: a company change noted while this wipe runs raises it again
    // and leads to another wipe, instead of being lost when this one ends.
    companyWipePending_ = false;
    kLog(QStringLiteral("current company changed - keyword cache cleared"));
    // The cursor goes from the preferences at once (a reader sees no cursor from now on);
    // the rows' delete is queued before any later read.
    QCoro::Task<void> cursor = local_->clearSyncCursor();
    // Called before the first await, so both deletes have been started before this coroutine can
    // be suspended.
    QCoro::Task<void> clearing = local_->clearAll();
    co_await cursor;
    co_await clearing;
}

QCoro::Task<void> AiMentionRepositoryImpl::settleCompanySwitch() {
    // Nothing is served before a pending wipe has run; a load running meanwhile finishes
    // first and the wipe follows it.
    const LifetimeToken alive = lifetime_.token();
    // One wait may not be enough. With a load running and a wipe pending, the first pass waits for
    // the load, the next one for the wipe that follows it, and a later pass finds neither a
    // pending nor a running wipe and returns.
    for (;;) {
        startPendingWipe();
        const std::shared_ptr<Flight> running = inFlight_;
        // An ordinary load with no wipe pending is not waited for, so a cached read is not held up
        // by that load's requests.
        if (!running || (!companyWipePending_ && running != wipeFlight_)) {
            co_return;
        }
        QCoro::Task<Outcome> waiting = Flight::wait(running);
        co_await waiting;
        // The repository may have gone during the wait, so the token is asked before the loop
        // touches members again.
        if (!alive) {
            co_return;
        }
    }
}

// ---- the keyword list ----

QCoro::Task<Result<QList<MentionableKeyword>>> AiMentionRepositoryImpl::getMentionableKeywords() {
    // The wipe is part of the same flight and comes first; otherwise the check could start from
    // the previous company's cursor and merge into its rows.
    QCoro::Task<Outcome> loading = singleFlight([this]() -> QCoro::Task<Outcome> {
        QCoro::Task<void> wiping = wipeIfCompanyChanged();
        co_await wiping;
        QCoro::Task<Outcome> resolving = resolveMentionableKeywords();
        Outcome outcome = co_await resolving;
        co_return outcome;
    });
    Outcome outcome = co_await loading;
    co_return outcome;
}

QCoro::Task<Result<QList<MentionableKeyword>>>
AiMentionRepositoryImpl::applyMentionableKeywordsCheckResult(
    MentionableKeywordsCheckResult result) {
    // The reply is moved into the closure because the work may outlast this call's argument; it
    // then takes the place of the HTTP check.
    QCoro::Task<Outcome> applying =
        singleFlight([this, result = std::move(result)]() -> QCoro::Task<Outcome> {
            QCoro::Task<void> wiping = wipeIfCompanyChanged();
            co_await wiping;
            QCoro::Task<Outcome> checking = applyKeywordsCheck(result);
            Outcome outcome = co_await checking;
            co_return outcome;
        });
    Outcome outcome = co_await applying;
    co_return outcome;
}

// Without a cursor, or on a reset, the whole list is loaded; on changes the delta is drained; in
// the remaining cases the cache is served. A failed check is only logged, so a lost connection
// still leaves the cached list usable.
QCoro::Task<AiMentionRepositoryImpl::Outcome>
AiMentionRepositoryImpl::resolveMentionableKeywords() {
    try {
        QCoro::Task<std::optional<MentionableKeywordsCursor>> reading = local_->getCursor();
        const std::optional<MentionableKeywordsCursor> cursor = co_await reading;
        if (!cursor) {
            QCoro::Task<Outcome> loading = fullListColdLoad();
            Outcome outcome = co_await loading;
            co_return outcome;
        }
        QCoro::Task<Result<MentionableKeywordsCheckResponseModel>> checking =
            remote_->checkMentionableKeywords(cursor->updatedSince);
        const Result<MentionableKeywordsCheckResponseModel> check = co_await checking;
        if (const Failure* failure = check.failure()) {
            kLog(QStringLiteral("mentionable-keywords check failed - ") + failure->message);
        } else {
            const MentionableKeywordsCheckResult reply = check.success()->data.toEntity();
            if (reply.reset) {
                // The cursor goes before the full load: if that load fails, the next call finds no
                // cursor and tries the full load again instead of a check.
                QCoro::Task<void> clearing = local_->clearSyncCursor();
                co_await clearing;
                QCoro::Task<Outcome> loading = fullListColdLoad();
                Outcome outcome = co_await loading;
                co_return outcome;
            }
            // With the cursor at T1 and no needToSync in the reply, a latest time of T1 skips the
            // drain and T2 starts it.
            if (reply.hasChangesSince(cursor->updatedSince)) {
                QCoro::Task<Outcome> draining = drainKeywordsDelta(*cursor);
                Outcome outcome = co_await draining;
                co_return outcome;
            }
        }
    } catch (...) {
        kLog(QStringLiteral("unexpected error in mentionable-keywords sync - ") +
             exceptionText(std::current_exception()));
    }
    // Reached when nothing changed, when the check failed or when something threw. It stands after
    // the catch block because C++ does not allow co_await inside one.
    QCoro::Task<Outcome> serving = serveCacheOrFullList();
    Outcome outcome = co_await serving;
    co_return outcome;
}

// Makes the same choice as resolveMentionableKeywords, with the reply already at hand instead of
// an HTTP check.
QCoro::Task<AiMentionRepositoryImpl::Outcome>
AiMentionRepositoryImpl::applyKeywordsCheck(MentionableKeywordsCheckResult result) {
    try {
        QCoro::Task<std::optional<MentionableKeywordsCursor>> reading = local_->getCursor();
        const std::optional<MentionableKeywordsCursor> cursor = co_await reading;
        // Without a cursor there is nothing to compare the reply with, so even a reply that
        // reports no change leads to a full load.
        if (!cursor || result.reset) {
            if (cursor) {
                QCoro::Task<void> clearing = local_->clearSyncCursor();
                co_await clearing;
            }
            QCoro::Task<Outcome> loading = fullListColdLoad();
            Outcome outcome = co_await loading;
            co_return outcome;
        }
        if (result.hasChangesSince(cursor->updatedSince)) {
            QCoro::Task<Outcome> draining = drainKeywordsDelta(*cursor);
            Outcome outcome = co_await draining;
            co_return outcome;
        }
    } catch (...) {
        kLog(QStringLiteral("mentionable-keywords socket-check apply error - ") +
             exceptionText(std::current_exception()));
    }
    QCoro::Task<Outcome> serving = serveCacheOrFullList();
    Outcome outcome = co_await serving;
    co_return outcome;
}

// Parsed times decide which row is latest, but the server's text is returned, because the cursor
// is later sent back and compared as text. The result is nullopt for an empty list or when no row
// qualifies.
std::optional<QString>
AiMentionRepositoryImpl::maxRowUpdatedAtRaw(const QList<MentionableKeywordModel>& rows) {
    std::optional<QDateTime> latest;
    std::optional<QString> text;
    for (const MentionableKeywordModel& row : rows) {
        const QJsonValue raw = row.raw.value(QStringLiteral("updated_at"));
        // A row needs both forms, the parsed time to compare and the text to return; one that
        // lacks either is passed over.
        if (!row.updatedAt || !raw.isString() || raw.toString().isEmpty()) {
            continue;
        }
        // Strictly later, so for 10:00Z followed by 12:00+02:00, which are the same instant, the
        // text of the first row stays.
        if (!latest || *row.updatedAt > *latest) {
            latest = row.updatedAt;
            text = raw.toString();
        }
    }
    return text;
}

// Gets a starting time from the check when the rows give none. A failed check or an empty time
// yields nullopt, which leaves the full load without a cursor but does not make it fail.
QCoro::Task<std::optional<QString>> AiMentionRepositoryImpl::fetchKeywordSeedFromCheck() {
    QCoro::Task<Result<MentionableKeywordsCheckResponseModel>> checking =
        remote_->checkMentionableKeywords();
    const Result<MentionableKeywordsCheckResponseModel> check = co_await checking;
    if (const auto* success = check.success()) {
        if (success->data.latestUpdatedAt && !success->data.latestUpdatedAt->isEmpty()) {
            co_return success->data.latestUpdatedAt;
        }
    }
    co_return std::nullopt;
}

QCoro::Task<AiMentionRepositoryImpl::Outcome> AiMentionRepositoryImpl::fullListColdLoad() {
    QCoro::Task<Result<QList<MentionableKeywordModel>>> fetching =
        remote_->fetchMentionableKeywordModels();
    const Result<QList<MentionableKeywordModel>> fetched = co_await fetching;
    // A failed fetch leaves the cached rows and any cursor untouched and falls back to what is
    // stored.
    if (const Failure* failure = fetched.failure()) {
        QCoro::Task<Outcome> serving = serveCachedOrFailure(failure->message);
        Outcome outcome = co_await serving;
        co_return outcome;
    }
    const QList<MentionableKeywordModel> rows = fetched.success()->data;
    std::optional<QString> seed = maxRowUpdatedAtRaw(rows);
    // An empty list has no newest row. The check's time still allows a cursor, so a company
    // without keywords is not loaded in full on each call.
    if (!seed) {
        QCoro::Task<std::optional<QString>> seeding = fetchKeywordSeedFromCheck();
        seed = co_await seeding;
    }
    QCoro::Task<bool> replacing = local_->replaceAll(rows, now(), seed);
    const bool replaced = co_await replacing;
    // A cursor may stand only over rows that were really stored. Over a cache that was not
    // replaced, later deltas would bring just the newer changes and the missing rows would stay
    // missing.
    if (!replaced || !seed) {
        // The next load is a cold load again.
        QCoro::Task<void> clearing = local_->clearSyncCursor();
        co_await clearing;
    } else {
        // A full list gives a time but no id, so the next drain starts with an empty sinceId.
        QCoro::Task<void> storing = local_->setSyncCursor(MentionableKeywordsCursor{*seed, {}});
        co_await storing;
    }
    // Taken from the reply and not read back, so the caller gets the list even when replaceAll
    // returned false.
    co_return Success<QList<MentionableKeyword>>{toEntities(rows)};
}

QCoro::Task<AiMentionRepositoryImpl::Outcome>
AiMentionRepositoryImpl::drainKeywordsDelta(MentionableKeywordsCursor cursor) {
    const QDateTime cachedAt = now();
    std::optional<QString> since = cursor.updatedSince;
    std::optional<QString> sinceId = cursor.sinceId;
    // since and sinceId steer the next request; the remembered pair is what gets stored at the
    // end. Each half keeps the last value a page supplied, so a final page without one does not
    // erase it.
    std::optional<QString> rememberedSince;
    std::optional<QString> rememberedSinceId;
    int pages = 0;
    bool more = true;
    while (more && pages < drainPageCap) {
        ++pages;
        QCoro::Task<Result<MentionableKeywordsSyncResponseModel>> fetching =
            remote_->syncMentionableKeywords(sinceId, since);
        const Result<MentionableKeywordsSyncResponseModel> fetched = co_await fetching;
        // Leaves before the cursor is stored, so the next drain starts from the same place as this
        // one and no page is skipped.
        if (const Failure* failure = fetched.failure()) {
            kLog(QStringLiteral("mentionable-keywords sync page failed - ") + failure->message);
            QCoro::Task<Outcome> serving = serveCacheOrFullList();
            Outcome outcome = co_await serving;
            co_return outcome;
        }
        const MentionableKeywordsSyncResponseModel& page = fetched.success()->data;
        if (page.reset) {
            QCoro::Task<void> clearing = local_->clearSyncCursor();
            co_await clearing;
            QCoro::Task<Outcome> loading = fullListColdLoad();
            Outcome outcome = co_await loading;
            co_return outcome;
        }
        QCoro::Task<void> merging = local_->reconcileMentionableKeywords(cachedAt, page.data);
        co_await merging;
        if (page.nextSince) {
            rememberedSince = page.nextSince;
        }
        if (page.nextSinceId) {
            rememberedSinceId = page.nextSinceId;
        }
        // A page that promises more but gives no nextSince cannot be followed: the same request
        // would be repeated until the cap.
        more = page.hasNext && page.nextSince.has_value();
        if (more) {
            since = page.nextSince;
            // Taken from the same page as since, even when absent, so a request does not pair a
            // new time with an older page's id.
            sinceId = page.nextSinceId;
        }
    }
    // more is still true here only when the cap ended the loop: after 50 pages the 51st is not
    // requested, and the cursor stored below lets the next drain go on from there.
    if (more) {
        kLog(QStringLiteral("mentionable-keywords sync hit page cap (%1)").arg(pages));
    }
    // Stored after the pages are merged; a cursor ahead of the rows would make later syncs pass
    // over them. If no usable time came, the old cursor stays.
    if (rememberedSince && !rememberedSince->isEmpty()) {
        QCoro::Task<void> storing = local_->setSyncCursor(
            MentionableKeywordsCursor{*rememberedSince, rememberedSinceId.value_or(QString())});
        co_await storing;
    }
    // The pages hold only changes, so the complete list is read back from the cache.
    QCoro::Task<QList<MentionableKeyword>> reading = cachedEntities();
    QList<MentionableKeyword> cached = co_await reading;
    co_return Success<QList<MentionableKeyword>>{std::move(cached)};
}

QCoro::Task<AiMentionRepositoryImpl::Outcome> AiMentionRepositoryImpl::serveCacheOrFullList() {
    QCoro::Task<QList<MentionableKeyword>> reading = cachedEntities();
    QList<MentionableKeyword> cached = co_await reading;
    if (!cached.isEmpty()) {
        co_return Success<QList<MentionableKeyword>>{std::move(cached)};
    }
    // The cursor tells two kinds of empty cache apart: without one no complete load is on record,
    // so the full load is due.
    QCoro::Task<std::optional<MentionableKeywordsCursor>> cursorReading = local_->getCursor();
    const std::optional<MentionableKeywordsCursor> cursor = co_await cursorReading;
    if (!cursor) {
        QCoro::Task<Outcome> loading = fullListColdLoad();
        Outcome outcome = co_await loading;
        co_return outcome;
    }
    // A cursor over an empty cache: the company has no keywords.
    co_return Success<QList<MentionableKeyword>>{{}};
}

// Cached rows turn a failed full load into a success, so the caller is not told that the list may
// be out of date. The message surfaces only over an empty cache.
QCoro::Task<AiMentionRepositoryImpl::Outcome>
AiMentionRepositoryImpl::serveCachedOrFailure(std::optional<QString> message) {
    QCoro::Task<QList<MentionableKeyword>> reading = cachedEntities();
    QList<MentionableKeyword> cached = co_await reading;
    if (!cached.isEmpty()) {
        co_return Success<QList<MentionableKeyword>>{std::move(cached)};
    }
    co_return Failure{
        message.value_or(QString::fromLatin1(AiMentionRemoteDatasource::fetchFailed))};
}

QCoro::Task<QList<MentionableKeyword>> AiMentionRepositoryImpl::cachedEntities() {
    QCoro::Task<QList<MentionableKeywordModel>> reading = local_->getMentionableKeywords();
    const QList<MentionableKeywordModel> models = co_await reading;
    co_return toEntities(models);
}

QCoro::Task<QList<MentionableKeyword>> AiMentionRepositoryImpl::getCachedMentionableKeywords() {
    const LifetimeToken alive = lifetime_.token();
    // Without this wait a reader could receive the previous company's rows just after a switch.
    QCoro::Task<void> settling = settleCompanySwitch();
    co_await settling;
    if (!alive) {
        co_return {};
    }
    QCoro::Task<QList<MentionableKeyword>> reading = cachedEntities();
    QList<MentionableKeyword> cached = co_await reading;
    co_return cached;
}

QCoro::Task<std::optional<MentionableKeywordsCursor>>
AiMentionRepositoryImpl::getCachedMentionableKeywordsCursor() {
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<void> settling = settleCompanySwitch();
    co_await settling;
    if (!alive) {
        // Looks to the caller like a cache that has no cursor.
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<MentionableKeywordsCursor>> reading = local_->getCursor();
    std::optional<MentionableKeywordsCursor> cursor = co_await reading;
    co_return cursor;
}

QCoro::Task<Result<bool>>
AiMentionRepositoryImpl::sendMentionableKeywordsCheck(QString since,
                                                      std::optional<QString> userId) {
    // The event goes to the user's private channel, which cannot be named without an id. This case
    // and a missing socket both come back as a Failure, so the caller can turn to HTTP.
    if (!userId || userId->isEmpty()) {
        kLog(QStringLiteral("mentionable-keywords check whisper skipped — no userId"));
        co_return Failure{QString::fromUtf8(checkNoUser)};
    }
    const QJsonObject data{{QStringLiteral("since"), since}};
    const bool sent =
        reverb_ && reverb_->sendClientEvent(SocketChannels::privateUser(*userId), data,
                                            QStringLiteral("client-mentionable-keywords-check"));
    if (!sent) {
        kLog(QStringLiteral("mentionable-keywords check whisper not sent — socket unavailable"));
        co_return Failure{QString::fromUtf8(checkNotSent)};
    }
    kLog(QStringLiteral("mentionable-keywords check whisper sent since=") + since);
    // Says only that the event was reported as sent. The server's reply is not awaited here; it
    // comes in later through applyMentionableKeywordsCheckResult.
    co_return Success<bool>{true};
}

// ---- administration ----

QCoro::Task<Result<KeywordPage>>
AiMentionRepositoryImpl::getKeywords(int page, std::optional<QString> search) {
    QCoro::Task<Result<KeywordPage>> fetching = remote_->getKeywords(page, std::move(search));
    Result<KeywordPage> result = co_await fetching;
    co_return result;
}

QCoro::Task<Result<AiMention>> AiMentionRepositoryImpl::createKeyword(QString name,
                                                                      QStringList relativeWords) {
    // Nothing is written to the cache here, so the new keyword reaches the mention list through a
    // later sync or full load.
    QCoro::Task<Result<AiMention>> creating =
        remote_->createKeyword(std::move(name), std::move(relativeWords));
    Result<AiMention> result = co_await creating;
    co_return result;
}

QCoro::Task<Result<AiMention>> AiMentionRepositoryImpl::updateKeyword(QString id, QString name,
                                                                      QStringList relativeWords) {
    QCoro::Task<Result<AiMention>> updating =
        remote_->updateKeyword(std::move(id), std::move(name), std::move(relativeWords));
    Result<AiMention> result = co_await updating;
    co_return result;
}
