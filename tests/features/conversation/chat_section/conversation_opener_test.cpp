/*
 * Runs openConversationBySlug over real list providers and checks where the conversation ends up.
 * A test serves or holds the list replies, opens a wide or a narrow window, calls the opener and
 * then reads the result: provider state for the wide window, the top route of the navigator for
 * the narrow one. A held reply keeps an open suspended, so a second open or the closing of its
 * screen can fall into the wait. The window has to be there before the open, and held replies have
 * to be released before their task is finished.
 */
#include "chat_section_fixture.h"

#include "features/chat/presentation/chat_shell_providers.h"
#include "features/collection/domain/usecases/resolve_collection_chat_use_case.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "shared/main_layout/main_layout_providers.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QApplication>

namespace {

// "Chat <n>" with slug "s<n>" and id "c<n>".
QJsonObject openerRow(int n, bool external = false) {
    // Id, slug, name and times all come from n, so a test can work out one from another:
    // openerRow(9, true) is c9, s9, "Chat 9" and external.
    return QJsonObject{{"id", QStringLiteral("c%1").arg(n)},
                       {"slug", QStringLiteral("s%1").arg(n)},
                       {"name", QStringLiteral("Chat %1").arg(n)},
                       {"ai_action", "none"},
                       {"is_external_enabled", external},
                       {"unseen_messages_count", 0},
                       {"created_at", chatTime(n)},
                       {"updated_at", chatTime(n)}};
}

// The two sides of the layout choice: at 1280 wide the tests expect a selection inside the chat
// section, at 800 a pushed page.
const QSize kOpenerWide(1280, 800);
const QSize kOpenerNarrow(800, 700);

// Answers what it is told and keeps every question.
class FakeCollectionResolver : public ResolveCollectionChatUseCase {
public:
    // The base gets no collaborators. That holds only while call is overridden here and touches
    // neither of them.
    FakeCollectionResolver() : ResolveCollectionChatUseCase(nullptr, nullptr) {}

    QCoro::Task<std::optional<CollectionChat>> call(QString companyId,
                                                    std::optional<QString> conversationId,
                                                    std::optional<QString> slug,
                                                    std::optional<QString> collectionId) override {
        // "-" stands for an argument that was not given, so a question compares as plain strings:
        // {"co1", "c51", "s51", "-"} is a lookup that names no collection. An empty string that
        // was given stays different from "-".
        asked << QStringList{companyId, conversationId.value_or(QStringLiteral("-")),
                             slug.value_or(QStringLiteral("-")),
                             collectionId.value_or(QStringLiteral("-"))};
        // A member would be moved out by co_return.
        const std::optional<CollectionChat> reply = answer;
        co_return reply;
    }

    // Empty until a test sets it, which means that no collection holds the conversation.
    std::optional<CollectionChat> answer;
    QList<QStringList> asked;
};

// Id, slug and name equal those of openerRow(3), so the same conversation can sit in the chat list
// and in the collection at once. Its collectionId has to stay equal to the collection's own id.
CollectionChat opsCollectionChat(bool external) {
    CollectionChat found;
    found.collection = Collection{.id = QStringLiteral("col7"), .title = QStringLiteral("Ops")};
    found.conversation.id = QStringLiteral("c3");
    found.conversation.slug = QStringLiteral("s3");
    found.conversation.name = QStringLiteral("Chat 3");
    found.conversation.isExternalEnabled = external;
    found.conversation.collectionId = QStringLiteral("col7");
    return found;
}

} // namespace

// The opener over the real conversation lists (the fake backend on loopback), a window of
// the asked size whose home is a plain screen, and a collection lookup the test answers.
class ConversationOpenerTest : public ChatSectionTest {
protected:
    void SetUp() override {
        // Has to be added before the base SetUp, after which the container is already in use. The
        // container and the test share one resolver object, so an answer set later in a test still
        // reaches the opener.
        extraOverrides.push_back(resolveCollectionChatUseCaseProvider.overrideWithValue(
            std::shared_ptr<ResolveCollectionChatUseCase>(resolver)));
        ChatSectionTest::SetUp();
        // The main tab starts elsewhere, so a switch to the chat section shows.
        container->read(selectedTabProvider).select(AppTab::settings);
    }

