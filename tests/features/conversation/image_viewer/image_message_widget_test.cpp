/*
 * Drives ImageMessageWidget, ImageAttachmentMosaic and AttachmentImageView inside the fixture's
 * window and checks sizes, chips, tiles, the viewer a click opens and the pixels a view paints.
 * The earlier tests take attachments from image(), whose addresses the fixture's picture cache
 * answers; the later ones write files into a temporary directory and hand their paths to
 * AttachmentImageView. Loading may finish only after several event turns, so a test builds a
 * widget, waits with settleUntil() for a phase, chip or route, and compares afterwards. Route
 * counts tell whether a viewer is up: 1 is the home alone, 2 is the home with the viewer above it.
 */
#include "image_viewer_fixture.h"

#include "features/conversation/presentation/offered/image_message_widget.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_pager.h"
#include "features/conversation/presentation/widgets/image_viewer/single_image_view.h"

#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/image_preview_size_memo.h"
#include "features/conversation/presentation/widgets/attachments/attachment_image_view.h"
#include "features/conversation/presentation/widgets/attachments/image_attachment_mosaic.h"
#include "utils/files/command_runner.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

namespace {

class ImageMessageWidgetTest : public ImageViewerTest {
protected:
    // Looks only at the topmost route. With just the home showing, or a modal with other content,
    // a cast yields null, so callers assert on the result before using it.
    FullScreenImageView* openedViewer() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<FullScreenImageView*>(route->content()) : nullptr;
    }

    // The home is made on the first call and shared by later calls in the same test, so previews
    // pile up in one parent unless the test deletes them. A tile gets a fixed 100 × 100 box; a
    // plain preview gets its own size hint as it stands before the picture has necessarily loaded.
    ImageMessageWidget* preview(const Attachment& attachment, bool tile = false) {
        ImageMessageWidget::Inputs inputs;
        inputs.attachment = attachment;
        inputs.isTile = tile;
        if (!home) {
            home = new QWidget;
            navigator->setHome(home);
        }
        auto* widget = new ImageMessageWidget(*container, inputs, home);
        widget->resize(tile ? QSize(100, 100) : widget->sizeHint());
        widget->show();
        return widget;
    }

    // Waits for the picture only. Layout that follows from the loaded phase may still be pending,
    // which is why tests call settle() afterwards.
    bool loaded(ImageMessageWidget* widget) {
        return settleUntil(
            [&] { return widget->imageView()->phase() == AttachmentImageView::Phase::loaded; });
    }

    // A QPointer because the navigator's window is torn down by the fixture: it turns null by
    // itself when the widget is destroyed.
    QPointer<QWidget> home;

    // The memo is keyed by the file address, so it outlives any one widget. Addresses from image()
    // contain both id and size, which keeps the entries of different test pictures apart.
    std::optional<QSizeF> remembered(const Attachment& attachment) const {
        return container->read(imagePreviewSizeMemoProvider)->sizeFor(attachment.fileUrl);
    }
};

// Stands in for the file manager: records what would have been opened.
class RevealRecordingRunner : public CommandRunner {
public:
    // Finishes without suspending and without starting a process. The outcome says started with
    // exit code 0, so the caller goes down its success path; program and arguments are kept as one
    // list per call.
    QCoro::Task<CommandOutcome> run(QString program, QStringList arguments) override {
        commands << (QStringList{program} + arguments);
        co_return CommandOutcome{.started = true, .exitCode = 0};
    }
    QList<QStringList> commands;
};

