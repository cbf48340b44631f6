/*
 * Exercises the stores behind the message composer: drafts with their retained audio and
 * attachments, the link preview shown while typing, the page fetch that fills it, spelling
 * suggestions and the image hand-off. Providers are read from one container and kept alive by
 * subscriptions, so a test that drops its subscription also tests disposal. Two kinds of time are
 * in play: debounce and disposal move with the harness clock through h.time.advance, while fetches
 * go to a fake HTTP backend and are awaited with SocketHarness::spin. Mixing them up would leave a
 * test waiting for something that never comes.
 */
#include "conversation_providers_fixture.h"

#include "base_repositories/api/http_request_error.h"
#include "features/conversation/data/datasources/open_graph_fetcher.h"
#include "features/conversation/presentation/providers/chat_draft_notifier.h"
#include "features/conversation/presentation/providers/compose_link_preview_notifier.h"
#include "features/conversation/presentation/providers/composer_image_handoff_notifier.h"
#include "features/conversation/presentation/providers/link_preview_providers.h"
#include "features/conversation/presentation/providers/spell_suggestion_notifier.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "utils/spell/spell_checker_provider.h"

#include "framework/state/provider_subscription.h"

#include <QPointer>

#include <stdexcept>

namespace {

QByteArray ogPage(const QString& head) {
    return QStringLiteral("<!doctype html><html><head>%1</head><body>hi</body></html>")
        .arg(head)
        .toUtf8();
}

class ComposerStoresTest : public ConversationProvidersTest {
protected:
    // The reply is captured by value because the handler runs later, when the request arrives, and
    // the arguments are gone by then.
    void servePage(const QString& path, const QByteArray& body,
                   const QByteArray& type = "text/html; charset=utf-8", int status = 200) {
        h.backend.on("GET", path, [body, type, status](const FakeHttpRequest&) {
            return FakeHttpReply::bytes(status, body, type);
        });
    }
    QString pageUrl(const QString& path) const { return h.backend.httpBaseUrl() + path; }

    // Reads the card, keeping the provider watched, and waits until it settles.
    const AsyncValue<std::optional<LinkPreview>>& card(const QString& url) {
        // One subscription per address is enough, and it stays in the map after this call. The
        // reference returned below belongs to the notifier, so callers can hold on to it only
        // while the provider is watched.
        if (!watching.contains(url)) {
            watching.insert(url, std::make_shared<ProviderSubscription>(
                                     container->listen(linkPreviewProvider(url), [] {})));
        }
        LinkPreviewNotifier& notifier = container->read(linkPreviewProvider(url));
        // The result of the wait is not checked here. If it runs out, the state is still loading
        // and the caller's hasValue or hasError check fails.
        SocketHarness::spin([&] { return !notifier.state().isLoading(); });
        return notifier.state();
    }

    QHash<QString, std::shared_ptr<ProviderSubscription>> watching;
};

// The composers' pending-attachment queues, without an upload path behind them.
class RetainedQueuesTest : public ComposerStoresTest {
protected:
    void SetUp() override {
        // The override is added before the inherited SetUp runs, so that it is already in the list
        // when the providers are set up.
        extraOverrides.push_back(uploadFileUseCaseProvider.overrideWithValue(nullptr));
        ComposerStoresTest::SetUp();
    }
};

} // namespace

TEST_F(RetainedQueuesTest, ARetainedQueueOutlivesItsComposerAndOthersGo) {
    ChatDraftNotifier& drafts = container->read(chatDraftProvider);
    const AttachmentUploadKey kept{"chat_input", "kept"};
    const AttachmentUploadKey left{"chat_input", "left"};
    {
        // The subscriptions stand for two open composers. Both end with this block, and from then
        // on only the retain can keep a queue alive.
        ProviderSubscription composerA =
            container->listen(attachmentUploadNotifierProvider(kept), [] {});
        ProviderSubscription composerB =
            container->listen(attachmentUploadNotifierProvider(left), [] {});
        drafts.retainAttachments({"chat_input", "kept"});
        // A second retain of the same key holds nothing more.
        drafts.retainAttachments({"chat_input", "kept"});
    }
    // Disposal doesn't happen on the spot. Advancing by zero runs the work that is already due,
    // and without it the queue of "left" could still be there.
    h.time.advance(0);
    EXPECT_TRUE(container->exists(attachmentUploadNotifierProvider(kept)));
    EXPECT_FALSE(container->exists(attachmentUploadNotifierProvider(left)));
    EXPECT_TRUE(drafts.retainsAttachments({"chat_input", "kept"}));
    // A single release undoes both retains, so retaining is a mark and not a count.
    drafts.releaseAttachments({"chat_input", "kept"});
    EXPECT_FALSE(drafts.retainsAttachments({"chat_input", "kept"}));
}

