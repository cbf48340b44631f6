/*
 * Drives a ComposerSideSheet inside a shown Navigator window and checks its toolbar, emoji picker,
 * attachment previews, footer and close button. The fixture installs a fake file picker and a fake
 * keyboard source process-wide, and open() builds the sheet, pushes it on a route and settles its
 * layout before a test reads geometry. Clicks go to the sheet's child widgets, and its callbacks
 * write to fixture fields that the tests compare afterwards. Uploads run on virtual time, so
 * TearDown() runs them out while the objects they point to still exist.
 */
#include "composer_test_support.h"

#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/composer/attachment_menu_panel.h"
#include "common_widget/composer/composer_file_preview.h"
#include "common_widget/composer/composer_image_preview.h"
#include "common_widget/composer/composer_side_sheet.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "l10n/app_localizations_scope.h"
#include "shared/delta/quill_delta_parser.h"
#include "utils/layout/view_insets.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include "common_widget/emoji/composer_emoji_picker.h"
#include "common_widget/emoji/emoji_grid_view.h"
#include "common_widget/emoji/emoji_picker_view.h"

#include <gtest/gtest.h>

namespace {

// The height is a plain field that announces nothing, so a test that changes it must also call
// ViewInsets::notifyChanged() before it checks the sheet.
class KeyboardInsets : public ViewInsetsSource {
public:
    double keyboardHeight() const override { return keyboard; }
    QMargins safeArea() const override { return {}; }
    double keyboard = 0;
};

// The file name is whatever follows the last slash: "/nope/a.png" gives "a.png". Without a slash
// lastIndexOf() returns -1, so mid(0) keeps the whole path.
UploadedFile attachment(const QString& id, const QString& path, UploadStatus status,
                        qint64 size = 0, double progress = 0) {
    UploadedFile file;
    file.id = id;
    file.filePath = path;
    file.fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    file.fileSize = size;
    file.uploadStatus = status;
    file.uploadProgress = progress;
    return file;
}

class ComposerSideSheetTest : public ::testing::Test {
protected:
    // Tests read route depth and geometry after little more than processEvents(), so animations
    // are switched off before the navigator exists.
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        navigator_->setHome(new QLabel(QStringLiteral("home")));
        scope_ = new AppLocalizationsScope(navigator_.get());
        navigator_->show();
        // A failure here leaves SetUp() early and skips the test body, but TearDown() still runs,
        // so it has to cope with a half-finished setup.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator_.get()));
        picker_->time = &time_;
        FilePicker::install(picker_);
        ViewInsets::instance().setSource(&insets_);
    }

