/*
 * Tests the editor's widgets one at a time, without the page around them. A widget is built on the
 * harness's container and key; clicks on it must change the notifier's state, and changes made on
 * the notifier must show in the widget. Pure geometry helpers are checked against tables of cases.
 * Scrolling is stepped with the virtual clock, whereas decoding and exporting need the real event
 * loop. The harness is created before the widgets, so it outlives them.
 */
#include "common_widget/common_button.h"
#include "features/image_markup/presentation/widgets/image_edit_preview.h"
#include "features/image_markup/presentation/widgets/markup_circle_button.h"
#include "features/image_markup/presentation/widgets/markup_color_rail.h"
#include "features/image_markup/presentation/widgets/markup_composer_bar.h"
#include "features/image_markup/presentation/widgets/markup_crop_rail.h"
#include "features/image_markup/presentation/widgets/markup_expiry_rail.h"
#include "features/image_markup/presentation/widgets/markup_history_controls.h"
#include "features/image_markup/presentation/widgets/markup_inline_text_field.h"
#include "features/image_markup/presentation/widgets/markup_size_slider.h"
#include "features/image_markup/presentation/widgets/markup_thumbnail_strip.h"
#include "features/image_markup/presentation/widgets/markup_tool_rail.h"
#include "framework/async/coro.h"
#include "image_markup_test_support.h"
#include "l10n/app_localizations_scope.h"
#include "test_dirs.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance absorbs sizes that do not come out even, such as 666.67; the label names the
// failing row.
void expectSize(QSizeF actual, QSizeF expected, const char* label) {
    EXPECT_NEAR(actual.width(), expected.width(), 0.05) << label;
    EXPECT_NEAR(actual.height(), expected.height(), 0.05) << label;
}

// An editor over real image files of the given sizes in a temporary folder.
struct PhotoEditor {
    // Declared before the editor so that it is destroyed after it; the files exist for as long as
    // the editor does.
    QTemporaryDir dir;
    EditorHarness editor;

    explicit PhotoEditor(const QList<QSize>& sizes, int maxItems = 10) {
        QList<ImageEditItem> items;
        for (int i = 0; i < sizes.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("photo%1.png").arg(i));
            // The shade tells the photos apart. 40 * i has to stay within 255, which limits a test
            // to seven photos.
            writeSolidImage(path, sizes.at(i), QColor(40 * i, 90, 160));
            items.append(markupItem(QStringLiteral("photo%1.png").arg(i), path));
        }
        editor.notifier().load(items, maxItems, true);
    }
    ImageEditNotifier& notifier() { return editor.notifier(); }
    const ImageEditState& state() { return editor.state(); }
    ProviderContainer& container() { return editor.container(); }
};

} // namespace

TEST(ImageEditPreviewTest, SizesFromTheImageTheCropAndTheSpace) {
    // visible is the shown part in image pixels, fitted is that part scaled into the available
    // space, whole is the entire picture at the same scale, and offset places whole relative to
    // the fitted box.
    struct Row {
        const char* label;
        QSizeF pixels;
        int turns;
        MarkupRect crop;
        bool cropping;
        QSizeF available;
        QSizeF visible;
        QSizeF fitted;
        QSizeF whole;
        QPointF offset;
        bool clipped;
    };
    // 1000 / 1.5 = 666.67, the width of a 200 × 300 part scaled to a height of 1000.
    const double third = 1000.0 / 1.5;
    // First row: the crop leaves 200 × 300, the scale is the smaller of 1000 / 200 and 1000 / 300,
    // so 3.33. The whole picture is then 1333.3 × 1000 and is shifted left by a quarter of its
    // width, 333.3. In the enlarged row the height decides: 300 / 30 = 10 gives 400 × 300. The
    // last row has no width to divide by and must give zero sizes.
    const Row rows[] = {
        {"a cropped image shows the crop alone",
         {400, 300},
         0,
         {0.25, 0, 0.75, 1},
         false,
         {1000, 1000},
         {200, 300},
         {third, 1000},
         {2 * third, 1000},
         {-third / 2, 0},
         true},
        {"the same image while cropping shows whole",
         {400, 300},
         0,
         {0.25, 0, 0.75, 1},
         true,
         {1000, 1000},
         {400, 300},
         {1000, 750},
         {1000, 750},
         {0, 0},
         false},
        {"a turned image is laid out on its side",
         {400, 300},
         1,
         MarkupRect::full(),
         false,
         {1000, 1000},
         {300, 400},
         {750, 1000},
         {750, 1000},
         {0, 0},
         false},
        {"a small image is enlarged to the space",
         {40, 30},
         0,
         MarkupRect::full(),
         false,
         {800, 300},
         {40, 30},
         {400, 300},
         {400, 300},
         {0, 0},
         false},
        {"an image without width gets no size",
         {0, 300},
         0,
         MarkupRect::full(),
         false,
         {1000, 1000},
         {0, 300},
         {0, 0},
         {0, 0},
         {0, 0},
         false},
    };
    for (const Row& row : rows) {
        const PreviewSizes sizes =
            previewSizesFor(row.pixels, row.turns, row.crop, row.cropping, row.available);
        expectSize(sizes.visible, row.visible, row.label);
        expectSize(sizes.fitted, row.fitted, row.label);
        expectSize(sizes.whole, row.whole, row.label);
        EXPECT_NEAR(sizes.offset.x(), row.offset.x(), 0.05) << row.label;
        EXPECT_NEAR(sizes.offset.y(), row.offset.y(), 0.05) << row.label;
        EXPECT_EQ(sizes.clipped, row.clipped) << row.label;
    }
}

