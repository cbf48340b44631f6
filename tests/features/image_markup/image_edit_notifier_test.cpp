/*
 * Drives the editor's notifier through its public calls and reads the outcome from the state it
 * publishes. A test first loads items, since the other calls work on the current one, and then
 * checks edits, selection and history together, because one call often touches several of them.
 * Edits that record a step put the former state on the current item's own undo stack; a drag
 * records once at its begin call and not for its moves. Stickers are decoded away from the test
 * thread, so those tests hold the decode back with a gate to change the state while it is pending.
 */
#include "features/image_markup/domain/entities/markup_geometry.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "framework/async/coro.h"
#include "image_markup_test_support.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Names run from p0.jpg upwards on each call, so two lists share names. The jpg ending matters: a
// GIF would refuse stickers.
QList<ImageEditItem> namedItems(int count) {
    QList<ImageEditItem> items;
    for (int i = 0; i < count; ++i) {
        items.append(markupItem(QStringLiteral("p%1.jpg").arg(i)));
    }
    return items;
}

// A stroke of a single point at mid-height; x tells one dot from another.
ImageMarkupStroke dotAt(double x) {
    return ImageMarkupStroke{{{x, 0.5}}, 0xFF000000, 0.01};
}

} // namespace

TEST(ImageEditNotifierTest, LoadAndAddItems) {
    EditorHarness editor;
    ImageEditNotifier& notifier = editor.notifier();
    // load keeps a longer list whole.
    notifier.load(namedItems(12), 10, true);
    EXPECT_EQ(editor.state().items.size(), 12);
    EXPECT_FALSE(editor.state().canAddMore());
    EXPECT_TRUE(editor.state().isToolRailOpen);
    // With 12 items and a limit of 10 the room is below zero, which has to count as none.
    notifier.addItems(namedItems(1));
    EXPECT_EQ(editor.state().items.size(), 12);

    // 5 onto 8 of 10: the first 2 go in and the first of them is current.
    notifier.load(namedItems(8), 10, false);
    QList<ImageEditItem> more;
    for (int i = 0; i < 5; ++i) {
        more.append(markupItem(QStringLiteral("new%1.png").arg(i)));
    }
    notifier.addItems(more);
    ASSERT_EQ(editor.state().items.size(), 10);
    EXPECT_EQ(editor.state().index, 8);
    EXPECT_EQ(editor.state().current()->name, "new0.png");
    EXPECT_EQ(editor.state().items.at(9).name, "new1.png");
}

TEST(ImageEditNotifierTest, SelectAndRemove) {
    EditorHarness editor;
    ImageEditNotifier& notifier = editor.notifier();
    notifier.load(namedItems(3), 10, false);
    notifier.setTool(MarkupTool::draw);
    notifier.toggleExpiryRail();
    notifier.select(2);
    EXPECT_EQ(editor.state().index, 2);
    EXPECT_EQ(editor.state().tool, MarkupTool::draw) << "select keeps the tool";
    EXPECT_TRUE(editor.state().isExpiryRailOpen) << "and the rails";
    // There are three items, so 7 is outside the list and the index stays at 2.
    notifier.select(7);
    EXPECT_EQ(editor.state().index, 2);

    // Removing the last while it is current makes the new last current.
    notifier.removeCurrent();
    EXPECT_EQ(editor.state().items.size(), 2);
    EXPECT_EQ(editor.state().index, 1);
    EXPECT_EQ(editor.state().current()->name, "p1.jpg");

    notifier.load(namedItems(1), 10, false);
    notifier.removeCurrent();
    EXPECT_TRUE(editor.state().items.isEmpty());
    EXPECT_EQ(editor.state().index, 0);
    EXPECT_EQ(editor.state().current(), nullptr);
    // With no current item both calls must do nothing, rather than reach into an empty list.
    notifier.addStroke(dotAt(0.5));
    notifier.removeCurrent();
    EXPECT_TRUE(editor.state().items.isEmpty());
}