    void TearDown() override {
        // The upload coroutines hold raw pointers to uploads_ and time_. Moving the clock far past
        // their 100 ms lets them finish while both members are alive.
        time_.advance(60'000);
        // ViewInsets holds a pointer to a member of this fixture and outlives it, so the pointer
        // is taken back before insets_ is destroyed.
        ViewInsets::instance().setSource(nullptr);
        FilePicker::install(nullptr);
        // Members are destroyed in reverse order of declaration, which would end controller_ and
        // container_ before navigator_. Resetting the navigator by hand takes the sheet down while
        // the controller and container it uses still exist.
        navigator_.reset();
        // No event loop runs between tests, so objects waiting on deleteLater() are deleted here
        // by sending their events directly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the sheet on a route of its own; `guarded` routes refuse to pop.
    ComposerSideSheet* open(QList<UploadedFile> images, QList<UploadedFile> files,
                            bool guarded = false) {
        ComposerSideSheetParams params;
        params.controller = &controller_;
        params.header = new QLabel(QStringLiteral("Channel"));
        params.editorHeader = new QLabel(QStringLiteral("Title"));
        params.hintText = QStringLiteral("Write something...");
        params.images = std::move(images);
        params.files = std::move(files);
        params.onAddAttachment = uploads_.callback(time_, 100);
        params.onRemoveAttachment = [this](const QString& id) { removed_ << id; };
        // The id is taken by value so that it lives in the coroutine's own frame. co_return is
        // what makes the lambda a coroutine; it finishes without suspending, so the id is recorded
        // by the time the call returns.
        params.onRetryUpload = [this](QString id) -> QCoro::Task<void> {
            retried_ << id;
            co_return;
        };
        params.onClearImages = [this] { ++cleared_; };
        params.footer = new QLabel(QStringLiteral("Release"));
        auto* sheet = new ComposerSideSheet(container_, params);
        // editor_ refers to the most recently opened sheet and dangles once that sheet is deleted,
        // so a test calls open() again before using it after a pop.
        editor_ = sheet->editor();
        auto* route = new PageRoute(sheet);
        if (guarded) {
            // Returning false keeps the route on the stack, and the counter shows how often the
            // navigator asked.
            route->setPopGuard([this] {
                ++guardAsked_;
                return false;
            });
        }
        navigator_->push(route);
        // The sheet is given the same 600 x 760 in every test. Tests that depend on the window
        // size resize navigator_ instead.
        sheet->resize(600, 760);
        sheet->show();
        // Pending show and layout events are delivered first, then the layout is forced, so
        // positions are final when the caller reads them.
        QCoreApplication::processEvents();
        sheet->layout()->activate();
        return sheet;
    }

    // The base becomes the anchor and the extent the moving end, so an extent below the base makes
    // a backward selection. The window must be active before the editor can take focus. A failed
    // ASSERT here returns from this helper, not from the calling test.
    void selectInEditor(int base, int extent) {
        editor_->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor_->window()));
        editor_->editor()->setFocus(Qt::MouseFocusReason);
        QTextCursor cursor(controller_.textDocument());
        // The plain call moves anchor and position together, and KeepAnchor then moves the
        // position alone: base 4 and extent 1 leave the anchor at 4 and the position at 1.
        cursor.setPosition(base);
        cursor.setPosition(extent, QTextCursor::KeepAnchor);
        // The cursor above is separate from the editor's own, so the selection reaches the editor
        // only through this call.
        editor_->editor()->setTextCursor(cursor);
    }

    // Window coordinates make widgets with different parents comparable.
    static int top(const QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)).y(); }
    // This is the first row below the widget, one more than QRect::bottom() would give: top 100
    // and height 50 yield 150, which equals the top of a widget that touches it.
    static int bottom(const QWidget* w) { return top(w) + w->height(); }

    VirtualTimeSource time_;
    std::unique_ptr<Navigator> navigator_;
    AppLocalizationsScope* scope_ = nullptr;
    ProviderContainer container_;
    RichTextController controller_;
    QuillEditorWithToolbar* editor_ = nullptr;
    KeyboardInsets insets_;
    // Ownership is shared with FilePicker::install(), so a test can still change the picker's
    // answers after it has been installed.
    std::shared_ptr<ComposerFakeFilePicker> picker_ = std::make_shared<ComposerFakeFilePicker>();
    UploadRecorder uploads_;
    QStringList removed_;
    QStringList retried_;
    int cleared_ = 0;
    int guardAsked_ = 0;
};

