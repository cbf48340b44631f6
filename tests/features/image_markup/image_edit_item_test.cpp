/*
 * Checks the values an image item derives from its name, crop and edits, and what a copied editor
 * state keeps, replaces or clears. The item tests built on tables make a separate item for each
 * row, so one row's change can't leak into the next. The last two tests follow data through
 * copies: edits go out through a snapshot and back into another item, and a state is changed
 * through copyWith, then asked for its current item.
 */
#include "features/image_markup/domain/entities/image_edit_state.h"

#include <gtest/gtest.h>

TEST(ImageEditItemTest, Queries) {
    struct Row {
        const char* name;
        QString extension;
        bool editable;
    };
    // The extension is what follows the last dot, in lower case; with no dot, or nothing after it,
    // it is empty. An empty extension still counts as editable, and of these names only the GIF
    // doesn't.
    const Row rows[] = {
        {"Photo.JPG", "jpg", true}, {"photo", "", true},     {"photo.", "", true},
        {".png", "png", true},      {"a.GIF", "gif", false}, {"archive.tar.jpeg", "jpeg", true},
    };
    for (const Row& row : rows) {
        const ImageEditItem item{"/p", row.name, 1, FileSource::gallery};
        EXPECT_EQ(item.extension(), row.extension) << row.name;
        EXPECT_EQ(item.isEditable(), row.editable) << row.name;
    }
}

TEST(ImageEditItemTest, IsEditedByValue) {
    const ImageEditItem plain{"/p", "a.png", 1, FileSource::camera};
    struct Row {
        const char* label;
        std::function<void(ImageEditItem&)> change;
        bool edited;
    };
    // isEdited looks at the resulting values, so a crop of 0, 0, 1, 1 is no edit even though it
    // was assigned. The aspect choice and the undo history don't count either.
    const Row rows[] = {
        {"untouched", [](ImageEditItem&) {}, false},
        {"crop dragged back to full",
         [](ImageEditItem& i) {
             i.crop = {0, 0, 1, 1};
         },
         false},
        {"aspect alone", [](ImageEditItem& i) { i.cropAspect = CropAspect::r1x1; }, false},
        {"history alone", [](ImageEditItem& i) { i.undoStack.append(ImageEditSnapshot{}); }, false},
        {"cropped", [](ImageEditItem& i) { i.crop.right = 0.99; }, true},
        {"turned", [](ImageEditItem& i) { i.quarterTurns = 2; }, true},
        {"mirrored", [](ImageEditItem& i) { i.flipHorizontal = true; }, true},
        {"a stroke",
         [](ImageEditItem& i) {
             i.strokes.append(ImageMarkupStroke{{{0, 0}}});
         },
         true},
        {"an overlay",
         [](ImageEditItem& i) {
             i.overlays.append(StickerOverlay{{0.5, 0.5}, 0.1, "s"});
         },
         true},
    };
    for (const Row& row : rows) {
        ImageEditItem item = plain;
        row.change(item);
        EXPECT_EQ(item.isEdited(), row.edited) << row.label;
    }
}

TEST(ImageEditItemTest, PlacementAndSnapshots) {
    ImageEditItem item{"/p", "a.png", 7, FileSource::file};
    item.crop = {0.2, 0.1, 0.6, 0.5};
    EXPECT_EQ(item.placementCentre(), QPointF(0.4, 0.3));
    EXPECT_DOUBLE_EQ(item.captionWrapFraction(), 0.4);
    item.crop = {0, 0, 0.9, 1};
    // The crop is 0.9 wide, but the fraction stops at 0.7. The 0.4 above is the crop's own width,
    // 0.6 − 0.2.
    EXPECT_DOUBLE_EQ(item.captionWrapFraction(), 0.7);

    item.crop = {0.2, 0.2, 0.6, 0.8};
    // Half width limited to half the crop's width: the point goes to the crop's middle.
    EXPECT_EQ(item.clampToCrop({0.9, 0.95}, 0.35), QPointF(0.4, 0.8));
    // Only x is inset by the half width: 0.2 + 0.05 = 0.25. y stops right at the crop's top edge,
    // 0.2.
    EXPECT_EQ(item.clampToCrop({0.1, 0.1}, 0.05), QPointF(0.25, 0.2));
    EXPECT_EQ(item.clampToCrop({0.3, 0.5}, 0.05), QPointF(0.3, 0.5));

    item.quarterTurns = 1;
    item.strokes.append(ImageMarkupStroke{{{0.1, 0.1}}, 0xFF000000, 0.01});
    const ImageEditSnapshot snapshot = item.snapshot();
    const ImageEditItem restored =
        ImageEditItem{"/p", "a.png", 7, FileSource::file}.restoredTo(snapshot, {snapshot}, {});
    EXPECT_EQ(restored.snapshot(), snapshot);
    EXPECT_EQ(restored.redoStack.size(), 1);
    EXPECT_EQ(restored.source, FileSource::file);
}

TEST(ImageEditStateTest, InitialValuesCopiesAndQueries) {
    ImageEditState state;
    EXPECT_EQ(state.maxItems, 10);
    EXPECT_EQ(state.strokeColor, 0xFFFF0A01u);
    EXPECT_TRUE(state.isColorRailOpen);
    EXPECT_EQ(state.strokeSize, 1);
    EXPECT_EQ(state.textAnchor, QPointF(0.5, 0.5));
    EXPECT_EQ(state.expiry, MessageExpiry());
    EXPECT_EQ(state.current(), nullptr);
    EXPECT_FALSE(state.canUndo());
    EXPECT_FALSE(state.canRedo());

    state.maxItems = 2;
    const ImageEditState copy = state.copyWith(
        {.items = QList<ImageEditItem>{ImageEditItem{"/a", "a.png"}, ImageEditItem{"/b", "b.png"}},
         .index = 1,
         .tool = MarkupTool::draw,
         .selectedOverlay = 3});
    EXPECT_EQ(copy.maxItems, 2) << "a copy keeps maxItems";
    EXPECT_EQ(copy.current()->path, "/b");
    EXPECT_FALSE(copy.canAddMore());
    EXPECT_FALSE(copy.hasEdits());
    // A flag wins over a value for the same field.
    const ImageEditState cleared =
        copy.copyWith({.tool = MarkupTool::crop, .clearTool = true, .clearSelectedOverlay = true});
    EXPECT_FALSE(cleared.tool);
    EXPECT_FALSE(cleared.selectedOverlay);
    // copyWith takes an index outside the list as it is; current() then answers null.
    EXPECT_EQ(copy.copyWith({.index = 5}).current(), nullptr);
}
