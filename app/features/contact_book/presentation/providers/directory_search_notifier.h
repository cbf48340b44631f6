#pragma once

#include "features/contact_book/domain/entities/contact.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class ContactBookRepository;

struct DirectorySearchState {
    QList<Contact> results;
    bool isLoading = false;
    std::optional<QString> error;
    // The trimmed query of the last search started.
    QString query;

    bool operator==(const DirectorySearchState&) const = default;
};

// The contact search sheet's look-up of the "/contacts" rows by a social id or a phone
// number: the first 20 matches, latest search wins; an empty query resets and cancels.
class DirectorySearchNotifier : public Notifier<DirectorySearchState> {
public:
    static constexpr char logName[] = "DirectorySearch";

    QCoro::Task<void> search(QString text);
    void clearError();

protected:
    DirectorySearchState build(Ref& ref) override;

private:
    std::shared_ptr<ContactBookRepository> repository_;
    std::uint64_t generation_ = 0;
};

// Lives while the contact search sheet is open.
extern const NotifierProvider<DirectorySearchNotifier> directorySearchProvider;
// The results without the people the loaded contact book holds as chatted or invited.
extern const Provider<QList<Contact>> directorySearchResultsProvider;