TEST_F(ComposerSideSheetTest, ToolbarGetsEmojiThenAttachAndEmptyListsLeaveNoGap) {
    ComposerSideSheet* sheet = open({}, {});
    EXPECT_EQ(sheet->emojiButton()->accessibleName(), QStringLiteral("Emoji"));
    EXPECT_EQ(sheet->attachButton()->accessibleName(), QStringLiteral("Attach File"));
    EXPECT_LT(sheet->emojiButton()->x(), sheet->attachButton()->x());
    // The sheet's editor offers headings and both colours but no font sizes.
    QStringList names;
    for (const QWidget* button : editor_->toolbarButtons()) {
        names << button->objectName();
    }
    EXPECT_TRUE(names.contains("heading"));
    EXPECT_TRUE(names.contains("textColor"));
    EXPECT_TRUE(names.contains("highlightColor"));
    EXPECT_FALSE(names.contains("fontSize"));
    // The emoji button must come directly after the code block button. If its name were missing,
    // indexOf() would return -1, which the left side can't equal because it is at least 0.
    EXPECT_EQ(names.indexOf("codeBlock") + 1, names.indexOf(sheet->emojiButton()->objectName()));
    EXPECT_EQ(editor_->editor()->placeholder(), QStringLiteral("Write something..."));
    EXPECT_FALSE(sheet->imageSection()->isVisible());
    EXPECT_FALSE(sheet->fileSection()->isVisible());
    EXPECT_FALSE(sheet->emojiPicker()->isVisible());
    // The footer follows the editor after its own 16 px gap, nothing in between.
    EXPECT_EQ(top(sheet->footerSection()), bottom(editor_));
    // The gap is a margin inside the footer section. The section itself touches the editor, while
    // its content starts 16 px lower.
    EXPECT_EQ(sheet->footerSection()->layout()->contentsMargins().top(), 16);
}

TEST_F(ComposerSideSheetTest, EmojiPickerOpensBelowTheEditorAndTogglingTwiceRestoresTheLayout) {
    ComposerSideSheet* sheet = open(
        {attachment(QStringLiteral("i1"), QStringLiteral("/nope/a.png"), UploadStatus::completed)},
        {attachment(QStringLiteral("f1"), QStringLiteral("/nope/a.pdf"), UploadStatus::completed,
                    2048)});
    // Both rectangles are taken while the picker is closed and compared after the second click, so
    // space left behind by the picker would show up as a shift.
    const QRect imagesBefore = sheet->imageSection()->geometry();
    const QRect editorBefore = editor_->geometry();
    QTest::mouseClick(sheet->emojiButton(), Qt::LeftButton);
    // The click changes visibility, and activating the layout applies the new positions at once
    // instead of on a later event.
    sheet->layout()->activate();
    ASSERT_TRUE(sheet->emojiPicker()->isVisible());
    // These comparisons fix the order from top to bottom and rule out overlap, but allow gaps
    // between the sections.
    EXPECT_LE(bottom(editor_), top(sheet->emojiPicker()));
    EXPECT_LE(bottom(sheet->emojiPicker()), top(sheet->imageSection()));
    EXPECT_LE(bottom(sheet->imageSection()), top(sheet->fileSection()));
    EXPECT_LE(bottom(sheet->fileSection()), top(sheet->footerSection()));

    QTest::mouseClick(sheet->emojiButton(), Qt::LeftButton);
    sheet->layout()->activate();
    EXPECT_FALSE(sheet->emojiPicker()->isVisible());
    EXPECT_EQ(sheet->imageSection()->geometry(), imagesBefore);
    EXPECT_EQ(editor_->geometry(), editorBefore);
}

