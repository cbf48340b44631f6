#pragma once

#include "features/contact_book/domain/entities/contact.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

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
    static constexpr char logName[] = "CompanyMemberBookNotifier";

    QCoro::Task<void> loadFirstPage(QString search);
    // The next page with the stored search; members already listed are not added again.
    QCoro::Task<void> loadMore();
    // The member with its chat's slug (replacing the listed row), or nothing: failed, or
    // another start runs (then nothing is sent).
    QCoro::Task<std::optional<Contact>> startChat(QString memberId);
    void clearError();

protected:
    CompanyMemberBookState build(Ref& ref) override;

private:
    // Counts first-page loads, so an older reply (and a page of an older search) is dropped.
    std::uint64_t generation_ = 0;
};
