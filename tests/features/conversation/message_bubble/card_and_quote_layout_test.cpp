// The link card and the reply quote as painted layouts: what each part answers to a click,
// what screen readers get, how long texts in English and Myanmar keep to their lines, and that
// their looks come from the theme. Picture addresses point at a closed loopback port: fetches
// fail at once, nothing leaves the host.
#include "common_widget/images/common_cached_image.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/link_card_layout.h"
#include "features/conversation/presentation/widgets/bubble/quote_layout.h"
#include "features/conversation/presentation/widgets/bubble/shaped_text_lines.h"
#include "l10n/app_localizations.h"
#include "linking_content.h"
#include "quoting_content.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/theme_controller.h"
#include "test_dirs.h"

#include "framework/state/provider_container.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kMyanmar = QStringLiteral("မင်္ဂလာပါ ခင်ဗျာ");

Attachment attachmentOf(AttachmentType type, const QString& fileName) {
    Attachment a;
    a.id = QStringLiteral("a1");
    a.type = type;
    a.fileUrl = QStringLiteral("http://127.0.0.1:9/") + fileName;
    a.fileName = fileName;
    return a;
}

LinkPreview fullPreview() {
    return {"https://docs.example/q4", "Quarterly report", "Figures and notes for the quarter",
            "http://127.0.0.1:9/og.png", "Docs"};
}

MessageRowLook lightLook() {
    return MessageRowLook::from(AppTheme::lightTheme(), QApplication::font());
}

QuotedMessage quotedOf(const QString& sender, const QString& text,
                       const QList<Attachment>& attachments = {}) {
    return QuotedMessage::of(AppLocalizationsEn(), sender, text, attachments);
}

QImage painted(const QSize& size, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paint(painter);
    }
    return image;
}

// A row holding a card below a quote, as the row's layout will hold them.
class CardAndQuoteRow final : public QWidget {
    Q_OBJECT
public:
    CardAndQuoteRow(LinkCardElement card, QuoteElement quote)
        : card_(std::move(card)), quote_(std::move(quote)), host_(this, [this] {
              return std::vector<MessageLayoutElement*>{&quote_, &card_};
          }) {
        static const bool registered = [] {
            MessageElementHost::registerHostClass("CardAndQuoteRow", [](QWidget* widget) {
                return &static_cast<CardAndQuoteRow*>(widget)->host_;
            });
            return true;
        }();
        Q_UNUSED(registered);
        quote_.placeAt(QPoint(10, 4));
        card_.placeAt(QPoint(10, 4 + quote_.quote().size().height()));
        host_.relaidOut();
        resize(card_.card().width() + 20, card_.rect.bottom() + 5);
    }
    LinkCardElement& card() { return card_; }
    QuoteElement& quote() { return quote_; }

protected:
    bool event(QEvent* event) override { return host_.handle(event) || QWidget::event(event); }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        host_.paint(painter, event->rect(), MessageRowLook::of(this));
    }

private:
    LinkCardElement card_;
    QuoteElement quote_;
    MessageElementHost host_;
};

class CardAndQuoteLayoutTest : public ::testing::Test {
protected:
    void TearDown() override {
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        ExternalLinkUtil::setLauncher(nullptr);
    }

    TestDirs dirs;
    ProviderContainer container{
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
         cannedLinkPreviews()}};
    std::shared_ptr<RecordingLinks> links = RecordingLinks::install();
};

// The link's card in the content's tree for screen readers.
QAccessibleInterface* cardInTree(QWidget* content) {
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(content);
    for (int i = 0; tree && i < tree->childCount(); ++i) {
        if (tree->child(i)->role() == QAccessible::Link) {
            return tree->child(i);
        }
    }
    return nullptr;
}

} // namespace

