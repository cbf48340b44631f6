/*
 * Stores a report event as one event row plus child rows for its exceptions, frames, breadcrumbs,
 * tags, contexts and user, and rebuilds the event from those rows. The coroutine methods take the
 * time and copy what they need on the calling side, then hand the database a job that owns its
 * values and touches no member of the service. Inside a job the static helpers work on the open
 * connection, so a throw from one of them ends the whole job. Writing asks the repeat question
 * first, then inserts the event row, then its children. Reading goes by event id and puts the
 * ordered children back in their stored order.
 */
#include "service/report_service_impl.h"

#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "db/app_database.h"
#include "db/tables/report_breadcrumbs_table.h"
#include "db/tables/report_contexts_table_table.h"
#include "db/tables/report_events_table.h"
#include "db/tables/report_exceptions_table.h"
#include "db/tables/report_stack_frames_table.h"
#include "db/tables/report_tags_table.h"
#include "db/tables/report_user_table_table.h"
#include "framework/async/time_source.h"
#include "service/event_grouping.h"
#include "service/stored_event_corrupt_error.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <exception>

namespace faultwick {

namespace {

// These names are stored in the kind column by contextRows and matched again by loadContexts. With
// a changed name, rows already stored would no longer match and would be read as free-form
// contexts.
const QString deviceKind = QStringLiteral("device");
const QString appKind = QStringLiteral("app");
const QString osKind = QStringLiteral("os");
const QString runtimeKind = QStringLiteral("runtime");
const QString cultureKind = QStringLiteral("culture");

// Compact form without line breaks; an empty object becomes "{}", which decodeObject accepts
// again.
QString jsonText(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Absent stays absent instead of becoming "{}", so a load can tell a missing object from an empty
// one.
std::optional<QString> jsonText(const std::optional<QJsonObject>& object) {
    if (!object) {
        return std::nullopt;
    }
    return jsonText(*object);
}

// A stored map column; anything but a JSON object makes the event unreadable.
QJsonObject decodeObject(const QString& text, const char* column, const QString& eventId) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Both tests are needed: "[1]" parses without error but is an array, while a cut-off "{"
    // already fails in the parser. The message names column and event, because the exception is
    // all the caller gets to find the row by.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        throw StoredEventCorruptError(std::string(column) + " of event " + eventId.toStdString() +
                                      " is not a JSON object");
    }
    return document.object();
}

// A null column is a normal value and gives none; only text that is present has to be a JSON
// object.
std::optional<QJsonObject> decodeObject(const std::optional<QString>& text, const char* column,
                                        const QString& eventId) {
    if (!text) {
        return std::nullopt;
    }
    return decodeObject(*text, column, eventId);
}

// Counterpart of the toMSecsSinceEpoch calls on the write side. The instant survives to the
// millisecond, but the time zone of the original value does not: it comes back as UTC.
QDateTime utcFromMs(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QString errorText(const std::exception_ptr& error) {
    return CaughtError::from(error).text;
}

} // namespace

ReportServiceImpl::ReportServiceImpl(std::shared_ptr<AppDatabase> database,
                                     const TimeSource& timeSource)
    : database_(std::move(database)), timeSource_(timeSource) {
}

// Milliseconds since the epoch, the same unit as the event times, so cutoffs can be compared with
// stored columns directly.
std::int64_t ReportServiceImpl::nowMs() const {
    return timeSource_.now().toMSecsSinceEpoch();
}

QCoro::Task<bool>
ReportServiceImpl::persistEvent(ReportEvent event,
                                std::optional<std::chrono::milliseconds> uploadDedupWindow) {
    // One "now" for every row of the event and for the window.
    const std::int64_t now = nowMs();
    // Id and group key are taken before the event is moved into the job below; both are needed
    // again for the log lines after the await.
    const QString eventId = event.eventId.value();
    const QString groupKey = EventGrouping::computeGroupKey(event);
    std::optional<std::int64_t> cutoff;
    // Without a window, or with one of zero or less, no cutoff is set and the event is never
    // suppressed. With now = 100000 and a window of 60000 the cutoff is 40000.
    if (uploadDedupWindow && uploadDedupWindow->count() > 0) {
        cutoff = now - uploadDedupWindow->count();
    }
    // The job owns the event and copies of the other values, so it depends on nothing that lives
    // in this coroutine.
    auto job = [event = std::move(event), groupKey, cutoff, now](SQLite::Database& db) {
        return storeEvent(db, event, groupKey, cutoff, now);
    };
    std::exception_ptr failure;
    bool suppressed = false;
    try {
        // The answer to the repeat question is the job's return value, so it is known here only
        // once the transaction is through.
        suppressed = co_await database_->transaction(std::move(job));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString reason = errorText(failure);
        logger_.severe(
            QStringLiteral("report.persist.fail event_id=%1 reason=%2").arg(eventId, reason),
            reason, StackTrace::current().text());
        // The same exception goes on to the caller after logging, with its type intact; the return
        // value therefore never has to stand for a failure.
        std::rethrow_exception(failure);
    }
    logger_.fine(
        QStringLiteral("report.persist.ok event_id=%1 group_key=%2 suppressed=%3")
            .arg(eventId, groupKey, suppressed ? QStringLiteral("true") : QStringLiteral("false")));
    co_return suppressed;
}

