// What a reply quote and a link card show, as real widgets under the offscreen platform.
// Picture addresses point at a closed loopback port: fetches fail at once, nothing leaves
// the host.
#include "common_widget/images/common_cached_image.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "linking_content.h"
#include "quoting_content.h"
#include "test_dirs.h"

#include "framework/state/provider_container.h"

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

Attachment quotedAttachment(AttachmentType type, const QString& fileName) {
    Attachment a;
    a.id = QStringLiteral("a1");
    a.type = type;
    a.fileUrl = QStringLiteral("http://127.0.0.1:9/") +
                (fileName.isEmpty() ? QStringLiteral("blob") : fileName);
    if (!fileName.isEmpty()) {
        a.fileName = fileName;
    }
    return a;
}

class QuoteAndLinkCardTest : public ::testing::Test {
protected:
    void TearDown() override { ExternalLinkUtil::setLauncher(nullptr); }

    TestDirs dirs;
    ProviderContainer container{
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
         cannedLinkPreviews()}};
    std::shared_ptr<RecordingLinks> links = RecordingLinks::install();
};

// Where a pointer at `point` of `content` lands: a control letting clicks through passes
// them to the content.
void clickAt(QWidget* content, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* under = content->childAt(point);
    QWidget* target = under ? under : content;
    QTest::mouseClick(target, button, {}, target->mapFrom(content, point));
}

} // namespace

// The label names the quoted attachment only when there is no text to show; the voice
// placeholder counts as no text.
TEST_F(QuoteAndLinkCardTest, QuoteLabelsByAttachmentKind) {
    const QString voice = QStringLiteral("🎤 Voice message");
    const struct {
        const char* what;
        QString text;
        QList<Attachment> attachments;
        QString shown;
        bool label;
        QString glyph; // empty: a picture, or no thumbnail
    } cases[] = {
        {"photo without caption",
         "",
         {quotedAttachment(AttachmentType::image, "p.jpg")},
         "Image",
         true,
         ""},
        {"pdf",
         " ",
         {quotedAttachment(AttachmentType::file, "report.pdf")},
         "report.pdf",
         true,
         "pdf_extension"},
        {"file without a name",
         "",
         {quotedAttachment(AttachmentType::file, "")},
         "File",
         true,
         "default_extension"},
        {"video",
         "",
         {quotedAttachment(AttachmentType::video, "clip.mp4")},
         "clip.mp4",
         true,
         "mp4_extension"},
        {"unknown kind",
         "",
         {quotedAttachment(AttachmentType::unknown, "")},
         "File",
         true,
         "default_extension"},
        {"voice message",
         voice,
         {quotedAttachment(AttachmentType::audio, "v.m4a")},
         "Voice message",
         true,
         "microphone"},
        {"placeholder without audio", voice, {}, voice, false, ""},
        {"caption wins",
         "Look at this",
         {quotedAttachment(AttachmentType::image, "p.jpg")},
         "Look at this",
         false,
         ""},
        {"the first attachment names it",
         "",
         {quotedAttachment(AttachmentType::audio, "v.m4a"),
          quotedAttachment(AttachmentType::image, "p.jpg")},
         "Voice message",
         true,
         "microphone"},
        {"mentions read as names", "Hi @[Aye Chan](7)!", {}, "Hi @Aye Chan!", false, ""},
    };
    QWidget host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto content =
            quotingContent(container, QStringLiteral("Kyaw"), c.text, c.attachments, {}, &host);
        const ReplyMessageWidget& quote = *content->replyQuote();
        EXPECT_EQ(quote.previewText(), c.shown);
        EXPECT_EQ(quote.showsLabel(), c.label);
        // The label is drawn by the box; a text has a part of its own.
        EXPECT_EQ(quote.textElement() == nullptr, c.label);
        const QuoteLayout& laidOut = quote.quoteLayout();
        ASSERT_EQ(!laidOut.mediaRect().isEmpty(), !c.attachments.isEmpty());
        if (laidOut.mediaRect().isEmpty()) {
            EXPECT_EQ(quote.thumbnail(), nullptr);
            continue;
        }
        EXPECT_EQ(laidOut.mediaRect().size(), QSize(40, 40));
        if (c.glyph.isEmpty()) {
            EXPECT_TRUE(quote.thumbnail());
            EXPECT_TRUE(laidOut.glyphPath().isEmpty());
        } else {
            EXPECT_EQ(quote.thumbnail(), nullptr);
            EXPECT_TRUE(laidOut.glyphPath().contains(c.glyph)) << laidOut.glyphPath().toStdString();
        }
    }

    const AppLocalizationsMy my;
    EXPECT_EQ(ReplyQuoteBody::mediaLabel(my, quotedAttachment(AttachmentType::image, "p.jpg")),
              my.conversationTexts().reply_quote_image());
    EXPECT_NE(my.conversationTexts().reply_quote_image(), QStringLiteral("Image"));
    EXPECT_EQ(ReplyQuoteBody::mediaLabel(my, std::nullopt), std::nullopt);
}

