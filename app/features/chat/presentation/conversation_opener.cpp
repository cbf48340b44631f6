// openConversationBySlug: opening a conversation from anywhere in the application.
#include "core/logging/dev_log.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/new_conversation_route.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/collection/domain/usecases/resolve_collection_chat_use_case.h"
#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

#include <QPointer>

namespace {

// One for the whole application: every open with a slug takes the next value, and an open
// that finds it moved on after a wait stops.
int& openGeneration() {
    // Starts at 0, and openConversationBySlug raises it before use, so the first token is 1. If a
    // second open takes 2 while the first still waits, the first compares 2 with its own 1 and
    // stops.
    static int generation = 0;
    return generation;
}

// Lives as long as the container that read it: an open resumed after its session went
// touches nothing.
const Provider<QPointer<QObject>>
    conversationOpenerScopeProvider([](Ref& ref) { return QPointer<QObject>(ref.lifetime()); },
                                    {.name = "conversationOpenerScope"});

// The steps of one open. Every step after a wait first asks abandoned().
class ConversationOpener {
public:
    // The screen and the session's scope are held through QPointer, which turns null when the
    // object is destroyed. The container is a plain reference, so after a wait it may be used only
    // once abandoned() has said no.
    ConversationOpener(ProviderContainer& container, QWidget* context, int token)
        : container_(container), context_(context), token_(token),
          scope_(container.read(conversationOpenerScopeProvider)) {}

    // True when the screen is gone, the session is gone, or a later open has taken a new token.
    bool abandoned() const { return !context_ || !scope_ || openGeneration() != token_; }
    QWidget* context() const { return context_.data(); }

    QString companyId() const { return container_.read(socketCheckCompanyIdProvider); }

    std::optional<ConversationListKey> chatListKey() const {
        const QString company = companyId();
        return conversationListKeyOrNull(company.isEmpty() ? std::nullopt
                                                           : std::optional<QString>(company),
                                         ConversationListType::chat);
    }

    // Keyed with an empty company id, so looking into the client list needs no current company,
    // unlike the chat list.
    static ConversationListKey clientListKey() {
        return ConversationListKey{QString(), ConversationListType::client};
    }

    // Reading creates the list when needed but does not load it.
    bool listHoldsSlug(const ConversationListKey& key, const QString& slug) const {
        // Looks only at the rows held at this moment: false can also mean that the list, or the
        // part with this row, is not loaded yet.
        for (const Conversation& row :
             container_.read(conversationListProvider(key)).state().conversations) {
            if (row.slug == slug) {
                return true;
            }
        }
        return false;
    }

    // Answers none without asking the resolver when there is no company, when the hint says "in no
    // collection", or when no hint came but a plain list already holds the slug. Otherwise the
    // resolver decides.
    QCoro::Task<std::optional<CollectionChat>>
    resolveCollectionChat(std::optional<ConversationCollectionHint> hint,
                          std::optional<QString> conversationId, QString slug) {
        const QString company = companyId();
        if (company.isEmpty()) {
            co_return std::nullopt;
        }
        if (!hint) {
            // Membership not given: a row of the plain lists is no collection's.
            const std::optional<ConversationListKey> chats = chatListKey();
            if ((chats && listHoldsSlug(*chats, slug)) || listHoldsSlug(clientListKey(), slug)) {
                co_return std::nullopt;
            }
        } else if (!hint->collectionId) {
            co_return std::nullopt;
        }
        const std::shared_ptr<ResolveCollectionChatUseCase> resolver =
            container_.read(resolveCollectionChatUseCaseProvider);
        // A hint that gets this far has an id. Without a hint the resolver receives no collection
        // id and has only the conversation id, if given, and the slug to go by.
        const std::optional<QString> collectionId =
            hint ? hint->collectionId : std::optional<QString>();
        QCoro::Task<std::optional<CollectionChat>> resolving =
            resolver->call(company, std::move(conversationId), slug, collectionId);
        const std::optional<CollectionChat> found = co_await resolving;
        co_return found;
    }

    // Asks the rows at hand first, the client list before the chat list, so a slug in both counts
    // as external. Only when neither has it is the client list loaded and searched again; a slug
    // still not found counts as a plain chat.
    QCoro::Task<bool> resolveIsExternal(QString slug) {
        if (listHoldsSlug(clientListKey(), slug)) {
            co_return true;
        }
        if (const std::optional<ConversationListKey> chats = chatListKey()) {
            if (listHoldsSlug(*chats, slug)) {
                co_return false;
            }
        }
        QCoro::Task<void> loading =
            container_.read(conversationListProvider(clientListKey())).loadConversations(true);
        co_await loading;
        // abandoned() must stand first: when the session went during the load, the lookup would
        // read from a container that may be gone.
        co_return !abandoned() && listHoldsSlug(clientListKey(), slug);
    }