// Runs as the body of the transaction in persistEvent. The steps catch nothing, so a failing
// insert leaves through here and takes the rows already written with it.
bool ReportServiceImpl::storeEvent(SQLite::Database& db, const ReportEvent& event,
                                   const QString& groupKey, std::optional<std::int64_t> dedupCutoff,
                                   std::int64_t now) {
    // Asked before the event's own row exists, inside the same transaction, so of two events
    // stored one after the other the second sees the first.
    const bool suppressed = dedupCutoff && hasUploadEligibleInWindow(db, groupKey, *dedupCutoff);
    const QString& eventId = event.eventId.value();
    // The event row comes before its children, because they refer to it by event id.
    insertEventRow(db, event, groupKey, suppressed, now);
    for (int index = 0; index < event.exceptions.size(); ++index) {
        const ReportException& exception = event.exceptions.at(index);
        // The row id of the exception links its frames to it, so each exception is inserted singly
        // and its frames directly after it.
        const std::int64_t exceptionId = insertExceptionRow(db, eventId, index, exception, now);
        // An empty frame list writes nothing. On loading, such an exception has no stack trace at
        // all, the same as one that never had any.
        if (exception.stacktrace && !exception.stacktrace->frames.isEmpty()) {
            insertFrames(db, exceptionId, exception.stacktrace->frames, now);
        }
    }
    if (!event.breadcrumbs.isEmpty()) {
        insertBreadcrumbs(db, event, now);
    }
    if (!event.tags.isEmpty()) {
        insertTags(db, event, now);
    }
    const QList<ContextRow> contexts = contextRows(event.contexts);
    if (!contexts.isEmpty()) {
        insertContexts(db, eventId, contexts, now);
    }
    // A user that is present gets a row even when its fields are all unset, so it comes back as a
    // user and not as none.
    if (event.user) {
        insertUser(db, eventId, *event.user, now);
    }
    return suppressed;
}

// Compares the time of storing, not the event's own time, and includes the cutoff itself.
// Suppressed repeats are not counted, so they do not prolong the window: with a window of 60 s and
// an eligible event at 0 s, one at 50 s is suppressed, but one at 70 s has the cutoff 10 s, finds
// only the suppressed one and is eligible again. Whether the earlier event has been sent makes no
// difference.
bool ReportServiceImpl::hasUploadEligibleInWindow(SQLite::Database& db, const QString& groupKey,
                                                  std::int64_t cutoff) {
    SQLite::Statement query(db, "SELECT EXISTS(SELECT 1 FROM report_events WHERE group_key = ? "
                                "AND upload_suppressed = 0 AND created_at >= ?) AS present");
    query.bind(1, groupKey.toStdString());
    query.bind(2, static_cast<int64_t>(cutoff));
    // EXISTS yields one row holding 0 or 1; the step has to come first, as a column can only be
    // read from a fetched row.
    return query.executeStep() && query.getColumn(0).getInt64() != 0;
}

void ReportServiceImpl::insertEventRow(SQLite::Database& db, const ReportEvent& event,
                                       const QString& groupKey, bool suppressed, std::int64_t now) {
    ReportEventsCompanion row = ReportEventsCompanion::insert(
        event.eventId.value(), event.timestamp.toMSecsSinceEpoch(),
        reportLevelWireName(event.level), event.platform, event.sdk.name, event.sdk.version, now);
    row.logger = event.logger;
    row.release = event.release;
    row.dist = event.dist;
    row.environment = event.environment;
    row.transactionName = event.transaction;
    // Only the formatted text of a message is kept; readEvent fills the other two parts with none.
    row.message = event.message ? std::optional<QString>(event.message->formatted) : std::nullopt;
    // Written as a JSON array of strings, such as ["db","timeout"], so that entries may contain
    // any separator. An event without a fingerprint leaves the column null.
    row.fingerprint = event.fingerprint
                          ? std::optional<QString>(QString::fromUtf8(
                                QJsonDocument(QJsonArray::fromStringList(*event.fingerprint))
                                    .toJson(QJsonDocument::Compact)))
                          : std::nullopt;
    row.groupKey = std::optional<QString>(groupKey);
    // Decides two later queries: a suppressed event is left out of listUnsentEventIds and does not
    // count as a predecessor in hasUploadEligibleInWindow.
    row.uploadSuppressed = suppressed;
    ReportEventsTable::insert(db, row);
}