    // Hands the task to finish, so expectations can follow directly. Tests that need something to
    // happen during the wait call the opener themselves and keep the task.
    void open(const QString& slug, std::optional<ConversationCollectionHint> hint = std::nullopt,
              std::optional<QString> conversationId = std::nullopt,
              std::optional<bool> isExternal = std::nullopt) {
        finish(openConversationBySlug(*container, host(), slug, std::move(hint),
                                      std::move(conversationId), isExternal));
    }

    // The client list is keyed with an empty company and the others with "co1". The key picks the
    // provider instance, so another company here would read a different list from the one the
    // opener fills.
    ConversationListNotifier& list(ConversationListType type) {
        return container->read(conversationListProvider(
            ConversationListKey{type == ConversationListType::client ? QString() : "co1", type}));
    }

    DetailPaneStandIn* pushedPage() const {
        auto* route = qobject_cast<PageRoute*>(navigator->currentRoute());
        return route ? qobject_cast<DetailPaneStandIn*>(route->page()) : nullptr;
    }

    // A running count: it rises by one when an open lands in the chat section, and stays as it is
    // for a pushed page or a dropped open.
    int openRequests() { return container->read(chatOpenRequestsProvider).state(); }

    std::shared_ptr<FakeCollectionResolver> resolver = std::make_shared<FakeCollectionResolver>();
};

TEST_F(ConversationOpenerTest,
       AClientConversationOnDesktopOpensInTheClientTabLoadingItsListQuietly) {
    // s9 is served only by the client list, so with the flag unknown the opener has to find the
    // row there to learn that it is external.
    serveLists(QJsonArray{openerRow(1)}, QJsonArray{openerRow(9, true)});
    openWindow(kOpenerWide);
    struct Case {
        const char* name;
        std::optional<bool> isExternal;
    };
    for (const Case& c : {Case{"flag given", true}, Case{"flag unknown", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        // Puts the lists, the tab and the jump target back. Without this the second case would
        // find the client list loaded and the chat tab already selected by the first.
        container->invalidate(conversationListProvider);
        h.backend.clearRequests();
        container->read(selectedTabProvider).select(AppTab::settings);
        container->read(chatReportJumpToTabProvider).set(std::nullopt);
        bool clientListShowedLoading = false;
        // The listener is registered with this object. It is declared after the flag, so it is
        // destroyed before the flag that the callback writes to.
        QObject watching;
        container->listen(
            conversationListProvider(ConversationListKey{QString(), ConversationListType::client}),
            &watching, [&](const ConversationListState& state) {
                // Accumulates with |= because a loading state may come and go during the open; the
                // state left at the end would not show it.
                clientListShowedLoading |= state.isLoading;
            });
        // The count is not reset between the cases, so each one checks the difference.
        const int before = openRequests();

        open(QStringLiteral("s9"), std::nullopt, std::nullopt, c.isExternal);

        // The jump targets in these tests: 0 is the chat list, 1 the client list, 2 the
        // collections.
        EXPECT_EQ(container->read(chatReportJumpToTabProvider).state(), 1);
        EXPECT_EQ(container->read(selectedClientProvider).state(), QStringLiteral("s9"));
        EXPECT_EQ(container->read(selectedChatProvider).state(), std::nullopt);
        EXPECT_EQ(container->read(selectedTabProvider).state(), AppTab::chat);
        EXPECT_EQ(openRequests(), before + 1);
        EXPECT_FALSE(clientListShowedLoading) << "the missing row was loaded silently";
        EXPECT_EQ(list(ConversationListType::client).state().conversations.size(), 1);
        EXPECT_EQ(navigator->routes().size(), 1) << "nothing pushed on desktop";
    }
    // Known to the client list: nothing more is loaded.
    h.backend.clearRequests();
    // No flag and no hint are given here: the row left in the client list by the last pass is
    // enough to find the tab.
    open(QStringLiteral("s9"));
    EXPECT_EQ(h.backend.requestsTo(QStringLiteral("/conversation/list")).size(), 0);
    EXPECT_EQ(container->read(selectedClientProvider).state(), QStringLiteral("s9"));
}

TEST_F(ConversationOpenerTest, TheSecondOfTwoOpensWins) {
    openWindow(kOpenerWide);
    hold("GET", "/conversation/list");
    // Unknown to every list: the first open waits for the client list.
    QCoro::Task<void> first = openConversationBySlug(*container, host(), QStringLiteral("s9"));
    // One held request shows that the first open has reached its wait; starting the second any
    // earlier would not test the overlap.
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));

    // The false flag says that the chat is not external, so this open needs no client list and
    // completes while that request is still held.
    open(QStringLiteral("s3"), std::nullopt, std::nullopt, false);
    EXPECT_EQ(container->read(selectedChatProvider).state(), QStringLiteral("s3"));
    EXPECT_EQ(container->read(chatReportJumpToTabProvider).state(), 0);
    EXPECT_EQ(openRequests(), 1);

    // The late reply does contain s9. The row enters the client list, yet the selection stays on
    // s3, so the first open is dropped for being overtaken and not for lack of a row.
    release(0, 200, QJsonObject{{"data", QJsonArray{openerRow(9, true)}}});
    finish(std::move(first));
    EXPECT_EQ(list(ConversationListType::client).state().conversations.size(), 1);
    EXPECT_EQ(container->read(selectedChatProvider).state(), QStringLiteral("s3"));
    EXPECT_EQ(container->read(selectedClientProvider).state(), std::nullopt);
    EXPECT_EQ(container->read(chatReportJumpToTabProvider).state(), 0);
    EXPECT_EQ(openRequests(), 1);
}

