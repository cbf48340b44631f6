/*
 * Joins the server, the local store and the realtime socket into one roster service, and forwards
 * invitations and profile changes. A reload fetches the whole roster, checks its company, parses
 * it and then replaces the stored rows; a sync fetches only the changes, merges them and answers
 * from the store. Both write the cursor last, after the rows. Coroutines copy the shared pointers
 * they need before suspending, because the repository may be gone when a reply arrives. The
 * remaining requests go through one wrapper that turns exceptions into failures.
 */
#include "features/member/data/repositories/member_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/member/data/datasources/member_local_data_source.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/data/models/parse_company_member_rows.h"
#include "features/member/domain/entities/member_status.h"
#include "framework/async/time_source.h"

#include <QJsonValue>

#include <functional>
#include <utility>

namespace {

// Every roster request asks for the active members only.
QString rosterStatus() {
    return memberStatusWireValue(MemberStatus::active);
}

// The data source never throws; should it all the same, the failure is logged and handed
// back as the handler's message.
template <class T>
QCoro::Task<Result<T>> memberPassThrough(std::function<QCoro::Task<Result<T>>()> call,
                                         const char* failureLine) {
    // The call is made inside the try, so an exception thrown before a task exists is caught as
    // well. `call` is held by value in this coroutine's frame, which keeps its captured arguments
    // alive until the reply.
    try {
        QCoro::Task<Result<T>> calling = call();
        Result<T> result = co_await calling;
        co_return result;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The fixed line and the exception's text go to the log only; the caller gets the
        // handler's message together with the exception itself.
        devLogAs<MemberRepositoryImpl>(QLatin1String(failureLine) + QStringLiteral(": ") +
                                       exceptionText(error));
        co_return Failure{ExceptionHandler::handleException(error), error};
    }
}

} // namespace

// The clock is held by reference and must outlive every running call, not just this object.
// `remote` and `local` are used without a null check.
MemberRepositoryImpl::MemberRepositoryImpl(std::shared_ptr<MemberRemoteDatasource> remote,
                                           std::shared_ptr<ReverbService> socket,
                                           std::shared_ptr<MemberLocalDataSource> local,
                                           TimeSource& time)
    : remote_(std::move(remote)), socket_(std::move(socket)), local_(std::move(local)),
      time_(time) {
}

bool MemberRepositoryImpl::allRowsBelongTo(const QList<QJsonObject>& rows,
                                           const QString& companyId) {
    // Wrapping the id makes the comparison cover the JSON type too. A row without "company_id"
    // yields an undefined value, which differs from any text, so it fails like a foreign row.
    const QJsonValue expected(companyId);
    for (const QJsonObject& row : rows) {
        if (row.value(QStringLiteral("company_id")) != expected) {
            devLogAs<MemberRepositoryImpl>(QStringLiteral("roster rows not for company ") +
                                           companyId + QStringLiteral(" — dropped"));
            // One foreign row rejects the whole batch: 199 matching rows and one stray give false.
            // An empty list gives true.
            return false;
        }
    }
    return true;
}

QCoro::Task<std::optional<QList<CompanyMember>>>
MemberRepositoryImpl::parseRows(QList<QJsonObject> rows) {
    try {
        // The label is a string literal, so the pointer stays valid on the pool threads.
        QCoro::Task<QList<CompanyMember>> parsing =
            parseCompanyMemberRowsInBackground(std::move(rows), "parseCachedRosterRows");
        QList<CompanyMember> members = co_await std::move(parsing);
        co_return members;
    } catch (...) {
        // Any exception ends here as an empty optional, so callers see only that parsing failed;
        // the reason is in the log.
        devLogAs<MemberRepositoryImpl>(QStringLiteral("roster parse failed: ") +
                                       exceptionText(std::current_exception()));
        co_return std::nullopt;
    }
}

// ---- the roster ----

