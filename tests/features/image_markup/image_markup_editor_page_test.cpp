/*
 * Opens the editor page on a real navigator and checks what it shows and what its caller gets
 * back. The fixture sets up the window; open pushes the page and waits for the first image, and
 * the tests then press buttons or call the notifier behind the page. Closing, discarding and
 * removing the last image all end the pending result without images, while a confirmed export
 * fills it. Where a result or widget is checked without spinning events first, the change has to
 * happen within the call itself.
 */
#include "common_widget/common_button.h"
#include "common_widget/decor/markup_background_pattern.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/image_markup/presentation/pages/image_markup_editor_page.h"
#include "features/image_markup/presentation/widgets/markup_circle_button.h"
#include "features/image_markup/presentation/widgets/markup_composer_bar.h"
#include "features/image_markup/presentation/widgets/markup_crop_rail.h"
#include "features/image_markup/presentation/widgets/markup_expiry_rail.h"
#include "features/image_markup/presentation/widgets/markup_sticker_picker.h"
#include "features/image_markup/presentation/widgets/markup_tool_rail.h"
#include "framework/async/coro.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "image_markup_test_support.h"
#include "l10n/app_localizations_scope.h"
#include "test_dirs.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A desktop-sized window with a navigator, and one editor page pushed on it over photos.
class EditorPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This setting is shared by all navigators, so TearDown turns it back on for the tests
        // that follow.
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        // Wide enough for the desktop layout; the compact test narrows the window before it opens
        // the page.
        navigator->resize(1280, 800);
        navigator->setHome(new QLabel(QStringLiteral("chat")));
        new AppLocalizationsScope(navigator.get());
        navigator->show();
    }
    void TearDown() override {
        // The widgets go first, while the harness whose container they were given is still there.
        navigator.reset();
        Navigator::setAnimationsEnabled(true);
    }

    QList<ImageEditItem> photos(int count) {
        QList<ImageEditItem> items;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("photo%1.png").arg(i);
            // The red part is 60 × i, which stays in QColor's range up to i = 4 (240). A sixth
            // photo would ask for 300 and get an invalid colour. The 400 × 300 size is the 4/3
            // passed to rotate below.
            writeSolidImage(dirs.filePath(name), {400, 300}, QColor(60 * i, 120, 200));
            items.append(markupItem(name, dirs.filePath(name)));
        }
        return items;
    }

    // Answers a result that is still pending, since the push ends only when the page does. The
    // caller must keep it to see how the page closed.
    std::unique_ptr<TaskResult<ImageMarkupResult>> open(QList<ImageEditItem> items,
                                                        bool allowsExpiry = true) {
        auto result = std::make_unique<TaskResult<ImageMarkupResult>>(ImageMarkupEditorPage::push(
            editor.container(), std::move(items), navigator.get(), EditorHarness::key, 10,
            [](int) -> QCoro::Task<QList<ImageEditItem>> { co_return {}; }, true, allowsExpiry));
        // The page alone isn't enough: the tests edit the current item straight away, so an image
        // must be loaded as well.
        spinEventsUntil([&] { return page() && editor.state().current(); });
        return result;
    }

    // The page on the stack (a closed one may still wait for its deletion).
    ImageMarkupEditorPage* page() const {
        // Searches the whole stack and not just its top, so the page is found even while a prompt
        // lies over it.
        for (Route* route : navigator->routes()) {
            if (auto* shown = qobject_cast<PageRoute*>(route)) {
                if (auto* editorPage = qobject_cast<ImageMarkupEditorPage*>(shown->page())) {
                    return editorPage;
                }
            }
        }
        return nullptr;
    }
    CommonConfirmDialog* dialog() const {
        // Looks at the top route only and gives null when that is no confirm dialog; qobject_cast
        // passes a null pointer through.
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    int dialogsOpen() const {
        int count = 0;
        // Counts through the whole stack, because a second prompt would cover the first and
        // looking at the top alone would miss it.
        for (Route* route : navigator->routes()) {
            auto* modal = qobject_cast<ModalRoute*>(route);
            count += modal && qobject_cast<CommonConfirmDialog*>(modal->content()) ? 1 : 0;
        }
        return count;
    }
    void pressClose() { QTest::mouseClick(page()->closeButton(), Qt::LeftButton); }

    TestDirs dirs;
    EditorHarness editor;
    std::unique_ptr<Navigator> navigator;
};

} // namespace