// Lays a preview out, destroys it and builds it again for the same attachment: the second one must
// ask for the remembered size before its picture has been waited for.
TEST_F(ImageMessageWidgetTest, APreviewReservesTheSizeItWasLastLaidOutAt) {
    const Attachment wide = image(QStringLiteral("memo"), QSize(400, 200));
    ImageMessageWidget* first = preview(wide);
    // A decode that finishes before the view awaits it lands at once; only a picture still
    // loading shows the plain box.
    if (first->imageView()->phase() != AttachmentImageView::Phase::loaded) {
        EXPECT_EQ(first->sizeHint(), QSize(250, 200));
    }
    ASSERT_TRUE(loaded(first));
    settle();
    // The hint has changed with the loaded picture, so the widget is laid out again at the new
    // one. 400 × 200 at a width of 260 is scaled by 0.65, which gives the 130 expected as height.
    first->resize(first->sizeHint());
    EXPECT_EQ(remembered(wide), QSizeF(260, 130));
    delete first;

    // Rebuilt (a scrolled list, a reopened chat): the loading box already has that size.
    ImageMessageWidget* again = preview(wide);
    EXPECT_EQ(again->sizeHint(), QSize(260, 130));

    // A mosaic tile neither looks up nor keeps a size.
    const Attachment tiled = image(QStringLiteral("tiled"), QSize(300, 300));
    // The tile has a picture that was never previewed, so an entry found under its address could
    // only have come from the tile itself.
    ImageMessageWidget* tile = preview(tiled, true);
    ASSERT_TRUE(loaded(tile));
    settle();
    EXPECT_EQ(remembered(tiled), std::nullopt);
    EXPECT_EQ(tile->sizeChipText(), std::nullopt);
    EXPECT_FALSE(tile->showsExpandChip());
}