QCoro::Task<Result<QList<CompanyMember>>>
MemberRepositoryImpl::reloadCompanyMembers(QString companyId, std::optional<QString> cursor,
                                           StillCurrent stillCurrent) {
    // From here on only these copies are used, never the members, since the repository may be
    // destroyed during an await.
    const std::shared_ptr<MemberRemoteDatasource> remote = remote_;
    const std::shared_ptr<MemberLocalDataSource> local = local_;
    // As the stores: the clock outlives the repository, which may go before the reply.
    TimeSource& time = time_;
    QCoro::Task<Result<QList<QJsonObject>>> fetching =
        remote->fetchCompanySelectRows(rosterStatus());
    const Result<QList<QJsonObject>> fetched = co_await fetching;
    // The failure is rebuilt because the two Result types differ; message and exception carry over
    // unchanged.
    if (const Failure* failure = fetched.failure()) {
        co_return Failure{failure->message, failure->exception};
    }
    const QList<QJsonObject> rows = fetched.success()->data;
    // An empty reply is a success that ends here, before the store or the cursor is touched.
    if (rows.isEmpty()) {
        co_return Success<QList<CompanyMember>>{{}};
    }
    // This comes before parsing and writing, so another company's rows can reach neither the store
    // nor the caller.
    if (!allRowsBelongTo(rows, companyId)) {
        co_return Failure{QString::fromLatin1(unexpectedErrorKey)};
    }
    // Parsing precedes the write so that a reply with an unreadable row fails without replacing
    // the stored roster. The raw rows are kept, because the store is given those and not the
    // parsed members.
    QCoro::Task<std::optional<QList<CompanyMember>>> parsing = parseRows(rows);
    const std::optional<QList<CompanyMember>> members = co_await parsing;
    if (!members) {
        co_return Failure{QString::fromLatin1(unexpectedErrorKey)};
    }
    // Without a callback nothing is stored. A caller that is no longer current skips the write as
    // well, yet both still receive the fetched members below.
    if (stillCurrent && stillCurrent()) {
        QCoro::Task<bool> replacing =
            local->replaceMembers(time.now().toLocalTime(), companyId, rows);
        const bool replaced = co_await replacing;
        // The session may have changed while the rows were being written, so it is asked again
        // before the cursor moves. A failed replace leaves the cursor alone; a cursor ahead of the
        // stored rows would hide changes the store never received. An absent cursor is handed on
        // too, unlike in syncCompanyMembers.
        if (replaced && (!stillCurrent || stillCurrent())) {
            QCoro::Task<void> storing = local->setCursor(companyId, cursor);
            co_await storing;
        }
    }
    devLogAs<MemberRepositoryImpl>(QStringLiteral("reloadCompanyMembers companyId=%1 count=%2")
                                       .arg(companyId)
                                       .arg(members->size()));
    co_return Success<QList<CompanyMember>>{*members};
}

QCoro::Task<Result<MemberCheckResult>> MemberRepositoryImpl::checkCompanyMembers(QString since) {
    const std::shared_ptr<MemberRemoteDatasource> remote = remote_;
    // The status must match the one used for fetching, otherwise the check would cover a different
    // set of members than the roster holds.
    QCoro::Task<Result<MemberCheckResult>> checking =
        remote->checkCompanySelectMembers(since, rosterStatus());
    Result<MemberCheckResult> result = co_await checking;
    co_return result;
}