    // So that the desktop page finds the row it is asked to select.
    QCoro::Task<void> ensureClientListHolds(QString slug) {
        // resolveIsExternal may have loaded the list just before, in which case this saves a
        // second load.
        if (listHoldsSlug(clientListKey(), slug)) {
            co_return;
        }
        QCoro::Task<void> loading =
            container_.read(conversationListProvider(clientListKey())).loadConversations(true);
        co_await loading;
    }

    void openCollectionChat(const CollectionChat& found, const QString& slug) {
        devLog(QStringLiteral("[ChatShell] opening conversation %1: collection").arg(slug));
        if (ScreenSizeUtil::isDesktopSize(context())) {
            // The collection and the chat are in place before the tab jump and the section switch
            // are asked for, so whoever reacts to those two finds both already set.
            container_.read(chatReportPendingCollectionProvider).set(found.collection);
            selectChatConversation(container_, slug, found.conversation);
            container_.read(chatReportJumpToTabProvider).set(int(ChatReportTab::collections));
            showChatSection();
            return;
        }
        // Here the resolved conversation itself says whether it is external; the caller's
        // isExternal plays no part for a chat in a collection.
        pushChatPage(ChatDetailPage::Args{.slug = slug,
                                          .isExternal = found.conversation.isExternalEnabled,
                                          .conversation = found.conversation,
                                          .collectionId = found.collection.id});
    }

    void pushChatPage(ChatDetailPage::Args args) {
        Navigator* navigator = Navigator::of(context());
        if (!navigator) {
            devLog(QStringLiteral("[ChatShell] no navigator to open %1 on").arg(args.slug));
            return;
        }
        // Set here rather than by the callers, so the collection path and the plain path both open
        // the page as a pushed route.
        args.pushedAsRoute = true;
        const ChatDetailPaneFactory factory = container_.read(chatDetailPaneFactoryProvider);
        QWidget* page = factory.create(container_, std::move(args), nullptr);
        navigator->push(new PageRoute(page));
    }

    // The shell follows the count to the chat section.
    void showChatSection() {
        // A growing count rather than a flag: a second open changes the value again, say from 3 to
        // 4, while a flag would already be true.
        ChatShellStateNotifier<int>& requests = container_.read(chatOpenRequestsProvider);
        requests.set(requests.state() + 1);
    }

    ProviderContainer& container() const { return container_; }

private:
    ProviderContainer& container_;
    QPointer<QWidget> context_;
    int token_;
    QPointer<QObject> scope_;
};

} // namespace

// Resolves the collection first, then external or not, then acts by screen size. The texts and
// options are taken by value because the coroutine outlives the caller's arguments across its
// waits.
QCoro::Task<void> openConversationBySlug(ProviderContainer& container, QWidget* context,
                                         QString slug,
                                         std::optional<ConversationCollectionHint> collectionHint,
                                         std::optional<QString> conversationId,
                                         std::optional<bool> isExternal) {
    if (slug.isEmpty()) {
        co_return;
    }
    // The token is taken after the check for an empty slug, so a call without a slug does not stop
    // an open that is still resolving.
    ConversationOpener opener(container, context, ++openGeneration());

    QCoro::Task<std::optional<CollectionChat>> resolving =
        opener.resolveCollectionChat(std::move(collectionHint), std::move(conversationId), slug);
    const std::optional<CollectionChat> inCollection = co_await resolving;
    if (opener.abandoned()) {
        co_return;
    }
    if (inCollection) {
        opener.openCollectionChat(*inCollection, slug);
        co_return;
    }

    bool external = false;
    // A given value is taken as it is, without a look into the lists and without a wait.
    if (isExternal) {
        external = *isExternal;
    } else {
        QCoro::Task<bool> resolvingExternal = opener.resolveIsExternal(slug);
        external = co_await resolvingExternal;
        if (opener.abandoned()) {
            co_return;
        }
    }

    // Measured after the waits, so a window resized in the meantime gets the form that fits it
    // now.
    if (!ScreenSizeUtil::isDesktopSize(opener.context())) {
        devLog(QStringLiteral("[ChatShell] opening conversation %1: page").arg(slug));
        opener.pushChatPage(ChatDetailPage::Args{.slug = slug, .isExternal = external});
        co_return;
    }
    devLog(QStringLiteral("[ChatShell] opening conversation %1: %2 list")
               .arg(slug, external ? QStringLiteral("client") : QStringLiteral("chat")));
    ProviderContainer& scope = opener.container();
    scope.read(chatReportJumpToTabProvider)
        .set(int(external ? ChatReportTab::client : ChatReportTab::chat));
    if (external) {
        // Only the client path waits here, as the row must be in the list before it is selected;
        // hence one more check for abandonment.
        QCoro::Task<void> ensuring = opener.ensureClientListHolds(slug);
        co_await ensuring;
        if (opener.abandoned()) {
            co_return;
        }
        selectClientConversation(scope, slug);
    } else {
        selectChatConversation(scope, slug);
    }
    // Comes last, so the shell turns to the chat section when the tab and the selection are
    // already set.
    opener.showChatSection();
}
