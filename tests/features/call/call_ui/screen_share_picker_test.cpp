/*
 * Drives the screen share picker through real mouse clicks on a fake phone, from opening the
 * dialog to the start command the phone records. The harness sets up the connected call and the
 * navigator, and each test then opens the picker, chooses a tile or not, and checks the recorded
 * commands, the button state and whether the dialog is still on a route. What the fake should
 * answer, such as a stream, a throw or a held reply, has to be set before the Share click that
 * uses it.
 */
#include "call_ui_harness.h"

#include "common_widget/common_button.h"
#include "common_widget/views/async_value_widget.h"
#include "features/call/presentation/call_media_providers.h"
#include "features/call/presentation/widgets/screen_share_picker_dialog.h"
#include "features/call/presentation/widgets/screen_source_grid.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QBuffer>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Encodes a real picture in memory, so the grid has bytes that do decode, unlike the other two
// sources in open().
QByteArray pngOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A connected video call with the camera's stream, and a navigator to open the picker on.
struct PickerHarness : CallUiHarness {
    PickerHarness() {
        // Without animations a pushed or popped route is finished by the time settle() returns,
        // which the open and closed checks rely on.
        Navigator::setAnimationsEnabled(false);
        navigator = new Navigator(host.get());
        navigator->resize(1280, 800);
        navigator->setHome(new QLabel(QStringLiteral("call")));
        host->resize(1280, 800);
        host->show();
        connectIncoming(true);
        // The session id s1 comes back in the expected command, as in "startScreenShare s1
        // window-3".
        phone->emitEvent(SipCallStream{"s1", fakeMediaStream("own", 1, 1), true});
    }

    void open() {
        // The order matters: tapTile(0), (1) and (2) mean screen-1, window-2 and window-3. The
        // sources must be in place before show(), as the dialog loads them on opening.
        phone->sources = {
            {"screen-1", "Entire screen", false, pngOf(640, 360)},
            {"window-2", "Notes", true, {}},
            {"window-3", "Broken", true, QByteArray("not a picture")},
        };
        ScreenSharePickerDialog::show(navigator, container);
        settle();
        dialog = navigator->findChild<ScreenSharePickerDialog*>();
        ASSERT_NE(dialog, nullptr);
    }
    void tapTile(int index) {
        ScreenSourceGrid* grid = dialog->grid();
        ASSERT_NE(grid, nullptr);
        // value() gives an empty rectangle for an index past the end, so a missing tile fails the
        // next check instead of clicking at the grid's corner.
        const QRectF tile = grid->tileRects(grid->width()).value(index);
        ASSERT_FALSE(tile.isEmpty());
        QTest::mouseClick(grid, Qt::LeftButton, {}, tile.center().toPoint());
    }
    void tapShare() { QTest::mouseClick(dialog->shareButton(), Qt::LeftButton); }
    // A closed dialog may be deleted or merely off its route, so both are tested, the null check
    // first.
    bool isOpen() const { return !dialog.isNull() && Route::of(dialog) != nullptr; }

    Navigator* navigator = nullptr;
    QPointer<ScreenSharePickerDialog> dialog;
};

} // namespace

TEST(ScreenSharePicker, SharesTheLastSourceChosenAndClosesAfterwards) {
    PickerHarness h;
    h.phone->shares = {fakeMediaStream("screen", 0, 1)};
    h.open();
    ScreenSourceGrid* grid = h.dialog->grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(h.dialog->shareButton()->canPress());
    // The picture turns up some time after the dialog opens, so the test waits for it rather than
    // checking once.
    ASSERT_TRUE(spinUntil([&] { return grid->hasPicture("screen-1"); }));
    // No thumbnail, and bytes that do not decode: the placeholder.
    EXPECT_FALSE(grid->hasPicture("window-2"));
    EXPECT_FALSE(grid->hasPicture("window-3"));

    h.tapTile(1);
    EXPECT_EQ(grid->selected(), std::optional<QString>("window-2"));
    h.tapTile(2);
    EXPECT_EQ(grid->selected(), std::optional<QString>("window-3"));
    EXPECT_TRUE(h.dialog->shareButton()->canPress());
    // Empties the phone's record, so the next take() holds just what the Share click caused.
    h.phone->take();
    h.tapShare();
    h.settle();
    EXPECT_EQ(h.phone->take(), QStringList{"startScreenShare s1 window-3"});
    EXPECT_FALSE(h.isOpen());
    EXPECT_TRUE(h.state().call->screenStream != nullptr);
    // Closing let go of the list and the choice; the next opening starts afresh.
    h.settle();
    EXPECT_FALSE(h.container.exists(selectedScreenSourceProvider));
    EXPECT_FALSE(h.container.exists(screenSourcesProvider));
}

TEST(ScreenSharePicker, WithNothingToShareSaysSoAndCannotShare) {
    PickerHarness h;
    h.open();
    // The picker is already open with three sources; invalidating the provider makes it load again
    // and find none.
    h.phone->sources.clear();
    h.container.invalidate(screenSourcesProvider);
    h.settle();
    auto* empty = qobject_cast<QLabel*>(h.dialog->body()->content());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("No screen or window to share was found."));
    EXPECT_FALSE(h.dialog->shareButton()->canPress());
}

TEST(ScreenSharePicker, EndingTheCallClosesItWithoutSharing) {
    PickerHarness h;
    h.open();
    // With a source chosen, a share would have been possible, so the missing start command at the
    // end means something.
    h.tapTile(0);
    h.phone->take();
    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    h.settle();
    EXPECT_FALSE(h.isOpen());
    EXPECT_FALSE(h.phone->take().contains(QStringLiteral("startScreenShare s1 screen-1")));
}

TEST(ScreenSharePicker, AFinishedShareNeverPopsARoutePushedAboveIt) {
    PickerHarness h;
    h.phone->shares = {fakeMediaStream("screen", 0, 1)};
    h.open();
    h.tapTile(0);
    // Holds the reply so the share is still under way when another route is pushed on top;
    // release() then lets it finish while the picker is not the current route.
    h.phone->holdReplies = true;
    h.tapShare();
    h.settle();
    EXPECT_TRUE(h.dialog->shareButton()->isBusy());
    Route* above = h.navigator->push(new PageRoute(new QLabel(QStringLiteral("above"))));
    h.phone->release();
    h.settle();
    EXPECT_EQ(h.navigator->currentRoute(), above);
    EXPECT_TRUE(h.isOpen());
}

TEST(ScreenSharePicker, AStartThatThrowsLeavesItOpenToTryAgain) {
    PickerHarness h;
    h.phone->throwOnScreenShare = true;
    h.open();
    h.tapTile(0);
    h.tapShare();
    h.settle();
    // The tile stays chosen after the failure, so Share can be pressed again without another pick.
    EXPECT_TRUE(h.isOpen());
    EXPECT_FALSE(h.dialog->shareButton()->isBusy());
    EXPECT_TRUE(h.dialog->shareButton()->canPress());
}

TEST(ScreenSharePicker, CancelCloses) {
    PickerHarness h;
    h.open();
    h.useMyanmar();
    QTest::mouseClick(reinterpret_cast<QWidget*>(h.dialog->cancelButton()), Qt::LeftButton);
    h.settle();
    EXPECT_FALSE(h.isOpen());
}