TEST_F(QuoteAndLinkCardTest, TappingAnywhereOnTheQuoteJumpsToIt) {
    int taps = 0;
    QWidget host;
    host.resize(400, 200);
    host.show();
    const auto content = quotingContent(
        container, QStringLiteral("Kyaw"), QStringLiteral("The quoted words"), {}, [&] { ++taps; },
        &host);
    // On the text itself: the click lands on whatever is there, as a pointer's would.
    ASSERT_NE(content->replyQuote()->textElement(), nullptr);
    const QPoint onText = content->replyQuote()->textElement()->rect.center();
    QWidget* under = content->host()->childAt(onText);
    QWidget* target = under ? under : content->host();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(content->host(), onText));
    EXPECT_EQ(taps, 1);
}

TEST_F(QuoteAndLinkCardTest, SiteLabelsAndTheCardsParts) {
    const struct {
        const char* what;
        LinkPreview preview;
        QString site;
    } cases[] = {
        {"site name", {"https://github.com/org/repo", "Repo", {}, {}, "  GitHub  "}, "GitHub"},
        {"blank site name",
         {"https://www.example.com/a?b=1", {}, {}, {}, "   "},
         "www.example.com"},
        {"no site name",
         {"https://news.example.org/x", {}, {}, {}, std::nullopt},
         "news.example.org"},
        {"no host", {"mailto:someone", {}, {}, {}, {}}, ""},
        {"does not parse", {"http://exa mple.com/%zz", {}, {}, {}, {}}, "http://exa mple.com/%zz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkPreviewCard::siteLabel(c.preview), c.site) << c.what;
    }

    QWidget host;
    host.resize(500, 600);
    host.show();
    // Only an image: the site label and the picture, no title or description.
    const auto imageContent = linkingContent(
        container,
        LinkPreview{"https://example.com/p", {}, {}, " http://127.0.0.1:9/og.png ", std::nullopt},
        &host, 382);
    const LinkPreviewCard* imageOnly = imageContent->linkPreviewCard();
    ASSERT_TRUE(imageOnly);
    EXPECT_EQ(imageOnly->siteText(), "example.com");
    EXPECT_FALSE(imageOnly->siteRect().isEmpty());
    EXPECT_TRUE(imageOnly->titleRect().isEmpty());
    EXPECT_TRUE(imageOnly->descriptionRect().isEmpty());
    ASSERT_TRUE(imageOnly->image());
    EXPECT_EQ(imageOnly->image()->fullUrl(), "http://127.0.0.1:9/og.png");
    EXPECT_EQ(imageOnly->image()->decodeWidthPx(), std::optional<int>(900));
    // The picture spans the card below the site line, at 1.91 : 1.
    const QRect box = imageOnly->imageRect();
    EXPECT_EQ(box.size(), QSize(382, 200));
    EXPECT_GT(box.y(), imageOnly->siteRect().bottom());
    EXPECT_EQ(imageOnly->image()->geometry(), box);
    EXPECT_TRUE(imageOnly->image()->isVisible());
    // On the picture, which lets clicks through to the card.
    clickAt(imageContent->host(), box.center());
    EXPECT_EQ(links->launched, QStringList{"https://example.com/p"});
    // On the drawn site text, too.
    clickAt(imageContent->host(), imageOnly->siteRect().center());
    EXPECT_EQ(links->launched.size(), 2);

    // Texts trimmed; no image address, no picture.
    const auto textContent = linkingContent(
        container,
        LinkPreview{"https://example.com/q", "  Title  ", " A description. ", "  ", "Example"},
        &host);
    const LinkPreviewCard* texts = textContent->linkPreviewCard();
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->siteText(), "Example");
    EXPECT_EQ(texts->titleText(), "Title");
    EXPECT_EQ(texts->descriptionText(), "A description.");
    EXPECT_EQ(texts->image(), nullptr);
}

