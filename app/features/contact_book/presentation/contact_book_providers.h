#pragma once

#include "common_widget/dropdowns/common_select_option.h"
#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/domain/entities/contact_book_tab.h"
#include "features/contact_book/domain/entities/township.h"
#include "features/contact_book/presentation/providers/company_member_book_notifier.h"
#include "features/contact_book/presentation/providers/contact_book_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/async_value.h"
#include "framework/state/keep_alive_link.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ContactBookRepository;
class ProviderContainer;
class TownshipRepository;

// Kept for the session, over the shared API client; need the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<ContactBookRepository>> contactBookRepositoryProvider;
extern const Provider<std::shared_ptr<TownshipRepository>> townshipRepositoryProvider;

// The contact book's search text, shared by both books and the screens that search them;
// every change reloads each live book from page 1. Released with those screens, as are the
// tab, the search field's flag and the selection.
extern const NotifierProvider<ValueNotifier<QString>> contactSearchQueryProvider;
extern const NotifierProvider<ValueNotifier<bool>> contactSearchExpandedProvider;
extern const NotifierProvider<ValueNotifier<ContactBookTab>> contactBookTabProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedContactIdProvider;

extern const NotifierProvider<ContactBookNotifier> contactBookProvider;
extern const NotifierProvider<CompanyMemberBookNotifier> companyMemberBookProvider;

// The list of the tab shown: the member book's members, else the client contacts.
extern const Provider<QList<Contact>> activeContactListProvider;
// The selected contact of that list, else its first; none for an empty list.
extern const Provider<std::optional<Contact>> selectedContactProvider;
// Whose chat is being started or invited on the tab shown.
extern const Provider<std::optional<QString>> chatBusyContactIdProvider;
// Where an id was found (see ContactSource).
extern const ProviderFamily<ContactSource, QString> contactSourceProvider;

struct MemberChatKey {
    QString memberId;
    std::optional<QString> memberSystemRole;

    bool operator==(const MemberChatKey&) const = default;
};
inline size_t qHash(const MemberChatKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.memberId, key.memberSystemRole.value_or(QString()),
                      key.memberSystemRole.has_value());
}
// False when nobody is signed in or the member is the signed-in user; otherwise the company's
// chatting policy for that member's system role.
extern const ProviderFamily<bool, MemberChatKey> canChatWithCompanyMemberProvider;

// The townships in server order, blank and repeated (case-blind) English names left out.
// Fetched once a session: a loaded list is kept, a failed one is not.
class TownshipListNotifier : public AsyncNotifier<QList<Township>> {
protected:
    QCoro::Task<QList<Township>> build(Ref& ref) override;

private:
    KeepAliveLink kept_;
};
extern const AsyncNotifierProvider<TownshipListNotifier> townshipListProvider;
// By language code: each township with a postcode as an option (value the postcode, label
// the township's name in that language); follows the list's loading and error.
extern const ProviderFamily<AsyncValue<QList<CommonSelectOption>>, QString> townshipOptionsProvider;

// Hands a person to a chat: a member of the loaded member book (on its tab) through
// CompanyMemberBookNotifier::startChat, anyone else through ContactBookNotifier::inviteChat.
// The person with its conversation slug once a chat exists, or nothing (the notifier's
// `error` says why).
QCoro::Task<std::optional<Contact>> startChatForContact(ProviderContainer& container, QString id);