TEST_F(ConversationOpenerTest, AHintWithACollectionOpensItThereEvenWhenTheChatListHoldsIt) {
    serveLists(QJsonArray{openerRow(1), openerRow(3)}, QJsonArray{});
    // Loaded beforehand so that s3 is a known chat row, a case in which an open without a hint
    // would not ask about collections at all.
    finish(list(ConversationListType::chat).loadConversations());
    ASSERT_EQ(list(ConversationListType::chat).state().conversations.size(), 2);
    resolver->answer = opsCollectionChat(false);
    openWindow(kOpenerWide);

    open(QStringLiteral("s3"), ConversationCollectionHint{QStringLiteral("col7")},
         QStringLiteral("c3"));

    // Exactly one lookup, carrying everything the caller knew: company, conversation id, slug and
    // the collection from the hint.
    EXPECT_EQ(resolver->asked, (QList<QStringList>{{"co1", "c3", "s3", "col7"}}));
    EXPECT_EQ(container->read(chatReportPendingCollectionProvider).state(),
              resolver->answer->collection);
    EXPECT_EQ(container->read(chatReportJumpToTabProvider).state(), 2);
    EXPECT_EQ(container->read(selectedChatProvider).state(), QStringLiteral("s3"));
    EXPECT_EQ(container->read(selectedConversationProvider).state(),
              std::optional<Conversation>(resolver->answer->conversation));
    EXPECT_EQ(container->read(selectedTabProvider).state(), AppTab::chat);
    EXPECT_EQ(openRequests(), 1);
}

