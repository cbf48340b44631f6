/*
 * Checks the banners a composer shows while the user replies to a message or edits one. Each test
 * builds the real widgets and compares the title, the attachment's picture or glyph, and the text
 * as it is drawn. The drawn text is read from the laid-out document, because cutting to one line
 * happens there and not in the string passed in. Two tests change the language, the quote or the
 * theme on banners that already exist, so these have to update themselves in place. The theme
 * controller is a shared instance, so the test that changes it also sets it back to light.
 */
#include "composer_controls_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "common_widget/elided_label.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "features/conversation/presentation/widgets/chat_page/editing_preview_widget.h"
#include "features/conversation/presentation/widgets/chat_page/reply_preview_widget.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Has to stay wider than a banner, because the tests expect it to be cut with an ellipsis.
const QString kLongText =
    QStringLiteral("This reply quotes a message that goes on and on about the plans for the "
                   "quarter, the budget, the hiring and the offsite, far longer than one line");

// What a preview control draws at its laid-out width: the text and how many lines.
struct DrawnPreview {
    QString text;
    int lines = 0;
};

DrawnPreview drawnPreview(DeltaContent* content) {
    DrawnPreview drawn;
    // A missing preview gives empty text and 0 lines, so a test fails on its line count instead of
    // crashing here.
    if (!content || !content->rendering()) {
        return drawn;
    }
    // The document is laid out for the control's current width, so the banner must already have
    // its size when this is called.
    QTextDocument* document = content->rendering()->documentToDraw(content->width());
    drawn.text = document->toPlainText();
    // Lines are added up over all paragraphs: two short paragraphs count as 2, so a result of 1
    // means the whole preview is on a single line.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        drawn.lines += block.layout() ? block.layout()->lineCount() : 0;
    }
    return drawn;
}

class ComposerBannersTest : public ComposerControlsTest {};

} // namespace

TEST_F(ComposerBannersTest, TheReplyBannerShowsTheQuoteAndTheFirstAttachmentOnOneLine) {
    struct Case {
        const char* name;
        QString content;
        QList<Attachment> attachments;
        // Empty: no thumbnail; "picture": the cached picture; else the glyph shown.
        QString thumbnail;
        // Empty: the text is quoted; else the label shown for the attachment.
        QString label;
    };
    // The picture case has two attachments, and the image must win over the PDF because it comes
    // first. In the voice case the message text is only a placeholder, so the banner shows a label
    // in its place.
    const Case cases[] = {
        {"plain text", QStringLiteral("See you at ten"), {}, {}, {}},
        {"picture with caption",
         QStringLiteral("The new logo"),
         {attachment(QStringLiteral("a1"), AttachmentType::image, QStringLiteral("logo.png")),
          attachment(QStringLiteral("a2"), AttachmentType::file, QStringLiteral("brief.pdf"))},
         QStringLiteral("picture"),
         {}},
        {"voice message",
         ChatReportMessageBubbleContent::voiceMessagePlaceholder(),
         {attachment(QStringLiteral("a3"), AttachmentType::audio, QStringLiteral("voice.m4a"))},
         QStringLiteral("assets/svgs/microphone_icon.svg"),
         QStringLiteral("Voice message")},
        {"long text", kLongText, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int closes = 0;
        auto* banner = place(new ReplyPreviewWidget(*container, QStringLiteral("Bo"), c.content,
                                                    c.attachments, [&] { ++closes; }, {}));
        EXPECT_EQ(banner->titleText(), QStringLiteral("Replying to Bo"));
        if (c.thumbnail.isEmpty()) {
            EXPECT_EQ(banner->media(), nullptr);
        } else {
            ASSERT_NE(banner->media(), nullptr);
            EXPECT_TRUE(banner->media()->isVisible());
            if (c.thumbnail == QLatin1String("picture")) {
                EXPECT_NE(banner->media()->image(), nullptr);
            } else {
                EXPECT_EQ(banner->media()->glyphPath(), c.thumbnail);
            }
        }
        ASSERT_NE(banner->body(), nullptr);
        // A label and a quoted text exclude each other: the voice message shows its label, the
        // other cases draw their text.
        EXPECT_EQ(banner->body()->showsLabel(), !c.label.isEmpty());
        if (!c.label.isEmpty()) {
            EXPECT_EQ(banner->body()->shownText(), c.label);
        } else {
            const DrawnPreview drawn = drawnPreview(banner->body()->findChild<DeltaContent*>());
            EXPECT_EQ(drawn.lines, 1);
            // The long text must end in an ellipsis and be shorter than the original; the short
            // ones must come through unchanged.
            if (c.content == kLongText) {
                EXPECT_TRUE(drawn.text.endsWith(QChar(0x2026))) << drawn.text.toStdString();
                EXPECT_LT(drawn.text.size(), kLongText.size());
            } else {
                EXPECT_EQ(drawn.text, c.content);
            }
        }
        click(banner->closeButton());
        EXPECT_EQ(closes, 1);
        // Deleted in each round, so banners do not pile up in the fixture and none is left with a
        // callback that refers to this round's counter.
        delete banner;
    }
}

TEST_F(ComposerBannersTest, TheReplyTitleFollowsTheLanguageAndTheQuoteFollowsNewValues) {
    auto* banner = place(new ReplyPreviewWidget(*container, QStringLiteral("Bo"),
                                                QStringLiteral("hello"), {}, [] {}, {}));
    // Switched after the banner was built, so the title has to be made again from the stored name.
    scope->setLocale(AppLocale::myanmar());
    QApplication::processEvents();
    // The Myanmar title puts the name first.
    EXPECT_TRUE(banner->titleText().startsWith(QStringLiteral("Bo ")))
        << banner->titleText().toStdString();
    // Back to English, because the title checked after the new quote is the English one.
    scope->setLocale(AppLocale::english());
    QApplication::processEvents();

    banner->setQuote(
        QStringLiteral("Cho"), QStringLiteral("Hi @[Ann](7)"),
        {attachment(QStringLiteral("a1"), AttachmentType::image, QStringLiteral("p.png"))},
        {{QStringLiteral("7"), QStringLiteral("avatars/ann.png")}});
    QApplication::processEvents();
    EXPECT_EQ(banner->titleText(), QStringLiteral("Replying to Cho"));
    ASSERT_NE(banner->media(), nullptr);
    // Mention tokens read as their names.
    EXPECT_EQ(banner->body()->shownText(), QStringLiteral("Hi @Ann"));
    // The profiles are keyed by the id inside the mention token, here 7 from "@[Ann](7)", and must
    // reach the control that draws the text.
    auto* preview = banner->body()->findChild<DeltaContent*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->options().mentionProfiles.has_value());
    EXPECT_EQ(*preview->options().mentionProfiles,
              MentionProfiles({{QStringLiteral("7"), QStringLiteral("avatars/ann.png")}}));

    // A quote without attachments has to remove the thumbnail that the previous quote brought in.
    banner->setQuote(QStringLiteral("Cho"), QStringLiteral("plain"), {}, {});
    QApplication::processEvents();
    EXPECT_EQ(banner->media(), nullptr);
}