TEST(ImageEditPreviewTest, CropConfirmButtonStaysInsideTheArea) {
    struct Row {
        const char* label;
        QRectF crop;
        QPointF centre;
    };
    // The centre lies 23 right of and 18 below the crop's bottom right corner: (400, 300) gives
    // (423, 318). For a crop reaching (800, 600) that would fall outside the area, so it is held
    // 17 from both edges, at (783, 583).
    const Row rows[] = {
        {"below and right of the crop", {100, 100, 300, 200}, {423, 318}},
        {"a crop to the corner is pulled 17 inside", {0, 0, 800, 600}, {783, 583}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(cropConfirmCentre(row.crop, {800, 600}), row.centre) << row.label;
    }
}

TEST(ImageEditPreviewTest, LaysTheLayersOutAndShowsBrokenImages) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.png");
    writeSolidImage(photo, {400, 300}, Qt::darkGreen);
    const QString broken = dir.filePath("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    // Closed by hand because the object lives until the end of the test, while the preview has to
    // find the text on disk.
    file.close();
    EditorHarness editor;
    editor.notifier().load({markupItem("photo.png", photo), markupItem("broken.png", broken)}, 10,
                           true);
    ImageEditPreview preview(editor.container(), EditorHarness::key, false);
    preview.resize(1000, 1000);
    preview.show();
    // The picture is decoded in the background, so the box appears only after some turns of the
    // event loop.
    spinEventsUntil([&] { return preview.clipBox()->isVisible(); });
    ASSERT_TRUE(preview.clipBox()->isVisible());
    // 400 × 300 fills the width of 1000 at a height of 750, which leaves (1000 − 750) / 2 = 125
    // above it.
    EXPECT_EQ(preview.clipBox()->geometry(), QRect(0, 125, 1000, 750));
    EXPECT_EQ(preview.surface(), nullptr);

    // Cropping: the crop surface over the whole image and the "Done" button below its corner.
    editor.notifier().setTool(MarkupTool::crop);
    // The surface exists only while a tool needs it, and is there as soon as setTool() returns.
    ASSERT_NE(preview.surface(), nullptr);
    EXPECT_EQ(preview.surface()->geometry(), preview.canvas()->geometry());
    EXPECT_TRUE(preview.confirmButton()->isVisible());
    // The uncropped picture reaches the right edge at 1000, so the button is held 17 inside it.
    EXPECT_NEAR(QRectF(preview.confirmButton()->geometry()).center().x(), 983, 0.6);
    QTest::mouseClick(preview.confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(editor.state().tool.has_value());
    EXPECT_FALSE(preview.confirmButton()->isVisible());

    editor.notifier().select(1);
    // That the file is broken also turns out only once decoding has been tried.
    spinEventsUntil([&] { return preview.showsBrokenImage(); });
    EXPECT_TRUE(preview.showsBrokenImage());
    EXPECT_FALSE(preview.clipBox()->isVisible());
}

TEST(MarkupControlsTest, SizeTrackLevelsFromPresses) {
    struct Row {
        const char* label;
        QPointF point;
        bool horizontal;
        std::optional<int> level;
    };
    // A level is 1 plus the rounded share of the track times 9, and the vertical track counts from
    // the bottom. The middle gives 65 / 130 × 9 = 4.5, rounded to 5, so level 6.
    const Row rows[] = {
        {"the top end of the vertical track", {8, 0}, false, 10},
        {"the bottom end", {8, 130}, false, 1},
        {"the exact middle rounds 4.5 up", {8, 65}, false, 6},
        {"beyond the start clamps", {-20, 8}, true, 1},
        {"the right end of the horizontal track", {130, 8}, true, 10},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(sizeLevelAt(row.point, 130, row.horizontal), row.level) << row.label;
    }
    // A track without length has no level, since there is nothing to divide by.
    EXPECT_EQ(sizeLevelAt({0, 0}, 0, false), std::nullopt);

    EditorHarness editor;
    editor.notifier().load({markupItem("a.jpg")}, 10, true);
    MarkupSizeSlider slider(editor.container(), EditorHarness::key, false);
    slider.show();
    // The press alone sets the size; no release is needed.
    QTest::mousePress(slider.track(), Qt::LeftButton, {}, QPoint(8, 0));
    EXPECT_EQ(editor.state().strokeSize, 10);
    EXPECT_EQ(slider.shownLevel(), 10);
    // The reverse of the first row: level 10 puts the knob at the top of the vertical track.
    EXPECT_EQ(SizeTrackPainter::knobOffset(10, 130, false), 0);
}

TEST(MarkupControlsTest, ContrastOfTheCheckAndTheNumber) {
    EditorHarness editor;
    editor.notifier().load({markupItem("a.jpg")}, 10, true);
    MarkupSizeSlider slider(editor.container(), EditorHarness::key, false);
    // The initial red takes white marks, a white pen black ones.
    EXPECT_EQ(slider.numberColor(), QColor(Qt::white));
    EXPECT_EQ(MarkupColorRail::checkColorOn(0xFFFF0A01), QColor(Qt::white));
    // Set on the notifier, not on the slider, so the slider has to pick the new colour up from the
    // state.
    editor.notifier().setStrokeColor(0xFFFFFFFF);
    EXPECT_EQ(slider.numberColor(), QColor(Qt::black));
    EXPECT_EQ(MarkupColorRail::checkColorOn(0xFFFFFFFF), QColor(Qt::black));
}

TEST(MarkupControlsTest, ColourRailOpensFoldsAndIgnoresOtherChanges) {
    EditorHarness editor;
    editor.notifier().load({markupItem("a.jpg")}, 10, true);
    MarkupColorRail rail(editor.container(), EditorHarness::key, false);
    // The swatches are areas painted by the rail rather than widgets, so the clicks below go to
    // the rail itself and need it at its full size.
    rail.resize(rail.sizeHint());
    rail.show();
    ASSERT_EQ(rail.swatches().size(), 19);
    EXPECT_TRUE(rail.swatches().at(2).selected);
    QTest::mouseClick(&rail, Qt::LeftButton, {}, rail.swatches().at(0).rect.center().toPoint());
    EXPECT_EQ(editor.state().strokeColor, 0xFFFFFFFFu);
    QTest::mouseClick(&rail, Qt::LeftButton, {}, rail.chevronRect().center().toPoint());
    EXPECT_FALSE(editor.state().isColorRailOpen);
    // Folded, the rail keeps a single swatch, which shows the white chosen above.
    ASSERT_EQ(rail.swatches().size(), 1);
    EXPECT_EQ(rail.swatches().first().color, 0xFFFFFFFFu);
    // A change the rail does not show rebuilds nothing.
    const int rebuilds = rail.rebuilds();
    editor.notifier().setStrokeSize(4);
    editor.notifier().setTool(MarkupTool::draw);
    // Both calls change the editor's state, yet neither value appears in the rail.
    EXPECT_EQ(rail.rebuilds(), rebuilds);
}

TEST(MarkupControlsTest, HistoryControlsAreAbsentWithoutSteps) {
    EditorHarness editor;
    editor.notifier().load({markupItem("a.jpg")}, 10, true);
    QWidget window;
    // Owned by the window. A child counts as visible only when its window is shown too, so after
    // show() isVisible() reflects the controls' own choice.
    auto* history = new MarkupHistoryControls(editor.container(), EditorHarness::key, &window);
    window.show();
    EXPECT_FALSE(history->isVisible());
    editor.notifier().flipHorizontally();
    EXPECT_TRUE(history->isVisible());
    EXPECT_TRUE(history->undoButton()->hasAction());
    EXPECT_FALSE(history->redoButton()->hasAction());
    // Undoing the only step leaves nothing to undo but one step to redo, and that is enough to
    // keep the controls shown.
    QTest::mouseClick(history->undoButton(), Qt::LeftButton);
    EXPECT_FALSE(editor.state().current()->flipHorizontal);
    // Both stay: Undo disabled, Redo enabled.
    EXPECT_TRUE(history->isVisible());
    EXPECT_FALSE(history->undoButton()->hasAction());
    EXPECT_TRUE(history->redoButton()->hasAction());
}

TEST(MarkupControlsTest, ExpiryRailOpensChoosesAndFolds) {
    EditorHarness editor;
    editor.notifier().load({markupItem("a.jpg")}, 10, true);
    QWidget window;
    new AppLocalizationsScope(&window);
    auto* rail = new MarkupExpiryRail(editor.container(), EditorHarness::key, false, &window);
    window.show();
    // Opening and folding replaces the rail's buttons, and the old ones are deleted later. No
    // event loop runs here, so the pending deletions are carried out by hand; button pointers have
    // to be fetched again after it.
    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };

    ASSERT_NE(rail->foldedButton(), nullptr);
    EXPECT_EQ(rail->foldedButton()->look().svg, QStringLiteral("assets/svgs/expiry_off.svg"));
    EXPECT_FALSE(rail->foldedButton()->look().fillColor.has_value());
    EXPECT_EQ(rail->foldedButton()->accessibleName(), QStringLiteral("Disappearing timer"));
    QTest::mouseClick(rail->foldedButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(rail->isOpen());
    ASSERT_EQ(rail->optionButtons().size(), 7);
    EXPECT_TRUE(rail->optionButtons().first()->isVisible());
    QStringList tooltips;
    for (QAbstractButton* option : rail->optionButtons()) {
        tooltips.append(option->toolTip());
    }
    EXPECT_EQ(tooltips, (QStringList{"Off", "5 seconds", "10 seconds", "30 seconds", "1 minute",
                                     "5 minutes", "Delete after seen"}));

    // option is the position in the tooltip list above. "Delete after seen" is stored as 1 second
    // and "Off" as no value at all.
    struct Choice {
        int option;
        std::optional<int> seconds;
        const char* glyph;
        bool filled;
    };
    // "Off" comes last, so it also shows that the glyph and the fill of an earlier choice are
    // taken back.
    for (const Choice c : {Choice{4, 60, "assets/svgs/expiry_1m.svg", true},
                           Choice{6, 1, "assets/svgs/expiry_after_seen.svg", true},
                           Choice{0, std::nullopt, "assets/svgs/expiry_off.svg", false}}) {
        SCOPED_TRACE(c.glyph);
        // Already open in the first round; in later rounds the previous choice has folded it.
        if (!rail->isOpen()) {
            QTest::mouseClick(rail->foldedButton(), Qt::LeftButton);
            settle();
        }
        QTest::mouseClick(rail->optionButtons().at(c.option), Qt::LeftButton);
        settle();
        EXPECT_EQ(editor.state().expiry.seconds, c.seconds);
        EXPECT_FALSE(editor.state().isExpiryRailOpen) << "a choice folds the rail";
        ASSERT_NE(rail->foldedButton(), nullptr);
        EXPECT_TRUE(rail->foldedButton()->isVisible());
        EXPECT_EQ(rail->foldedButton()->look().svg, QString::fromLatin1(c.glyph));
        EXPECT_EQ(rail->foldedButton()->look().fillColor.has_value(), c.filled);
    }
}

TEST(MarkupControlsTest, ToolRailFollowsTheImageAndTheExport) {
    EditorHarness editor;
    // Nothing is written at these paths, so the GIF has to be recognised without decoding it.
    editor.notifier().load({markupItem("a.jpg"), markupItem("b.gif")}, 10, true);
    MarkupToolRail rail(editor.container(), EditorHarness::key, false);
    rail.show();
    QTest::mouseClick(rail.cell(MarkupTool::draw), Qt::LeftButton);
    EXPECT_EQ(editor.state().tool, MarkupTool::draw);
    EXPECT_TRUE(rail.cell(MarkupTool::draw)->isActive());
    // Draw was active on the first image; moving to the GIF must take the action away from all
    // four tools.
    editor.notifier().select(1);
    for (const MarkupTool tool :
         {MarkupTool::crop, MarkupTool::draw, MarkupTool::text, MarkupTool::sticker}) {
        EXPECT_FALSE(rail.cell(tool)->hasAction()) << "a GIF is not edited";
    }
}

TEST(MarkupControlsTest, ConfirmLabelFlipsWithTheEdits) {
    EditorHarness editor;
    editor.notifier().load({markupItem("a.jpg")}, 10, true);
    MarkupComposerBar bar(editor.container(), EditorHarness::key, {}, false);
    EXPECT_EQ(bar.confirmButton()->text(), "Send");
    editor.notifier().flipHorizontally();
    EXPECT_EQ(bar.confirmButton()->text(), "Save");
    // The label follows the edits in force, not the history: a step left to redo does not keep it
    // at "Save".
    editor.notifier().undo();
    EXPECT_EQ(bar.confirmButton()->text(), "Send");
    EXPECT_TRUE(bar.confirmButton()->hasAction());
}

TEST(MarkupControlsTest, ThumbnailStripAddsWhatFitsAndKeepsBrokenImagesUsable) {
    // Two photos with a limit of three leave one free slot, while the picker below offers two
    // pictures.
    PhotoEditor photos({{40, 30}, {30, 40}}, 3);
    QTemporaryDir more;
    QList<ImageEditItem> offered;
    for (const char* name : {"c.png", "d.png"}) {
        const QString path = more.filePath(name);
        writeSolidImage(path, {20, 20}, Qt::red);
        offered.append(markupItem(name, path));
    }
    // Stays at -1 if the picker is never called; otherwise it holds the count the strip passed in.
    int asked = -1;
    MarkupThumbnailStrip strip(photos.container(), EditorHarness::key,
                               [&](int already) -> QCoro::Task<QList<ImageEditItem>> {
                                   asked = already;
                                   co_return offered;
                               });
    strip.resize(400, 70);
    strip.show();
    ASSERT_TRUE(strip.isAddEnabled());
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.addTileRect().center().toPoint());
    // The picked images arrive through a task, so they are not in the state right after the click.
    spinEventsUntil([&] { return photos.state().items.size() == 3; });
    EXPECT_EQ(asked, 2);
    // Only one slot was left: the first picked image fills it and becomes current.
    ASSERT_EQ(photos.state().items.size(), 3);
    EXPECT_EQ(photos.state().items.at(2).name, "c.png");
    EXPECT_EQ(photos.state().index, 2);
    EXPECT_FALSE(strip.isAddEnabled());

    // A file that does not decode still selects and removes.
    QFile(photos.state().items.at(0).path).resize(5);
    QImage decoded = MarkupThumbnailStrip::decodeThumbnail(photos.state().items.at(0).path);
    EXPECT_TRUE(decoded.isNull());
    // The remove badge takes no index and belongs to the current image, so the broken one has to
    // be selected first.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.thumbRect(0).center().toPoint());
    EXPECT_EQ(photos.state().index, 0);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.removeBadgeRect().center().toPoint());
    EXPECT_EQ(photos.state().items.size(), 2);
    // Two of three places are taken again, so the add tile comes back.
    EXPECT_TRUE(strip.isAddEnabled());
}

