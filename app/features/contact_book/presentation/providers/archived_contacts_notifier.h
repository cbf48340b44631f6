#pragma once

#include "features/contact_book/domain/entities/contact.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"
#include "utils/common/request_sequence.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ContactBookRepository;

struct ArchivedContactsState {
    QList<Contact> contacts;
    bool isLoading = false;
    bool isLoadingMore = false;
    std::optional<QString> error;
    std::optional<QString> pagingError;
    int currentPage = 0;
    bool hasNext = false;
    QString search;
    // The contact whose restore runs.
    std::optional<QString> restoringId;

    bool operator==(const ArchivedContactsState&) const = default;
};

// The archived client contacts of the archived-contacts sheet, 20 a page. A newer first page
// wins over an older one and drops a further page asked before it; one restore at a time.
class ArchivedContactsNotifier : public Notifier<ArchivedContactsState> {
public:
    static constexpr char logName[] = "ArchivedContacts";

    QCoro::Task<void> loadFirstPage(QString search = QString());
    QCoro::Task<void> loadMore();
    // The restored contact (the reply's, else the one given), or nothing: failed, or another
    // restore runs.
    QCoro::Task<std::optional<Contact>> restoreContact(Contact contact);
    void clearError();

protected:
    ArchivedContactsState build(Ref& ref) override;

private:
    std::shared_ptr<ContactBookRepository> repository_;
    RequestSequence firstPages_;
};

// Both live while the archived-contacts sheet is open; it loads the first page itself.
extern const NotifierProvider<ArchivedContactsNotifier> archivedContactsProvider;
// Whether the sheet's search field is open.
extern const NotifierProvider<ValueNotifier<bool>> archivedSearchOpenProvider;