TEST_F(ComposerStoresTest, TheTwentyFirstDraftDropsTheOldestWithItsMarks) {
    ChatDraftNotifier& drafts = container->read(chatDraftProvider);
    const QString scope = QString::fromLatin1(ComposerKey::desktopScope);
    // Fills the store to its limit with c0 to c19, c0 being the oldest.
    for (int i = 0; i < 20; ++i) {
        drafts.saveText(scope, QStringLiteral("c%1").arg(i), QStringLiteral("text %1").arg(i));
    }
    drafts.retainAudio({scope, "c0"});
    drafts.retainAudio({scope, "c1"});
    // Saving again makes c0 the most recent, so c1 is now the oldest.
    drafts.saveText(scope, "c0", "text 0 again");
    // The order before this save is c1, c2, … c19, c0. Adding c20 makes 21, so c1 goes from the
    // front and c2 becomes the oldest, as the recency checks below confirm.
    drafts.saveText(scope, "c20", "text 20");

    EXPECT_FALSE(drafts.textFor(scope, "c1").has_value());
    // The audio mark goes together with the dropped draft; left behind, it would hold a clip that
    // no draft refers to.
    EXPECT_FALSE(drafts.retainsAudio({scope, "c1"}));
    EXPECT_EQ(drafts.textFor(scope, "c0"), QStringLiteral("text 0 again"));
    EXPECT_TRUE(drafts.retainsAudio({scope, "c0"}));
    EXPECT_EQ(drafts.state().keys.size(), ChatDraftNotifier::maxDrafts);
    EXPECT_EQ(drafts.recency().first(), ChatDraftNotifier::draftKey(scope, "c2"));
    EXPECT_EQ(drafts.recency().last(), ChatDraftNotifier::draftKey(scope, "c20"));

    // The mobile composer of c0 has a draft of its own; clearing after a send takes only
    // the desktop one.
    drafts.saveText(QString::fromLatin1(ComposerKey::mobileScope), "c0", "phone");
    // Clearing takes the audio mark along with the text. Saving an empty text does not, as the
    // next test shows.
    drafts.clearAll("c0");
    EXPECT_FALSE(drafts.textFor(scope, "c0").has_value());
    EXPECT_FALSE(drafts.retainsAudio({scope, "c0"}));
    EXPECT_EQ(drafts.textFor(QString::fromLatin1(ComposerKey::mobileScope), "c0"),
              QStringLiteral("phone"));
}

TEST_F(ComposerStoresTest, AnEmptyTextRemovesADraftAndForAKeyWithoutOnePublishesNothing) {
    int changes = 0;
    ProviderSubscription sub = container->listen(chatDraftProvider, [&] { ++changes; });
    ChatDraftNotifier& drafts = container->read(chatDraftProvider);
    drafts.saveText("chat_input", "a", "");
    EXPECT_EQ(changes, 0);
    drafts.saveText("chat_input", "a", "hello");
    drafts.retainAudio({"chat_input", "a"});
    drafts.saveText("chat_input", "a", "");
    // Only two steps publish: saving "hello" and removing it again. Emptying a key that had no
    // draft changes nothing, and retaining audio doesn't notify listeners.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(drafts.textFor("chat_input", "a").has_value());
    // The composer may still hold its clip.
    EXPECT_TRUE(drafts.retainsAudio({"chat_input", "a"}));
}

TEST(ComposeLinkPreviewHost, LooksCompleteOnlyWithTwoCharactersAfterAnInnerDot) {
    struct Case {
        const char* url;
        bool complete;
    };
    // The dot has to lie inside the host, with at least two characters after it. "example.c" has
    // one, ".com" starts with its dot and "localhostish" has none, while "a.bc" is just enough.
    // This keeps a half-typed address from being looked up.
    const Case cases[] = {
        {"https://example.com/a", true},
        {"https://example.co", true},
        {"https://example.c", false},
        {"https://localhostish", false},
        {"https://.com", false},
        {"https://a.bc", true},
        {"not a url", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposeLinkPreviewNotifier::looksComplete(QString::fromLatin1(c.url)), c.complete)
            << c.url;
    }
}