TEST(MarkupControlsTest, ThumbnailsDecodeSmall) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.jpg");
    writeSolidImage(path, {1200, 900}, Qt::blue);
    // The short side comes down to 130. The long side would be 1200 × 130 / 900 = 173.3 and is
    // rounded up to 174.
    EXPECT_EQ(MarkupThumbnailStrip::decodeThumbnail(path).size(), QSize(174, 130));
}

TEST(MarkupControlsTest, NothingReactsWhileExporting) {
    TestDirs dirs;
    PhotoEditor photos({{400, 300}});
    // Gives the export something to write and the undo button an action that can then be
    // withdrawn.
    photos.notifier().flipHorizontally();
    MarkupToolRail tools(photos.container(), EditorHarness::key, false);
    MarkupHistoryControls history(photos.container(), EditorHarness::key);
    MarkupComposerBar bar(
        photos.container(), EditorHarness::key,
        [](int) -> QCoro::Task<QList<ImageEditItem>> { co_return {}; }, false);
    // The crop tool is chosen before its rail is built, as it would be when the rail appears.
    photos.notifier().setTool(MarkupTool::crop);
    MarkupCropRail crop(photos.container(), EditorHarness::key, false);
    // The composite runs on a pool thread: until it is back the export is running.
    TaskResult<void> exporting(photos.notifier().exportImages());
    ASSERT_TRUE(photos.state().isExporting);
    EXPECT_FALSE(tools.cell(MarkupTool::draw)->hasAction());
    EXPECT_FALSE(history.undoButton()->hasAction());
    EXPECT_FALSE(bar.confirmButton()->hasAction());
    EXPECT_TRUE(bar.confirmButton()->isLoading());
    EXPECT_FALSE(bar.strip()->isAddEnabled());
    EXPECT_FALSE(crop.flipCell()->hasAction());
    // Leaving the crop tool changes no image, so Back keeps its action during the export.
    EXPECT_TRUE(crop.backButton()->hasAction());
    // Waits for the export before the widgets and the photo folder go out of scope.
    spinEventsUntil([&] { return exporting.isDone(); });
    ASSERT_TRUE(photos.state().exported.has_value());
}