TEST_F(ImageMessageWidgetTest, ChipsFollowSizePurgeAndSavedCopy) {
    auto runner = std::make_shared<RevealRecordingRunner>();
    // The runner is installed for the whole process, not for this container, so the test puts null
    // back at its end.
    CommandRunner::install(runner);
    struct Case {
        const char* name;
        std::optional<qint64> size;
        bool purged;
        bool saved;
        std::optional<QString> sizeChip;
        bool expand;
    };
    // 2048 bytes are 2048 / 1024 = 2.0 KB. An unknown size drops the size chip alone; a purged
    // picture keeps that chip but loses the expand chip.
    const Case cases[] = {
        {"known size", 2048, false, false, QStringLiteral("2.0 KB"), true},
        {"unknown size", std::nullopt, false, false, std::nullopt, true},
        {"purged", 2048, true, false, QStringLiteral("2.0 KB"), false},
        {"saved copy", 2048, false, true, QStringLiteral("2.0 KB"), true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The running number gives each case its own id and address, so a saved path or a
        // remembered size from one round cannot show up in the next.
        Attachment attachment = image(QStringLiteral("chip%1").arg(++round));
        attachment.size = c.size;
        attachment.isPurged = c.purged;
        ImageMessageWidget* widget = preview(attachment);
        if (c.saved) {
            // The file is written and closed before its path is recorded, so whoever reacts to the
            // record finds it on disk. The folder chip appears some event turns later, hence the
            // wait.
            const QString path = dirs.filePath(attachment.id + QStringLiteral(".png"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("png");
            file.close();
            container->read(savedAttachmentPathProvider(attachment.id)).recordSaved(path);
            ASSERT_TRUE(settleUntil([&] { return widget->downloadFolderChip() != nullptr; }));
        }
        EXPECT_EQ(widget->sizeChipText(), c.sizeChip);
        EXPECT_EQ(widget->showsExpandChip(), c.expand);
        EXPECT_EQ(widget->downloadFolderChip() != nullptr, c.saved);

        if (c.saved) {
            // The folder chip shows the file and opens no viewer.
            QTest::mouseClick(widget->downloadFolderChip(), Qt::LeftButton);
            ASSERT_TRUE(settleUntil([&] { return !runner->commands.isEmpty(); }));
            // The command has been recorded by now; the extra turns give a viewer opened by
            // mistake time to show up in the route count. Without them the check for 1 could pass
            // too early.
            settle();
            EXPECT_EQ(routes(), 1);
        }
        // A purged picture ignores taps; the others open the viewer.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // Nothing can be awaited when nothing should happen, so this branch settles a fixed number
        // of rounds and counts. The other branch waits for the second route and closes it, so that
        // the next case starts from 1 again.
        if (c.purged) {
            settle();
            EXPECT_EQ(routes(), 1);
        } else {
            ASSERT_TRUE(settleUntil([&] { return routes() == 2; }));
            closeViewer();
        }
        // The home stays for the next round, so the old widget must go before another is placed at
        // the same spot.
        delete widget;
    }
    CommandRunner::install(nullptr);
}

// Runs the mosaic with one image and with three. One image comes back from plainImage() with no
// tiles; three come back as three tiles.
TEST_F(ImageMessageWidgetTest, OneImageOfAMosaicIsAPlainPreviewAndMoreAreTiles) {
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        ImageAttachmentMosaic::Inputs inputs;
        for (int i = 0; i < count; ++i) {
            inputs.images << image(QStringLiteral("mosaic%1_%2").arg(count).arg(i));
        }
        inputs.slug = kSlug;
        inputs.messageId = QStringLiteral("m9");
        inputs.autoDeleteSeconds = 60;
        ImageAttachmentMosaic mosaic(*container, inputs);
        if (count == 1) {
            ASSERT_NE(mosaic.plainImage(), nullptr);
            EXPECT_FALSE(mosaic.plainImage()->inputs().isTile);
            EXPECT_TRUE(mosaic.tiles().isEmpty());
            continue;
        }
        ASSERT_EQ(mosaic.tiles().size(), count);
        for (ImageMessageWidget* tile : mosaic.tiles()) {
            EXPECT_TRUE(tile->inputs().isTile);
            // Each tile carries the whole list, not just its own image, so a viewer opened from
            // one tile can page through the others. The veil goes with the 60 seconds of
            // auto-delete set above.
            EXPECT_EQ(tile->inputs().gallery, inputs.images);
            EXPECT_TRUE(tile->isVeiled());
        }
    }
}

TEST_F(ImageMessageWidgetTest,
       AClickOpensTheViewerAndStartsTheClockOfAnotherMembersSelfDeletingImage) {
    // The answer is registered before the first click, since the veil checked further down lifts
    // only once this request has succeeded.
    h.backend.onJson("POST", "/message/m1/auto-delete/start", 200, QJsonObject{{"success", true}});
    struct Case {
        const char* name;
        bool isOwn;
        std::optional<int> autoDelete;
        std::optional<QString> slug;
        bool startsClock;
    };
    // The clock needs three things together: someone else's image, an auto-delete time and a
    // conversation slug. Each of the last three cases takes away exactly one of them.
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
        // The inputs are filled in by hand because preview() sets only the attachment and the tile
        // flag, while this test turns on owner, slug, gallery and expiry.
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
        // The backend counts requests over the whole test, so each case compares with the count
        // before its own click.
        const int startsBefore = requests(QStringLiteral("/message/m1/auto-delete/start"));

        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        ASSERT_TRUE(settleUntil([&] { return routes() == 2; }));
        // Lets a start request that should not have been sent still arrive, so that an expected
        // difference of 0 means something.
        settle();
        FullScreenImageView* viewer = openedViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(requests(QStringLiteral("/message/m1/auto-delete/start")) - startsBefore,
                  c.startsClock ? 1 : 0);
        EXPECT_EQ(viewer->inputs().expiringMessageId,
                  c.startsClock ? std::optional<QString>(QStringLiteral("m1")) : std::nullopt);
        // The seconds are passed on in every case, even for one's own image with 30. Only the
        // message id above depends on whether the clock starts.
        EXPECT_EQ(viewer->inputs().expirySeconds, c.autoDelete);
        EXPECT_EQ(viewer->inputs().messageImages, inputs.gallery);
        EXPECT_TRUE(viewer->inputs().allowEdit);
        if (c.startsClock) {
            // Only the message's own images, from the tapped one.
            ASSERT_NE(viewer->pager(), nullptr);
            EXPECT_EQ(viewer->pager()->pageCount(), 3);
            // Pages count from 0: the gallery is i1, i2, i3 and the tapped image is i2, so the
            // viewer opens at page 1.
            EXPECT_EQ(viewer->pager()->displayPage(), 1);
            // The viewer opened at once; the veil lifts when the server has started the clock.
            EXPECT_TRUE(settleUntil([&] { return !widget->isVeiled(); }));
        } else if (!c.slug) {
            // Without a slug the viewer shows a single image, although the gallery passed to it
            // holds three.
            EXPECT_NE(viewer->singleView(), nullptr);
        }
        closeViewer();
    }
}

// Asks the widget for its viewer inputs without clicking. An empty gallery is replaced by a list
// holding just the attachment, so the viewer has at least one image to show.
TEST_F(ImageMessageWidgetTest, AnImageWithoutGalleryIsItsOwnOnlyImageInTheViewer) {
    ImageMessageWidget::Inputs inputs;
    inputs.attachment = image(QStringLiteral("lone"));
    inputs.isOwn = true;
    auto* widget = new ImageMessageWidget(*container, inputs, window.get());
    const FullScreenImageView::Inputs viewer = widget->viewerInputs();
    EXPECT_EQ(viewer.messageImages, QList<Attachment>{inputs.attachment});
    EXPECT_EQ(viewer.slug, std::nullopt);
    EXPECT_FALSE(widget->startsClockOnOpen());
}

// Pictures decoded on the workers reach their own views, also when views are destroyed while
// their pictures are still being read or decoded (a fast scroll through a conversation).
TEST_F(ImageMessageWidgetTest, LocalPicturesReachTheirOwnViewsWhenOthersGoWhileDecoding) {
    // Pictures kept from earlier tests are dropped, so each view here has to read and decode its
    // file.
    AttachmentImageView::clearCachedPictures();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int kPictures = 10;
    std::vector<QPointer<AttachmentImageView>> views;
    std::vector<QSize> sizes;
    for (int i = 0; i < kPictures; ++i) {
        // Each file its own size, so a picture handed to the wrong view shows.
        const QSize size(400 + i * 16, 300 + i * 8);
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 30, 200, 200));
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        ASSERT_TRUE(picture.save(path, "JPG"));
        auto* view = new AttachmentImageView(*container, path, window.get());
        // The boxes are stacked 130 pixels apart, so view 8 sits at y = 1040, below the 800 pixel
        // high window. It is expected to load all the same.
        view->setGeometry(0, i * 130, 160, 120);
        view->show();
        views.emplace_back(view);
        sizes.push_back(size);
    }
    // Views 1, 3, 5, 7 and 9 go straight after the loop that showed them, with no event turn in
    // between, so no result has been delivered to them through the event loop yet.
    for (int i = 1; i < kPictures; i += 2) {
        delete views[size_t(i)].data();
    }
    ASSERT_TRUE(settleUntil([&] {
        return std::all_of(views.begin(), views.end(), [](const auto& view) {
            // A destroyed view counts as done, since its QPointer is null; otherwise the wait
            // could never end. A failed view ends the wait too, and the phase check below then
            // tells it apart.
            return !view || view->phase() != AttachmentImageView::Phase::loading;
        });
    }));
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 1) {
            EXPECT_TRUE(views[size_t(i)].isNull());
            continue;
        }
        ASSERT_FALSE(views[size_t(i)].isNull());
        EXPECT_EQ(views[size_t(i)]->phase(), AttachmentImageView::Phase::loaded);
        EXPECT_EQ(views[size_t(i)]->naturalSize(), std::optional<QSize>(sizes[size_t(i)]));
    }
    // A view shown again later takes its scaled picture from those kept.
    auto* again = new AttachmentImageView(*container, views[0]->address(), window.get());
    again->setGeometry(200, 0, 160, 120);
    again->show();
    // There is no settling between show() and this check: a kept picture must be there at once,
    // without another trip through the workers. The box is 160 × 120 again, like the first one.
    EXPECT_EQ(again->phase(), AttachmentImageView::Phase::loaded);
}

