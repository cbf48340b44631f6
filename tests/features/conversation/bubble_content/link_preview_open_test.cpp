#include "bubble_content_fixture.h"

#include "fake_http_reply.h"
#include "features/conversation/presentation/providers/link_preview_providers.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"

#include "framework/state/provider_subscription.h"

#include <QLabel>

namespace {

class LinkPreviewOpenTest : public BubbleContentTest {
protected:
    void servePage(const QString& path, const QString& title) {
        const QByteArray page =
            QStringLiteral("<!doctype html><html><head><meta property=\"og:title\" "
                           "content=\"%1\"><meta property=\"og:site_name\" content=\"Docs\">"
                           "</head><body>hi</body></html>")
                .arg(title)
                .toUtf8();
        backend.on("GET", path, [page](const FakeHttpRequest&) {
            return FakeHttpReply::bytes(200, page, "text/html; charset=utf-8");
        });
    }
    QString pageUrl(const QString& path) const { return backend.httpBaseUrl() + path; }
    int fetches(const QString& path) const { return int(backend.requestsTo(path).size()); }
};

// The card's address comes from the fetched page, so it decides nothing by itself: only web,
// mail and phone links open.
TEST_F(LinkPreviewOpenTest, CardLinksOpenOnlyThroughTheSafeOpener) {
    struct Case {
        const char* name;
        QString url;
        bool launcherAnswer;
        bool launched;
        bool toast;
    };
    const Case cases[] = {
        {"javascript", QStringLiteral("javascript:alert(document.cookie)"), true, false, true},
        {"local file", QStringLiteral("file:///etc/passwd"), true, false, true},
        {"custom scheme", QStringLiteral("evilapp://run?x=1"), true, false, true},
        {"web page", QStringLiteral("https://example.com/a"), true, true, false},
        {"mail", QStringLiteral("mailto:someone@example.com"), true, true, false},
        {"nothing opens it", QStringLiteral("https://example.com/b"), false, true, true},
        {"does not parse", QStringLiteral("http://exa mple.com/"), true, false, false},
    };
    auto* content = show(paramsFor(textMessage(QStringLiteral("see"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launcher->launched.clear();
        launcher->answer = c.launcherAnswer;
        toasts.shown.clear();
        passToastRepeatWindow();
        content->openLinkPreview(c.url);
        EXPECT_EQ(launcher->launched.size(), c.launched ? 1 : 0);
        EXPECT_EQ(toasts.texts(), c.toast ? QStringList{QStringLiteral("No app found to open this")}
                                          : QStringList{});
    }
}

TEST_F(LinkPreviewOpenTest, FailedOpenIsLoggedWithoutCredentialsQueryOrFragment) {
    launcher->answer = false;
    auto* content = show(paramsFor(textMessage(QStringLiteral("see"))));
    content->openLinkPreview(
        QStringLiteral("https://user:secret@example.com/doc/1?token=abc#part"));
    const QString expected = QStringLiteral("ChatReportMessageBubble: Failed to open link preview: "
                                            "https://example.com/doc/1");
    EXPECT_TRUE(log.lines.contains(expected)) << log.lines.join(u'\n').toStdString();
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("secret")));
        EXPECT_FALSE(line.contains(QStringLiteral("token=abc")));
    }
}

TEST_F(LinkPreviewOpenTest, NewLinkFetchesOnlyAfter300MsAndOpensThroughTheCard) {
    servePage(QStringLiteral("/new"), QStringLiteral("Fresh page"));
    const QString url = pageUrl(QStringLiteral("/new"));
    auto* content = show(paramsFor(textMessage(QStringLiteral("look ") + url)));
    ASSERT_EQ(content->previewUrl(), std::optional<QString>(url));
    EXPECT_FALSE(content->previewReady());
    time.advance(299);
    QCoreApplication::processEvents();
    EXPECT_FALSE(content->previewReady());
    EXPECT_FALSE(container->exists(linkPreviewProvider(url)));
    EXPECT_EQ(content->linkPreviewCard(), nullptr);

    time.advance(1);
    EXPECT_TRUE(content->previewReady());
    ASSERT_TRUE(spinUntil([&] { return content->linkPreviewCard() != nullptr; }));
    EXPECT_EQ(content->linkPreviewCard()->titleText(), QStringLiteral("Fresh page"));
    EXPECT_EQ(content->linkPreviewCard()->siteText(), QStringLiteral("Docs"));
    EXPECT_EQ(fetches(QStringLiteral("/new")), 1);

    click(content->host(), content->linkPreviewCard()->element());
    EXPECT_EQ(launcher->launched, QStringList{url});

    // Editing hides the card.
    auto params = paramsFor(textMessage(QStringLiteral("look ") + url));
    params.isEditing = true;
    content->setInputs(params, false, {});
    EXPECT_EQ(content->linkPreviewCard(), nullptr);
}

TEST_F(LinkPreviewOpenTest, LinkFetchedByAnotherBubbleShowsAtOnce) {
    servePage(QStringLiteral("/known"), QStringLiteral("Known page"));
    const QString url = pageUrl(QStringLiteral("/known"));
    ProviderSubscription other = container->listen(linkPreviewProvider(url), [] {});
    ASSERT_TRUE(
        spinUntil([&] { return !container->read(linkPreviewProvider(url)).state().isLoading(); }));

    auto* content = show(paramsFor(textMessage(url)));
    EXPECT_FALSE(content->previewReady());
    ASSERT_NE(content->linkPreviewCard(), nullptr);
    EXPECT_EQ(content->linkPreviewCard()->titleText(), QStringLiteral("Known page"));
    EXPECT_EQ(fetches(QStringLiteral("/known")), 1);
}

TEST_F(LinkPreviewOpenTest, AChangedTextRestartsTheWaitForItsOwnLink) {
    servePage(QStringLiteral("/first"), QStringLiteral("First page"));
    servePage(QStringLiteral("/second"), QStringLiteral("Second page"));
    const QString first = pageUrl(QStringLiteral("/first"));
    const QString second = pageUrl(QStringLiteral("/second"));
    auto params = paramsFor(textMessage(QStringLiteral("see ") + first));
    auto* content = show(params);
    time.advance(200);
    params.message.content = QStringLiteral("see ") + second;
    params.message.wasEdited = true;
    content->setInputs(params, false, {});
    EXPECT_EQ(content->previewUrl(), std::optional<QString>(second));
    EXPECT_FALSE(content->previewReady());
    // 300 ms after the first text, but only 100 ms after the second.
    time.advance(100);
    EXPECT_FALSE(content->previewReady());
    time.advance(199);
    EXPECT_FALSE(content->previewReady());
    time.advance(1);
    EXPECT_TRUE(content->previewReady());
    ASSERT_TRUE(spinUntil([&] { return content->linkPreviewCard() != nullptr; }));
    EXPECT_EQ(content->linkPreviewCard()->titleText(), QStringLiteral("Second page"));
    EXPECT_FALSE(container->exists(linkPreviewProvider(first)));
    EXPECT_EQ(fetches(QStringLiteral("/first")), 0);

    // A text without a link clears the flag and arms nothing.
    params.message.content = QStringLiteral("no link now");
    content->setInputs(params, false, {});
    EXPECT_FALSE(content->previewUrl().has_value());
    EXPECT_FALSE(content->previewReady());
    EXPECT_EQ(content->linkPreviewCard(), nullptr);
}

TEST_F(LinkPreviewOpenTest, ABubbleGoneBeforeTheDelayNeverAsksForItsCard) {
    servePage(QStringLiteral("/passing"), QStringLiteral("Scrolled past"));
    const QString url = pageUrl(QStringLiteral("/passing"));
    auto* content = show(paramsFor(textMessage(url)));
    time.advance(250);
    delete content;
    time.advance(1000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(container->exists(linkPreviewProvider(url)));
    EXPECT_EQ(fetches(QStringLiteral("/passing")), 0);
}

} // namespace