// The card draws its texts itself: they take the room the layout gives them, no more lines
// than allowed, and screen readers still get them.
TEST_F(QuoteAndLinkCardTest, TheCardsTextsWrapWithinTheirLinesAndReachScreenReaders) {
    const QString words = QStringLiteral("word ").repeated(80).trimmed();
    const struct {
        const char* what;
        LinkPreview preview;
        QString name;
        QString description;
    } cases[] = {
        {"all three",
         {"https://example.com/a", "A title", "What the page says.", {}, "Example"},
         "A title",
         "Example\nWhat the page says."},
        {"no title: the site names it",
         {"https://example.com/b", {}, "What the page says.", {}, "Example"},
         "Example",
         "What the page says."},
        {"long texts",
         {"https://example.com/c", words, words, {}, "Example"},
         words,
         "Example\n" + words},
    };
    QWidget host;
    host.resize(600, 800);
    host.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto content = linkingContent(container, c.preview, &host);
        const LinkPreviewCard* card = content->linkPreviewCard();
        ASSERT_TRUE(card);
        // The content's tree holds the card as a link, named and described.
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(content->host());
        ASSERT_TRUE(tree);
        QAccessibleInterface* accessible = nullptr;
        for (int i = 0; i < tree->childCount() && !accessible; ++i) {
            if (tree->child(i)->role() == QAccessible::Link) {
                accessible = tree->child(i);
            }
        }
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
        EXPECT_EQ(accessible->text(QAccessible::Description), c.description);
        EXPECT_EQ(accessible->rect(),
                  QRect(content->host()->mapToGlobal(card->element()->rect.topLeft()),
                        card->element()->rect.size()));

        // Asking for another width first must not change what a width measures.
        const int wide = card->heightForWidth(300);
        const int narrow = card->heightForWidth(180);
        EXPECT_GE(narrow, wide);
        EXPECT_EQ(card->heightForWidth(300), wide);
        const QRect cardBox = card->element()->rect;
        ASSERT_EQ(cardBox.width(), 300);

        // Each text keeps to its lines: at most two of the title, three and a bit of the
        // description (its line height is 1.3).
        const QFont titleFont = [&] {
            QFont font = content->host()->font();
            font.setPixelSize(14);
            return font;
        }();
        const int titleLine = QFontMetrics(titleFont).height();
        EXPECT_LE(card->titleRect().height(), 2 * titleLine + 1);
        if (c.preview.title == words) {
            EXPECT_GT(card->titleRect().height(), titleLine);
        }
        // Top to bottom, without overlapping, inside the card.
        int below = cardBox.top();
        for (const QRect& shown : {card->siteRect(), card->titleRect(), card->descriptionRect()}) {
            if (!shown.isEmpty()) {
                EXPECT_GE(shown.top(), below);
                below = shown.bottom() + 1;
            }
        }
        EXPECT_LT(below, cardBox.bottom());

        // Drawn within their boxes: below the description only the card's fill shows.
        QImage shot(content->host()->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::white);
        content->host()->render(&shot);
        const QRect description = card->descriptionRect();
        bool textDrawn = false;
        for (int y = description.top(); y <= description.bottom() && !textDrawn; ++y) {
            for (int x = description.left(); x <= description.right(); ++x) {
                textDrawn = textDrawn || shot.pixel(x, y) != shot.pixel(description.left() - 1, y);
            }
        }
        EXPECT_TRUE(textDrawn);
        const QRgb fill = shot.pixel(description.left(), description.bottom() + 2);
        for (int y = description.bottom() + 1; y < cardBox.bottom(); ++y) {
            for (int x = description.left(); x <= description.right(); ++x) {
                ASSERT_EQ(shot.pixel(x, y), fill) << x << "," << y;
            }
        }
    }
}