TEST(MarkupControlsTest, CropRailLocksTheAspectOfATurnedImage) {
    PhotoEditor photos({{4000, 3000}});
    photos.notifier().setTool(MarkupTool::crop);
    MarkupCropRail rail(photos.container(), EditorHarness::key, false);
    rail.show();
    // Until the size is known only Flip and Back work.
    EXPECT_FALSE(rail.rotateCell()->hasAction());
    EXPECT_FALSE(rail.aspectCell(CropAspect::r1x1)->hasAction());
    EXPECT_TRUE(rail.flipCell()->hasAction());
    // The size is read from the file in the background; getting it is what enables the cell.
    spinEventsUntil([&] { return rail.rotateCell()->hasAction(); });
    QTest::mouseClick(rail.rotateCell(), Qt::LeftButton);
    EXPECT_EQ(photos.state().current()->quarterTurns, 1);
    ASSERT_TRUE(rail.imageAspect().has_value());
    // A quarter turn makes 4000 × 3000 into 3000 × 4000, and 3000 / 4000 = 0.75.
    EXPECT_DOUBLE_EQ(*rail.imageAspect(), 0.75);
    QTest::mouseClick(rail.aspectCell(CropAspect::r1x1), Qt::LeftButton);
    // A square in a picture of aspect 0.75 takes the full width and 0.75 of the height, centred:
    // (1 − 0.75) / 2 = 0.125 to 0.875.
    const MarkupRect crop = photos.state().current()->crop;
    EXPECT_NEAR(crop.left, 0, 1e-9);
    EXPECT_NEAR(crop.top, 0.125, 1e-9);
    EXPECT_NEAR(crop.right, 1, 1e-9);
    EXPECT_NEAR(crop.bottom, 0.875, 1e-9);
    EXPECT_TRUE(rail.aspectCell(CropAspect::r1x1)->isSelected());
    // A crop drag changes none of the five values the rail shows.
    const int rebuilds = rail.rebuilds();
    photos.notifier().beginCropDrag();
    photos.notifier().moveCrop({0.01, 0.01});
    // Moving the crop publishes new states, so an equal count shows that the rail compares its
    // values before rebuilding.
    EXPECT_EQ(rail.rebuilds(), rebuilds);
    QTest::mouseClick(rail.backButton(), Qt::LeftButton);
    EXPECT_FALSE(photos.state().tool.has_value());
}

