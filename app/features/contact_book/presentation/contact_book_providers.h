#pragma once

#include "features/contact_book/domain/entities/contact.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class ContactBookRepository;

// Kept for the session, over the shared API client; needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<ContactBookRepository>> contactBookRepositoryProvider;

// The contact book's search text, shared by the screens that search it; released with them.
extern const NotifierProvider<ValueNotifier<QString>> contactSearchQueryProvider;

struct CompanyMemberBookState {
    QList<Contact> members;
    bool isLoading = false;
    bool isLoadingMore = false;
    int currentPage = 0;
    bool hasNext = false;
    QString search;
    // The member whose chat is being started.
    std::optional<QString> startingChatUserId;
    // A failed first page or chat start (a message or error key).
    std::optional<QString> error;
    // A failed further page.
    std::optional<QString> pagingError;

    bool operator==(const CompanyMemberBookState&) const = default;
};

// The company's members, 20 a page, searched by contactSearchQueryProvider: the first page
// loads when the book is created and again whenever that text changes; a newer first page
// wins over an older one still on its way.
class CompanyMemberBookNotifier : public Notifier<CompanyMemberBookState> {
public:
    QCoro::Task<void> loadFirstPage(QString search);
    // The next page with the stored search; members already listed are not added again.
    QCoro::Task<void> loadMore();
    // The member with its personal chat's slug, or nothing (failed, or another start runs).
    QCoro::Task<std::optional<Contact>> startChat(QString memberId);
    void clearError();

protected:
    CompanyMemberBookState build(Ref& ref) override;

private:
    // Counts first-page loads, so an older reply (and a page of an older search) is dropped.
    std::uint64_t loadCount_ = 0;
};

extern const NotifierProvider<CompanyMemberBookNotifier> companyMemberBookProvider;