TEST(ImageEditNotifierTest, SetToolCases) {
    EditorHarness editor;
    ImageEditNotifier& notifier = editor.notifier();
    notifier.load(namedItems(1), 10, false);
    notifier.setTool(MarkupTool::sticker);
    EXPECT_TRUE(editor.state().isStickerPickerOpen);
    // The sticker tool is the exception to the rule that choosing the active tool changes nothing:
    // it toggles the picker and stays the tool.
    notifier.setTool(MarkupTool::sticker);
    EXPECT_FALSE(editor.state().isStickerPickerOpen) << "sticker twice closes the picker";
    EXPECT_EQ(editor.state().tool, MarkupTool::sticker);

    notifier.setTool(MarkupTool::text);
    notifier.addStroke(dotAt(0.5));
    // No text entry was begun here, yet the text is added. It becomes overlay 0, which
    // selectOverlay needs below.
    notifier.commitText("hello");
    notifier.beginTextEntry({0.3, 0.3});
    notifier.selectOverlay(0);
    EXPECT_EQ(editor.state().selectedOverlay, 0);
    EXPECT_TRUE(editor.state().isEditingText);
    // Changing the tool ends text entry and drops the selection in one go, so neither carries over
    // to the pen.
    notifier.setTool(MarkupTool::draw);
    EXPECT_FALSE(editor.state().isEditingText);
    EXPECT_FALSE(editor.state().selectedOverlay);
    EXPECT_FALSE(editor.state().isStickerPickerOpen);

    // Only closeCrop leads back to no tool, and only from the crop tool.
    notifier.closeCrop();
    EXPECT_EQ(editor.state().tool, MarkupTool::draw);
    notifier.setTool(MarkupTool::crop);
    const int before = editor.publishedCount();
    notifier.setTool(MarkupTool::crop);
    // The count of published states is compared, not just the tool, so publishing an equal state
    // again would fail too.
    EXPECT_EQ(editor.publishedCount(), before) << "the active tool again changes nothing";
    notifier.closeCrop();
    EXPECT_FALSE(editor.state().tool);
    EXPECT_TRUE(editor.state().isToolRailOpen);

    // Sizes outside 1 to 10 are brought to the nearer end rather than refused.
    notifier.setStrokeSize(0);
    EXPECT_EQ(editor.state().strokeSize, 1);
    notifier.setStrokeSize(25);
    EXPECT_EQ(editor.state().strokeSize, 10);
    notifier.toggleExpiryRail();
    notifier.setExpiry(MessageExpiry{60});
    EXPECT_EQ(editor.state().expiry, MessageExpiry{60});
    EXPECT_FALSE(editor.state().isExpiryRailOpen);
}

TEST(ImageEditNotifierTest, HistoryKeepsThirtyStepsPerImage) {
    EditorHarness editor;
    ImageEditNotifier& notifier = editor.notifier();
    notifier.load(namedItems(2), 10, false);
    // Each stroke records the state before it, so 31 strokes make 31 records and the oldest, the
    // one without strokes, falls off. That is why 30 undos stop at one stroke and not at none.
    for (int i = 0; i < 31; ++i) {
        notifier.addStroke(dotAt(i / 100.0));
    }
    EXPECT_EQ(editor.state().current()->undoStack.size(), 30);
    for (int i = 0; i < 30; ++i) {
        notifier.undo();
    }
    EXPECT_FALSE(editor.state().canUndo());
    EXPECT_EQ(editor.state().current()->strokes.size(), 1) << "back to after the first";
    EXPECT_EQ(editor.state().current()->redoStack.size(), 30);
    // Each undo moved one step to the redo stack, so two redos lead from one stroke back to three.
    notifier.redo();
    notifier.redo();
    EXPECT_EQ(editor.state().current()->strokes.size(), 3);

    // Another image's history is its own, and kept across select.
    notifier.select(1);
    EXPECT_FALSE(editor.state().canUndo());
    // The stacks belong to the item, not to the editor, so the redo steps left on the first image
    // are found again.
    notifier.select(0);
    EXPECT_TRUE(editor.state().canRedo());

    // A new record clears the redo stack.
    notifier.flipHorizontally();
    EXPECT_FALSE(editor.state().canRedo());
    notifier.undo();
    EXPECT_FALSE(editor.state().current()->flipHorizontal);
}

TEST(ImageEditNotifierTest, ACropGestureIsOneStep) {
    EditorHarness editor;
    ImageEditNotifier& notifier = editor.notifier();
    notifier.load(namedItems(1), 10, false);
    // This call records the undo step. The drags and the move after it record nothing, which
    // leaves a single step for the whole gesture.
    notifier.beginCropDrag();
    for (int i = 0; i < 10; ++i) {
        notifier.dragHandle(CropHandle::bottomRight, {-0.02, -0.03}, 1.5);
    }
    // Ten drags took 0.2 off the width and 0.3 off the height, so the crop can move only 0.2 right
    // and 0.3 down. It keeps its size and stops at the edge instead of shrinking. The tolerances
    // below absorb the rounding of ten small additions.
    notifier.moveCrop({0.5, 0.5});
    const MarkupRect dragged = editor.state().current()->crop;
    EXPECT_NEAR(dragged.width(), 0.8, 1e-9);
    EXPECT_NEAR(dragged.right, 1, 1e-9) << "moved as far as the image allows";
    EXPECT_NEAR(dragged.bottom, 1, 1e-9);
    EXPECT_EQ(editor.state().current()->undoStack.size(), 1);
    notifier.undo();
    EXPECT_EQ(editor.state().current()->crop, MarkupRect::full());

    // Without movement it still leaves a step that restores the same state.
    notifier.beginCropDrag();
    EXPECT_TRUE(editor.state().canUndo());
    notifier.undo();
    EXPECT_EQ(editor.state().current()->snapshot(), ImageEditItem{}.snapshot());
}