TEST_F(ComposerStoresTest, TheCardFollowsTypingPausesAndADismissedUrlStaysDismissed) {
    const auto provider = composeLinkPreviewProvider({"chat_input", "room"});
    ProviderSubscription sub = container->listen(provider, [] {});
    ComposeLinkPreviewNotifier& links = container->read(provider);
    const QString url = QStringLiteral("https://example.com/news");

    // The full pause passes here, so it is the unfinished host and not the timer that holds the
    // card back.
    links.onTextChanged("see https://example.c");
    h.time.advance(ComposeLinkPreviewNotifier::debounceMs);
    EXPECT_FALSE(links.state().has_value());

    links.onTextChanged("see " + url);
    // One millisecond short of the pause nothing is published, and the next millisecond publishes.
    // This pins the exact limit.
    h.time.advance(ComposeLinkPreviewNotifier::debounceMs - 1);
    EXPECT_FALSE(links.state().has_value());
    h.time.advance(1);
    EXPECT_EQ(links.state(), url);

    links.dismiss();
    EXPECT_FALSE(links.state().has_value());
    // Deleting the address and typing it again must not bring the card back, since the dismissal
    // belongs to the address and not to the current text.
    links.onTextChanged("see");
    links.onTextChanged("see " + url);
    h.time.advance(ComposeLinkPreviewNotifier::debounceMs);
    EXPECT_FALSE(links.state().has_value());

    // Private and API addresses give no card at all.
    links.onTextChanged("see http://localhost:8080/x and https://api.example.com/v1");
    h.time.advance(ComposeLinkPreviewNotifier::debounceMs);
    EXPECT_FALSE(links.state().has_value());

    // clear also forgets the dismissal, which is why the same address gives a card again below.
    links.clear();
    links.onTextChanged("see " + url);
    h.time.advance(ComposeLinkPreviewNotifier::debounceMs);
    EXPECT_EQ(links.state(), url);
}