// Every part of the card opens its link; the gap above the card and what lies outside it do
// not. The bubble's content painting it answers a real click the same way.
TEST_F(CardAndQuoteLayoutTest, EachPartOfTheCardAnswersItsAction) {
    const LinkCardLayout card(fullPreview(), 300, lightLook());
    ASSERT_FALSE(card.titleRect().isEmpty());
    ASSERT_FALSE(card.descriptionRect().isEmpty());
    ASSERT_FALSE(card.imageRect().isEmpty());
    using Action = LinkCardLayout::Action;
    const struct {
        const char* what;
        QPoint at;
        Action action;
    } cases[] = {
        {"site", card.siteRect().center(), Action::open},
        {"title", card.titleRect().center(), Action::open},
        {"description", card.descriptionRect().center(), Action::open},
        {"picture", card.imageRect().center(), Action::open},
        {"bar", QPoint(1, card.titleRect().center().y()), Action::open},
        {"padding right of the texts", QPoint(card.width() - 3, card.siteRect().center().y()),
         Action::open},
        {"gap above the card", QPoint(card.width() / 2, LinkCardLayout::gapAbovePx / 2),
         Action::none},
        {"right of the card", QPoint(card.width() + 2, card.cardRect().center().y()), Action::none},
        {"below the card", QPoint(card.width() / 2, card.size().height() + 2), Action::none},
    };

    QWidget host;
    host.resize(500, 600);
    host.show();
    const auto content = linkingContent(container, fullPreview(), &host);
    const LinkPreviewCard& shown = *content->linkPreviewCard();
    ASSERT_EQ(shown.cardLayout().size(), card.size());
    const QPoint origin = shown.origin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(card.hitTest(c.at), c.action);
        const QPoint at = c.at + origin;
        if (!content->host()->rect().contains(at)) {
            continue;
        }
        // Where a pointer lands: the picture lets clicks through to the content.
        QWidget* under = content->host()->childAt(at);
        QWidget* target = under ? under : content->host();
        const qsizetype before = links->launched.size();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(content->host(), at));
        EXPECT_EQ(links->launched.size() - before, c.action == Action::open ? 1 : 0);
    }
    // Only the left button opens.
    const qsizetype before = links->launched.size();
    QTest::mouseClick(content->host(), Qt::RightButton, {}, shown.titleRect().center());
    EXPECT_EQ(links->launched.size(), before);
    // Tab reaches the card, and Enter opens it.
    content->host()->setFocus(Qt::OtherFocusReason);
    const std::vector<MessageLayoutElement*> stops = content->elementHost().stops();
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back(), shown.element());
    ASSERT_TRUE(content->elementHost().focusElement(shown.element(), Qt::TabFocusReason));
    QTest::keyClick(content->host(), Qt::Key_Return);
    EXPECT_EQ(links->launched.size(), before + 1);
    EXPECT_EQ(links->launched.back(), fullPreview().url);
}

// The card painted by the bubble's content draws, in light and dark, pixel for pixel what
// its control drew: the card's layout at the width the content gives it, at the place the
// control stood (below the section's gap); the picture stays a control at the card's box.
TEST_F(CardAndQuoteLayoutTest, ThePaintedCardMatchesWhatItsControlDrewInBothThemes) {
    const QString words = QStringLiteral("quarterly figures and notes ").repeated(12).trimmed();
    const struct {
        const char* what;
        LinkPreview preview;
        int width;
    } cases[] = {
        {"all and a picture", fullPreview(), 300},
        {"no title", {"https://docs.example/a", {}, "Notes for the team", {}, "Docs"}, 300},
        {"only a picture", {"https://docs.example/p", {}, {}, "http://127.0.0.1:9/p.png", {}}, 260},
        {"long texts, narrow", {"https://docs.example/l", words, words, {}, words}, 220},
        {"Myanmar", {"https://docs.example/m", kMyanmar, kMyanmar, {}, kMyanmar}, 300},
    };
    QWidget host;
    host.resize(500, 900);
    host.show();
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        QApplication::processEvents();
        const QColor under = ThemeController::themeOf(&host).colorScheme.surface;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mode == AppThemeMode::dark ? ", dark" : ""));
            const auto content = linkingContent(container, c.preview, &host, c.width);
            const LinkPreviewCard* card = content->linkPreviewCard();
            ASSERT_TRUE(card);
            const LinkCardLayout reference(c.preview, c.width, MessageRowLook::of(content->host()));
            ASSERT_EQ(card->cardLayout().size(), reference.size());
            const QRect area(card->origin(), reference.size());
            ASSERT_TRUE(content->host()->rect().contains(area));

            QImage shown(area.size(), QImage::Format_ARGB32_Premultiplied);
            shown.fill(under);
            content->host()->render(&shown, QPoint(), QRegion(area), QWidget::DrawChildren);
            QImage drawn(area.size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(under);
            {
                QPainter painter(&drawn);
                reference.paint(painter, QPoint(0, 0));
            }
            if (card->image()) {
                // The picture, still loading here: its place is compared.
                EXPECT_EQ(card->image()->geometry(),
                          reference.imageRect().translated(area.topLeft()));
                for (QImage* image : {&shown, &drawn}) {
                    QPainter(image).fillRect(reference.imageRect(), Qt::magenta);
                }
            }
            EXPECT_EQ(shown, drawn);
        }
    }
}