TEST_F(ConversationOpenerTest, CollectionsAreAskedOnlyWhenTheMembershipIsUnknownOrNamed) {
    serveLists(QJsonArray{openerRow(1), openerRow(3)}, QJsonArray{});
    finish(list(ConversationListType::chat).loadConversations());
    openWindow(kOpenerWide);
    // An empty hint and no hint differ: the first says that the chat is in no collection, the
    // second that nobody knows. Only the unknown and unlisted s51 leads to a lookup.
    struct Case {
        const char* name;
        QString slug;
        std::optional<ConversationCollectionHint> hint;
        QList<QStringList> asked;
    };
    const Case cases[] = {
        // In no collection, as the push said: never asked, even for an unlisted row.
        {"hint without id", "s50", ConversationCollectionHint{}, {}},
        // Unknown but a plain list row.
        {"listed, no hint", "s3", std::nullopt, {}},
        {"unlisted, no hint", "s51", std::nullopt, {{"co1", "c51", "s51", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resolver->asked.clear();
        // The id is built from the slug: "s50" loses its first letter and becomes "c50", which
        // matches the numbering of the rows. The false flag keeps the client list out of it.
        open(c.slug, c.hint, QStringLiteral("c") + c.slug.mid(1), false);
        EXPECT_EQ(resolver->asked, c.asked);
        // Nothing found: the plain path.
        EXPECT_EQ(container->read(selectedChatProvider).state(), c.slug);
        EXPECT_EQ(container->read(chatReportJumpToTabProvider).state(), 0);
        EXPECT_EQ(container->read(chatReportPendingCollectionProvider).state(), std::nullopt);
    }
}

TEST_F(ConversationOpenerTest, ANarrowWindowPushesTheChatPage) {
    serveLists(QJsonArray{openerRow(3)}, QJsonArray{openerRow(9, true)});
    openWindow(kOpenerNarrow);

    // No flag is passed, so the isExternal expected on the page comes from the client list's row
    // for s9.
    open(QStringLiteral("s9"));
    ASSERT_NE(pushedPage(), nullptr);
    EXPECT_EQ(pushedPage()->args.slug, QStringLiteral("s9"));
    EXPECT_TRUE(pushedPage()->args.isExternal);
    EXPECT_TRUE(pushedPage()->args.pushedAsRoute);
    EXPECT_EQ(pushedPage()->args.collectionId, std::nullopt);

    // In a collection: the page gets the row and the collection.
    resolver->answer = opsCollectionChat(true);
    // Opened on top of the first page, which is why three routes are expected below: the home and
    // two chat pages.
    open(QStringLiteral("s3"), ConversationCollectionHint{QStringLiteral("col7")});
    ASSERT_NE(pushedPage(), nullptr);
    EXPECT_EQ(pushedPage()->args.slug, QStringLiteral("s3"));
    EXPECT_TRUE(pushedPage()->args.isExternal);
    EXPECT_EQ(pushedPage()->args.collectionId, QStringLiteral("col7"));
    EXPECT_EQ(pushedPage()->args.conversation, resolver->answer->conversation);

    EXPECT_EQ(navigator->routes().size(), 3);
    // The pushed page carries its conversation in its args, so the section's own selection, jump
    // target, tab and count all stay as they were.
    EXPECT_EQ(container->read(selectedChatProvider).state(), std::nullopt);
    EXPECT_EQ(container->read(selectedClientProvider).state(), std::nullopt);
    EXPECT_EQ(container->read(chatReportJumpToTabProvider).state(), std::nullopt);
    EXPECT_EQ(container->read(selectedTabProvider).state(), AppTab::settings);
    EXPECT_EQ(openRequests(), 0);

    // An empty slug opens nothing.
    open(QString());
    EXPECT_EQ(navigator->routes().size(), 3);
}

TEST_F(ConversationOpenerTest, AnOpenWhoseScreenClosedWhileItWaitedDoesNothing) {
    openWindow(kOpenerWide);
    navigator->activateWindow();
    ASSERT_TRUE(until([&] { return QApplication::activeWindow() == navigator.get(); }))
        << "the wide window stays the active one, so only the closed screen stops the open";
    // A separate widget under the host, so the screen that asked can go away while the window
    // stays. The opener is called directly because open would pass the host itself.
    auto* screen = new QWidget(host());
    hold("GET", "/conversation/list");
    QCoro::Task<void> opening = openConversationBySlug(*container, screen, QStringLiteral("s9"));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));

    // Deleted before the release, so the opener resumes with its context already gone. In the
    // other order it could finish first and the test would show nothing.
    delete screen;
    release(0, 200, QJsonObject{{"data", QJsonArray{openerRow(9, true)}}});
    finish(std::move(opening));
    // Only the opening is dropped: the list still takes the reply and keeps its row.
    EXPECT_EQ(list(ConversationListType::client).state().conversations.size(), 1);
    EXPECT_EQ(container->read(selectedClientProvider).state(), std::nullopt);
    EXPECT_EQ(container->read(chatReportJumpToTabProvider).state(), std::nullopt);
    EXPECT_EQ(container->read(selectedTabProvider).state(), AppTab::settings);
    EXPECT_EQ(openRequests(), 0);
    EXPECT_EQ(navigator->routes().size(), 1);
}