TEST_F(ComposerStoresTest, APageGivesItsCardAndPagesWithoutOneGiveNone) {
    // The tags vary on purpose: attributes in either order, single and double quotes, an entity
    // and outer spaces. " Golden &amp; Land " has to come out as "Golden & Land", and og:title has
    // to win over the page's own title.
    servePage("/full", ogPage(R"(<title>Page title</title>
        <meta property="og:title" content=" Golden &amp; Land ">
        <meta content="Cheap flights" property="og:description">
        <meta property='og:image' content='https://cdn.example.com/p.png'>
        <meta property="og:site_name" content="Example">)"));
    // The plain title fills in for a missing og:title, but only next to some Open Graph tag.
    // Neither a site name alone nor a title alone makes a card.
    servePage("/title-only", ogPage(R"(<title>Fallback title</title>
        <meta property="og:site_name" content="Example">)"));
    servePage("/site-only", ogPage(R"(<meta property="og:site_name" content="Example">)"));
    servePage("/no-og", ogPage(R"(<title>Plain</title>)"));
    servePage("/json", R"({"og:title":"x"})", "application/json");
    // The tag stands at the front and would give a card. Padding takes the body over the limit,
    // and the page is then dropped as a whole rather than read up to the limit.
    servePage("/huge", ogPage(R"(<meta property="og:title" content="Big">)") +
                           QByteArray(OpenGraphFetcher::maxBytes + 1, ' '));

    const auto& full = card(pageUrl("/full"));
    ASSERT_TRUE(full.hasValue());
    ASSERT_TRUE(full.value().has_value());
    const LinkPreview& preview = *full.value();
    EXPECT_EQ(preview.url, pageUrl("/full"));
    EXPECT_EQ(preview.title, QStringLiteral("Golden & Land"));
    EXPECT_EQ(preview.description, QStringLiteral("Cheap flights"));
    EXPECT_EQ(preview.imageUrl, QStringLiteral("https://cdn.example.com/p.png"));
    EXPECT_EQ(preview.siteName, QStringLiteral("Example"));

    const auto& titled = card(pageUrl("/title-only"));
    ASSERT_TRUE(titled.hasValue() && titled.value().has_value());
    EXPECT_EQ(titled.value()->title, QStringLiteral("Fallback title"));

    // These fetches succeed: the outer value is there and the optional inside it is empty. "No
    // card" must stay apart from an error, which the next test covers.
    for (const char* path : {"/site-only", "/no-og", "/json", "/huge"}) {
        const auto& none = card(pageUrl(QString::fromLatin1(path)));
        ASSERT_TRUE(none.hasValue()) << path;
        EXPECT_FALSE(none.value().has_value()) << path;
    }
    // Each of the six pages logs one end line, with or without a card.
    EXPECT_EQ(h.log.lines.filter(QStringLiteral("LinkPreview: OG unfurl END")).size(), 6);
}

TEST_F(ComposerStoresTest, AFailedFetchLogsOneRedLineWithoutTheQueryAndStaysFailed) {
    servePage("/gone", "missing", "text/html", 404);
    const QString url = pageUrl("/gone") + QStringLiteral("?sig=secret#frag");
    // A 404 ends in the error state, unlike a page that was read and simply had no card.
    const auto& failed = card(url);
    EXPECT_TRUE(failed.hasError());
    const QStringList lines = h.log.lines.filter(QStringLiteral("fail to fetch"));
    ASSERT_EQ(lines.size(), 1);
    // The line starts and ends with terminal colour codes. The duration differs from run to run,
    // so the parts before and after it are checked separately.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("LinkPreview: \x1b[31m✕ fail to fetch — ") +
                                    pageUrl("/gone") + QStringLiteral("  (HTTP 404, ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("ms)\x1b[0m")));
    for (const QString& line : h.log.lines.filter(QStringLiteral("LinkPreview"))) {
        EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
    }
    // No retry of its own.
    SocketHarness::spin([] { return false; }, 100);
    // The spin above has a condition that never holds, so it just keeps events running until its
    // limit. A retry would show up here as a second request.
    EXPECT_EQ(h.backend.requestsTo("/gone").size(), 1);
}

TEST_F(ComposerStoresTest, FiveFetchesRunAtMostFourAtATimeInArrivalOrder) {
    // QPointer turns null when a responder is deleted, so the list doesn't own the responders and
    // can't keep a stale pointer to one.
    QList<QPointer<FakeHttpResponder>> held;
    QStringList arrived;
    for (int i = 0; i < 5; ++i) {
        const QString path = QStringLiteral("/slow%1").arg(i);
        // The path is captured by value because it ends with each pass of the loop, while the two
        // lists outlive the loop and are captured by reference.
        h.backend.onDeferred(
            "GET", path,
            [&held, &arrived, path](const FakeHttpRequest&, FakeHttpResponder* responder) {
                arrived << path;
                held << responder;
            });
    }
    // Listening is what starts the fetches, and keeping the subscriptions in the vector keeps all
    // five wanted until the end.
    std::vector<ProviderSubscription> subs;
    for (int i = 0; i < 5; ++i) {
        subs.push_back(container->listen(
            linkPreviewProvider(pageUrl(QStringLiteral("/slow%1").arg(i))), [] {}));
    }
    const auto gate = container->read(linkPreviewFetchGateProvider);
    // The backend holds back its replies, so the fetches pile up at the gate: 4 in use and 1
    // waiting make the 5.
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 4; }));
    EXPECT_EQ(gate->inUse(), 4);
    EXPECT_EQ(gate->waiting(), 1);
    // Gives a fifth request time to slip through; checking at once would pass even if the gate
    // were only slow to let it go.
    SocketHarness::spin([] { return false; }, 100);
    EXPECT_EQ(held.size(), 4);
    EXPECT_FALSE(arrived.contains("/slow4"));

    // One answer frees one place, and the waiting fetch takes it without any further call.
    held[0]->send(FakeHttpReply::bytes(200, ogPage(R"(<meta property="og:title" content="A">)"),
                                       "text/html"));
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 5; }));
    EXPECT_EQ(arrived.last(), QStringLiteral("/slow4"));
    // The remaining replies carry no card, which doesn't matter here: a place has to be given back
    // however the fetch ends, until the gate is down to 0.
    for (int i = 1; i < 5; ++i) {
        held[i]->send(FakeHttpReply::bytes(200, "x", "text/html"));
    }
    ASSERT_TRUE(SocketHarness::spin([&] { return gate->inUse() == 0; }));
}