// Every part of the quote jumps to the quoted message, the gap below the box does not, and a
// quote nobody listens to answers nothing.
TEST_F(CardAndQuoteLayoutTest, EachPartOfTheQuoteAnswersItsAction) {
    const QuoteLayout quote(
        quotedOf("Kyaw", "", {attachmentOf(AttachmentType::file, "report.pdf")}), 300, lightLook());
    ASSERT_FALSE(quote.mediaRect().isEmpty());
    using Action = QuoteLayout::Action;
    const struct {
        const char* what;
        QPoint at;
        Action action;
    } cases[] = {
        {"sender", quote.senderRect().center(), Action::jump},
        {"label", quote.textRect().center(), Action::jump},
        {"thumbnail", quote.mediaRect().center(), Action::jump},
        {"bar", QPoint(1, quote.boxRect().center().y()), Action::jump},
        {"gap below the box", QPoint(quote.width() / 2, quote.size().height() - 2), Action::none},
        {"right of the box", QPoint(quote.width() + 2, quote.boxRect().center().y()), Action::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(quote.hitTest(c.at), c.action);
        EXPECT_EQ(quote.hitTest(c.at, false), Action::none);
    }

    // The bubble's content painting it, quoting text (a part of its own draws it) and a
    // picture (a control letting clicks through).
    QWidget host;
    host.resize(500, 300);
    host.show();
    int taps = 0;
    const auto content = quotingContent(
        container, QStringLiteral("Kyaw"), QStringLiteral("Look at @[Aye Chan](7) here"),
        {attachmentOf(AttachmentType::image, "p.jpg")}, [&] { ++taps; }, &host);
    const ReplyMessageWidget& painted = *content->replyQuote();
    const QuoteLayout& shown = painted.quoteLayout();
    const QPoint origin = painted.area().topLeft();
    ASSERT_TRUE(painted.textElement());
    ASSERT_TRUE(painted.thumbnail());
    EXPECT_EQ(painted.textElement()->rect, shown.textRect().translated(origin));
    EXPECT_EQ(painted.thumbnail()->geometry(), shown.mediaRect().translated(origin));
    for (const QPoint at : {shown.senderRect().center(), shown.textRect().center(),
                            shown.mediaRect().center(), QPoint(1, shown.boxRect().center().y())}) {
        // Where a pointer would land: the picture, which lets clicks through, or the content.
        const QPoint point = at + origin;
        QWidget* under = content->host()->childAt(point);
        QWidget* target = under ? under : content->host();
        const int before = taps;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(content->host(), point));
        EXPECT_EQ(taps - before, 1) << at.x() << "," << at.y();
    }
    const int before = taps;
    QTest::mouseClick(content->host(), Qt::LeftButton, {},
                      QPoint(150, painted.area().bottom() - 1));
    EXPECT_EQ(taps, before);
}