// Returns the id of the new row, which storeEvent passes to insertFrames. The chain index is the
// position in the event's list and is what loadExceptions sorts by.
std::int64_t ReportServiceImpl::insertExceptionRow(SQLite::Database& db, const QString& eventId,
                                                   int chainIndex, const ReportException& exception,
                                                   std::int64_t now) {
    const ReportMechanism& mechanism = exception.mechanism;
    ReportExceptionsCompanion row =
        ReportExceptionsCompanion::insert(eventId, chainIndex, exception.type, mechanism.type, now);
    row.value = exception.value;
    row.module = exception.module;
    row.mechanismHandled = mechanism.handled;
    row.mechanismSynthetic = mechanism.synthetic;
    row.mechanismDescription = mechanism.description;
    row.mechanismDataJson = jsonText(mechanism.data);
    return ReportExceptionsTable::insert(db, row);
}

void ReportServiceImpl::insertFrames(SQLite::Database& db, std::int64_t exceptionId,
                                     const QList<ReportStackFrame>& frames, std::int64_t now) {
    std::vector<ReportStackFramesCompanion> rows;
    rows.reserve(frames.size());
    // The index is stored with each frame because the order of a stack carries meaning and
    // loadExceptions restores it from this column.
    for (int index = 0; index < frames.size(); ++index) {
        const ReportStackFrame& frame = frames.at(index);
        ReportStackFramesCompanion row =
            ReportStackFramesCompanion::insert(exceptionId, index, now);
        row.absPath = frame.absPath;
        row.filename = frame.filename;
        row.function = frame.function;
        row.module = frame.module;
        // An unknown line stays null rather than turning into 0, and the same goes for the column
        // number below.
        row.lineno = frame.lineno ? std::optional<std::int64_t>(*frame.lineno) : std::nullopt;
        row.colno = frame.colno ? std::optional<std::int64_t>(*frame.colno) : std::nullopt;
        row.inApp = frame.inApp;
        row.raw = frame.raw;
        rows.push_back(std::move(row));
    }
    ReportStackFramesTable::insertAll(db, rows);
}

void ReportServiceImpl::insertBreadcrumbs(SQLite::Database& db, const ReportEvent& event,
                                          std::int64_t now) {
    std::vector<ReportBreadcrumbsCompanion> rows;
    rows.reserve(event.breadcrumbs.size());
    // The position is stored next to the time, so breadcrumbs with equal or out-of-order times
    // still come back in the order of the list.
    for (int seq = 0; seq < event.breadcrumbs.size(); ++seq) {
        const ReportBreadcrumb& breadcrumb = event.breadcrumbs.at(seq);
        ReportBreadcrumbsCompanion row = ReportBreadcrumbsCompanion::insert(
            event.eventId.value(), seq, breadcrumb.timestamp.toMSecsSinceEpoch(),
            reportLevelWireName(breadcrumb.level), breadcrumb.type, now);
        row.category = breadcrumb.category;
        row.message = breadcrumb.message;
        row.dataJson = jsonText(breadcrumb.data);
        rows.push_back(std::move(row));
    }
    ReportBreadcrumbsTable::insertAll(db, rows);
}

void ReportServiceImpl::insertTags(SQLite::Database& db, const ReportEvent& event,
                                   std::int64_t now) {
    std::vector<ReportTagsCompanion> rows;
    rows.reserve(event.tags.size());
    // The tags are a map, so each key gives exactly one row.
    for (auto it = event.tags.cbegin(); it != event.tags.cend(); ++it) {
        rows.push_back(
            ReportTagsCompanion::insert(event.eventId.value(), it.key(), it.value(), now));
    }
    ReportTagsTable::insertAll(db, rows);
}