TEST(LinkPreviewFailure, ReasonsAreShortAndCarryNoQuery) {
    struct Case {
        std::exception_ptr error;
        QString reason;
    };
    const QString longLine(200, QLatin1Char('x'));
    // Each row shows one rule. A status is picked out of a longer message, 200 characters are cut
    // to 80 plus an ellipsis, only the first line counts, and an address inside the text loses its
    // query. A receive timeout gives "timed out" whatever its own message says.
    const Case cases[] = {
        {std::make_exception_ptr(std::runtime_error("HTTP 404")), "HTTP 404"},
        {std::make_exception_ptr(std::runtime_error("bad response: HTTP 503 from x")), "HTTP 503"},
        {std::make_exception_ptr(std::runtime_error(longLine.toStdString())),
         longLine.left(80) + QStringLiteral("…")},
        {std::make_exception_ptr(std::runtime_error("first line\nsecond")), "first line"},
        {std::make_exception_ptr(std::runtime_error("refused by https://x.test/a?sig=1")),
         "refused by https://x.test/a"},
        {std::make_exception_ptr(
             HttpRequestError(HttpErrorKind::ReceiveTimeout, HttpRequestOptions(), "late")),
         "timed out"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkPreviewNotifier::failureReason(c.error), c.reason);
    }
    // The logged form drops the user part as well as the query and the fragment, leaving scheme,
    // host and path.
    EXPECT_EQ(LinkPreviewNotifier::logUrl("https://me:pw@x.test/p?q=1#f"),
              QStringLiteral("https://x.test/p"));
}

TEST_F(ComposerStoresTest, SpellingAndImageHandOffEdges) {
    const auto spellProvider = spellSuggestionNotifierProvider({"chat_input", "room"});
    ProviderSubscription spellSub = container->listen(spellProvider, [] {});
    SpellSuggestionNotifier& spell = container->read(spellProvider);
    // The word list has only just started loading.
    spell.openFor(0, 5, "helo");
    EXPECT_FALSE(spell.state().visible);
    // The word list loads in the background, so the test has to wait for it. The call above came
    // too early and was dropped, not queued, which is why openFor is called again.
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return container->read(spellCheckerProvider).state().hasValue(); }));
    spell.openFor(6, 10, "helo");
    ASSERT_TRUE(spell.state().visible);
    EXPECT_EQ(spell.state().wordStart, 6);
    EXPECT_EQ(spell.state().wordEnd, 10);
    // The expected list comes from the same checker, so the test holds whatever words are in the
    // dictionary.
    const QList<QString> expected =
        container->read(spellCheckerProvider).state().value()->suggestions(QStringLiteral("helo"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(spell.state().suggestions, expected);
    EXPECT_EQ(spell.state().selectedIndex, 0);
    // A word without suggestions puts the whole state back to its default. The popup that was open
    // for "helo" closes and leaves no old range behind.
    spell.openFor(0, 12, "qqqqqqqqqqqq");
    EXPECT_EQ(spell.state(), SpellSuggestionState{});

    const auto handoffProvider = composerImageHandoffProvider("room");
    ProviderSubscription handoffSub = container->listen(handoffProvider, [] {});
    ComposerImageHandoffNotifier& handoff = container->read(handoffProvider);
    // An empty list is ignored at both points: it publishes nothing when no images are waiting,
    // and further down it doesn't wipe out the image that is.
    handoff.submit({});
    EXPECT_FALSE(handoff.state().has_value());
    handoff.submit({ImageEditItem{"/tmp/a.png", "a.png", 10, FileSource::gallery}});
    ASSERT_TRUE(handoff.state().has_value());
    EXPECT_EQ(handoff.state()->size(), 1);
    handoff.submit({});
    EXPECT_EQ(handoff.state()->size(), 1);
    // Only the acknowledgement empties the hand-off, so images stay available until the receiving
    // side has taken them.
    handoff.acknowledge();
    EXPECT_FALSE(handoff.state().has_value());
}
