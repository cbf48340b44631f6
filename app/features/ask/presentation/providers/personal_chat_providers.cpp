/*
 * Creates a company's assistant chat room under a time limit and publishes the outcome to the
 * session's providers. The init notifier looks up the company, asks that company's list notifier
 * for the room, then writes the slug, created flag, clean-up option and selection and starts
 * loading messages. Inside the list notifier, the remote call and a timer race to finish one
 * shared flight, and the first to do so decides the outcome. Errors end up as text in the list
 * notifier's state and reach the init notifier as an empty result, which it turns into an
 * exception.
 */
#include "features/ask/presentation/providers/personal_chat_providers.h"

#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/ask/data/datasources/chat_remote_data_source.h"
#include "features/ask/presentation/providers/ask_providers.h"
#include "features/ask/presentation/providers/message_notifier.h"
#include "features/company/presentation/current_company_providers.h"
#include "framework/async/coro.h"
#include "framework/async/shared_flight.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

namespace ask {

namespace {

const QString kPersonalChatLog = QStringLiteral("personalChatInitProvider");

// A returned Failure still counts as a result; an empty result means that thrown holds the reason.
struct CreateOutcome {
    std::optional<Result<ChatConversationModel>> result;
    // Set when the call threw or ran out of time.
    QString thrown;
};

// Finishes the flight with the call's outcome unless the time-out came first.
QCoro::Task<void> runCreateCall(std::shared_ptr<ChatRemoteDataSource> remote,
                                std::shared_ptr<SharedFlight<CreateOutcome>> flight,
                                QString companyId, QString type) {
    // The coroutine holds remote and flight by value, so both outlive a caller that has stopped
    // waiting.
    CreateOutcome outcome;
    // An exception let out here would leave the flight unfinished, and the waiter would hear
    // nothing until the timer fired.
    try {
        QCoro::Task<Result<ChatConversationModel>> call = remote->createAskConversation(
            companyId, QString::fromLatin1(ChatListNotifier::roomName), type);
        // Named first: GCC 12 mishandles a co_await whose value is passed to an assignment.
        Result<ChatConversationModel> created = co_await call;
        outcome.result = std::move(created);
    } catch (const std::exception& error) {
        outcome.thrown = QString::fromUtf8(error.what());
    }
    if (!flight->isDone()) {
        flight->finish(std::move(outcome));
    }
}

} // namespace

// The given error replaces the old one instead of being merged with it, and the first member
// starts out empty again.
ChatListState ChatListState::copyWith(std::optional<QString> nextError) const {
    return ChatListState{{}, std::move(nextError)};
}

ChatListState ChatListNotifier::build(Ref& ref) {
    remote_ = ref.watch(chatRemoteDataSourceProvider);
    time_ = &ref.timeSource();
    return ChatListState{};
}

QCoro::Task<std::optional<ChatConversationModel>>
ChatListNotifier::createPersonalChatRoom(QString companyId, QString type) {
    // Drops the error of an earlier attempt before the new one starts.
    setState(ChatListState{});
    auto flight = std::make_shared<SharedFlight<CreateOutcome>>();
    // The timer is set before the call starts, so the limit covers the whole call. The text spells
    // out the limit by hand and has to change together with createTimeoutMs.
    const TimeSource::TimerId timer = time_->singleShot(createTimeoutMs, nullptr, [flight] {
        if (!flight->isDone()) {
            flight->finish(CreateOutcome{std::nullopt,
                                         QStringLiteral("the request timed out after 20 seconds")});
        }
    });
    // Left running on a time-out; its late outcome is dropped.
    QCoro::Task<void> call = runCreateCall(remote_, flight, companyId, type);
    // Taken before the wait because this notifier may be destroyed during it; after the co_await,
    // alive has to be tested before any member is touched.
    const LifetimeToken alive = guard();
    // The clock outlives the notifier: the timer is cancelled even when the list went.
    TimeSource* time = time_;
    QCoro::Task<CreateOutcome> waiting = SharedFlight<CreateOutcome>::wait(flight);
    const CreateOutcome outcome = co_await waiting;
    time->cancel(timer);
    if (!alive) {
        co_return std::nullopt;
    }
    // Covers both a thrown error and a time-out; the prefix is put before the reason, whereas a
    // Failure's message below is shown as it is.
    if (!outcome.result) {
        setState(state().copyWith(QString::fromLatin1(createFailedPrefix) + outcome.thrown));
        co_return std::nullopt;
    }
    if (const Failure* failure = outcome.result->failure()) {
        setState(state().copyWith(failure->message));
        co_return std::nullopt;
    }
    lastCreated_ = outcome.result->success()->data;
    setState(state().copyWith());
    const std::optional<ChatConversationModel> created = lastCreated_;
    co_return created;
}

const NotifierProviderFamily<ChatListNotifier, QString>
    askChatListProvider({.name = "askChatList"});

const Provider<std::optional<Company>>
    companyProvider([](Ref& ref) { return ref.watch(currentCompanyProvider); },
                    {.name = "askCompany"});

// An empty optional equals no number, so a missing period falls through to none. The value now is
// never returned from here.
CleanupOption cleanupOptionForRetention(std::optional<int> retentionDays) {
    if (retentionDays == 7) {
        return CleanupOption::week;
    }
    if (retentionDays == 30) {
        return CleanupOption::month;
    }
    return CleanupOption::none;
}

const NotifierProvider<ValueNotifier<bool>>
    personalChatCreatedProvider({.name = "personalChatCreated"});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    personalChatSlugProvider({.name = "personalChatSlug"});
const NotifierProvider<ValueNotifier<CleanupOption>>
    cleanupOptionProvider({.name = "askCleanupOption"});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedChatProvider({.name = "askSelectedChat"});

QCoro::Task<std::optional<QString>> PersonalChatInitNotifier::build(Ref& ref) {
    ProviderContainer& container = ref.container();
    // The zero delay suspends the build before it touches other providers, so the writes below
    // come after its synchronous first part.
    QCoro::Task<void> yielding = delay(ref.timeSource(), 0, ref.lifetime());
    co_await yielding;

    const std::optional<Company> company = container.read(companyProvider);
    // A missing company and a company without an id both become an empty string, so one check
    // handles both.
    const QString companyId = company ? company->id.value_or(QString()) : QString();
    if (companyId.isEmpty()) {
        devLog(QStringLiteral("No company found, skipping personal chat initialization"),
               kPersonalChatLog);
        co_return std::nullopt;
    }
    devLog(QStringLiteral("Initializing personal chat room..."), kPersonalChatLog);
    devLog(QStringLiteral("Company ID: ") + companyId, kPersonalChatLog);

    ChatListNotifier& list = container.read(askChatListProvider(companyId));
    QCoro::Task<std::optional<ChatConversationModel>> creating =
        list.createPersonalChatRoom(companyId, QString::fromLatin1(privateType));
    const std::optional<ChatConversationModel> conversation = co_await creating;
    // A rebuild or disposal while waiting drops this run.
    if (!ref.mounted()) {
        co_return std::nullopt;
    }
    // Tested after mounted(), so a dropped run ends quietly instead of throwing. An empty
    // conversation can mean a time-out, a thrown error or a Failure; the list notifier's state
    // holds the reason.
    if (!conversation || conversation->slug.isEmpty()) {
        devLog(QStringLiteral("Personal chat creation returned null or empty slug"),
               kPersonalChatLog);
        throw ApiMessageException(QString::fromLatin1(failed));
    }
    const QString slug = conversation->slug;
    container.read(personalChatSlugProvider).set(slug);
    container.read(personalChatCreatedProvider).set(true);
    container.read(cleanupOptionProvider)
        .set(cleanupOptionForRetention(conversation->retentionDays));
    // Selected last, when the slug, the flag and the clean-up option already describe this chat.
    container.read(selectedChatProvider).set(slug);
    // Started but not awaited: the slug is returned without waiting for the messages, and a failed
    // load does not fail this provider.
    QCoro::Task<void> loading =
        container.read(messageListProvider(slug)).notifier().loadMessages(true);
    co_return slug;
}

const AsyncNotifierProvider<PersonalChatInitNotifier>
    personalChatInitProvider({.name = "personalChatInit", .autoDispose = true});

} // namespace ask