QList<ReportServiceImpl::ContextRow>
ReportServiceImpl::contextRows(const ReportContexts& contexts) {
    QList<ContextRow> rows;
    // A free-form context named like a typed one replaces it, as on the wire; storing both
    // would break the one-row-per-kind index and lose the whole event.
    const auto addTyped = [&](const QString& kind, const auto& context) {
        // If the event has a typed "device" context and also a free-form one named "device", the
        // typed one is skipped here and the loop below writes the single row for that kind.
        if (context && !contexts.contexts.contains(kind)) {
            rows.push_back(ContextRow{kind, context->values});
        }
    };
    addTyped(deviceKind, contexts.device);
    addTyped(appKind, contexts.app);
    addTyped(osKind, contexts.os);
    addTyped(runtimeKind, contexts.runtime);
    addTyped(cultureKind, contexts.culture);
    // The stored row does not tell which of the two forms it came from: a free-form context named
    // "device" is read back by loadContexts as the typed one.
    for (auto it = contexts.contexts.cbegin(); it != contexts.contexts.cend(); ++it) {
        rows.push_back(ContextRow{it.key(), it.value()});
    }
    return rows;
}

void ReportServiceImpl::insertContexts(SQLite::Database& db, const QString& eventId,
                                       const QList<ContextRow>& rows, std::int64_t now) {
    std::vector<ReportContextsTableCompanion> values;
    values.reserve(rows.size());
    for (const ContextRow& row : rows) {
        // The data is always an object at this point, so a context without values is stored as
        // "{}" and keeps its row.
        values.push_back(
            ReportContextsTableCompanion::insert(eventId, row.kind, jsonText(row.data), now));
    }
    ReportContextsTableTable::insertAll(db, values);
}

// Called only for an event that has a user; the fields are copied as they are, and unset ones stay
// unset.
void ReportServiceImpl::insertUser(SQLite::Database& db, const QString& eventId,
                                   const ReportUser& user, std::int64_t now) {
    ReportUserTableCompanion row = ReportUserTableCompanion::insert(eventId, now);
    row.userId = user.id;
    row.username = user.username;
    row.email = user.email;
    row.ipAddress = user.ipAddress;
    row.dataJson = jsonText(user.data);
    ReportUserTableTable::insert(db, row);
}

QCoro::Task<void> ReportServiceImpl::markEventSent(ReportId id) {
    // Taken before the job is handed over, so the sent time is that of the call and not of the
    // moment the statement runs.
    const std::int64_t now = nowMs();
    auto job = [eventId = id.value(), now](SQLite::Database& db) {
        ReportEventsCompanion values;
        values.sentAt = std::optional<std::int64_t>(now);
        // No matching row is not an error: when the event has been pruned in the meantime, the
        // update changes nothing and the log line shows affected=0.
        return ReportEventsTable::update(db, values, QStringLiteral("event_id = ?"), {eventId});
    };
    const int affected = co_await database_->run(std::move(job));
    logger_.fine(QStringLiteral("report.mark_sent.ok event_id=%1 affected=%2")
                     .arg(id.value(), QString::number(affected)));
}

QCoro::Task<QList<ReportId>> ReportServiceImpl::listUnsentEventIds(int limit) {
    auto job = [limit](SQLite::Database& db) {
        // Sorted by the event's own time, so when there are more events than the limit, the oldest
        // are returned and the newer ones wait for a later call.
        SQLite::Statement query(db, "SELECT event_id FROM report_events WHERE sent_at IS NULL AND "
                                    "upload_suppressed = 0 ORDER BY timestamp ASC LIMIT ?");
        // In SQLite a limit of 0 returns no rows and a negative one means no limit.
        query.bind(1, limit);
        QList<ReportId> ids;
        while (query.executeStep()) {
            const SQLite::Column column = query.getColumn(0);
            // The text has to be copied now, since the column's buffer is valid only until the
            // next step.
            ids.append(ReportId(QString::fromUtf8(column.getText(), column.getBytes())));
        }
        return ids;
    };
    co_return co_await database_->run(std::move(job));
}

QCoro::Task<std::optional<ReportEvent>> ReportServiceImpl::loadFullEvent(ReportId id) {
    // One job: the child reads cannot interleave with a write, and the database runs one
    // statement at a time anyway.
    auto job = [eventId = id.value()](SQLite::Database& db) { return readEvent(db, eventId); };
    co_return co_await database_->run(std::move(job));
}

