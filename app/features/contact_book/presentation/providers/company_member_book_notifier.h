#pragma once

#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/presentation/providers/contact_page_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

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
class CompanyMemberBookNotifier
    : public ContactPageNotifier<CompanyMemberBookNotifier, CompanyMemberBookState> {
public:
    static constexpr char logName[] = "CompanyMemberBookNotifier";

    CompanyMemberBookNotifier();

    // loadFirstPage(search) and loadMore() (members already listed are not added again)
    // come from ContactPageNotifier.
    // The member with its chat's slug (replacing the listed row), or nothing: failed, or
    // another start runs (then nothing is sent).
    QCoro::Task<std::optional<Contact>> startChat(QString memberId);
    void clearError();
};
