/*
 * Exercises the attachment picker of a composer: where its menu opens, which kinds it offers, and
 * how picked images, files and photos reach an upload callback. The fixture puts fakes in place of
 * the file picker, the toast overlay and the clock, so a choice runs through to an UploadRecorder
 * without a system dialog, and time moves through time_.advance. A wide window gets a popup menu
 * and a narrow one a sheet; in both cases a test starts the task, clicks an entry and then runs
 * the task to its end. Those services are shared by the process, so TearDown has to take the fakes
 * out again.
 */
#include "composer_test_support.h"

#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/composer/attachment_menu_panel.h"
#include "common_widget/composer/composer_attachment_picker.h"
#include "common_widget/decor/common_divider.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"
#include "utils/image/camera_capture_launcher.h"

#include "dev_log_capture.h"
#include "recording_toasts.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using MenuPosition = ComposerAttachmentPicker::MenuPosition;

// A camera that hands over one photo.
class PhotoCamera : public CameraCaptureLauncher::Capture {
public:
    QCoro::Task<Result<std::optional<PickedFile>>> takePhoto(QWidget*) override {
        ++shots;
        co_return Success<std::optional<PickedFile>>{photo};
    }
    // Empty until a test sets it, which plays a cancelled shot: takePhoto still succeeds, but
    // without a file.
    std::optional<PickedFile> photo;
    // Counts cancelled shots as well, so a test can tell a cancelled shot from one that was never
    // asked for.
    int shots = 0;
};

class AttachmentPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        home_ = new QWidget;
        attach_ = new QPushButton(QStringLiteral("attach"), home_);
        // Ends at y 130 in a window 800 high, so by default the button is in the upper half and
        // its menu opens below it.
        attach_->setGeometry(100, 100, 40, 30);
        navigator_->setHome(home_);
        scope_ = new AppLocalizationsScope(navigator_.get());
        navigator_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator_.get()));
        // The fake picker delays its answers on the same virtual clock that the tests advance.
        picker_->time = &time_;
        FilePicker::install(picker_);
        AppToast::setOverlayService(&toasts_);
        AppToast::setTimeSource(&time_);
    }

    void TearDown() override {
        // Moves the clock a minute on so that uploads and delayed answers still waiting for it can
        // finish while the recorder and the other members exist.
        time_.advance(60'000);
        // The de-duplication record outlives the fixture, and the next fixture's
        // clock starts at the same moment: leave one long past instead.
        AppToast::reserveDedupSlot(QStringLiteral("Failed to take photo: Camera is not available"),
                                   QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
        FilePicker::install(nullptr);
        CameraCaptureLauncher::install(nullptr);
        // The toast overlay and clock were passed as plain pointers to members of this fixture, so
        // they must be taken out before the fixture is destroyed.
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        navigator_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    AttachmentMenuPanel* menu() const { return navigator_->findChild<AttachmentMenuPanel*>(); }
    // Empty when no menu is open, so a missing menu fails a comparison of labels instead of
    // crashing.
    QStringList menuLabels() const {
        QStringList labels;
        if (AttachmentMenuPanel* panel = menu()) {
            for (CommonPopupMenuItem* item : panel->entries()) {
                labels << item->label();
            }
        }
        return labels;
    }
    // The ASSERT and FAIL in here leave this helper alone, not the calling test, which carries on
    // after the failure is recorded.
    void choose(const QString& label) {
        ASSERT_NE(menu(), nullptr);
        for (CommonPopupMenuItem* item : menu()->entries()) {
            if (item->label() == label) {
                QTest::mouseClick(item, Qt::LeftButton);
                QCoreApplication::processEvents();
                // Has to leave at once: the click closes the menu, so the list of entries being
                // walked may refer to items that are already gone.
                return;
            }
        }
        FAIL() << "no entry " << label.toStdString();
    }
    // Options are found by their shared object name and told apart by the accessible name, which
    // is matched as shown to the user. Null when the sheet does not offer that kind.
    QWidget* sheetOption(const QString& label) const {
        for (QWidget* option :
             navigator_->findChildren<QWidget*>(QStringLiteral("AttachmentSheetOption"))) {
            if (option->accessibleName() == label) {
                return option;
            }
        }
        return nullptr;
    }

    // Declared first and so destroyed last, after the picker and the recorder that were given this
    // clock.
    VirtualTimeSource time_;
    std::unique_ptr<Navigator> navigator_;
    QWidget* home_ = nullptr;
    QPushButton* attach_ = nullptr;
    AppLocalizationsScope* scope_ = nullptr;
    std::shared_ptr<ComposerFakeFilePicker> picker_ = std::make_shared<ComposerFakeFilePicker>();
    RecordingToasts toasts_;
    UploadRecorder uploads_;
    QTemporaryDir dir_;
};

TEST(AttachmentMenuPositionTest, OpensBelowInTheUpperHalfAboveInTheLowerAndFallsBack) {
    const QSizeF overlay(1000, 800);
    const QSizeF screen(1280, 900);
    struct Case {
        std::optional<QRectF> anchor;
        std::optional<QSizeF> overlay;
        MenuPosition expected;
        bool fallback;
    };
    // The four numbers are distances from the overlay's left, top, right and bottom edges. In the
    // first row the anchor ends at x 140 and y 130, so right is 1000 - 140 = 860 and bottom is 800
    // - 130 = 670. In the second row top is 700 - 120 = 580, and bottom is counted from the
    // anchor's lower edge: 800 - 730 = 70. An overlay of size 0 is treated like a missing one.
    const Case cases[] = {
        // Centre at y 115, upper half: the menu's top is the anchor's bottom.
        {QRectF(100, 100, 40, 30), overlay, {100, 130, 860, 670}, false},
        // Centre at y 715, lower half: the menu opens 120 above the anchor's top.
        {QRectF(300, 700, 40, 30), overlay, {300, 580, 660, 70}, false},
        // Centre exactly on the middle counts as the lower half.
        {QRectF(0, 385, 20, 30), overlay, {0, 265, 980, 385}, false},
        {std::nullopt, overlay, {1080, 500, 50, 90}, true},
        {QRectF(100, 100, 40, 30), std::nullopt, {1080, 500, 50, 90}, true},
        {QRectF(100, 100, 40, 30), QSizeF(0, 0), {1080, 500, 50, 90}, true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row, so a fallback logged by an earlier row cannot count for
        // this one.
        DevLogCapture log;
        EXPECT_EQ(ComposerAttachmentPicker::menuPosition(c.anchor, c.overlay, screen), c.expected);
        EXPECT_EQ(log.lines.contains(QStringLiteral("ComposerAttachmentPicker: Attachment anchor "
                                                    "not attached — using fallback position")),
                  c.fallback);
    }
}

TEST_F(AttachmentPickerTest, DesktopMenuOffersTheAllowedKindsAndNeverTheCamera) {
    struct Case {
        bool files;
        bool images;
        QStringList labels;
        int dividers;
    };
    // Image stands before Files whenever both are offered, and a divider appears just between two
    // entries.
    const Case cases[] = {
        {true, true, {QStringLiteral("Image"), QStringLiteral("Files")}, 1},
        {false, true, {QStringLiteral("Image")}, 0},
        {true, false, {QStringLiteral("Files")}, 0},
    };
    for (const Case& c : cases) {
        auto shown = ComposerAttachmentPicker::showDesktopMenu(attach_, home_, c.files, c.images);
        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(menuLabels(), c.labels);
        EXPECT_EQ(menu()->findChildren<CommonDivider*>().size(), c.dividers);
        // The panel is wider than its visible card by the shadow margin and a further 1 on both
        // sides, so these come off before comparing with the minimum of 150.
        EXPECT_GE(menu()->width() - 2 * (AttachmentMenuPanel::kShadowMargin + 1), 150);
        // Opens below the button: the card's top edge is the button's bottom.
        EXPECT_EQ(menu()->y() + AttachmentMenuPanel::kShadowMargin + 1,
                  attach_->mapTo(navigator_.get(), QPoint(0, attach_->height())).y());
        // The last label is Files where files are allowed and Image otherwise, which is what the
        // expected choice below relies on.
        choose(c.labels.last());
        const auto choice = runTask(std::move(shown));
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(*choice, c.files ? AttachmentMenuChoice::files : AttachmentMenuChoice::image);
        // The old panel has to be deleted before the next round, or menu() could find it instead
        // of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(menu(), nullptr);
    }
}

TEST_F(AttachmentPickerTest, NothingAllowedShowsNoMenuAndADismissedMenuAnswersNothing) {
    auto none = ComposerAttachmentPicker::showDesktopMenu(attach_, home_, false, false);
    EXPECT_EQ(menu(), nullptr);
    // The outer optional says that the task finished, the inner one what was chosen. With nothing
    // to offer the task must still finish, or a caller would wait without end.
    const auto nothing = runTask(std::move(none));
    ASSERT_TRUE(nothing.has_value());
    EXPECT_EQ(*nothing, std::nullopt);

    auto shown = ComposerAttachmentPicker::showDesktopMenu(attach_, home_);
    ASSERT_NE(menu(), nullptr);
    // A press outside the panel is enough to dismiss it; no release is sent.
    QTest::mousePress(home_, Qt::LeftButton, {}, QPoint(900, 600));
    const auto dismissed = runTask(std::move(shown));
    ASSERT_TRUE(dismissed.has_value());
    EXPECT_EQ(*dismissed, std::nullopt);
}

TEST_F(AttachmentPickerTest, AButtonInTheLowerHalfOpensTheMenuAboveIt) {
    // The button's centre is now at y 715 of 800, past the middle.
    attach_->move(100, 700);
    auto shown = ComposerAttachmentPicker::showDesktopMenu(attach_, home_);
    ASSERT_NE(menu(), nullptr);
    const int card = menu()->y() + AttachmentMenuPanel::kShadowMargin + 1;
    // The card's top is 120 above the button's top: 700 - 120 = 580.
    EXPECT_EQ(card, attach_->mapTo(navigator_.get(), QPoint(0, 0)).y() - 120);
    // Closes the menu without a choice, so that the task can end.
    menu()->finish(-1);
    runTask(std::move(shown));
}

TEST_F(AttachmentPickerTest, FivePickedImagesAreHandedOverInOrderWithoutWaiting) {
    // The sizes are in no sorted order, so the comparison below shows that the order of picking is
    // kept.
    const QList<int> sizes = {10, 2000, 30, 4096, 5};
    QList<HandedOver> expected;
    for (int i = 0; i < sizes.size(); ++i) {
        const QString name = QStringLiteral("photo%1.png").arg(i);
        const QString path = writeSizedFile(dir_, name, sizes[i]);
        picker_->images << path;
        expected.append({path, name, sizes[i], FileSource::gallery});
    }
    // Every upload takes 1000 ms of virtual time, so none can finish until the test moves the
    // clock.
    auto shown = ComposerAttachmentPicker::show(attach_, home_, uploads_.callback(time_, 1000));
    choose(QStringLiteral("Image"));
    runTask(std::move(shown));

    EXPECT_EQ(picker_->imagePicks, 1);
    EXPECT_EQ(uploads_.calls, expected);
    // Every upload is still running: none was waited for before the next began.
    EXPECT_EQ(uploads_.finished, 0);
    // A single step of 1000 finishes all five because they run side by side; one after the other
    // they would need 5000.
    time_.advance(1000);
    EXPECT_EQ(uploads_.finished, 5);
}

TEST_F(AttachmentPickerTest, PickedFilesWithoutAPathAreSkipped) {
    const QString a = writeSizedFile(dir_, QStringLiteral("a.pdf"), 100);
    const QString c = writeSizedFile(dir_, QStringLiteral("c.zip"), 300);
    // The middle file has a name and a size but no path, so there is nothing to upload. The last
    // has a path but no size and is still handed over, with the size left unknown.
    picker_->files = {PickedFile{a, QStringLiteral("a.pdf"), 100},
                      PickedFile{QString(), QStringLiteral("b.txt"), 200},
                      PickedFile{c, QStringLiteral("c.zip"), std::nullopt}};
    auto shown = ComposerAttachmentPicker::show(attach_, home_, uploads_.callback(time_, 10));
    choose(QStringLiteral("Files"));
    runTask(std::move(shown));
    const QList<HandedOver> expected = {
        {a, QStringLiteral("a.pdf"), 100, FileSource::file},
        {c, QStringLiteral("c.zip"), std::nullopt, FileSource::file}};
    EXPECT_EQ(uploads_.calls, expected);
}

TEST_F(AttachmentPickerTest, AComposerClosedDuringThePickReceivesNothing) {
    picker_->images << writeSizedFile(dir_, QStringLiteral("late.png"), 10);
    // Leaves a gap of 500 ms between the pick and its answer, in which the composer can be closed.
    picker_->answerAfterMs = 500;
    // A separate widget, so that it can be deleted without taking home_ or the attach button with
    // it.
    auto* composer = new QWidget(home_);
    auto picking =
        ComposerAttachmentPicker::pickGalleryImages(composer, uploads_.callback(time_, 10));
    delete composer;
    time_.advance(500);
    runTask(std::move(picking));
    // The pick did take place and did answer; its result was dropped because the composer had
    // gone.
    EXPECT_EQ(picker_->imagePicks, 1);
    EXPECT_TRUE(uploads_.calls.isEmpty());
}

TEST_F(AttachmentPickerTest, MobileSheetOffersTheCameraWhichReportsItIsNotAvailable) {
    // Narrow enough for show() to choose the sheet, so it has to be set before that call.
    navigator_->resize(800, 900);
    DevLogCapture log;
    auto shown = ComposerAttachmentPicker::show(attach_, home_, uploads_.callback(time_, 10));
    ASSERT_NE(sheetOption(QStringLiteral("Image")), nullptr);
    ASSERT_NE(sheetOption(QStringLiteral("Files")), nullptr);
    QWidget* camera = sheetOption(QStringLiteral("Camera"));
    ASSERT_NE(camera, nullptr);
    QTest::mouseClick(camera, Qt::LeftButton);
    QCoreApplication::processEvents();
    runTask(std::move(shown));

    // No camera is installed in this test, so the launcher's error becomes a toast for the user
    // and a line in the log. TearDown names this same text when it frees the toast's
    // de-duplication slot, so the two must be changed together.
    EXPECT_EQ(toasts_.texts(ToastKind::error),
              QStringList{QStringLiteral("Failed to take photo: Camera is not available")});
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("ComposerAttachmentPicker: Camera pick error: Camera is not available")));
    EXPECT_TRUE(uploads_.calls.isEmpty());
    // Just the home route is left, so the sheet closed even though the photo failed.
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(AttachmentPickerTest, AnInstalledCameraHandsItsPhotoOverAndACancelHandsNothing) {
    auto camera = std::make_shared<PhotoCamera>();
    CameraCaptureLauncher::install(camera);
    const QString path = writeSizedFile(dir_, QStringLiteral("shot.jpg"), 64);
    // The photo is still empty here, so this first round is the cancelled one.
    auto cancelled = ComposerAttachmentPicker::pickCameraPhoto(home_, uploads_.callback(time_, 1));
    runTask(std::move(cancelled));
    EXPECT_TRUE(uploads_.calls.isEmpty());

    camera->photo = PickedFile{path, QStringLiteral("shot.jpg"), std::nullopt};
    auto taken = ComposerAttachmentPicker::pickCameraPhoto(home_, uploads_.callback(time_, 1));
    runTask(std::move(taken));
    // The camera gave no size, yet 64 arrives, the length of the file on disk. Picked files differ
    // here: their unknown size is passed on as unknown.
    const QList<HandedOver> expected = {{path, QStringLiteral("shot.jpg"), 64, FileSource::camera}};
    EXPECT_EQ(uploads_.calls, expected);
    EXPECT_EQ(camera->shots, 2);
    // Neither the cancelled shot nor the good one may raise a toast.
    EXPECT_TRUE(toasts_.shown.empty());
}

TEST_F(AttachmentPickerTest, ClosingTheSheetWithItsCrossPicksNothing) {
    navigator_->resize(800, 900);
    auto shown = ComposerAttachmentPicker::show(attach_, home_, uploads_.callback(time_, 10));
    auto* sheet = navigator_->findChild<QWidget*>(QStringLiteral("AttachmentSheet"));
    ASSERT_NE(sheet, nullptr);
    QWidget* cross = nullptr;
    // The cross has no pointer of its own here and is found by its accessible name, which is the
    // English text.
    for (QWidget* child : sheet->findChildren<QWidget*>()) {
        if (child->accessibleName() == QStringLiteral("Close")) {
            cross = child;
        }
    }
    ASSERT_NE(cross, nullptr);
    QTest::mouseClick(cross, Qt::LeftButton);
    QCoreApplication::processEvents();
    runTask(std::move(shown));
    // Closing the sheet must not open the image or the file picker, so both counters stay at 0.
    EXPECT_EQ(picker_->imagePicks + picker_->filePicks, 0);
    EXPECT_TRUE(uploads_.calls.isEmpty());
}

} // namespace
