// The sender's profile preview on the bubble's avatar and the reply quote's thumbnail,
// in a real navigator window under the offscreen platform.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/overlays/common_rich_tooltip.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/conversation/presentation/chat/sheets/profile_quick_view_card.h"
#include "features/conversation/presentation/chat/sheets/profile_quick_view_page.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "quoting_content.h"
#include "test_dirs.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both sides of a conversation come from this one builder: with isMe false the sender is "u2",
// "Aye Chan", the id and name the hover and tap tests expect to find on the card and the page. The
// fixed time keeps runs independent of the clock.
ChatMessage profileBubbleMessage(bool isMe) {
    ChatMessage message;
    message.id = QStringLiteral("m1");
    message.senderId = isMe ? QStringLiteral("me") : QStringLiteral("u2");
    message.senderName = isMe ? QStringLiteral("Me Myself") : QStringLiteral("Aye Chan");
    message.content = QStringLiteral("Hello there");
    message.isMe = isMe;
    message.status = MessageStatus::delivered;
    message.createdAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5));
    message.timestamp = message.createdAt;
    return message;
}

// Members are destroyed in reverse order, so the navigator goes before the container that the
// bubbles are built with, and the directories go last. Bubbles and contents held by a test body
// are gone before any of these.
class BubbleProfileAndQuoteTest : public ::testing::Test {
protected:
    BubbleProfileAndQuoteTest() {
        // This is a static switch, not one on the member navigator. The tap test reads the current
        // route after a single round of events.
        Navigator::setAnimationsEnabled(false);
        home = new QWidget;
        // The layout installs itself on home, and show() relies on finding it through
        // home->layout().
        new QVBoxLayout(home);
        navigator.setHome(home);
    }

    // The window gets its size before the bubble is built, because the width decides how the
    // profile is offered: 1280 gives a popover, 420 a pushed page. Events are processed so that
    // layout has run before a test reads rectangles. The bubble is a child of home, yet callers
    // keep it in a unique_ptr: deleting a child widget first takes it out of its parent, so it is
    // not deleted twice.
    ChatReportMessageBubble* show(ChatReportMessageBubble::Params params, QSize window) {
        navigator.resize(window);
        navigator.show();
        auto* bubble = new ChatReportMessageBubble(container, std::move(params), home);
        home->layout()->addWidget(bubble);
        bubble->show();
        QApplication::processEvents();
        return bubble;
    }

    // With isMe false these parameters meet every condition for the preview, so a test can switch
    // off one condition at a time.
    static ChatReportMessageBubble::Params previewParams(bool isMe) {
        ChatReportMessageBubble::Params params;
        params.message = profileBubbleMessage(isMe);
        params.slug = QStringLiteral("general");
        params.isExternalEnabled = true;
        params.enableProfilePreview = true;
        params.message.senderAvatar = QStringLiteral("avatars/aye.png");
        return params;
    }

    TestDirs dirs;
    ProviderContainer container{
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())}};
    Navigator navigator;
    QWidget* home = nullptr;
};

// The first row is the only one with a preview, and each later row changes exactly one condition
// from it. Each condition must therefore be enough by itself to remove the preview.
TEST_F(BubbleProfileAndQuoteTest, AvatarOffersThePreviewOnlyForOthersOutsideSelection) {
    const struct {
        const char* name;
        bool enable;
        bool isMe;
        bool selecting;
        bool emptySlug;
        bool preview;
    } cases[] = {
        {"another member's message", true, false, false, false, true},
        {"preview switched off", false, false, false, false, false},
        {"own message", true, true, false, false, false},
        {"while selecting", true, false, true, false, false},
        {"no conversation", true, false, false, true, false},
    };
    for (const auto& c : cases) {
        ChatReportMessageBubble::Params params = previewParams(c.isMe);
        params.enableProfilePreview = c.enable;
        if (c.selecting) {
            params.selection = MessageSelectionSlot{false, [] {}};
        }
        if (c.emptySlug) {
            params.slug.clear();
        }
        // Owned per row, so the bubble leaves home before the next row adds its own.
        std::unique_ptr<ChatReportMessageBubble> bubble(show(params, QSize(1280, 800)));
        // The avatar has to be there in every row; otherwise a missing preview could merely mean a
        // missing avatar.
        ASSERT_TRUE(bubble->senderAvatarRect().isValid()) << c.name;
        EXPECT_EQ(bubble->findChild<CommonRichTooltip*>("senderProfilePreview") != nullptr,
                  c.preview)
            << c.name;
    }
}