// Screen readers: the card by its title (else its site) with the rest as its description and
// the address as its tooltip; the quote by its sender with what it quotes as its description.
TEST_F(CardAndQuoteLayoutTest, CardAndQuoteNameThemselvesToScreenReaders) {
    const struct {
        const char* what;
        LinkPreview preview;
        QString name;
        QString description;
    } cards[] = {
        {"all", fullPreview(), "Quarterly report", "Docs\nFigures and notes for the quarter"},
        {"no title", {"https://docs.example/a", {}, "Notes", {}, "Docs"}, "Docs", "Notes"},
        {"host for a site", {"https://docs.example/b", {}, {}, {}, {}}, "docs.example", ""},
        {"Myanmar",
         {"https://docs.example/m", kMyanmar, kMyanmar, {}, kMyanmar},
         kMyanmar,
         kMyanmar + "\n" + kMyanmar},
    };
    QWidget host;
    host.resize(500, 600);
    host.show();
    for (const auto& c : cards) {
        SCOPED_TRACE(c.what);
        const LinkCardLayout card(c.preview, 300, lightLook());
        EXPECT_EQ(card.accessibleName(), c.name);
        EXPECT_EQ(card.accessibleDescription(), c.description);
        EXPECT_EQ(card.toolTip(), c.preview.url);
        // The content's tree holds the card as a link, whether or not a screen reader ran
        // when the row was built.
        const auto content = linkingContent(container, c.preview, &host);
        if (!c.preview.hasContent()) {
            // Nothing to show but the address: no card under the text.
            EXPECT_EQ(content->linkPreviewCard(), nullptr);
            EXPECT_EQ(cardInTree(content->host()), nullptr);
            continue;
        }
        QAccessibleInterface* accessible = cardInTree(content->host());
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
        EXPECT_EQ(accessible->text(QAccessible::Description), c.description);
        EXPECT_EQ(content->linkPreviewCard()->element()->toolTip(), c.preview.url);
    }

    const struct {
        const char* what;
        QString sender;
        QString text;
        QList<Attachment> attachments;
        QString description;
    } quotes[] = {
        {"text with a mention", "Kyaw", "Hi @[Aye Chan](7)!", {}, "Hi @Aye Chan!"},
        {"a file", "Kyaw", "", {attachmentOf(AttachmentType::file, "report.pdf")}, "report.pdf"},
        {"Myanmar", kMyanmar, kMyanmar, {}, kMyanmar},
    };
    for (const auto& c : quotes) {
        SCOPED_TRACE(c.what);
        const auto content = quotingContent(container, c.sender, c.text, c.attachments, {}, &host);
        const QuoteLayout& quote = content->replyQuote()->quoteLayout();
        EXPECT_EQ(quote.accessibleName(), c.sender);
        EXPECT_EQ(quote.accessibleDescription(), c.description);
        // The content's tree holds the quote by its sender, with what it quotes.
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(content->host());
        ASSERT_TRUE(tree);
        bool found = false;
        for (int i = 0; i < tree->childCount() && !found; ++i) {
            QAccessibleInterface* child = tree->child(i);
            found = child->text(QAccessible::Name) == c.sender &&
                    child->text(QAccessible::Description) == c.description;
        }
        EXPECT_TRUE(found);
    }
}

// Long texts keep to their lines in both scripts: the site and the sender on one line with an
// ellipsis, the title on two, the description on three and a bit (its line height is 1.3),
// and no more of a text is shaped than shows.
TEST_F(CardAndQuoteLayoutTest, LongTextsElideAndClampInEnglishAndMyanmar) {
    const MessageRowLook look = lightLook();
    const int titleMax = int(std::ceil(QFontMetricsF(look.card.titleFont).height() * 2));
    const int descriptionMax =
        int(std::ceil(QFontMetricsF(look.card.descriptionFont).height() * 1.3 * 3));
    const QChar ellipsis(0x2026);
    for (const QString& words : {QStringLiteral("quarterly figures ").repeated(60).trimmed(),
                                 (kMyanmar + QLatin1Char(' ')).repeated(60).trimmed()}) {
        SCOPED_TRACE(words.left(20).toStdString());
        for (const int width : {300, 220}) {
            SCOPED_TRACE(width);
            const LinkCardLayout card({"https://docs.example/long", words, words, {}, words}, width,
                                      look);
            EXPECT_TRUE(card.siteText().endsWith(ellipsis));
            EXPECT_LT(card.siteText().size(), words.size());
            EXPECT_EQ(card.titleText(), words);
            EXPECT_EQ(card.titleRect().height(), titleMax);
            EXPECT_EQ(card.descriptionRect().height(), descriptionMax);
            EXPECT_EQ(card.descriptionRect().top(), card.titleRect().bottom() + 1 + 3);

            // What is shaped stops below what shows.
            const ShapedTextLines title =
                ShapedTextLines(words, look.card.titleFont, width - 23, titleMax);
            EXPECT_TRUE(title.cut());
            EXPECT_LE(title.lineCount(), 2);
            const ShapedTextLines description =
                ShapedTextLines(words, look.card.descriptionFont, width - 23, descriptionMax);
            EXPECT_TRUE(description.cut());
            EXPECT_LE(description.lineCount(), 4);

            const QuoteLayout quote(quotedOf(words, ""), width, look);
            EXPECT_TRUE(quote.senderText().endsWith(ellipsis));
            EXPECT_EQ(quote.accessibleName(), words);
            EXPECT_LE(quote.senderWidth(), 260);
        }
    }
    // Short texts are shown whole, on the lines they need.
    for (const QString& text : {QStringLiteral("Docs"), kMyanmar}) {
        const LinkCardLayout card({"https://docs.example/s", text, text, {}, text}, 300, look);
        EXPECT_EQ(card.siteText(), text);
        EXPECT_LT(card.titleRect().height(), titleMax);
        EXPECT_LT(card.descriptionRect().height(), descriptionMax);
        EXPECT_EQ(QuoteLayout(quotedOf(text, ""), 300, look).senderText(), text);
    }
}