// Rebuilds the event from its row and the child tables. Any child text that is not a JSON object
// throws out of here, so no partly filled event is returned.
std::optional<ReportEvent> ReportServiceImpl::readEvent(SQLite::Database& db,
                                                        const QString& eventId) {
    const std::optional<ReportEventRow> row =
        ReportEventsTable::selectFirst(db, QStringLiteral("WHERE event_id = ?"), {eventId});
    if (!row) {
        return std::nullopt;
    }
    // A level name that is not recognised does not make the event unreadable; it is loaded as an
    // error.
    ReportEvent event(ReportId(row->eventId), utcFromMs(row->timestamp),
                      reportLevelFromWire(row->level).value_or(ReportLevel::Error),
                      loadExceptions(db, eventId));
    event.platform = row->platform;
    event.logger = row->logger;
    event.release = row->release;
    event.dist = row->dist;
    event.environment = row->environment;
    event.transaction = row->transactionName;
    if (row->message) {
        // The stored text is the formatted one; the remaining parts were not written and stay
        // none.
        event.message = ReportMessage{*row->message, std::nullopt, std::nullopt};
    }
    event.sdk = SdkVersion{row->sdkName, row->sdkVersion};
    event.breadcrumbs = loadBreadcrumbs(db, eventId);
    event.user = loadUser(db, eventId);
    event.tags = loadTags(db, eventId);
    event.contexts = loadContexts(db, eventId);
    // Fingerprint and structured tags are not read back: the group key already holds the one,
    // the other is not stored.
    return event;
}

// Uses two queries however many exceptions there are: one for the exceptions, one for the frames
// of all of them, which are then matched in memory by exception id.
QList<ReportException> ReportServiceImpl::loadExceptions(SQLite::Database& db,
                                                         const QString& eventId) {
    const std::vector<ReportExceptionRow> rows = ReportExceptionsTable::select(
        db, QStringLiteral("WHERE event_id = ? ORDER BY chain_index ASC"), {eventId});
    QList<ReportException> exceptions;
    // An event without exceptions, such as a plain message, needs no frame query.
    if (rows.empty()) {
        return exceptions;
    }
    QHash<std::int64_t, QList<ReportStackFrame>> framesByException;
    const std::vector<ReportStackFrameRow> frameRows = ReportStackFramesTable::select(
        db,
        QStringLiteral("WHERE exception_id IN (SELECT id FROM report_exceptions WHERE event_id "
                       "= ?) ORDER BY exception_id ASC, frame_index ASC"),
        {eventId});
    for (const ReportStackFrameRow& frameRow : frameRows) {
        ReportStackFrame frame;
        frame.absPath = frameRow.absPath;
        frame.filename = frameRow.filename;
        frame.function = frameRow.function;
        frame.module = frameRow.module;
        if (frameRow.lineno) {
            frame.lineno = static_cast<int>(*frameRow.lineno);
        }
        if (frameRow.colno) {
            frame.colno = static_cast<int>(*frameRow.colno);
        }
        frame.inApp = frameRow.inApp;
        frame.raw = frameRow.raw;
        // Rows arrive sorted by frame index within each exception, so appending keeps the stack
        // order. Rows (7,0), (7,1), (8,0) give two frames under exception 7 and one under 8. The
        // hash itself has no order; the chain order comes from the exception rows.
        framesByException[frameRow.exceptionId].append(std::move(frame));
    }
    for (const ReportExceptionRow& row : rows) {
        ReportException exception;
        exception.type = row.type;
        exception.value = row.value;
        exception.module = row.module;
        exception.mechanism.type = row.mechanismType;
        exception.mechanism.handled = row.mechanismHandled;
        exception.mechanism.synthetic = row.mechanismSynthetic;
        exception.mechanism.description = row.mechanismDescription;
        exception.mechanism.data =
            decodeObject(row.mechanismDataJson, "report_exceptions.mechanism_data_json", eventId);
        // A lookup that does not insert: an exception without frame rows is not found and keeps
        // its stack trace unset instead of getting an empty one.
        const auto frames = framesByException.constFind(row.id);
        if (frames != framesByException.cend()) {
            exception.stacktrace = ReportStackTrace{*frames};
        }
        exceptions.append(std::move(exception));
    }
    return exceptions;
}

