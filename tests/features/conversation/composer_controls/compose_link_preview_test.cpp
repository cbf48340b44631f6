/*
 * Types text into a composer's link notifier and checks the card that ComposeLinkPreview draws for
 * the address found in it. The fixture replaces the page lookup with a fake that reads its answers
 * from one shared script, so a test fills in the script before it types the address. Typing then
 * moves the virtual clock by the debounce time, which publishes the address, and a turn of the
 * event loop lets the lookup answer reach the card. An address marked as held stays loading until
 * the test releases the gate.
 */
#include "composer_controls_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_image.h"
#include "features/conversation/presentation/providers/compose_link_preview_notifier.h"
#include "features/conversation/presentation/providers/link_preview_providers.h"
#include "features/conversation/presentation/widgets/composer/compose_link_preview.h"

#include <QApplication>
#include <QCoroTask>
#include <QHash>
#include <QSet>

#include <stdexcept>

namespace {

// What the fake lookup answers for an address: a card, nothing, or a failure; `held`
// addresses wait for the test to let them through.
struct ScriptedLookups {
    // An address that was never added reads the same as one added with no card, since QHash gives
    // a default, empty optional for a missing key.
    QHash<QString, std::optional<LinkPreview>> cards;
    QSet<QString> failing;
    QSet<QString> held;
    // Starts with no permits, so a held lookup waits until the test calls release().
    LinkPreviewFetchGate heldGate{0};
};

class ScriptedLinkPreviewNotifier final : public LinkPreviewNotifier {
public:
    ScriptedLinkPreviewNotifier(const QString& url, ScriptedLookups* script)
        : LinkPreviewNotifier(url), url_(url), script_(script) {}

protected:
    QCoro::Task<std::optional<LinkPreview>> build(Ref&) override {
        // The pointer and the address are copied into the coroutine's frame before it can suspend,
        // so the code after the wait does not touch this notifier's members.
        ScriptedLookups* script = script_;
        const QString url = url_;
        if (script->held.contains(url)) {
            LinkPreviewFetchGate::Acquire permit = script->heldGate.acquire();
            co_await permit;
        }
        // Failures and cards are looked up after the wait, so a held address is answered with what
        // the script says at release time. Failing wins over a card for the same address.
        if (script->failing.contains(url)) {
            // Thrown inside a coroutine, this ends up in the task and reaches whoever awaits it as
            // a failed lookup.
            throw std::runtime_error("HTTP 500");
        }
        const std::optional<LinkPreview> card = script->cards.value(url);
        co_return card;
    }

private:
    QString url_;
    ScriptedLookups* script_;
};

// Stores the values as they are, without trimming, so that padded and blank texts reach the card
// untouched.
LinkPreview card(const QString& url, std::optional<QString> title,
                 std::optional<QString> description, std::optional<QString> image,
                 std::optional<QString> site) {
    LinkPreview preview;
    preview.url = url;
    preview.title = std::move(title);
    preview.description = std::move(description);
    preview.imageUrl = std::move(image);
    preview.siteName = std::move(site);
    return preview;
}

class ComposeLinkPreviewTest : public ComposerControlsTest {
protected:
    // The override is registered before the base SetUp, and the card is made after it because it
    // needs the container. Each address gets its own fake notifier, all of them reading the same
    // script.
    void SetUp() override {
        extraOverrides.push_back(linkPreviewProvider.overrideWith([this](const QString& url) {
            return std::make_unique<ScriptedLinkPreviewNotifier>(url, &script);
        }));
        ComposerControlsTest::SetUp();
        preview = place(new ComposeLinkPreview(*container, key));
    }

    // Types the composer's text and lets the link settle.
    void type(const QString& text) {
        // Replaces the whole text instead of adding to it. The clock moves by the notifier's own
        // debounce constant, so the helper keeps working if that value changes.
        container->read(composeLinkPreviewProvider(key)).onTextChanged(text);
        time.advance(ComposeLinkPreviewNotifier::debounceMs);
        QApplication::processEvents();
    }

    ScriptedLookups script;
    const ComposerKey key{QString::fromLatin1(ComposerKey::desktopScope), QStringLiteral("room")};
    ComposeLinkPreview* preview = nullptr;
};

} // namespace