TEST_F(BubbleProfileAndQuoteTest, HoveringTheAvatarShowsTheSendersCard) {
    std::unique_ptr<ChatReportMessageBubble> bubble(show(previewParams(false), QSize(1280, 800)));
    auto* popover = bubble->findChild<CommonRichTooltip*>("senderProfilePreview");
    ASSERT_TRUE(popover);
    EXPECT_FALSE(popover->isShown());
    // The event takes the same point in the popover's, the window's and the screen's coordinates.
    // sendEvent delivers it at once, so the shown state can be checked on the next line without
    // running the event loop.
    QEnterEvent enter(QPointF(1, 1), popover->mapTo(popover->window(), QPointF(1, 1)),
                      popover->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(popover, &enter);
    ASSERT_TRUE(popover->isShown());
    auto* card = qobject_cast<ProfileQuickViewCard*>(popover->content());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->nameText(), "Aye Chan");
    EXPECT_EQ(card->args().userId, "u2");
    EXPECT_EQ(card->args().slug, "general");
    // This follows isExternalEnabled, which previewParams sets to true.
    EXPECT_TRUE(card->args().isExternal);
    EXPECT_EQ(card->args().avatar, QStringLiteral("avatars/aye.png"));
    EXPECT_LE(popover->cardRect().width(), ChatReportMessageBubble::kProfilePreviewWidth);
}

// The parameters are those of the hover test; only the window's width differs.
TEST_F(BubbleProfileAndQuoteTest, OnANarrowWindowATapOnTheAvatarPushesTheProfilePage) {
    std::unique_ptr<ChatReportMessageBubble> bubble(show(previewParams(false), QSize(420, 800)));
    EXPECT_FALSE(bubble->findChild<CommonRichTooltip*>("senderProfilePreview"));
    const QRect avatar = bubble->senderAvatarRect();
    ASSERT_TRUE(avatar.isValid());
    // The disc is drawn by the shell: the click lands on it there.
    MessageBubbleShell* shell = bubble->shell();
    // The avatar's rectangle is in the bubble's coordinates, while mouseClick wants a point in the
    // widget it clicks. mapFrom needs the bubble to be an ancestor of the shell.
    QTest::mouseClick(shell, Qt::LeftButton, {}, shell->mapFrom(bubble.get(), avatar.center()));
    QApplication::processEvents();
    auto* route = qobject_cast<PageRoute*>(navigator.currentRoute());
    ASSERT_TRUE(route);
    auto* page = qobject_cast<ProfileQuickViewPage*>(route->page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->nameText(), "Aye Chan");
    EXPECT_EQ(page->args().userId, "u2");
}