QCoro::Task<Result<QList<CompanyMember>>>
MemberRepositoryImpl::syncCompanyMembers(QString companyId, StillCurrent stillCurrent,
                                         std::optional<QString> newCursor, QString since) {
    const std::shared_ptr<MemberRemoteDatasource> remote = remote_;
    const std::shared_ptr<MemberLocalDataSource> local = local_;
    TimeSource& time = time_;
    QCoro::Task<Result<QList<QJsonObject>>> fetching =
        remote->syncCompanySelectRows(since, rosterStatus());
    const Result<QList<QJsonObject>> fetched = co_await fetching;
    if (const Failure* failure = fetched.failure()) {
        co_return Failure{failure->message, failure->exception};
    }
    const QList<QJsonObject> rows = fetched.success()->data;
    // An empty reply means nothing changed. It is no error and, unlike in a reload, does not end
    // the call.
    if (!rows.isEmpty() && !allRowsBelongTo(rows, companyId)) {
        co_return Failure{QString::fromLatin1(unexpectedErrorKey)};
    }
    // A missing callback counts as no longer current. This is a failure here, while a reload still
    // succeeds, because the answer is read from the store, which would lack the skipped changes.
    if (!stillCurrent || !stillCurrent()) {
        co_return Failure{QString::fromUtf8(writeSkippedMessage)};
    }
    QCoro::Task<bool> upserting = local->upsertMembers(time.now().toLocalTime(), companyId, rows);
    const bool upserted = co_await upserting;
    // Rows first, cursor second: if the upsert reports false, the old cursor stays and the same
    // changes can be asked for again. Without a new cursor the stored one is kept.
    if (upserted && newCursor) {
        QCoro::Task<void> storing = local->setCursor(companyId, newCursor);
        co_await storing;
    }
    devLogAs<MemberRepositoryImpl>(QStringLiteral("syncCompanyMembers companyId=%1 changed=%2")
                                       .arg(companyId)
                                       .arg(rows.size()));
    // The reply holds only changed rows, so the full list is read back. With 200 stored members
    // and 3 of them changed, the log says 3 and the caller gets 200.
    QCoro::Task<QList<CompanyMember>> reading = local->getMembers(companyId);
    const QList<CompanyMember> members = co_await reading;
    co_return Success<QList<CompanyMember>>{members};
}

QCoro::Task<QList<CompanyMember>> MemberRepositoryImpl::getCachedCompanyMembers(QString companyId) {
    const std::shared_ptr<MemberLocalDataSource> local = local_;
    QCoro::Task<QList<CompanyMember>> reading = local->getMembers(companyId);
    QList<CompanyMember> members = co_await reading;
    co_return members;
}

// Goes to the server alone: the reply is neither stored nor checked against a company, and the
// cursor does not move.
QCoro::Task<Result<QList<CompanyMember>>> MemberRepositoryImpl::fetchActiveCompanyMembers() {
    const std::shared_ptr<MemberRemoteDatasource> remote = remote_;
    QCoro::Task<Result<CompanyMemberListResponse>> fetching =
        remote->fetchCompanySelectMembers(rosterStatus());
    const Result<CompanyMemberListResponse> fetched = co_await fetching;
    if (const Failure* failure = fetched.failure()) {
        co_return Failure{failure->message, failure->exception};
    }
    co_return Success<QList<CompanyMember>>{fetched.success()->data.members};
}

Result<bool> MemberRepositoryImpl::sendCompanyMemberCheck(const QString& since,
                                                          const QString& userId) {
    // The event goes to the user's private channel, which cannot be addressed without an id.
    if (userId.isEmpty()) {
        return Failure{QStringLiteral("Member check not sent — no user id")};
    }
    const QJsonObject data{{QStringLiteral("since"), since},
                           {QStringLiteral("status"), rosterStatus()}};
    // The null test must come first, as the send is called through the pointer. A missing service
    // and a refused send give the same failure.
    if (!socket_ || !socket_->sendClientEvent(SocketChannels::privateUser(userId), data,
                                              QStringLiteral("client-member-list-select-check"))) {
        return Failure{QStringLiteral("Member check not sent — socket unavailable")};
    }
    devLogAs<MemberRepositoryImpl>(QStringLiteral("member check whisper sent since=") + since);
    // Success means that the send was accepted; no reply is awaited here.
    return Success<bool>{true};
}

// Answers synchronously from the store, unlike the member reads, which are awaited.
std::optional<QString> MemberRepositoryImpl::getCompanyMemberCursor(const QString& companyId) {
    return local_->getCursor(companyId);
}

// ---- pass-throughs ----