TEST(ImageEditNotifierTest, RotateFourTimesComesBack) {
    EditorHarness editor;
    ImageEditNotifier& notifier = editor.notifier();
    notifier.load(namedItems(1), 10, false);
    // Width over height of the image as it is shown before a turn. A quarter turn swaps the sides,
    // so the calls below must alternate between aspect and 1 / aspect; with the same value each
    // time the widths wouldn't come back.
    const double aspect = 4.0 / 3.0;
    notifier.beginCropDrag();
    notifier.dragHandle(CropHandle::topLeft, {0.1, 0.2}, aspect);
    notifier.addStroke(ImageMarkupStroke{{{0.1, 0.2}, {0.7, 0.4}}, 0xFFFF0000, 0.01});
    notifier.setTool(MarkupTool::text);
    notifier.beginTextEntry({0.3, 0.6});
    notifier.commitText("  note  ");
    const ImageEditSnapshot start = editor.state().current()->snapshot();
    ASSERT_EQ(std::get<TextOverlay>(start.overlays.at(0)).text, "note");

    notifier.rotate(aspect);
    // Copied, because the turns that follow change the current item.
    const ImageEditItem once = *editor.state().current();
    EXPECT_EQ(once.quarterTurns, 1);
    // A turn takes y to 1 − y as the new x: the point (0.1, 0.2) gets x = 0.8. Points are
    // fractions of the whole image, so the crop set above plays no part.
    EXPECT_NEAR(once.strokes.at(0).points.at(0).x(), 0.8, 1e-12);
    // A stroke's width is a fraction of the image's width. On a 400 × 300 image 0.01 is 4 pixels;
    // after the turn the image is 300 wide, and 4 / 300 is 0.01 × 4/3.
    EXPECT_NEAR(once.strokes.at(0).width, 0.01 * aspect, 1e-12);
    notifier.rotate(1 / aspect);
    notifier.rotate(aspect);
    notifier.rotate(1 / aspect);

    const ImageEditItem& back = *editor.state().current();
    EXPECT_EQ(back.quarterTurns, 0);
    EXPECT_NEAR(back.crop.left, start.crop.left, 1e-9);
    EXPECT_NEAR(back.crop.top, start.crop.top, 1e-9);
    EXPECT_NEAR(back.crop.right, start.crop.right, 1e-9);
    EXPECT_NEAR(back.crop.bottom, start.crop.bottom, 1e-9);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(back.strokes.at(0).points.at(i).x(), start.strokes.at(0).points.at(i).x(),
                    1e-9);
        EXPECT_NEAR(back.strokes.at(0).points.at(i).y(), start.strokes.at(0).points.at(i).y(),
                    1e-9);
    }
    EXPECT_NEAR(back.strokes.at(0).width, start.strokes.at(0).width, 1e-9);
    const auto& text = std::get<TextOverlay>(back.overlays.at(0));
    const auto& startText = std::get<TextOverlay>(start.overlays.at(0));
    EXPECT_NEAR(text.position.x(), startText.position.x(), 1e-9);
    EXPECT_NEAR(text.position.y(), startText.position.y(), 1e-9);
    EXPECT_NEAR(text.scale, startText.scale, 1e-9);
}

TEST(ImageEditNotifierTest, RotateWithALockedAspectFitsTheTurnedImage) {
    EditorHarness editor;
    ImageEditNotifier& notifier = editor.notifier();
    notifier.load(namedItems(1), 10, false);
    notifier.setCropAspect(CropAspect::r4x3, 2);
    EXPECT_EQ(editor.state().current()->crop, fitAspect(4.0 / 3.0, 2));
    notifier.rotate(2);
    // A locked aspect is fitted afresh instead of being turned with the image, since a turned 4:3
    // crop would be 3:4. On an image with aspect 0.5 the full width is used, and the height is 0.5
    // / (4/3) = 0.375.
    const MarkupRect expected = fitAspect(4.0 / 3.0, 0.5);
    EXPECT_EQ(editor.state().current()->crop, expected);
    EXPECT_NEAR(expected.width(), 1, 1e-12);
    EXPECT_NEAR(expected.height(), 0.375, 1e-12);
}