TEST_F(ComposerSideSheetTest, EmojiGoesAtTheSelectionOrAfterTheTextAndTheCaretFollowsIt) {
    const QString smile = QStringLiteral("😀"); // two UTF-16 code units
    struct Case {
        const char* what;
        // An empty optional means that no selection was ever set, which is a different case from a
        // caret placed at 0.
        std::optional<std::pair<int, int>> selection; // base, extent
        QString text;
        int caret;
    };
    // "Hello" has 5 code units and the emoji adds 2. Appending ends at 5 + 2 = 7, and a caret at 2
    // ends at 4. Selecting 1 to 4 replaces "ell" and ends at 1 + 2 = 3. The backward selection
    // from 4 to 1 deletes nothing: the emoji goes in at base 4 and the caret ends at 6.
    const Case cases[] = {
        {"never selected: appended", std::nullopt, QStringLiteral("Hello😀"), 7},
        {"collapsed caret", std::pair{2, 2}, QStringLiteral("He😀llo"), 4},
        {"forward selection replaced", std::pair{1, 4}, QStringLiteral("H😀o"), 3},
        {"backward selection kept, emoji at base", std::pair{4, 1}, QStringLiteral("Hell😀o"), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one controller, so the text is set afresh each time; otherwise the emoji
        // from the previous case would still be in it.
        controller_.setDocument(QuillDeltaParser::plainTextDocument(QStringLiteral("Hello")));
        ComposerSideSheet* sheet = open({}, {});
        if (c.selection) {
            selectInEditor(c.selection->first, c.selection->second);
        }
        sheet->insertEmoji(smile);
        // The plain text of the document ends with a newline, which the expected strings leave
        // out.
        EXPECT_EQ(controller_.plainText(), c.text + u'\n');
        EXPECT_EQ(controller_.selectionBase(), c.caret);
        EXPECT_EQ(controller_.selectionExtent(), c.caret);
        // The sheet is popped and really deleted before the next pass, so two sheets never share
        // the controller.
        navigator_->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ComposerSideSheetTest, ThePickerStaysOpenSoSeveralEmojiGoInARow) {
    ComposerSideSheet* sheet = open({}, {});
    QTest::mouseClick(sheet->emojiButton(), Qt::LeftButton);
    auto* picker = sheet->emojiPicker()->findChild<ComposerEmojiPicker*>();
    ASSERT_TRUE(picker);
    EmojiPickerView* view = picker->view();
    QTest::mouseClick(view->tab(1), Qt::LeftButton);
    EmojiGridView* grid = view->grid();
    ASSERT_GE(grid->count(), 2);
    // The grid takes its mouse input on the viewport, and the cell rectangle supplies the click
    // point in the viewport's coordinates.
    const auto tap = [grid](int index) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(index).center());
    };
    tap(0);
    tap(1);
    // The second emoji lands behind the first because the caret moves past each insertion.
    EXPECT_EQ(controller_.plainText(), grid->emojiAt(0) + grid->emojiAt(1) + u'\n');
    EXPECT_TRUE(sheet->emojiPicker()->isVisible());
}

TEST_F(ComposerSideSheetTest, ImageTilesShowTheirUploadStateAndATapRemovesEvenAFailedOne) {
    ComposerSideSheet* sheet = open(
        {attachment(QStringLiteral("up"), QStringLiteral("/nope/up.png"), UploadStatus::uploading,
                    10, 0.4),
         attachment(QStringLiteral("bad"), QStringLiteral("/nope/bad.png"), UploadStatus::failed),
         attachment(QStringLiteral("ok"), QStringLiteral("/nope/ok.png"), UploadStatus::completed)},
        {});
    const QList<ComposerImageTile*> tiles = sheet->imagePreview()->tiles();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_TRUE(tiles[0]->showsProgress());
    EXPECT_FALSE(tiles[0]->showsFailure());
    EXPECT_FALSE(tiles[1]->showsProgress()); // a trash mark, and no retry for images
    EXPECT_TRUE(tiles[1]->showsFailure());
    EXPECT_FALSE(tiles[2]->showsProgress());
    EXPECT_FALSE(tiles[2]->showsFailure());
    for (const ComposerImageTile* tile : tiles) {
        EXPECT_EQ(tile->size(), QSize(70, 70));
    }
    EXPECT_LT(tiles[0]->x(), tiles[1]->x());
    EXPECT_LT(tiles[1]->x(), sheet->imagePreview()->addTile()->x());

    // The callback only records ids and the sheet's image list stays as it was, so tiles[0] can
    // still be clicked after tiles[1] was. The ids are expected in click order, "bad" before "up".
    QTest::mouseClick(tiles[1], Qt::LeftButton);
    QTest::mouseClick(tiles[0], Qt::LeftButton);
    QWidget* removeAll = sheet->imagePreview()->removeAllButton();
    // QTest::mouseClick() delivers to exactly the widget it is given, not to the child under the
    // point, so the ink well inside the button is clicked when there is one.
    CommonInkWell* well = removeAll->findChild<CommonInkWell*>();
    QTest::mouseClick(well ? static_cast<QWidget*>(well) : removeAll, Qt::LeftButton);
    EXPECT_EQ(removed_, (QStringList{QStringLiteral("bad"), QStringLiteral("up")}));
    // Removing all images is reported by one onClearImages call; removed_ above still holds just
    // the two ids from the single taps.
    EXPECT_EQ(cleared_, 1);
    EXPECT_TRUE(retried_.isEmpty());
}

