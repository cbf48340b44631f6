/*
 * Wires up the state behind the contact book: repositories over the shared API client, small
 * screen values such as the tab and the search text, the two book notifiers, and providers
 * computed from them. The tab decides which book feeds the active list, and that list together
 * with the chosen id gives the selected contact. Townships run on a separate path, where a
 * notifier fetches and thins the list once and a family turns it into options per language.
 * Starting a chat goes through the source lookup, which picks the notifier that handles the id.
 */
#include "features/contact_book/presentation/contact_book_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/auth/presentation/session_providers.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/contact_book/data/datasources/contact_book_remote_datasource.h"
#include "features/contact_book/data/datasources/township_remote_datasource.h"
#include "features/contact_book/data/repositories/contact_book_repository_impl.h"
#include "features/contact_book/data/repositories/township_repository_impl.h"
#include "framework/state/provider_container.h"
#include "shared/env.h"

#include <QSet>

namespace {

const Provider<std::shared_ptr<ContactBookRemoteDatasource>> contactBookDatasourceProvider(
    [](Ref& ref) {
        Env::defaultUrl();
        return std::make_shared<ContactBookRemoteDatasource>(BaseAPIService::shared(),
                                                             ref.timeSource());
    },
    {.name = "contactBookDatasource"});

} // namespace

const Provider<std::shared_ptr<TownshipRepository>> townshipRepositoryProvider(
    [](Ref&) {
        Env::defaultUrl();
        // The upcast makes the lambda return the interface pointer, so those who watch the
        // provider depend on TownshipRepository and not on the class built here.
        return std::static_pointer_cast<TownshipRepository>(
            std::make_shared<TownshipRepositoryImpl>(
                std::make_shared<TownshipRemoteDatasource>(BaseAPIService::shared())));
    },
    {.name = "townshipRepository"});

const Provider<std::shared_ptr<ContactBookRepository>> contactBookRepositoryProvider(
    [](Ref& ref) {
        return std::static_pointer_cast<ContactBookRepository>(
            std::make_shared<ContactBookRepositoryImpl>(ref.watch(contactBookDatasourceProvider)));
    },
    {.name = "contactBookRepository"});

const NotifierProvider<ValueNotifier<QString>>
    contactSearchQueryProvider({.name = "contactSearchQuery", .autoDispose = true});
const NotifierProvider<ValueNotifier<bool>>
    contactSearchExpandedProvider({.name = "contactSearchExpanded", .autoDispose = true});
const NotifierProvider<ValueNotifier<ContactBookTab>>
    contactBookTabProvider({.name = "contactBookTab", .autoDispose = true});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedContactIdProvider({.name = "selectedContactId", .autoDispose = true});

const NotifierProvider<ContactBookNotifier> contactBookProvider({.name = "contactBook",
                                                                 .autoDispose = true});
const NotifierProvider<CompanyMemberBookNotifier>
    companyMemberBookProvider({.name = "companyMemberBook", .autoDispose = true});

// The tab is watched first and then just the book it names. On the clients tab this provider
// therefore never touches the member book, which would otherwise be created and kept alive by it.
const Provider<QList<Contact>> activeContactListProvider(
    [](Ref& ref) {
        if (ref.watch(contactBookTabProvider).state() == ContactBookTab::companyMember) {
            return ref.watch(companyMemberBookProvider).state().members;
        }
        return ref.watch(contactBookProvider).state().contacts;
    },
    {.name = "activeContactList", .autoDispose = true});

// Resolves the chosen id against the list on show. With rows a, b, c and the id b it gives b; with
// no id, or an id that is not in the list, it gives a. The stored id is left as it is, so it
// counts again if its contact turns up in a later list.
const Provider<std::optional<Contact>> selectedContactProvider(
    [](Ref& ref) -> std::optional<Contact> {
        const QList<Contact>& list = ref.watch(activeContactListProvider);
        if (list.isEmpty()) {
            return std::nullopt;
        }
        const std::optional<QString>& selected = ref.watch(selectedContactIdProvider).state();
        for (const Contact& contact : list) {
            if (selected && contact.id == *selected) {
                return contact;
            }
        }
        return list.first();
    },
    {.name = "selectedContact", .autoDispose = true});

// Each book names its busy person in its own field: the member book while a chat starts, the
// client book while an invitation runs. The tab picks the field, so work going on in the other
// book is not shown.
const Provider<std::optional<QString>> chatBusyContactIdProvider(
    [](Ref& ref) {
        if (ref.watch(contactBookTabProvider).state() == ContactBookTab::companyMember) {
            return ref.watch(companyMemberBookProvider).state().startingChatUserId;
        }
        return ref.watch(contactBookProvider).state().invitingContactId;
    },
    {.name = "chatBusyContactId", .autoDispose = true});