TEST(ImageEditNotifierTest, FlipKeepsWidthsAndMirrorsPoints) {
    EditorHarness editor;
    ImageEditNotifier& notifier = editor.notifier();
    notifier.load(namedItems(1), 10, false);
    notifier.addStroke(ImageMarkupStroke{{{0.2, 0.3}}, 0xFF000000, 0.02});
    notifier.flipHorizontally();
    const ImageEditItem& item = *editor.state().current();
    EXPECT_TRUE(item.flipHorizontal);
    EXPECT_NEAR(item.strokes.at(0).points.at(0).x(), 0.8, 1e-12);
    // Mirroring leaves the image's width alone, so the stroke's width must be exactly the same and
    // needs no tolerance.
    EXPECT_EQ(item.strokes.at(0).width, 0.02);
}

TEST(ImageEditNotifierTest, OverlayOperations) {
    EditorHarness editor;
    ImageEditNotifier& notifier = editor.notifier();
    notifier.load(namedItems(1), 10, false);
    notifier.setStrokeColor(0xFF00FF00);
    notifier.setTool(MarkupTool::text);
    notifier.beginTextEntry({0.25, 0.75});
    // Text is trimmed before it is judged, so only spaces end the entry without an overlay and
    // without an undo step. The step count further down relies on that.
    notifier.commitText("   ");
    EXPECT_FALSE(editor.state().isEditingText);
    EXPECT_TRUE(editor.state().current()->overlays.isEmpty()) << "spaces add nothing";

    notifier.beginTextEntry({0.25, 0.75});
    notifier.commitText(" caption ");
    const auto& text = std::get<TextOverlay>(editor.state().current()->overlays.at(0));
    EXPECT_EQ(text.position, QPointF(0.25, 0.75));
    EXPECT_EQ(text.scale, 0.102);
    EXPECT_EQ(text.color, 0xFF00FF00u);
    // The uncropped image is 1 wide, and the caption's wrap stops at 0.7 of it.
    EXPECT_EQ(text.wrapFraction, 0.7);
    EXPECT_EQ(editor.state().selectedOverlay, 0) << "a new text is selected";

    notifier.beginOverlayDrag();
    notifier.moveSelectedOverlay({0.5, 0.5});
    // Moves add up from where the overlay is: x goes 0.25, 0.75, 0.85. y would reach 1.25 and is
    // held at the image's edge, 1.
    notifier.moveSelectedOverlay({0.1, 0});
    EXPECT_EQ(overlayPosition(editor.state().current()->overlays.at(0)), QPointF(0.85, 1));
    // The argument is a new scale, not a factor: 0.102 × 3 would give 0.306, but 3 is held to the
    // upper bound of 0.5.
    notifier.resizeSelectedOverlay(3);
    EXPECT_EQ(overlayScale(editor.state().current()->overlays.at(0)), 0.5);
    EXPECT_EQ(editor.state().current()->undoStack.size(), 2) << "the add and the drag";

    notifier.selectOverlay(4);
    EXPECT_EQ(editor.state().selectedOverlay, 0) << "an index outside is ignored";
    // Removing records a step of its own, so the undo below brings the overlay back. The selection
    // is cleared, as its index no longer points at anything.
    notifier.removeSelectedOverlay();
    EXPECT_TRUE(editor.state().current()->overlays.isEmpty());
    EXPECT_FALSE(editor.state().selectedOverlay);
    notifier.undo();
    EXPECT_EQ(editor.state().current()->overlays.size(), 1);

    // Nothing selected: a drag records nothing.
    const int steps = int(editor.state().current()->undoStack.size());
    notifier.beginOverlayDrag();
    notifier.moveSelectedOverlay({0.1, 0.1});
    EXPECT_EQ(editor.state().current()->undoStack.size(), steps);
}