TEST_F(EditorPageTest, NoImagesAnswerAtOnce) {
    auto result = std::make_unique<TaskResult<ImageMarkupResult>>(ImageMarkupEditorPage::push(
        editor.container(), {}, navigator.get(), EditorHarness::key, 10, {}, true, false));
    // Checked without running the event loop: with nothing to edit the push answers at once, and a
    // depth of 1 means only the home page is there.
    ASSERT_TRUE(result->isDone());
    EXPECT_TRUE(result->get().images.isEmpty());
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(EditorPageTest, AnUntouchedCloseIsImmediateAndDropsTheTimer) {
    auto result = open(photos(1));
    ASSERT_NE(page(), nullptr);
    // A timer alone is no edit, so closing asks nothing, and the chosen 60 seconds must not reach
    // the caller.
    editor.notifier().setExpiry(MessageExpiry{60});
    pressClose();
    ASSERT_TRUE(result->isDone());
    EXPECT_TRUE(result->get().images.isEmpty());
    EXPECT_FALSE(result->get().expiry.seconds.has_value());
    EXPECT_EQ(dialogsOpen(), 0);
}

TEST_F(EditorPageTest, ClosingAfterARotationAsksOnce) {
    struct Row {
        const char* label;
        bool discard;
    };
    for (const Row row : {Row{"Cancel keeps the edit", false}, Row{"Discard closes", true}}) {
        SCOPED_TRACE(row.label);
        auto result = open(photos(1));
        editor.notifier().rotate(4.0 / 3.0);
        pressClose();
        // A second press while the prompt is up shows no second one.
        page()->handleClose();
        ASSERT_EQ(dialogsOpen(), 1);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->titleLabel()->text(), "Discard Changes?");
        if (row.discard) {
            QTest::mouseClick(dialog()->confirmButton(), Qt::LeftButton);
            spinEventsUntil([&] { return result->isDone(); });
            ASSERT_TRUE(result->isDone());
            EXPECT_TRUE(result->get().images.isEmpty());
        } else {
            QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
            spinEventsUntil([&] { return dialogsOpen() == 0; });
            EXPECT_FALSE(result->isDone());
            EXPECT_EQ(editor.state().current()->quarterTurns, 1);
            // The guard that stopped the second prompt has to be lifted again after Cancel, or a
            // later close could no longer ask.
            EXPECT_FALSE(page()->isDiscardPromptOpen());
            // Leave it for the next row: the route goes, the result is empty.
            navigator->popUntilFirst();
            spinEventsUntil([&] { return result->isDone(); });
            EXPECT_TRUE(result->get().images.isEmpty());
        }
        // Empties the state, so that the wait in open can end only on the next row's photo and not
        // on this row's.
        editor.notifier().load({}, 10, false);
    }
}