QCoro::Task<Result<InviteResponse>>
MemberRepositoryImpl::inviteMembers(std::optional<QString> chatRole, QStringList emails,
                                    std::optional<QString> roleId, QString slug,
                                    bool useCompanyEndpoint, QStringList userIds) {
    const std::shared_ptr<MemberRemoteDatasource> remote = remote_;
    // The lambda copies the data source pointer and every argument. Use the local `remote` in it,
    // not `remote_`: the member would capture `this` and tie the call to the repository's
    // lifetime.
    std::function<QCoro::Task<Result<InviteResponse>>()> call = [=] {
        return remote->inviteMembers(chatRole, emails, roleId, slug, useCompanyEndpoint, userIds);
    };
    QCoro::Task<Result<InviteResponse>> passing =
        memberPassThrough(std::move(call), "Failed to invite members");
    Result<InviteResponse> result = co_await passing;
    co_return result;
}

QCoro::Task<Result<InviteResponse>> MemberRepositoryImpl::inviteExternalMembers(QStringList emails,
                                                                                QString slug) {
    const std::shared_ptr<MemberRemoteDatasource> remote = remote_;
    // Only builds the request; it is sent once memberPassThrough invokes it inside its try.
    std::function<QCoro::Task<Result<InviteResponse>>()> call = [=] {
        return remote->inviteExternalMembers(emails, slug);
    };
    QCoro::Task<Result<InviteResponse>> passing =
        memberPassThrough(std::move(call), "Failed to invite external members");
    Result<InviteResponse> result = co_await passing;
    co_return result;
}

// A success may carry no text, so callers must test the optional separately from the failure.
QCoro::Task<Result<std::optional<QString>>> MemberRepositoryImpl::updateMemberRole(QString roleId,
                                                                                   QString userId) {
    const std::shared_ptr<MemberRemoteDatasource> remote = remote_;
    std::function<QCoro::Task<Result<std::optional<QString>>>()> call = [=] {
        return remote->updateMemberRole(roleId, userId);
    };
    QCoro::Task<Result<std::optional<QString>>> passing =
        memberPassThrough(std::move(call), "Failed to update member role");
    Result<std::optional<QString>> result = co_await passing;
    co_return result;
}

QCoro::Task<Result<std::optional<QString>>>
MemberRepositoryImpl::updateMemberProfile(QString name, std::optional<QString> uploadId,
                                          QString memberId) {
    const std::shared_ptr<MemberRemoteDatasource> remote = remote_;
    // An absent `uploadId` is passed on as absent; whether to send it is left to the data source.
    std::function<QCoro::Task<Result<std::optional<QString>>>()> call = [=] {
        return remote->updateMemberProfile(name, uploadId, memberId);
    };
    QCoro::Task<Result<std::optional<QString>>> passing =
        memberPassThrough(std::move(call), "Failed to update member profile");
    Result<std::optional<QString>> result = co_await passing;
    co_return result;
}

QCoro::Task<Result<CheckInviteResponse>> MemberRepositoryImpl::checkInvite(QString email,
                                                                           QString slug) {
    const std::shared_ptr<MemberRemoteDatasource> remote = remote_;
    std::function<QCoro::Task<Result<CheckInviteResponse>>()> call = [=] {
        return remote->checkInvite(email, slug);
    };
    QCoro::Task<Result<CheckInviteResponse>> passing =
        memberPassThrough(std::move(call), "Failed to check invite status");
    Result<CheckInviteResponse> result = co_await passing;
    co_return result;
}

QCoro::Task<Result<QList<ChatRole>>> MemberRepositoryImpl::fetchChatRoles() {
    const std::shared_ptr<MemberRemoteDatasource> remote = remote_;
    std::function<QCoro::Task<Result<QList<ChatRole>>>()> call = [=] {
        return remote->fetchChatRoles();
    };
    // The text given here appears in the log line only, never in the failure the caller receives.
    QCoro::Task<Result<QList<ChatRole>>> passing =
        memberPassThrough(std::move(call), "Failed to fetch chat roles");
    Result<QList<ChatRole>> result = co_await passing;
    co_return result;
}