TEST_F(ComposerSideSheetTest, FileCardsShowSizeProgressAndRetryInAGridOfFourColumns) {
    ComposerSideSheet* sheet =
        open({}, {attachment(QStringLiteral("u"), QStringLiteral("/nope/unknown.bin"),
                             UploadStatus::completed, 0),
                  attachment(QStringLiteral("p"), QStringLiteral("/nope/half.pdf"),
                             UploadStatus::uploading, 1536, 0.5),
                  attachment(QStringLiteral("f"), QStringLiteral("/nope/failed.docx"),
                             UploadStatus::failed, 10240),
                  attachment(QStringLiteral("d"), QStringLiteral("/nope/done.txt"),
                             UploadStatus::completed, 100),
                  attachment(QStringLiteral("e"), QStringLiteral("/nope/fifth.txt"),
                             UploadStatus::pending, 1)});
    const QList<ComposerFileCard*> cards = sheet->filePreview()->cards();
    ASSERT_EQ(cards.size(), 5);
    EXPECT_EQ(cards[0]->sizeText(), QStringLiteral("0 B"));
    // Sizes are divided by 1024 and shown with one decimal: 1536 / 1024 = 1.5 and 10240 / 1024 =
    // 10.0. Zero stays in plain bytes.
    EXPECT_EQ(cards[1]->sizeText(), QStringLiteral("1.5 KB"));
    EXPECT_EQ(cards[2]->sizeText(), QStringLiteral("10.0 KB"));
    ASSERT_NE(cards[1]->progressBar(), nullptr);
    // The bar counts in thousandths, so a progress of 0.5 reads 500.
    EXPECT_EQ(cards[1]->progressBar()->value(), 500);
    EXPECT_EQ(cards[0]->progressBar(), nullptr);
    EXPECT_EQ(cards[4]->progressBar(), nullptr); // pending: no bar until it uploads
    EXPECT_EQ(cards[0]->retryButton(), nullptr);
    ASSERT_NE(cards[2]->retryButton(), nullptr);

    // Four columns on a desktop window, 8 px apart; the fifth card starts a row.
    const int width = sheet->filePreview()->width();
    EXPECT_EQ(sheet->filePreview()->columns(), 4);
    // Four cards share what three 8 px gaps leave over: a width of 560 would give (560 - 24) / 4 =
    // 134. The tolerance of 1 allows for rounding to whole pixels.
    EXPECT_NEAR(cards[0]->width(), (width - 3 * 8) / 4.0, 1);
    EXPECT_EQ(cards[1]->x() - (cards[0]->x() + cards[0]->width()), 8);
    EXPECT_EQ(cards[4]->x(), cards[0]->x());
    EXPECT_EQ(cards[4]->y(), cards[0]->y() + cards[0]->height() + 8);

    QTest::mouseClick(cards[2]->retryButton(), Qt::LeftButton);
    QTest::mouseClick(cards[3]->removeButton(), Qt::LeftButton);
    EXPECT_EQ(retried_, QStringList{QStringLiteral("f")});
    EXPECT_EQ(removed_, QStringList{QStringLiteral("d")});
}