// The looks come from the theme in effect, and the layouts paint with the look they are given.
TEST_F(CardAndQuoteLayoutTest, LightAndDarkLooksComeFromTheTheme) {
    QWidget host;
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        const AppThemeData& theme = ThemeController::themeOf(&host);
        ASSERT_EQ(theme.isDark(), mode == AppThemeMode::dark);
        const MessageRowLook& look = MessageRowLook::of(&host);
        SCOPED_TRACE(theme.isDark() ? "dark" : "light");
        EXPECT_EQ(look.dark, theme.isDark());
        EXPECT_EQ(look.card.site, theme.colors.accent);
        EXPECT_EQ(look.card.bar, theme.colors.accent);
        EXPECT_EQ(look.card.title, theme.colorScheme.onSurface);
        EXPECT_EQ(look.card.description, theme.colorScheme.onSurfaceVariant());
        EXPECT_EQ(look.card.imageFill, theme.colorScheme.surfaceContainer());
        EXPECT_EQ(look.quote.text, theme.colorScheme.onSurfaceVariant());
        EXPECT_EQ(look.quote.mediaFill, theme.colorScheme.surfaceContainer());
        if (theme.isDark()) {
            EXPECT_EQ(look.card.fill, theme.colorScheme.surfaceContainerHighest());
            EXPECT_EQ(look.quote.fill, theme.colorScheme.surfaceContainerHigh());
            EXPECT_EQ(look.quote.name, QColor::fromRgba(0xFF8E9BFF));
        } else {
            // See-through washes over the bubble.
            EXPECT_EQ(look.card.fill.rgb(), theme.colors.accent.rgb());
            EXPECT_LT(look.card.fill.alphaF(), 0.1);
            EXPECT_LT(look.quote.fill.alphaF(), 1.0);
            EXPECT_EQ(look.quote.name, QColor::fromRgba(0xFF1D2AA6));
        }
        EXPECT_EQ(look.quote.bar, QColor::fromRgba(0xFF1D2AA6));
        EXPECT_EQ(look.card.titleFont.pixelSize(), 14);
        EXPECT_EQ(look.card.descriptionFont.pixelSize(), 13);
        EXPECT_EQ(look.quote.textFont.pixelSize(), 12);

        // A card in a bubble's content in this theme paints its fill in this look's colour.
        const auto content =
            linkingContent(container, {"https://docs.example/t", "T", {}, {}, "D"}, &host);
        const LinkPreviewCard& card = *content->linkPreviewCard();
        QImage shot(content->host()->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::white);
        content->host()->render(&shot);
        const QPoint inside(card.element()->rect.right() - 3, card.element()->rect.center().y());
        const QImage expected =
            painted({1, 1}, [&](QPainter& p) { p.fillRect(0, 0, 1, 1, look.card.fill); });
        EXPECT_EQ(shot.pixel(inside), expected.pixel(0, 0));
    }

    // Painted from the look given, whatever the theme: each part in its own colour.
    MessageRowLook marked = lightLook();
    marked.card.fill = Qt::red;
    marked.card.bar = Qt::blue;
    marked.card.imageFill = Qt::green;
    marked.quote.fill = Qt::yellow;
    marked.quote.bar = Qt::magenta;
    marked.quote.mediaFill = Qt::cyan;
    const LinkCardLayout card(fullPreview(), 300, marked);
    const QPoint origin(5, 7);
    const QImage cardShot =
        painted(card.size() + QSize(10, 14), [&](QPainter& p) { card.paint(p, origin); });
    const int mid = card.titleRect().center().y() + origin.y();
    EXPECT_EQ(cardShot.pixel(origin.x() + 1, mid), QColor(Qt::blue).rgb());
    EXPECT_EQ(cardShot.pixel(origin.x() + card.width() - 4, origin.y() + card.siteRect().top()),
              QColor(Qt::red).rgb());
    EXPECT_EQ(cardShot.pixel(origin + card.imageRect().center()), QColor(Qt::green).rgb());
    EXPECT_EQ(cardShot.pixel(origin.x() + 1, origin.y() + 1), QColor(Qt::white).rgb());

    const QuoteLayout quote(
        quotedOf("Kyaw", "", {attachmentOf(AttachmentType::file, "report.pdf")}), 300, marked);
    const QImage quoteShot = painted(quote.size(), [&](QPainter& p) { quote.paint(p, {}); });
    EXPECT_EQ(quoteShot.pixel(1, quote.boxRect().center().y()), QColor(Qt::magenta).rgb());
    EXPECT_EQ(quoteShot.pixel(quote.width() - 4, quote.boxRect().center().y()),
              QColor(Qt::yellow).rgb());
    EXPECT_EQ(quoteShot.pixel(quote.mediaRect().topLeft() + QPoint(20, 2)), QColor(Qt::cyan).rgb());
    EXPECT_EQ(quoteShot.pixel(quote.width() / 2, quote.size().height() - 2),
              QColor(Qt::white).rgb());
}

