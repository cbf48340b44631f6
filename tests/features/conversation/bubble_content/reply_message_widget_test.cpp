// The quote of a replied-to message as painted parts of the bubble content: what a click,
// Enter and screen readers get from it, and that it draws what its widget drew.
#include "bubble_content_fixture.h"

#include "common_widget/delta_content/delta_content.h"
#include "common_widget/images/common_cached_image.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "l10n/app_localizations.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// What the quote's widget drew: the box from its layout, and the quoted text by the control
// that showed it (mentions as chips, two lines), placed at the layout's text box.
class QuoteReference final : public QWidget {
public:
    QuoteReference(ProviderContainer& container, const ChatMessage& quoted, int width,
                   QWidget* parent)
        : QWidget(parent) {
        const MessageRowLook& look = MessageRowLook::of(this);
        const QuotedMessage message =
            QuotedMessage::of(AppLocalizations::orEnglish(this), quoted.senderName, quoted.content,
                              quoted.attachments);
        if (!message.label) {
            DeltaContentOptions options;
            options.content = quoted.content;
            options.maxLines = QuoteLayout::kTextLines;
            QTextCharFormat style;
            style.setProperty(QTextFormat::FontPixelSize, look.quote.textFont.pixelSize());
            style.setForeground(look.quote.text);
            options.style = style;
            options.chipsInPreview = true;
            options.chipVerticalPadding = 0.0;
            text_ = new DeltaContent(&container, options, this);
        }
        layout_ = QuoteLayout(message, width, look,
                              [this](int textWidth) { return text_->heightForWidth(textWidth); });
        resize(layout_.size());
        if (text_) {
            text_->setGeometry(layout_.textRect());
        }
    }
    const QuoteLayout& layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        layout_.paint(painter, QPoint(0, 0));
    }

private:
    DeltaContent* text_ = nullptr;
    QuoteLayout layout_;
};

class ReplyQuoteTest : public BubbleContentTest {
protected:
    ChatReportMessageBubble::Params replyParams(const QString& text,
                                                const QList<Attachment>& attachments = {}) {
        ChatMessage quoted = textMessage(text, QStringLiteral("q1"));
        quoted.senderName = QStringLiteral("Kyaw Zin Htet");
        quoted.attachments = attachments;
        ChatMessage message = textMessage(QString());
        message.replyTo = std::make_shared<ChatMessage>(quoted);
        ChatReportMessageBubble::Params params = paramsFor(message);
        params.onReplyQuoteTap = [this] { ++jumps; };
        return params;
    }

    // `source` of `widget` and its children over `under`, as a bubble shows them.
    static QImage rendered(QWidget* widget, const QRect& source, const QColor& under) {
        QImage image(source.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(under);
        widget->render(&image, QPoint(), QRegion(source), QWidget::DrawChildren);
        return image;
    }

    int jumps = 0;

    struct QuoteCase {
        const char* what;
        QString text;
        QList<Attachment> attachments;
    };

    static QList<QuoteCase> quoteCases() {
        return {
            {"plain text", QStringLiteral("See you all at the Monday briefing."), {}},
            {"mentions as chips",
             QStringLiteral("Morning @[Aye Chan Moe](7)! See #[Budget](k1)"),
             {}},
            {"long text on two lines",
             QStringLiteral(
                 "The figures for the third quarter are in the shared folder; please read "
                 "them before Monday so we can agree on the budget for next year."),
             {}},
            {"Myanmar", QStringLiteral("မင်္ဂလာပါ ခင်ဗျာ မနက်ဖြန် အစည်းအဝေး ရှိပါတယ်"), {}},
            {"a file's label and glyph",
             QString(),
             {attachment(QStringLiteral("a1"), AttachmentType::file,
                         QStringLiteral("report.pdf"))}},
            {"a voice message",
             QStringLiteral("\U0001F3A4 Voice message"),
             {attachment(QStringLiteral("a2"), AttachmentType::audio,
                         QStringLiteral("voice.m4a"))}},
            {"text beside a picture",
             QStringLiteral("The new office"),
             {attachment(QStringLiteral("a3"), AttachmentType::image,
                         QStringLiteral("office.jpg"))}},
        };
    }
};

} // namespace

// The painted quote draws, in light and dark, pixel for pixel what the quote's widget drew at
// the same width (its text by a control of its own); a quoted picture stands where the widget
// put it.
TEST_F(ReplyQuoteTest, ThePaintedQuoteMatchesItsWidgetInBothThemes) {
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        QApplication::processEvents();
        const QColor under = ThemeController::themeOf(window.get()).colorScheme.surface;
        for (const QuoteCase& c : quoteCases()) {
            SCOPED_TRACE(std::string(c.what) + (mode == AppThemeMode::dark ? ", dark" : ""));
            ChatReportMessageBubbleContent* content = show(replyParams(c.text, c.attachments));
            ReplyMessageWidget* quote = content->replyQuote();
            ASSERT_NE(quote, nullptr);
            const QRect area = quote->area();
            ASSERT_FALSE(area.isEmpty());
            const ChatReportMessageBubble::Params params = replyParams(c.text, c.attachments);
            const ChatMessage& quoted = *params.message.replyTo;
            QuoteReference reference(*container, quoted, area.width(), window.get());
            reference.show();
            QApplication::processEvents();
            ASSERT_EQ(reference.height(), area.height());

            QImage painted = rendered(content->host(), area, under);
            QImage drawn = rendered(&reference, reference.rect(), under);
            if (quote->thumbnail()) {
                // The picture stays a control, still loading here: its place is compared.
                const QRect media = reference.layout().mediaRect();
                EXPECT_EQ(quote->thumbnail()->geometry(), media.translated(area.topLeft()));
                for (QImage* image : {&painted, &drawn}) {
                    QPainter(image).fillRect(media, Qt::magenta);
                }
            }
            QImage blank(area.size(), QImage::Format_ARGB32_Premultiplied);
            blank.fill(under);
            EXPECT_NE(painted, blank);
            EXPECT_EQ(painted, drawn);
            delete content;
        }
    }
}