TEST_F(ComposerSideSheetTest, NarrowWindowsLayFilesOutInTwoColumns) {
    // The column count follows the window, not the sheet, which open() sizes to 600 here as well.
    // The resize comes first so that the sheet is built for the narrow window.
    navigator_->resize(800, 900);
    ComposerSideSheet* sheet = open(
        {},
        {attachment(QStringLiteral("a"), QStringLiteral("/nope/a.txt"), UploadStatus::completed),
         attachment(QStringLiteral("b"), QStringLiteral("/nope/b.txt"), UploadStatus::completed),
         attachment(QStringLiteral("c"), QStringLiteral("/nope/c.txt"), UploadStatus::completed)});
    const QList<ComposerFileCard*> cards = sheet->filePreview()->cards();
    EXPECT_EQ(sheet->filePreview()->columns(), 2);
    // With two columns the card at index 2 is the first of the second row.
    EXPECT_EQ(cards[2]->x(), cards[0]->x());
    EXPECT_GT(cards[2]->y(), cards[0]->y());
}

TEST_F(ComposerSideSheetTest, TheFooterHidesWhileAnOnScreenKeyboardShows) {
    ComposerSideSheet* sheet = open({}, {});
    EXPECT_TRUE(sheet->footerSection()->isVisible());
    insets_.keyboard = 300;
    ViewInsets::instance().notifyChanged();
    EXPECT_FALSE(sheet->footerSection()->isVisible());
    insets_.keyboard = 0;
    ViewInsets::instance().notifyChanged();
    EXPECT_TRUE(sheet->footerSection()->isVisible());
}

TEST_F(ComposerSideSheetTest, TheCloseControlOnlyAsksTheRouteToPop) {
    ComposerSideSheet* guardedSheet = open({}, {}, true);
    QTest::mouseClick(guardedSheet->closeButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(guardAsked_, 1);
    // The home route and the sheet make a depth of 2, so the refused pop left both in place.
    EXPECT_EQ(navigator_->depth(), 2);

    // With the guard cleared, the same button now gets its pop and the home route remains alone.
    navigator_->currentRoute()->setPopGuard({});
    QTest::mouseClick(guardedSheet->closeButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(ComposerSideSheetTest, AttachButtonAndAddTileOpenThePickerAtTheAttachButton) {
    QTemporaryDir dir;
    const QString doc = writeSizedFile(dir, QStringLiteral("notes.pdf"), 42);
    picker_->files = {PickedFile{doc, QStringLiteral("notes.pdf"), 42}};
    // One image is passed because the image section, which holds the add tile, is hidden for an
    // empty list.
    ComposerSideSheet* sheet = open(
        {attachment(QStringLiteral("i"), QStringLiteral("/nope/i.png"), UploadStatus::completed)},
        {});
    // The cast gives both entries the type QWidget*, which the braced list needs to have a single
    // element type.
    for (QWidget* trigger :
         {sheet->attachButton(), static_cast<QWidget*>(sheet->imagePreview()->addTile())}) {
        QTest::mouseClick(trigger, Qt::LeftButton);
        AttachmentMenuPanel* menu = nullptr;
        // A closed menu may still be a child of the navigator, so the search skips finished panels
        // and keeps the open one.
        for (AttachmentMenuPanel* panel : navigator_->findChildren<AttachmentMenuPanel*>()) {
            if (!panel->isFinished()) {
                menu = panel;
            }
        }
        ASSERT_NE(menu, nullptr);
        // The attach button is the reference for both triggers, so a menu opened from the add tile
        // must line up with it too.
        const QPoint button = sheet->attachButton()->mapTo(navigator_.get(), QPoint(0, 0));
        EXPECT_EQ(menu->x() + AttachmentMenuPanel::kShadowMargin + 1, button.x());
        QTest::mouseClick(menu->entries().last(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The recorder notes a call before its upload starts waiting, so both entries are there
    // although the clock has not moved. TearDown() lets the uploads finish.
    const QList<HandedOver> expected = {{doc, QStringLiteral("notes.pdf"), 42, FileSource::file},
                                        {doc, QStringLiteral("notes.pdf"), 42, FileSource::file}};
    EXPECT_EQ(uploads_.calls, expected);
}

} // namespace