TEST_F(ComposerBannersTest, TheEditBannerShowsEditAndTheMessageCutToOneLine) {
    struct Case {
        const char* name;
        QString content;
        // The start of what is drawn; the rest may be cut.
        QString drawnStart;
        bool cut;
    };
    // In the case with several lines the first one would fit, yet it counts as cut because the
    // other two are dropped. The rich text is a list of inserts that joins to "Bold plan"; its
    // closing line break is not content, so no ellipsis appears.
    const Case cases[] = {
        {"short text", QStringLiteral("Fixed the typo"), QStringLiteral("Fixed the typo"), false},
        {"long text", kLongText, kLongText.left(20), true},
        {"several lines", QStringLiteral("first line\nsecond line\nthird line"),
         QStringLiteral("first line"), true},
        {"rich text",
         QStringLiteral(R"([{"insert":"Bold","attributes":{"bold":true}},)"
                        R"({"insert":" plan\n"}])"),
         QStringLiteral("Bold plan"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int closes = 0;
        auto* banner = place(new EditingPreviewWidget(*container, c.content, [&] { ++closes; }));
        EXPECT_EQ(banner->label()->text(), QStringLiteral("Edit"));
        const DrawnPreview drawn = drawnPreview(banner->preview());
        EXPECT_EQ(drawn.lines, 1);
        EXPECT_TRUE(drawn.text.startsWith(c.drawnStart)) << drawn.text.toStdString();
        // Compared in both directions: a cut text must end in an ellipsis and an uncut one must
        // not.
        EXPECT_EQ(drawn.text.endsWith(QChar(0x2026)), c.cut) << drawn.text.toStdString();
        click(banner->closeButton());
        EXPECT_EQ(closes, 1);
        delete banner;
    }
}

TEST_F(ComposerBannersTest, TheDarkThemeTintsTheCrossWithTheErrorColourAndKeepsTheContent) {
    auto* reply = place(new ReplyPreviewWidget(*container, QStringLiteral("Bo"),
                                               QStringLiteral("hello"), {}, [] {}, {}));
    auto* edit = place(new EditingPreviewWidget(*container, QStringLiteral("draft"), [] {}));
    // Both banners already exist at this point, so they have to recolour themselves when the theme
    // changes.
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    QApplication::processEvents();
    // Read after the switch, so this is the dark theme's error colour. The last check uses the
    // same value to show that the light theme tints the cross differently.
    const QColor error = ThemeController::themeOf(reply).colorScheme.error;
    EXPECT_EQ(reply->closeButton()->iconColor(), error);
    EXPECT_EQ(edit->closeButton()->iconColor(), error);
    EXPECT_EQ(reply->body()->shownText(), QStringLiteral("hello"));
    EXPECT_EQ(drawnPreview(edit->preview()).text, QStringLiteral("draft"));
    // The controller outlives this test, so without this step the tests that follow would run in
    // the dark theme.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    QApplication::processEvents();
    EXPECT_NE(reply->closeButton()->iconColor(), error);
}