QList<ReportBreadcrumb> ReportServiceImpl::loadBreadcrumbs(SQLite::Database& db,
                                                           const QString& eventId) {
    const std::vector<ReportBreadcrumbRow> rows = ReportBreadcrumbsTable::select(
        db, QStringLiteral("WHERE event_id = ? ORDER BY seq ASC"), {eventId});
    QList<ReportBreadcrumb> breadcrumbs;
    for (const ReportBreadcrumbRow& row : rows) {
        ReportBreadcrumb breadcrumb;
        breadcrumb.type = row.type;
        // An unrecognised level falls back to info here, where the event itself falls back to
        // error.
        breadcrumb.level = reportLevelFromWire(row.level).value_or(ReportLevel::Info);
        breadcrumb.category = row.category;
        breadcrumb.message = row.message;
        breadcrumb.data = decodeObject(row.dataJson, "report_breadcrumbs.data_json", eventId);
        breadcrumb.timestamp = utcFromMs(row.timestamp);
        breadcrumbs.append(std::move(breadcrumb));
    }
    return breadcrumbs;
}

QMap<QString, QString> ReportServiceImpl::loadTags(SQLite::Database& db, const QString& eventId) {
    QMap<QString, QString> tags;
    // The query needs no order, because the map sorts by key.
    for (const ReportTagRow& row :
         ReportTagsTable::select(db, QStringLiteral("WHERE event_id = ?"), {eventId})) {
        tags.insert(row.key, row.value);
    }
    return tags;
}

ReportContexts ReportServiceImpl::loadContexts(SQLite::Database& db, const QString& eventId) {
    ReportContexts contexts;
    for (const ReportContextRow& row : ReportContextsTableTable::select(
             db, QStringLiteral("WHERE event_id = ? ORDER BY id ASC"), {eventId})) {
        // Decoded before the kind is looked at, so unreadable text in any context, typed or
        // free-form, makes the whole event unreadable.
        QJsonObject data = decodeObject(row.dataJson, "report_contexts.data_json", eventId);
        if (row.kind == deviceKind) {
            contexts.device = DeviceContext{std::move(data)};
        } else if (row.kind == appKind) {
            contexts.app = AppContext{std::move(data)};
        } else if (row.kind == osKind) {
            contexts.os = OsContext{std::move(data)};
        } else if (row.kind == runtimeKind) {
            contexts.runtime = RuntimeContext{std::move(data)};
        } else if (row.kind == cultureKind) {
            contexts.culture = CultureContext{std::move(data)};
        } else {
            // Every kind that is not one of the five typed names is kept under its own name, so
            // nothing stored is dropped.
            contexts.contexts.insert(row.kind, std::move(data));
        }
    }
    return contexts;
}

std::optional<ReportUser> ReportServiceImpl::loadUser(SQLite::Database& db,
                                                      const QString& eventId) {
    // Should there be several rows for one event, the one with the lowest id is used.
    const std::optional<ReportUserRow> row = ReportUserTableTable::selectFirst(
        db, QStringLiteral("WHERE event_id = ? ORDER BY id ASC"), {eventId});
    if (!row) {
        return std::nullopt;
    }
    // Filled by position, so the order of these values has to follow the order of the fields in
    // ReportUser.
    return ReportUser{row->userId, row->username, row->email, row->ipAddress,
                      decodeObject(row->dataJson, "report_user.data_json", eventId)};
}

QCoro::Task<void> ReportServiceImpl::pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                        int maxCount) {
    // An event exactly at the cutoff is kept, as the delete compares with "less than". With now at
    // day 10 and a maximum age of 3 days, events before day 7 go.
    const std::int64_t cutoff = nowMs() - maxAge.count();
    auto job = [cutoff, maxCount](SQLite::Database& db) {
        // Both by the event's own time; child rows go through the cascading keys.
        ReportEventsTable::deleteWhere(db, QStringLiteral("timestamp < ?"), {cutoff});
        // Runs after the age limit and so counts only what that left. With event times 1 to 5 and
        // a maximum of 3, the events at 1 and 2 are deleted. A maximum of 0 empties the table; a
        // negative one is no limit in SQLite and deletes nothing.
        SQLite::Statement byCount(db, "DELETE FROM report_events WHERE event_id NOT IN (SELECT "
                                      "event_id FROM report_events ORDER BY timestamp DESC "
                                      "LIMIT ?)");
        byCount.bind(1, maxCount);
        byCount.exec();
    };
    // Both deletes share one transaction, so no other job sees the store between them.
    co_await database_->transaction(std::move(job));
    // Whole days, rounded down, for the log only: an age of 36 hours is shown as 1, while the
    // cutoff uses the exact value.
    const auto days = std::chrono::duration_cast<std::chrono::days>(maxAge).count();
    logger_.fine(QStringLiteral("report.prune.ok max_events=%1 max_age_days=%2")
                     .arg(QString::number(maxCount), QString::number(days)));
}

} // namespace faultwick