TEST(ImageEditNotifierTest, AStickerLandsOnTheImageCurrentWhenItIsDecoded) {
    // The gate keeps the decode unfinished until the test calls finish, which makes the order of
    // events certain without any sleeping.
    auto gate = std::make_shared<QPromise<void>>();
    gate->start();
    QFuture<void> opened = gate->future();
    ImageMarkupServices services;
    services.decodeSticker = [opened](const QString&) {
        // The lambda isn't mutable, so its captured future is const; waiting needs a copy, which
        // shares the same state. This blocks the thread it runs on, so the decode must not run on
        // the test's thread, or finish would never be reached.
        QFuture<void> wait = opened;
        wait.waitForFinished();
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    };
    EditorHarness editor(services);
    ImageEditNotifier& notifier = editor.notifier();
    QList<ImageEditItem> items = namedItems(3);
    // The second image is cropped off-centre, so the position tells which item's crop was used:
    // the middle of 0.2 to 0.4 and of 0.2 to 0.6 is (0.3, 0.4). A full crop would give (0.5, 0.5).
    items[1].crop = {0.2, 0.2, 0.4, 0.6};
    items[2] = markupItem("anim.gif");
    notifier.load(items, 10, false);

    TaskResult<void> placing(notifier.addSticker("assets/images/stickers/original/done.webp"));
    // The selection changes while the decode is still held. The target is chosen after it, so the
    // sticker goes to item 1 and item 0 stays empty.
    notifier.select(1);
    gate->finish();
    spinEventsUntil([&] { return placing.isDone(); });
    ASSERT_TRUE(placing.isDone());
    EXPECT_TRUE(editor.state().items.at(0).overlays.isEmpty());
    const auto& sticker = std::get<StickerOverlay>(editor.state().items.at(1).overlays.at(0));
    EXPECT_EQ(sticker.position, QPointF(0.3, 0.4));
    EXPECT_EQ(sticker.scale, 0.113);
    // Width over height of the decoded image, 40 / 20.
    EXPECT_EQ(sticker.aspect, 2);
    EXPECT_EQ(editor.state().selectedOverlay, 0);

    // A GIF gets no sticker and no message; the asset is decoded already.
    notifier.select(2);
    auto onGif = runTask(notifier.addSticker("assets/images/stickers/original/done.webp"));
    ASSERT_TRUE(onGif);
    EXPECT_TRUE(editor.state().items.at(2).overlays.isEmpty());
    EXPECT_FALSE(editor.state().failure);
}

TEST(ImageEditNotifierTest, ClosingDuringAStickerDecodePublishesNothing) {
    auto gate = std::make_shared<QPromise<void>>();
    gate->start();
    QFuture<void> opened = gate->future();
    // Counted on the decoding thread and read here, hence atomic. It is declared before the
    // harness, so it outlives the services that refer to it.
    std::atomic<int> decodes = 0;
    ImageMarkupServices services;
    services.decodeSticker = [opened, &decodes](const QString&) {
        ++decodes;
        QFuture<void> wait = opened;
        wait.waitForFinished();
        QImage image(10, 10, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    };
    EditorHarness editor(services);
    editor.notifier().load(namedItems(1), 10, false);
    // Held here so that the image store can still be examined once the notifier is gone.
    const std::shared_ptr<MarkupStickerImages> stickers = editor.notifier().stickers();
    TaskResult<void> placing(editor.notifier().addSticker("a.webp"));
    editor.close();
    // The notifier has to be gone before the gate opens; otherwise the task would resume with it
    // still alive and the test would show nothing about a late result.
    spinEventsUntil(
        [&] { return !editor.container().exists(imageEditNotifierProvider(EditorHarness::key)); });
    ASSERT_FALSE(editor.container().exists(imageEditNotifierProvider(EditorHarness::key)));
    gate->finish();
    spinEventsUntil([&] { return placing.isDone(); });
    // Resumed after its notifier went, it touches nothing of it.
    EXPECT_TRUE(placing.isDone());
    EXPECT_FALSE(placing.hasFailed());
    EXPECT_TRUE(stickers->isDisposed());
    EXPECT_FALSE(stickers->operator[]("a.webp")) << "the late image is released";
    EXPECT_EQ(decodes.load(), 1);
}

TEST(ImageEditNotifierTest, AStickerFailureIsPublishedWithItsSequence) {
    ImageMarkupServices services;
    // The return type is spelled out because the body only throws; it would be deduced as void and
    // not fit a function that returns an image.
    services.decodeSticker = [](const QString&) -> QImage {
        throw std::runtime_error("not a WebP image");
    };
    EditorHarness editor(services);
    editor.notifier().load(namedItems(1), 10, false);
    ASSERT_TRUE(runTask(editor.notifier().addSticker("bad.png")));
    ASSERT_TRUE(editor.state().failure);
    EXPECT_EQ(editor.state().failure->message, "not a WebP image");
    EXPECT_EQ(editor.state().failure->seq, 1);
    // The sequence number makes a second failure with the same text differ from the first, so a
    // listener that compares values still sees a change.
    ASSERT_TRUE(runTask(editor.notifier().addSticker("bad.png")));
    EXPECT_EQ(editor.state().failure->seq, 2) << "the same message is a new value";
    EXPECT_TRUE(editor.state().current()->overlays.isEmpty());
}