TEST_F(ComposeLinkPreviewTest, TheCardShowsWhatThePageGivesAndHidesWhenItGivesNothing) {
    struct Case {
        const char* name;
        QString url;
        std::optional<LinkPreview> answer;
        bool fails;
        // Empty site: no card shown.
        QString site;
        QString title;
        QString description;
        QString thumbnail;
    };
    // The cases trace the fallbacks. Without a title the full address stands in, and without a
    // site name, or with one of spaces only, the host does. Texts are trimmed, so "  Big news " is
    // shown as "Big news". One card serves all cases in turn, so the order matters: the case with
    // no answer comes after a visible card and has to hide it.
    const Case cases[] = {
        {"only a picture",
         QStringLiteral("https://photos.example.com/p/1"),
         card(QStringLiteral("https://photos.example.com/p/1"), std::nullopt, std::nullopt,
              QStringLiteral("https://cdn.example.com/p1.jpg"), std::nullopt),
         false,
         QStringLiteral("photos.example.com"),
         QStringLiteral("https://photos.example.com/p/1"),
         {},
         QStringLiteral("https://cdn.example.com/p1.jpg")},
        {"everything, padded",
         QStringLiteral("https://news.example.org/a"),
         card(QStringLiteral("https://news.example.org/a"), QStringLiteral("  Big news "),
              QStringLiteral(" What happened\n"), std::nullopt, QStringLiteral(" The News ")),
         false,
         QStringLiteral("The News"),
         QStringLiteral("Big news"),
         QStringLiteral("What happened"),
         {}},
        {"blank site name",
         QStringLiteral("https://blog.example.net/post"),
         card(QStringLiteral("https://blog.example.net/post"), QStringLiteral("Post"), std::nullopt,
              std::nullopt, QStringLiteral("   ")),
         false,
         QStringLiteral("blog.example.net"),
         QStringLiteral("Post"),
         {},
         {}},
        {"nothing to show",
         QStringLiteral("https://empty.example.com/x"),
         std::nullopt,
         false,
         {},
         {},
         {},
         {}},
        {"failed lookup",
         QStringLiteral("https://down.example.com/x"),
         std::nullopt,
         true,
         {},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failing case gets an empty card entry here as well, which has no effect because the
        // fake checks for failures first.
        script.cards.insert(c.url, c.answer);
        if (c.fails) {
            script.failing.insert(c.url);
        }
        type(QStringLiteral("look at ") + c.url + QStringLiteral(" please"));
        // The address is published even if its lookup finds nothing or fails, and without the
        // words around it. ASSERT is used because the checks on the card mean nothing for a
        // different address.
        ASSERT_EQ(container->read(composeLinkPreviewProvider(key)).state(),
                  std::optional<QString>(c.url));
        EXPECT_EQ(preview->isVisible(), !c.site.isEmpty());
        if (c.site.isEmpty()) {
            EXPECT_EQ(preview->shownPreview(), std::nullopt);
            continue;
        }
        EXPECT_EQ(preview->siteLabel()->fullText(), c.site);
        EXPECT_EQ(preview->titleLabel()->fullText(), c.title);
        EXPECT_EQ(preview->descriptionLabel()->fullText(), c.description);
        EXPECT_EQ(preview->descriptionLabel()->isVisible(), !c.description.isEmpty());
        if (c.thumbnail.isEmpty()) {
            // The second case follows one with a picture, so the old thumbnail must be gone and
            // not merely hidden.
            EXPECT_EQ(preview->thumbnail(), nullptr);
        } else {
            ASSERT_NE(preview->thumbnail(), nullptr);
            EXPECT_EQ(preview->thumbnail()->fullUrl(), c.thumbnail);
            EXPECT_EQ(preview->thumbnail()->decodeWidthPx(),
                      std::optional<int>(ComposeLinkPreview::kThumbnailDecodeWidth));
            EXPECT_EQ(preview->thumbnail()->size(), QSize(40, 40));
        }
    }
    // No link left: no card.
    type(QStringLiteral("never mind"));
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(ComposeLinkPreviewTest, NothingShowsWhileThePageIsStillLoading) {
    const QString url = QStringLiteral("https://slow.example.com/page");
    script.cards.insert(
        url, card(url, QStringLiteral("Slow page"), std::nullopt, std::nullopt, std::nullopt));
    // Marked before typing, since the fake checks for held addresses as soon as its lookup starts.
    script.held.insert(url);
    type(QStringLiteral("see ") + url);
    // Proves that the lookup was started, so the card is hidden because of the wait and not
    // because nobody asked for the page.
    ASSERT_TRUE(container->exists(linkPreviewProvider(url)));
    EXPECT_TRUE(container->read(linkPreviewProvider(url)).state().isLoading());
    EXPECT_FALSE(preview->isVisible());

    script.heldGate.release();
    QApplication::processEvents();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->titleLabel()->fullText(), QStringLiteral("Slow page"));
}

TEST_F(ComposeLinkPreviewTest, ADismissedCardStaysHiddenForItsLinkUntilTheComposerClears) {
    const QString first = QStringLiteral("https://one.example.com/a");
    const QString second = QStringLiteral("https://two.example.com/b");
    script.cards.insert(first, card(first, QStringLiteral("One"), {}, {}, {}));
    script.cards.insert(second, card(second, QStringLiteral("Two"), {}, {}, {}));
    type(first);
    ASSERT_TRUE(preview->isVisible());

    click(preview->closeButton());
    QApplication::processEvents();
    EXPECT_FALSE(preview->isVisible());
    // The text changes but the address stays the same, so the dismissal still holds.
    type(first + QStringLiteral(" is the one"));
    EXPECT_FALSE(preview->isVisible());

    // A dismissal counts for one address only, so a different link gets its card at once.
    type(second + QStringLiteral(" instead"));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->titleLabel()->fullText(), QStringLiteral("Two"));

    // After sending, the dismissed link is previewed again.
    container->read(composeLinkPreviewProvider(key)).clear();
    // Typing the first address again shows its card only because clear() has dropped the dismissal
    // along with the text.
    type(first);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->titleLabel()->fullText(), QStringLiteral("One"));
}