// A picture is shown covering its box, cut to the middle: large ones are decoded at about the
// box's size, small ones enlarged. Three bands across the picture tell which part is shown.
TEST_F(ImageMessageWidgetTest, PicturesCoverTheirBoxCutToTheMiddle) {
    AttachmentImageView::clearCachedPictures();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QSize size;
        const char* format;
    };
    // All three sizes have the ratio 8 : 3, so the same sample points and colours hold for each of
    // them. Scaled to the height of 120 the picture is 320 wide, and 80 pixels are cut off on
    // either side.
    const Case cases[] = {
        {"a wide photo far larger than its box", {3000, 1125}, "JPG"},
        {"a wide picture the reader cannot shrink while decoding", {1600, 600}, "PNG"},
        {"a picture smaller than its box", {80, 30}, "PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Red, green and blue thirds; a 160 × 120 box shows the middle half of the width.
        QImage picture(c.size, QImage::Format_RGB32);
        const int third = c.size.width() / 3;
        picture.fill(Qt::green);
        for (int y = 0; y < c.size.height(); ++y) {
            // Each step paints one red pixel from the left and its mirror image in blue from the
            // right. For a width of 80 a third is 26, so green keeps the remaining 28 columns.
            for (int x = 0; x < third; ++x) {
                picture.setPixelColor(x, y, Qt::red);
                picture.setPixelColor(c.size.width() - 1 - x, y, Qt::blue);
            }
        }
        const QString path = dir.filePath(QStringLiteral("%1.%2")
                                              .arg(c.size.width())
                                              .arg(QString::fromLatin1(c.format).toLower()));
        ASSERT_TRUE(picture.save(path, c.format, 95));
        auto* view = new AttachmentImageView(*container, path, window.get());
        view->setGeometry(0, 0, 160, 120);
        view->show();
        ASSERT_TRUE(
            settleUntil([&] { return view->phase() != AttachmentImageView::Phase::loading; }));
        ASSERT_EQ(view->phase(), AttachmentImageView::Phase::loaded);
        EXPECT_EQ(view->naturalSize(), std::optional<QSize>(c.size));
        const QImage shown = view->grab().toImage();
        // The grabbed image is in device pixels, so the point is multiplied by the pixel ratio
        // first. A difference of up to 59 per channel is allowed, since JPEG and scaling shift the
        // colours a little.
        const auto near = [&](QPoint at, QColor expected) {
            const QColor got = shown.pixelColor(at * shown.devicePixelRatio());
            return std::abs(got.red() - expected.red()) < 60 &&
                   std::abs(got.green() - expected.green()) < 60 &&
                   std::abs(got.blue() - expected.blue()) < 60;
        };
        // The middle half: red up to x ≈ 27, blue from x ≈ 133 (a squeezed picture would
        // turn red and blue by x = 53 and 107).
        EXPECT_TRUE(near({8, 60}, Qt::red));
        // The points at 40 and 120 are the telling ones: a squeezed picture would be red and blue
        // there, and one cut from its left edge would still be red at 40.
        EXPECT_TRUE(near({40, 60}, Qt::green));
        EXPECT_TRUE(near({120, 60}, Qt::green));
        EXPECT_TRUE(near({152, 60}, Qt::blue));
        delete view;
    }
}

// Bytes that are no picture leave the broken-picture box.
TEST_F(ImageMessageWidgetTest, BytesThatAreNoPictureFail) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("fake.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The name ends in .jpg but the content is plain text, so reading the file succeeds and only
    // decoding it can fail.
    file.write("not a picture at all");
    file.close();
    auto* view = new AttachmentImageView(*container, path, window.get());
    view->setGeometry(0, 0, 160, 120);
    view->show();
    // Waits for the end of loading rather than for the failure itself, so a wrong outcome is
    // reported by the phase check and not as a wait that ran out.
    ASSERT_TRUE(settleUntil([&] { return view->phase() != AttachmentImageView::Phase::loading; }));
    EXPECT_EQ(view->phase(), AttachmentImageView::Phase::failed);
    EXPECT_EQ(view->naturalSize(), std::nullopt);
}

} // namespace