namespace {

bool holds(const QList<Contact>& list, const QString& id) {
    return std::any_of(list.begin(), list.end(),
                       [&id](const Contact& contact) { return contact.id == id; });
}

} // namespace

// The client book is asked first and on either tab, so an id held by both lists counts as a book
// contact. The member directory is consulted on its own tab only; elsewhere an id outside the
// client book is unknown.
const ProviderFamily<ContactSource, QString> contactSourceProvider(
    [](Ref& ref, const QString& id) {
        if (holds(ref.watch(contactBookProvider).state().contacts, id)) {
            return ContactSource::book;
        }
        // Must come before the member book is watched: watching it would bring that book to life
        // while its tab is not shown.
        if (ref.watch(contactBookTabProvider).state() != ContactBookTab::companyMember) {
            return ContactSource::unknown;
        }
        return holds(ref.watch(companyMemberBookProvider).state().members, id)
                   ? ContactSource::companyDirectory
                   : ContactSource::unknown;
    },
    {.name = "contactSource", .autoDispose = true});

// An empty member id is allowed and asks about the role alone, since it can't equal the signed-in
// id, which is known to be non-empty by then. A caller doing so has to rule out the signed-in user
// itself. A null role is looked up as an empty one.
const ProviderFamily<bool, MemberChatKey> canChatWithCompanyMemberProvider(
    [](Ref& ref, const MemberChatKey& key) {
        const QString self = ref.watch(sessionProvider).state().userId();
        if (self.isEmpty() || key.memberId == self) {
            return false;
        }
        return ref.watch(canStartDirectChatProvider(key.memberSystemRole.value_or(QString())));
    },
    {.name = "canChatWithCompanyMember", .autoDispose = true});

QCoro::Task<QList<Township>> TownshipListNotifier::build(Ref& ref) {
    // Held in a local so the repository outlives the suspension below, whatever happens to its
    // provider meanwhile.
    const std::shared_ptr<TownshipRepository> repository = ref.read(townshipRepositoryProvider);
    QCoro::Task<Result<QList<Township>>> loading = repository->getTownships();
    const Result<QList<Township>> result = co_await loading;
    // A failure is not kept: the next watcher after disposal asks again.
    const QList<Township> all = result.valueOrThrow();
    // Taken only after valueOrThrow() has passed, so a failed load never reaches it. The link is a
    // member and so lasts as long as the notifier.
    kept_ = ref.keepAlive();
    QList<Township> townships;
    QSet<QString> seen;
    // The first spelling wins and order is kept: "Bahan", "BAHAN", "", "Hlaing" comes out as
    // "Bahan", "Hlaing". Only the comparison key is lowered, the kept township is unchanged.
    for (const Township& township : all) {
        const QString key = township.nameEn.toLower();
        if (!township.nameEn.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            townships.append(township);
        }
    }
    co_return townships;
}

const AsyncNotifierProvider<TownshipListNotifier> townshipListProvider({.name = "townshipList",
                                                                        .autoDispose = true});

const ProviderFamily<AsyncValue<QList<CommonSelectOption>>, QString> townshipOptionsProvider(
    [](Ref& ref, const QString& languageCode) {
        const AsyncValue<QList<Township>>& list = ref.watch(townshipListProvider).state();
        // The order of the checks decides what a mixed state shows: an error goes before loading,
        // and loading goes before a value that may still be there from earlier.
        if (list.hasError()) {
            return AsyncValue<QList<CommonSelectOption>>::error(list.error().message,
                                                                list.error().exception);
        }
        if (list.isLoading() || !list.hasValue()) {
            return AsyncValue<QList<CommonSelectOption>>::loading();
        }
        QList<CommonSelectOption> options;
        for (const Township& township : list.value()) {
            if (!township.postcode.isEmpty()) {
                options.append(CommonSelectOption{.id = township.postcode,
                                                  .label = township.labelFor(languageCode)});
            }
        }
        return AsyncValue<QList<CommonSelectOption>>::data(options);
    },
    {.name = "townshipOptions", .autoDispose = true});

// The id is taken by value because the coroutine may suspend after the caller's string is gone.
// The container is a reference and must outlive the task. The source is read once at the start, so
// a tab change during the wait does not switch the path.
QCoro::Task<std::optional<Contact>> startChatForContact(ProviderContainer& container, QString id) {
    if (container.read(contactSourceProvider(id)) == ContactSource::companyDirectory) {
        QCoro::Task<std::optional<Contact>> starting =
            container.read(companyMemberBookProvider).startChat(id);
        std::optional<Contact> member = co_await starting;
        co_return member;
    }
    // A client contact, or an id of neither list: the server gives its verdict for the id.
    QCoro::Task<std::optional<Contact>> inviting =
        container.read(contactBookProvider).inviteChat(id);
    std::optional<Contact> contact = co_await inviting;
    co_return contact;
}
