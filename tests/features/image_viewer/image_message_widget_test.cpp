/*
 * Clicks an image in a message and checks what the full-screen viewer is opened with and whether
 * the self-delete clock is started on the backend. The widget turns its own inputs into the
 * viewer's inputs, and the viewer arrives as the content of a modal route on the navigator.
 * Ownership, the delete time and the conversation slug together decide whether the start request
 * is sent. The last test reads the computed inputs directly, without a click.
 */
#include "image_viewer_fixture.h"

#include "features/conversation/presentation/widgets/attachments/image_message_widget.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_pager.h"
#include "features/conversation/presentation/widgets/image_viewer/single_image_view.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QTest>

namespace {

class ImageMessageWidgetTest : public ImageViewerTest {
protected:
    // Gives null when the top route is not modal or holds other content, so callers must check the
    // result before using it.
    FullScreenImageView* openedViewer() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<FullScreenImageView*>(route->content()) : nullptr;
    }
};

TEST_F(ImageMessageWidgetTest,
       AClickOpensTheViewerAndStartsTheClockOfAnotherMembersSelfDeletingImage) {
    h.backend.onJson("POST", "/message/m1/auto-delete/start", 200, QJsonObject{{"success", true}});
    struct Case {
        const char* name;
        bool isOwn;
        std::optional<int> autoDelete;
        std::optional<QString> slug;
        bool startsClock;
    };
    // The clock needs three things at once: someone else's image, a delete time and a slug. The
    // last three rows each take away one of them.
    const Case cases[] = {
        {"another member's self-deleting image", false, 30, kSlug, true},
        {"one's own self-deleting image", true, 30, kSlug, false},
        {"another member's lasting image", false, std::nullopt, kSlug, false},
        {"an image outside a conversation", false, 30, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* home = new QWidget;
        navigator->setHome(home);
        ImageMessageWidget::Inputs inputs;
        inputs.attachment = image(QStringLiteral("i2"));
        inputs.isOwn = c.isOwn;
        inputs.slug = c.slug;
        inputs.allowImageEditing = true;
        inputs.autoDeleteSeconds = c.autoDelete;
        inputs.messageId = QStringLiteral("m1");
        inputs.gallery << image(QStringLiteral("i1")) << inputs.attachment
                       << image(QStringLiteral("i3"));
        auto* widget = new ImageMessageWidget(*container, inputs, home);
        widget->resize(260, 200);
        widget->show();
        // Requests pile up over the loop, so each case compares with the count before its own
        // click.
        const int startsBefore = requests(QStringLiteral("/message/m1/auto-delete/start"));

        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        // Two routes are the home page and the viewer above it.
        ASSERT_TRUE(settleUntil([&] { return routes() == 2; }));
        settle();
        FullScreenImageView* viewer = openedViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(requests(QStringLiteral("/message/m1/auto-delete/start")) - startsBefore,
                  c.startsClock ? 1 : 0);
        EXPECT_EQ(viewer->inputs().expiringMessageId,
                  c.startsClock ? std::optional<QString>(QStringLiteral("m1")) : std::nullopt);
        // The delete time is passed on even when no clock starts: one's own image still hands over
        // 30, but no expiring message id.
        EXPECT_EQ(viewer->inputs().expirySeconds, c.autoDelete);
        EXPECT_EQ(viewer->inputs().messageImages, inputs.gallery);
        EXPECT_TRUE(viewer->inputs().allowEdit);
        if (c.startsClock) {
            // Only the message's own images, from the tapped one.
            ASSERT_NE(viewer->pager(), nullptr);
            EXPECT_EQ(viewer->pager()->pageCount(), 3);
            // Pages count from zero, so i2 in the gallery i1, i2, i3 is page 1.
            EXPECT_EQ(viewer->pager()->displayPage(), 1);
            EXPECT_FALSE(widget->isVeiled());
        } else if (!c.slug) {
            EXPECT_NE(viewer->singleView(), nullptr);
        }
        // Takes the viewer off again, since the next case also waits for exactly two routes.
        closeViewer();
    }
}

TEST_F(ImageMessageWidgetTest, AnImageWithoutGalleryIsItsOwnOnlyImageInTheViewer) {
    ImageMessageWidget::Inputs inputs;
    inputs.attachment = image(QStringLiteral("lone"));
    inputs.isOwn = true;
    auto* widget = new ImageMessageWidget(*container, inputs, window.get());
    const FullScreenImageView::Inputs viewer = widget->viewerInputs();
    // With no gallery given, the attachment itself becomes a list of one.
    EXPECT_EQ(viewer.messageImages, QList<Attachment>{inputs.attachment});
    EXPECT_EQ(viewer.slug, std::nullopt);
    EXPECT_FALSE(widget->startsClockOnOpen());
}

} // namespace
