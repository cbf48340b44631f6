#pragma once

#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/domain/entities/paginated_contacts.h"
#include "features/contact_book/domain/repositories/contact_book_repository.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>

// The paging both contact books share: the first page loads when the book is created and
// again whenever contactSearchQueryProvider changes; a newer first page wins over an older
// one still on its way. Derived names the log lines (through its logName).
template <class Derived, class State> class ContactPageNotifier : public Notifier<State> {
public:
    QCoro::Task<void> loadFirstPage(QString search);
    // The next page with the stored search; rows already listed are not added again.
    QCoro::Task<void> loadMore();

protected:
    struct Paging {
        QList<Contact> State::*rows;
        QCoro::Task<Result<PaginatedContacts>> (ContactBookRepository::*readPage)(int page,
                                                                                  QString search);
        // What the log lines call the rows ("contacts").
        const char* noun;
    };

    explicit ContactPageNotifier(Paging paging) : paging_(paging) {}

    State build(Ref& ref) override;

private:
    void log(const QString& line) const;

    Paging paging_;
    // Counts first-page loads, so an older reply (and a page of an older search) is dropped.
    std::uint64_t generation_ = 0;
};