// The quote draws the sender's name itself, above the quoted text, elided to its room; screen
// readers get the whole name as the quote's.
TEST_F(QuoteAndLinkCardTest, TheQuoteDrawsItsSenderAboveTheTextAndNamesItForScreenReaders) {
    const struct {
        const char* what;
        QString sender;
        bool elided;
    } cases[] = {
        {"short name", QStringLiteral("Kyaw"), false},
        {"long name", QStringLiteral("Aye Chan Moe ").repeated(8).trimmed(), true},
    };
    QWidget host;
    host.resize(400, 200);
    host.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto content =
            quotingContent(container, c.sender, QStringLiteral("The quoted words"), {}, {}, &host);
        const ReplyMessageWidget& quote = *content->replyQuote();
        EXPECT_EQ(quote.senderText() != c.sender, c.elided);
        EXPECT_EQ(quote.senderText().endsWith(QChar(0x2026)), c.elided);
        EXPECT_EQ(quote.box()->name(), c.sender);

        const QRect sender = quote.senderRect();
        ASSERT_FALSE(sender.isEmpty());
        ASSERT_NE(quote.textElement(), nullptr);
        EXPECT_LT(sender.bottom(), quote.textElement()->rect.top());
        QImage shot(content->host()->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::white);
        content->host()->render(&shot);
        // Something other than the quote's fill is drawn where the name is.
        const QRgb fill = shot.pixel(sender.right(), sender.top());
        bool drawn = false;
        for (int y = sender.top(); y <= sender.bottom() && !drawn; ++y) {
            for (int x = sender.left(); x <= sender.right() && !drawn; ++x) {
                drawn = shot.pixel(x, y) != fill;
            }
        }
        EXPECT_TRUE(drawn);
    }
}

// Cards of the same text share their measures only in the same font: a card whose font
// spreads the letters wraps into more lines, whether it is made so or changes later.
TEST_F(QuoteAndLinkCardTest, CardsOfTheSameTextMeasureByTheirOwnFont) {
    const LinkPreview preview{"https://example.com/w",
                              "A title that takes most of a line",
                              "A description that needs a second line at this width.",
                              {},
                              "Example"};
    QWidget host;
    host.resize(600, 800);
    QFont spread = host.font();
    spread.setLetterSpacing(QFont::AbsoluteSpacing, 6);

    const auto plain = linkingContent(container, preview, &host);
    const int plainHeight = plain->linkPreviewCard()->heightForWidth(260);
    const auto wide = linkingContent(container, preview, &host);
    wide->host()->setFont(spread);
    const int wideHeight = wide->linkPreviewCard()->heightForWidth(260);
    EXPECT_GT(wideHeight, plainHeight);
    // Made after the spread one, a plain card still measures as plain.
    const auto later = linkingContent(container, preview, &host);
    EXPECT_EQ(later->linkPreviewCard()->heightForWidth(260), plainHeight);
    // A card whose content changes its font measures anew, as one made with that font.
    later->host()->setFont(spread);
    EXPECT_EQ(later->linkPreviewCard()->heightForWidth(260), wideHeight);
    // And lays out again where it stands.
    QApplication::processEvents();
    EXPECT_EQ(later->linkPreviewCard()->cardLayout().size(),
              wide->linkPreviewCard()->cardLayout().size());
}