// Addresses on a closed loopback port: the cache's fetch fails at once, nothing leaves the host.
TEST_F(BubbleProfileAndQuoteTest, ReplyQuoteShowsAThumbnailOfTheQuotedAttachment) {
    Attachment image;
    image.type = AttachmentType::image;
    image.fileUrl = QStringLiteral("http://127.0.0.1:9/full.png");
    image.fileResizeUrl = QStringLiteral("http://127.0.0.1:9/small.png");
    // A copy that differs from the image only in lacking the resized address.
    Attachment unsized = image;
    unsized.fileResizeUrl.reset();
    Attachment file;
    file.type = AttachmentType::file;
    file.fileUrl = QStringLiteral("http://127.0.0.1:9/report.pdf");
    file.fileName = QStringLiteral("report.pdf");
    // The resized address wins when there is one, so {image} gives small.png and {unsized} falls
    // back to full.png. With {file, image} the first attachment decides: there is a thumbnail
    // area, but no cached image is expected, which the empty imageUrl states.
    const struct {
        const char* name;
        QList<Attachment> attachments;
        bool thumbnail;
        // Set: the thumbnail is the cached image of this address.
        QString imageUrl;
    } cases[] = {
        {"image with a resized copy", {image}, true, image.fileResizeUrl.value()},
        {"image without one", {unsized}, true, image.fileUrl},
        {"file first, then an image", {file, image}, true, QString()},
        {"no attachment", {}, false, QString()},
    };
    navigator.resize(1280, 800);
    navigator.show();
    for (const auto& c : cases) {
        const auto content = quotingContent(container, QStringLiteral("Aye Chan"), QString(),
                                            c.attachments, {}, home);
        const ReplyMessageWidget& quote = *content->replyQuote();
        const QRect thumbnail = quote.quoteLayout().mediaRect();
        ASSERT_EQ(!thumbnail.isEmpty(), c.thumbnail) << c.name;
        if (thumbnail.isEmpty()) {
            continue;
        }
        EXPECT_EQ(thumbnail.size(), QSize(40, 40)) << c.name;
        CommonCachedImage* cached = quote.thumbnail();
        // Checked in both directions: an address needs a cached image, and an empty one must have
        // none.
        EXPECT_EQ(cached != nullptr, !c.imageUrl.isEmpty()) << c.name;
        // EXPECT does not end the test, so a missing image still has to be guarded against here.
        if (cached) {
            EXPECT_EQ(cached->fullUrl(), c.imageUrl) << c.name;
        }
    }
}

TEST_F(BubbleProfileAndQuoteTest, TheBubblesReplyQuoteCarriesTheQuotedImage) {
    ChatReportMessageBubble::Params params = previewParams(false);
    ChatMessage quoted = profileBubbleMessage(true);
    // Without text, the image is all that the quote has to show.
    quoted.content.clear();
    Attachment image;
    image.type = AttachmentType::image;
    image.fileUrl = QStringLiteral("http://127.0.0.1:9/photo.jpg");
    quoted.attachments = {image};
    // make_shared copies the message, so quoted must be complete by this point.
    params.message.replyTo = std::make_shared<ChatMessage>(quoted);
    std::unique_ptr<ChatReportMessageBubble> bubble(show(params, QSize(1280, 800)));
    ReplyMessageWidget* quote = bubble->content()->replyQuote();
    ASSERT_TRUE(quote);
    CommonCachedImage* cached = quote->thumbnail();
    ASSERT_TRUE(cached);
    // No resized address was set, so the full one is expected, as in the "image without one" row
    // above.
    EXPECT_EQ(cached->fullUrl(), image.fileUrl);
}

} // namespace

TEST_F(BubbleProfileAndQuoteTest, ReplyQuoteReadsMentionsAsNames) {
    // Declared before the content, so the content is destroyed while its host still exists.
    QWidget host;
    const auto content = quotingContent(
        container, QStringLiteral("Aye Chan"),
        QStringLiteral("Morning @[Aye Chan Moe](7)! See #[Budget](k1)"), {}, {}, &host);
    // Markup keeps its sign and bracketed name and loses the id: "@[Aye Chan Moe](7)" reads "@Aye
    // Chan Moe" and "#[Budget](k1)" reads "#Budget". The text element below must carry the same
    // words as the preview.
    EXPECT_EQ(content->replyQuote()->previewText(),
              QStringLiteral("Morning @Aye Chan Moe! See #Budget"));
    ASSERT_NE(content->replyQuote()->textElement(), nullptr);
    EXPECT_EQ(content->replyQuote()->textElement()->name(),
              QStringLiteral("Morning @Aye Chan Moe! See #Budget"));
}