TEST(MarkupControlsTest, CropRailChevronsScrollWithinTheList) {
    PhotoEditor photos({{400, 300}});
    photos.notifier().setTool(MarkupTool::crop);
    MarkupCropRail rail(photos.container(), EditorHarness::key, false);
    rail.show();
    // Lets the layout run first; until then the scroll bar has no range.
    QCoreApplication::processEvents();
    QScrollBar* bar = rail.aspectList()->verticalScrollBar();
    // One step of 40 must fit without reaching the end, or the checks on its course would mean
    // nothing.
    ASSERT_GT(bar->maximum(), 40);
    // At the start the back chevron does not move the list.
    rail.scrollBy(-40);
    photos.editor.time().advance(400);
    // A step back from 0 is clamped even after ample time for the animation.
    EXPECT_EQ(bar->value(), 0);
    rail.scrollBy(40);
    // After 90 ms the animation is under way, so the value lies strictly between 0 and 40; the 200
    // ms that follow bring it to its target.
    photos.editor.time().advance(90);
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), 40);
    photos.editor.time().advance(200);
    EXPECT_EQ(bar->value(), 40);
    // Past the end it stops at the maximum.
    for (int i = 0; i < 10; ++i) {
        // Ten more steps ask for 400 on top of the 40 already scrolled, so this reaches the end
        // only if the list's range is at most 440.
        rail.scrollBy(40);
        photos.editor.time().advance(200);
    }
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(MarkupInlineTextFieldTest, BoxBackdropAndCommit) {
    struct Row {
        const char* label;
        MarkupRect crop;
        double width;
    };
    // The field is 1000 wide: 0.7 × 1000 = 700, but a crop from 0.25 to 0.75 shows only half the
    // picture and limits the box to 500.
    const Row rows[] = {
        {"an uncropped image takes 70 %", MarkupRect::full(), 700},
        {"a crop half wide takes half", {0.25, 0, 0.75, 1}, 500},
    };
    for (const Row& row : rows) {
        EditorHarness editor;
        ImageEditItem item = markupItem("a.jpg");
        item.crop = row.crop;
        editor.notifier().load({item}, 10, true);
        editor.notifier().beginTextEntry({0.5, 0.5});
        MarkupInlineTextField field(editor.container(), EditorHarness::key, {1000, 800});
        EXPECT_NEAR(field.editor()->width(), row.width, 1) << row.label;
        // The first line is centred on the anchor.
        EXPECT_NEAR(field.editor()->geometry().top(), 400 - 1.2 * 102 / 2, 1) << row.label;
    }
    // The backdrop contrasts with the text: white letters get translucent black, nearly black ones
    // translucent white.
    EXPECT_EQ(MarkupInlineTextField::backdropFill(0xFFFFFFFF), QColor(0, 0, 0, 71));
    EXPECT_EQ(MarkupInlineTextField::backdropFill(0xFF010101), QColor(255, 255, 255, 115));

    EditorHarness editor;
    editor.notifier().load({markupItem("a.jpg")}, 10, true);
    editor.notifier().beginTextEntry({0.3, 0.4});
    {
        MarkupInlineTextField field(editor.container(), EditorHarness::key, {1000, 800});
        // Only blanks: Return ends the entry, but no overlay is made.
        field.editor()->setPlainText(QStringLiteral("   "));
        QTest::keyClick(field.editor(), Qt::Key_Return);
    }
    EXPECT_FALSE(editor.state().isEditingText);
    EXPECT_TRUE(editor.state().current()->overlays.isEmpty());
    editor.notifier().beginTextEntry({0.3, 0.4});
    {
        MarkupInlineTextField field(editor.container(), EditorHarness::key, {1000, 800});
        // The click is aimed at a point inside the field, so it needs its full size and has to be
        // shown. (950, 750) is well away from the anchor at (300, 320).
        field.resize(1000, 800);
        field.show();
        field.editor()->setPlainText(QStringLiteral("  hello  "));
        // A click on the image around the box commits.
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(950, 750));
    }
    ASSERT_EQ(editor.state().current()->overlays.size(), 1);
    // std::get throws if the overlay is of another kind, which would fail the test.
    const auto& text = std::get<TextOverlay>(editor.state().current()->overlays.first());
    // The blanks around the word are trimmed, while the position stays the fraction given to
    // beginTextEntry().
    EXPECT_EQ(text.text, "hello");
    EXPECT_EQ(text.position, QPointF(0.3, 0.4));
}