TEST_F(EditorPageTest, CloseDuringAnExportIsIgnored) {
    auto result = open(photos(2));
    editor.notifier().flipHorizontally();
    QTest::mouseClick(page()->composerBar()->confirmButton(), Qt::LeftButton);
    // Holds right after the click, before any events run. The close below therefore falls within
    // the export, and the edit made above would otherwise have brought up the prompt.
    ASSERT_TRUE(editor.state().isExporting);
    pressClose();
    EXPECT_EQ(dialogsOpen(), 0);
    spinEventsUntil([&] { return result->isDone(); });
    ASSERT_TRUE(result->isDone());
    // Every image in order: the edited one as a new file, the other as it was.
    const QList<EditedImage>& images = result->get().images;
    ASSERT_EQ(images.size(), 2);
    // Only the current image, the first, was flipped. An edited image is written to another path,
    // so the caller's own file isn't the one returned, while an untouched image comes back under
    // the path it had.
    EXPECT_NE(images.at(0).path, dirs.filePath("photo0.png"));
    EXPECT_EQ(images.at(1).path, dirs.filePath("photo1.png"));
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(EditorPageTest, AConfirmedExportCarriesTheTimer) {
    auto result = open(photos(2));
    editor.notifier().setExpiry(MessageExpiry{300});
    QTest::mouseClick(page()->composerBar()->confirmButton(), Qt::LeftButton);
    spinEventsUntil([&] { return result->isDone(); });
    ASSERT_TRUE(result->isDone());
    // Unlike a plain close, confirming hands the timer over, even though neither image was edited.
    EXPECT_EQ(result->get().expiry.seconds, 300);
    ASSERT_EQ(result->get().images.size(), 2);
    EXPECT_EQ(result->get().images.at(0).name, "photo0.png");
    EXPECT_EQ(result->get().images.at(1).name, "photo1.png");
}

TEST_F(EditorPageTest, RemovingTheOnlyImageClosesEmpty) {
    auto result = open(photos(1));
    // The page closes itself once the list is empty, and within this call.
    editor.notifier().removeCurrent();
    ASSERT_TRUE(result->isDone());
    EXPECT_TRUE(result->get().images.isEmpty());
}

TEST_F(EditorPageTest, TheRailSlotFollowsTheTool) {
    auto result = open(photos(1));
    ASSERT_TRUE(page()->isDesktopLayout());
    EXPECT_NE(page()->railSlot()->findChild<MarkupToolRail*>(), nullptr);
    editor.notifier().setTool(MarkupTool::crop);
    EXPECT_NE(page()->railSlot()->findChild<MarkupCropRail*>(), nullptr);
    // The old rail must be gone from the slot at once, not merely hidden, since findChild finds
    // hidden widgets too.
    EXPECT_EQ(page()->railSlot()->findChild<MarkupToolRail*>(), nullptr);
    // The composer bar hides but keeps its place.
    EXPECT_FALSE(page()->composerBar()->isVisible());
    editor.notifier().closeCrop();
    EXPECT_TRUE(page()->composerBar()->isVisible());
    EXPECT_NE(page()->findChild<MarkupBackgroundPattern*>(), nullptr);
    navigator->popUntilFirst();
}

TEST_F(EditorPageTest, TheStickerPickerKeepsItsTabAndStaysOpenWhileStickersArePlaced) {
    auto result = open(photos(1));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->stickerPicker(), nullptr);
    editor.notifier().setTool(MarkupTool::sticker);
    MarkupStickerPicker* picker = page()->stickerPicker();
    ASSERT_NE(picker, nullptr);
    // The floating form: 290 x 194, no cross; a tab per pack, the first pack's 14 stickers.
    EXPECT_EQ(picker->size(), QSize(290, 194));
    EXPECT_EQ(picker->closeButton(), nullptr);
    ASSERT_EQ(picker->packTabs().size(), 3);
    EXPECT_EQ(picker->stickerCells().size(), 14);
    EXPECT_EQ(picker->stickerCells().first()->size(), QSize(47, 47));

    QTest::mouseClick(picker->packTabs().at(2), Qt::LeftButton);
    // Asked for anew after the click, as the cells change with the tab: 14 in the first pack, 4 in
    // the third.
    EXPECT_EQ(picker->stickerCells().size(), 4);
    EXPECT_EQ(picker->stickerCells().first()->accessibleName(), QStringLiteral("Happy Halloween"));
    QTest::mouseClick(picker->stickerCells().at(2), Qt::LeftButton);
    // The overlay appears only once the sticker has been decoded, so events have to run first.
    spinEventsUntil([&] { return !editor.state().current()->overlays.isEmpty(); });
    ASSERT_EQ(editor.state().current()->overlays.size(), 1);
    EXPECT_NE(page()->stickerPicker(), nullptr) << "open for the next sticker";

    // Closed and opened again: the third tab still.
    editor.notifier().setTool(MarkupTool::sticker);
    EXPECT_EQ(page()->stickerPicker(), nullptr);
    editor.notifier().setTool(MarkupTool::sticker);
    ASSERT_NE(page()->stickerPicker(), nullptr);
    EXPECT_EQ(page()->stickerPicker()->stickerCells().size(), 4);
    // Another tool closes it.
    editor.notifier().setTool(MarkupTool::draw);
    EXPECT_EQ(page()->stickerPicker(), nullptr);
}

TEST_F(EditorPageTest, TheCompactStickerPickerClosesWithItsCross) {
    // Must come before open, so that the page is built at this width and takes the compact layout.
    navigator->resize(420, 800);
    auto result = open(photos(1));
    ASSERT_NE(page(), nullptr);
    ASSERT_FALSE(page()->isDesktopLayout());
    editor.notifier().setTool(MarkupTool::sticker);
    MarkupStickerPicker* picker = page()->stickerPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->height(), 238);
    EXPECT_EQ(picker->width(), page()->width());
    ASSERT_NE(picker->closeButton(), nullptr);
    QTest::mouseClick(picker->closeButton(), Qt::LeftButton);
    // The cross has to change the state as well as the widget; if the flag stayed set, the next
    // tap on the sticker tool would close the picker instead of opening it.
    EXPECT_FALSE(editor.state().isStickerPickerOpen);
    EXPECT_EQ(page()->stickerPicker(), nullptr);
    EXPECT_TRUE(editor.state().current()->overlays.isEmpty());
}

TEST_F(EditorPageTest, TheTimerRailOnlyWhereATimerIsAllowed) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        auto result = open(photos(1), allowed);
        ASSERT_NE(page(), nullptr);
        auto* rail = page()->findChild<MarkupExpiryRail*>();
        // Where no timer is allowed the rail may be missing or just hidden; both pass.
        EXPECT_EQ(rail != nullptr && rail->isVisible(), allowed);
        if (rail) {
            // The rail starts folded, showing only its button.
            EXPECT_TRUE(rail->foldedButton()->isVisible());
        }
        pressClose();
        ASSERT_TRUE(result->isDone());
        // The result can be done before the route has left the stack. Without this wait the next
        // round's open could take the old page for its own.
        spinEventsUntil([&] { return page() == nullptr; });
    }
}