// As elements of a row, the card and the quote answer the row's pointer and screen readers
// from their rectangles and paint as their layouts do where they are placed.
TEST_F(CardAndQuoteLayoutTest, CardAndQuoteServeAsElementsOfARow) {
    QStringList pressed;
    const MessageRowLook look = lightLook();
    CardAndQuoteRow row(
        LinkCardElement(LinkCardLayout(fullPreview(), 300, look), [&] { pressed << "open"; }),
        QuoteElement(
            QuoteLayout(quotedOf("Kyaw", "", {attachmentOf(AttachmentType::file, "report.pdf")}),
                        300, look),
            [&] { pressed << "jump"; }));
    row.show();
    QApplication::processEvents();
    const LinkCardElement& card = row.card();
    const QuoteElement& quote = row.quote();
    // Painted where placed, as the layouts paint themselves.
    QImage shot(row.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::white);
    row.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage expected = painted(row.size(), [&](QPainter& p) {
        quote.quote().paint(p, quote.rect.topLeft());
        card.card().paint(p, card.rect.topLeft() - card.card().cardRect().topLeft());
    });
    EXPECT_EQ(shot, expected);

    // The gap above the card is below the quote's box: neither answers there.
    const QPoint betweenThem(row.width() / 2, card.rect.top() - 2);
    const struct {
        const char* what;
        QPoint at;
        QStringList pressed;
    } cases[] = {
        {"the card's title",
         card.rect.topLeft() + card.card().titleRect().center() - card.card().cardRect().topLeft(),
         {"open"}},
        {"the card's picture",
         card.rect.topLeft() + card.card().imageRect().center() - card.card().cardRect().topLeft(),
         {"open"}},
        {"the quote's sender",
         quote.rect.topLeft() + quote.quote().senderRect().center(),
         {"jump"}},
        {"the quote's glyph", quote.rect.topLeft() + quote.quote().mediaRect().center(), {"jump"}},
        {"between them", betweenThem, {}},
        {"left of both", QPoint(3, card.rect.center().y()), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pressed.clear();
        QTest::mouseClick(&row, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(pressed, c.pressed);
    }

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&row);
    ASSERT_TRUE(accessible);
    ASSERT_EQ(accessible->childCount(), 2);
    EXPECT_EQ(accessible->child(0)->text(QAccessible::Name), QStringLiteral("Kyaw"));
    EXPECT_EQ(accessible->child(0)->text(QAccessible::Description), QStringLiteral("report.pdf"));
    EXPECT_EQ(accessible->child(1)->text(QAccessible::Name), QStringLiteral("Quarterly report"));
    EXPECT_EQ(accessible->child(1)->role(), QAccessible::Link);
}

#include "card_and_quote_layout_test.moc"