// A click anywhere on the box jumps to the quoted message, the quoted text included; the gap
// below it does not. Tab reaches the quote, and Enter and Space jump as a click does.
TEST_F(ReplyQuoteTest, TheQuoteJumpsOnAClickOrAKeyAndNotFromItsGap) {
    ChatReportMessageBubbleContent* content =
        show(replyParams(QStringLiteral("See you all at the Monday briefing.")));
    ReplyMessageWidget* quote = content->replyQuote();
    ASSERT_NE(quote, nullptr);
    const QRect box = quote->box()->rect;
    ASSERT_NE(quote->textElement(), nullptr);
    const QRect text = quote->textElement()->rect;
    ASSERT_TRUE(box.contains(text));
    const struct {
        const char* where;
        QPoint point;
        int jumps;
    } clicks[] = {
        {"the box's middle", box.center(), 1},
        {"the quoted text", text.center(), 1},
        {"the sender's name", quote->senderRect().center(), 1},
        {"the gap below the box", QPoint(box.center().x(), quote->area().bottom()), 0},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.where);
        jumps = 0;
        QTest::mouseClick(content->host(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(jumps, c.jumps);
    }
    jumps = 0;
    content->host()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(content->elementHost().focusElement(quote->box(), Qt::TabFocusReason));
    EXPECT_EQ(content->elementHost().focused(), quote->box());
    QTest::keyClick(content->host(), Qt::Key_Return);
    QTest::keyClick(content->host(), Qt::Key_Space);
    EXPECT_EQ(jumps, 2);
}

// Screen readers find the quote as a button named by the quoted sender and described by what
// is quoted, the quoted text as text of its own; without a place to jump to it is no button.
TEST_F(ReplyQuoteTest, ScreenReadersReadTheSenderAndTheQuotedText) {
    QAccessible::setActive(true);
    ChatReportMessageBubbleContent* content =
        show(replyParams(QStringLiteral("Morning @[Aye Chan Moe](7)! See #[Budget](k1)")));
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(content->host());
    ASSERT_NE(tree, nullptr);
    QStringList seen;
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* child = tree->child(i);
        seen << QStringLiteral("%1|%2|%3")
                    .arg(int(child->role()))
                    .arg(child->text(QAccessible::Name), child->text(QAccessible::Description));
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("%1|Kyaw Zin Htet|Morning @Aye Chan Moe! See #Budget")
                                  .arg(int(QAccessible::Button))))
        << seen.join(u'\n').toStdString();
    EXPECT_TRUE(seen.contains(
        QStringLiteral("%1|Morning @Aye Chan Moe! See #Budget|").arg(int(QAccessible::StaticText))))
        << seen.join(u'\n').toStdString();

    ChatReportMessageBubble::Params still =
        replyParams(QStringLiteral("See you all at the Monday briefing."));
    still.onReplyQuoteTap = {};
    content->setInputs(still, false, {});
    ASSERT_NE(content->replyQuote(), nullptr);
    EXPECT_FALSE(content->replyQuote()->box()->isPressable());
    EXPECT_EQ(content->replyQuote()->box()->role(), QAccessible::StaticText);
    QAccessible::setActive(false);
}

// Editing hides the quote, as the bubble did; it comes back when editing ends, and a theme
// switch draws the kept quote in the new theme's colours.
TEST_F(ReplyQuoteTest, EditingHidesTheQuoteAndAThemeSwitchRecoloursIt) {
    ChatReportMessageBubble::Params params =
        replyParams(QStringLiteral("See you all at the Monday briefing."));
    ChatReportMessageBubbleContent* content = show(params);
    ASSERT_NE(content->replyQuote(), nullptr);
    params.isEditing = true;
    content->setInputs(params, false, {});
    EXPECT_EQ(content->replyQuote(), nullptr);
    params.isEditing = false;
    content->setInputs(params, false, {});
    ASSERT_NE(content->replyQuote(), nullptr);
    QApplication::processEvents();

    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    QApplication::processEvents();
    QApplication::processEvents();
    const QColor under = ThemeController::themeOf(window.get()).colorScheme.surface;
    const QRect area = content->replyQuote()->area();
    ChatReportMessageBubbleContent* fresh = show(params);
    ASSERT_EQ(fresh->replyQuote()->area().size(), area.size());
    EXPECT_EQ(rendered(content->host(), area, under),
              rendered(fresh->host(), fresh->replyQuote()->area(), under));
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}
