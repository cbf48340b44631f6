// What a reply quote and a link card show, as real widgets under the offscreen platform.
// Picture addresses point at a closed loopback port: fetches fail at once, nothing leaves
// the host.
#include "common_widget/images/common_cached_image.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "l10n/app_localizations.h"
#include "test_dirs.h"

#include "framework/state/provider_container.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An empty name leaves fileName unset, not empty, so the label has to come from somewhere else;
// the address then ends in "blob".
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

// The in-memory store keeps the container away from the platform's own secure storage. dirs is
// declared first, so it is in place before the container is built and is destroyed after it.
class QuoteAndLinkCardTest : public ::testing::Test {
protected:
    TestDirs dirs;
    ProviderContainer container{
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())}};
};

} // namespace

// The label names the quoted attachment only when there is no text to show; the voice
// placeholder counts as no text.
TEST_F(QuoteAndLinkCardTest, QuoteLabelsByAttachmentKind) {
    // These words give way to a label when an audio attachment comes with them; with no attachment
    // they are shown as ordinary text, emoji included.
    const QString voice = QStringLiteral("🎤 Voice message");
    // Text wins over attachments unless it is blank, so the " " in the pdf row counts as none.
    // Without text the first attachment decides: an image or audio gives the name of its kind, a
    // file or video its file name, and a file or unknown kind without a name gives "File".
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReplyMessageWidget quote(container, QStringLiteral("Kyaw"), c.text, c.attachments, {}, {});
        EXPECT_EQ(quote.previewText(), c.shown);
        EXPECT_EQ(quote.body()->showsLabel(), c.label);
        // media() must be set exactly when there are attachments, whether text or a label is
        // shown: the caption row has both its text and a picture.
        ASSERT_EQ(quote.media() != nullptr, !c.attachments.isEmpty());
        if (!quote.media()) {
            continue;
        }
        EXPECT_EQ(quote.media()->size(), QSize(40, 40));
        // Rows without attachments have left this pass by now, so an empty glyph here means a
        // picture and not a missing thumbnail.
        if (c.glyph.isEmpty()) {
            EXPECT_TRUE(qobject_cast<CommonCachedImage*>(quote.thumbnail()));
        } else {
            EXPECT_TRUE(quote.media()->glyphPath().contains(c.glyph))
                << quote.media()->glyphPath().toStdString();
        }
    }

    const AppLocalizationsMy my;
    EXPECT_EQ(ReplyQuoteBody::mediaLabel(my, quotedAttachment(AttachmentType::image, "p.jpg")),
              my.reply_quote_image());
    // Makes sure the Burmese text differs from the English one; if they were equal, the check
    // above would pass even with the localisation ignored.
    EXPECT_NE(my.reply_quote_image(), QStringLiteral("Image"));
    EXPECT_EQ(ReplyQuoteBody::mediaLabel(my, std::nullopt), std::nullopt);
}

TEST_F(QuoteAndLinkCardTest, TappingAnywhereOnTheQuoteJumpsToIt) {
    int taps = 0;
    QWidget host;
    host.resize(400, 200);
    auto* quote = new ReplyMessageWidget(
        container, QStringLiteral("Kyaw"), QStringLiteral("The quoted words"), {}, [&] { ++taps; },
        {}, &host);
    quote->setGeometry(0, 0, 300, 70);
    host.show();
    QApplication::processEvents();
    // On the text itself: the click lands on whatever is there, as a pointer's would.
    const QPoint onText = quote->body()->mapTo(quote, quote->body()->rect().center());
    // childAt gives null when no child covers the point, and the click then goes to the quote
    // itself. mouseClick delivers to the widget it is given, so the position is converted into
    // that widget's coordinates.
    QWidget* under = quote->childAt(onText);
    QWidget* target = under ? under : quote;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(quote, onText));
    // One click must count once, even if it travels from a child up to the quote.
    EXPECT_EQ(taps, 1);
}

TEST_F(QuoteAndLinkCardTest, SiteLabelsAndTheCardsParts) {
    // The site name is trimmed and used if anything is left, so "  GitHub  " gives "GitHub". A
    // blank or absent one falls back to the host of the address. A mailto address has no host, so
    // its label is empty, while an address that does not parse is shown as it stands.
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
    int taps = 0;
    // Only an image: the site label and the picture, no title or description.
    auto* imageOnly = new LinkPreviewCard(
        container,
        LinkPreview{"https://example.com/p", {}, {}, " http://127.0.0.1:9/og.png ", std::nullopt},
        [&] { ++taps; }, &host);
    imageOnly->setGeometry(0, 0, 382, 300);
    QApplication::processEvents();
    EXPECT_EQ(imageOnly->siteLabelWidget()->text(), "example.com");
    EXPECT_FALSE(imageOnly->titleLabel()->isVisible());
    EXPECT_FALSE(imageOnly->descriptionLabel()->isVisible());
    ASSERT_TRUE(imageOnly->image());
    // The preview's image address has a space at both ends, and the card must drop them before
    // handing it to the image widget.
    EXPECT_EQ(imageOnly->image()->fullUrl(), "http://127.0.0.1:9/og.png");
    EXPECT_EQ(imageOnly->image()->decodeWidthPx(), std::optional<int>(900));
    QWidget* box = imageOnly->image()->parentWidget();
    // The picture box derives its height from its width: at the card's 382 pixels it must ask for
    // 200.
    EXPECT_EQ(box->heightForWidth(382), 200);
    QTest::mouseClick(imageOnly, Qt::LeftButton, {}, QPoint(20, 250));
    EXPECT_EQ(taps, 1);

    // Texts trimmed; no image address, no picture.
    auto* texts = new LinkPreviewCard(
        container,
        LinkPreview{"https://example.com/q", "  Title  ", " A description. ", "  ", "Example"}, {},
        &host);
    EXPECT_EQ(texts->titleLabel()->text(), "Title");
    EXPECT_EQ(texts->descriptionLabel()->text(), "A description.");
    // An image address of two spaces is blank, so it is treated like a missing one and no picture
    // widget is made.
    EXPECT_EQ(texts->image(), nullptr);
}
