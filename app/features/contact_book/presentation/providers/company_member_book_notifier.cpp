/*
 * Fills in the shared paging base with what is particular to company members, and starts a chat
 * with one of them. Paging is inherited and works on the same state as startChat, so startChat
 * copies the current state again after its wait and changes just its own fields.
 * startingChatUserId serves both as the mark for the running start and as the lock against a
 * second one.
 */
#include "features/contact_book/presentation/providers/company_member_book_notifier.h"

#include "core/logging/dev_log.h"
#include "features/contact_book/domain/repositories/contact_book_repository.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/providers/contact_rows.h"

namespace {

void logMembers(const QString& line) {
    devLogAs<CompanyMemberBookNotifier>(line);
}

} // namespace

// Member pointers tell the base which list holds the rows and which repository call reads a page.
CompanyMemberBookNotifier::CompanyMemberBookNotifier()
    : ContactPageNotifier({.rows = &CompanyMemberBookState::members,
                           .readPage = &ContactBookRepository::getCompanyMembers,
                           .noun = "company members"}) {
}

QCoro::Task<std::optional<Contact>> CompanyMemberBookNotifier::startChat(QString memberId) {
    if (state().startingChatUserId) {
        co_return std::nullopt;
    }
    CompanyMemberBookState starting = state();
    starting.startingChatUserId = memberId;
    starting.error.reset();
    setState(starting);
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository =
        ref().read(contactBookRepositoryProvider);
    QCoro::Task<Result<Contact>> request = repository->startCompanyMemberChat(memberId);
    const Result<Contact> result = co_await request;
    if (!alive) {
        co_return std::nullopt;
    }
    CompanyMemberBookState next = state();
    // Cleared on success and failure alike; left set, it would make later starts return at once.
    next.startingChatUserId.reset();
    const Contact* started = result.data();
    if (started) {
        replaceListedContact(next.members, *started);
        logMembers(QStringLiteral("MEMBER-CHAT user=%1 -> %2 slug=%3")
                       .arg(memberId, contact_status::logName(started->status),
                            started->conversationSlug.value_or(QStringLiteral("null"))));
    } else {
        next.error = result.error();
        logMembers(QStringLiteral("MEMBER-CHAT user=%1 failed: %2")
                       .arg(memberId, next.error.value_or("")));
    }
    setState(next);
    co_return started ? std::optional<Contact>(*started) : std::nullopt;
}

void CompanyMemberBookNotifier::clearError() {
    if (state().error) {
        CompanyMemberBookState next = state();
        next.error.reset();
        setState(next);
    }
}
