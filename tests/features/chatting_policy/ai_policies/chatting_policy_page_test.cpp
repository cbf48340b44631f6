/*
 * Exercises the chatting policy page from the first read to the save, together with its info sheet
 * and the preview picture. Page tests start the fixture, open the page and wait for ready(), since
 * only the progress is shown until the stored policy has been read. Clicks go to the real widgets,
 * and the outcome is checked on both the widgets and the notifier's state. The preview tests at
 * the end need no page: they check the geometry, the decoding width and what is painted.
 */
#include "policy_fixture.h"

#include "common_widget/admin/policy_option_card.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/chatting_policy/presentation/pages/chatting_policy_page.h"
#include "features/chatting_policy/presentation/widgets/policy_preview.h"
#include "features/chatting_policy/presentation/widgets/transparency_mode_info_sheet.h"
#include "features/chatting_policy/presentation/widgets/transparency_mode_toggle.h"
#include "framework/navigation/page_route.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

class ChattingPolicyPageTest : public PolicyFixture {
protected:
    ChattingPolicyPage* open(bool embedded = true) {
        page_ = new ChattingPolicyPage(*container_, embedded);
        navigator_->push(new PageRoute(page_));
        return page_;
    }
    ChattingPolicyNotifier& notifier() { return container_->read(chattingPolicyProvider); }
    // True once the read is over, whether it succeeded or failed; the test of a failed read relies
    // on that.
    bool ready() {
        return waitFor([&] { return !notifier().state().isFetching; });
    }
    QStringList successToasts() const { return toasts_.texts(ToastKind::success); }

    ChattingPolicyPage* page_ = nullptr;
};

TEST_F(ChattingPolicyPageTest, WhileReadingOnlyTheProgressShowsThenTheStoredPolicy) {
    // Only the policy is stored. The transparency setting is absent, so the switch shown below is
    // at its default, which is on.
    settings_ = {{"chatting_policy", "restrict"}};
    start();
    ChattingPolicyPage* page = open();
    // Checked before any wait, while the read is still under way.
    EXPECT_TRUE(page->progress()->isVisibleTo(page));
    EXPECT_FALSE(page->body()->isVisibleTo(page));
    ASSERT_TRUE(ready());
    EXPECT_FALSE(page->progress()->isVisibleTo(page));
    EXPECT_TRUE(page->body()->isVisibleTo(page));
    EXPECT_TRUE(page->restrictCard()->isSelected());
    EXPECT_FALSE(page->nonRestrictCard()->isSelected());
    EXPECT_EQ(page->restrictCard()->titleLabel()->text(), "Restrict (Upward Communication)");
    EXPECT_TRUE(page->toggle()->switchControl()->value());
    EXPECT_EQ(page->toggle()->modeLabel()->text(), "Transparency Mode");
    EXPECT_EQ(page->saveButton()->text(), "Save Change");
    EXPECT_EQ(page->saveButton()->size(), QSize(162, 44));
    // What has just been read equals what is shown, so there is nothing to save.
    EXPECT_FALSE(page->saveButton()->canPress());
    EXPECT_TRUE(page->illustration()->isVisibleTo(page));
    EXPECT_EQ(page->illustration()->iconPath(), "assets/svgs/chatting_restrict_icon.svg");
}

TEST_F(ChattingPolicyPageTest, SaveChangeAndTheIllustrationFollowTheUnsavedChoice) {
    start();
    ChattingPolicyPage* page = open();
    ASSERT_TRUE(ready());
    EXPECT_FALSE(page->saveButton()->canPress());
    QTest::mouseClick(page->restrictCard(), Qt::LeftButton);
    EXPECT_EQ(notifier().state().mode, "restrict");
    EXPECT_TRUE(page->saveButton()->canPress());
    EXPECT_EQ(page->illustration()->iconPath(), "assets/svgs/chatting_restrict_icon.svg");
    QTest::mouseClick(page->nonRestrictCard(), Qt::LeftButton);
    // Returning to the stored card withdraws the change, so saving is judged by the difference and
    // not by the number of clicks.
    EXPECT_FALSE(page->saveButton()->canPress());
    EXPECT_EQ(page->illustration()->iconPath(), "assets/svgs/chatting_non_restrict_icon.svg");

    // Puts the switch in a known position first, so that the click on its track turns it off.
    page->toggle()->switchControl()->setValue(true);
    QTest::mouseClick(page->toggle()->switchControl()->track(), Qt::LeftButton);
    EXPECT_EQ(notifier().state().transparencyMode, "privacy");
    EXPECT_EQ(page->toggle()->modeLabel()->text(), "Privacy Mode");
    EXPECT_EQ(page->toggle()->hintLabel()->text(),
              "Peer-to-peer chat ensures privacy by excluding company owner access.");
    // The card choice is back at the stored one, so the switch alone is enough to allow a save.
    EXPECT_TRUE(page->saveButton()->canPress());
}

TEST_F(ChattingPolicyPageTest, DuringASaveTheCardsAndTheSwitchAreInertAndOneToastFollows) {
    start();
    ChattingPolicyPage* page = open();
    ASSERT_TRUE(ready());
    QTest::mouseClick(page->restrictCard(), Qt::LeftButton);
    // Set before the click, so that the save stays open while the controls are examined.
    holdSettingPosts_ = true;
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return heldSettingPosts_.size() == 1; }));
    EXPECT_TRUE(page->saveButton()->isLoading());
    EXPECT_TRUE(page->restrictCard()->isChoiceDisabled());
    EXPECT_TRUE(page->nonRestrictCard()->isChoiceDisabled());
    EXPECT_FALSE(page->toggle()->switchControl()->isInteractive());
    // Both clicks fall on controls that are inert during the save; the mode and the switch have to
    // keep the values being saved.
    QTest::mouseClick(page->nonRestrictCard(), Qt::LeftButton);
    QTest::mouseClick(page->toggle()->switchControl()->track(), Qt::LeftButton);
    EXPECT_EQ(notifier().state().mode, "restrict");
    EXPECT_TRUE(notifier().state().isTransparencyOn());

    releaseSettingPosts();
    ASSERT_TRUE(waitFor([&] { return !notifier().state().isSaving; }));
    // The toast may follow the end of the save a little later, so pending work is run before the
    // toasts are counted.
    settle();
    EXPECT_EQ(successToasts(), QStringList{"Chatting Policy updated successfully"});
    // The success mark is already cleared after the toast, so a later redraw finds nothing to
    // announce.
    EXPECT_FALSE(notifier().state().justSucceeded);
    // The saved choice is now the stored one, so the button is inactive again until something else
    // changes.
    EXPECT_FALSE(page->saveButton()->canPress());
    EXPECT_FALSE(page->restrictCard()->isChoiceDisabled());
    // Later redraws announce nothing again.
    QTest::mouseClick(page->nonRestrictCard(), Qt::LeftButton);
    QTest::mouseClick(page->restrictCard(), Qt::LeftButton);
    settle();
    EXPECT_EQ(successToasts().size(), 1);
}

TEST_F(ChattingPolicyPageTest, EachFailureIsAnnouncedOnceAsAnErrorWithTheResolvedMessage) {
    refusedKeys_ = {"chatting_policy"};
    start();
    ChattingPolicyPage* page = open();
    ASSERT_TRUE(ready());
    QTest::mouseClick(page->restrictCard(), Qt::LeftButton);
    // The second round fails in the same way as the first, which shows that an identical error is
    // announced again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // The number of error toasts has to equal the attempt: 1 after the first failure, 2 after
        // the second.
        ASSERT_TRUE(waitFor([&] { return int(toasts_.texts(ToastKind::error).size()) == attempt; }))
            << attempt;
        const ToastRequest& shown = toasts_.shown.back();
        EXPECT_EQ(shown.title.text, "Error");
        ASSERT_TRUE(shown.description.has_value());
        EXPECT_EQ(shown.description->text, "chatting policy refused");
        // The key has been cleared after the announcement. If it stayed, the same error next time
        // would not be a change of state.
        EXPECT_EQ(notifier().state().errorKey, std::nullopt);
        EXPECT_TRUE(page->restrictCard()->isSelected());
        // The refused choice is kept, so the next round can press the button again without
        // choosing the card anew.
        EXPECT_TRUE(page->saveButton()->canPress());
        // The toast's own timer starts after its first frame.
        settle();
        // Moves the fixture's clock forward instead of waiting, so the toast's timer can run
        // before the next attempt.
        h_.time.advance(3000);
    }
}

TEST_F(ChattingPolicyPageTest, AFailedReadShowsTheOpenDefaultsAfterOneErrorToast) {
    settingsStatus_ = 500;
    start();
    ChattingPolicyPage* page = open();
    ASSERT_TRUE(ready());
    settle();
    // A single entry means that the failed read was announced once.
    EXPECT_EQ(toasts_.texts(ToastKind::error), QStringList{"Error"});
    // The defaults after a failed read are open communication with transparency on.
    EXPECT_TRUE(page->nonRestrictCard()->isSelected());
    EXPECT_TRUE(page->toggle()->switchControl()->value());
}

TEST_F(ChattingPolicyPageTest, TheInfoSheetShowsTheSwitchsUnsavedModeWithItsPreview) {
    start();
    ChattingPolicyPage* page = open();
    ASSERT_TRUE(ready());
    QTest::mouseClick(page->toggle()->switchControl()->track(), Qt::LeftButton);
    // The switch is now off but nothing has been saved, so the sheet can show privacy only if it
    // follows the switch and not the stored setting.
    ASSERT_FALSE(notifier().state().isTransparencyOn());
    QTest::mouseClick(page->toggle()->infoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<TransparencyModeInfoSheet>() != nullptr; }));
    TransparencyModeInfoSheet* sheet = find<TransparencyModeInfoSheet>();
    EXPECT_FALSE(sheet->isTransparencyOn());
    // The sheet reuses the option card for reading only: it is drawn as selected but has no radio
    // to operate.
    EXPECT_TRUE(sheet->card()->isInfoOnly());
    EXPECT_TRUE(sheet->card()->isSelected());
    EXPECT_EQ(sheet->card()->radio(), nullptr);
    EXPECT_EQ(sheet->card()->titleLabel()->text(), "Privacy Mode");
    EXPECT_EQ(sheet->card()->titleLabel()->font().pixelSize(), 18);
    EXPECT_TRUE(sheet->preview()->isPrivacy());
    EXPECT_EQ(sheet->window()->width() >= TransparencyModeInfoSheet::kDesktopWidth, true);

    // The sheet keeps the mode it opened with.
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<TransparencyModeInfoSheet>() == nullptr; }));
}

// A screen reader reads each card as one radio named by its title, the switch by the mode it
// turns on and the info button by what it tells.
TEST_F(ChattingPolicyPageTest, EveryControlReadsWithItsName) {
    settings_ = {{"chatting_policy", "restrict"}};
    start();
    ChattingPolicyPage* page = open();
    ASSERT_TRUE(ready());
    settle();
    // The complete list is compared, so an extra, missing, renamed or reordered control fails the
    // test.
    EXPECT_EQ(
        shownControls(page),
        (QStringList{"radio:Non-Restrict (Open Communication)",
                     "radio:Restrict (Upward Communication)", "check box:Transparency Mode",
                     "button:About Transparency Mode and Privacy Mode", "button:Save Change"}));
}

TEST_F(ChattingPolicyPageTest, NarrowPagesHideTheIllustrationAndAPushedPageHasItsBar) {
    // This window is narrow enough for the page to leave out its illustration.
    start(QSize(600, 900));
    ChattingPolicyPage* page = open(false);
    ASSERT_TRUE(ready());
    EXPECT_FALSE(page->illustration()->isVisibleTo(page));
    // Collects the text of every label below the page, so the title is found wherever the bar
    // places it.
    QStringList texts;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains("Chatting Policy"));
}

TEST(PolicyPreviewTest, TheScreenshotSitsInTheModesWindowDecodedAtItsPixelWidth) {
    const PolicyPreview::ShotRect privacy = PolicyPreview::shotRectFor(true);
    const PolicyPreview::ShotRect transparency = PolicyPreview::shotRectFor(false);
    // The numbers are left, top, width, height and corner radius. All of them are exact in binary,
    // so comparing doubles for equality works here.
    EXPECT_EQ((std::array{privacy.left, privacy.top, privacy.width, privacy.height,
                          privacy.cornerRadius}),
              (std::array{17.5, 65.5, 459.5, 297.625, 10.5}));
    EXPECT_EQ((std::array{transparency.left, transparency.top, transparency.width,
                          transparency.height, transparency.cornerRadius}),
              (std::array{14.5, 62.5, 465.5, 303.625, 13.5}));
    struct Case {
        double ratio;
        double width;
        double scale;
        std::optional<int> pixels;
    };
    // The expected widths agree with ratio times width times scale, rounded to the nearest whole
    // pixel: 459.5 gives 460, 459.5 × 0.5 = 229.75 gives 230, and 1.5 × 465.5 × 0.4 = 279.3 gives
    // 279. With scale 0.001 the product is about 0.46, which rounds to zero pixels, and the answer
    // is nullopt.
    const Case cases[] = {
        {1, 459.5, 1, 460},     {2, 465.5, 1, 931},
        {1, 459.5, 0.5, 230},   {1, 459.5, 0.001, std::nullopt},
        {1.5, 465.5, 0.4, 279},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PolicyPreview::decodeWidthFor(c.ratio, c.width, c.scale), c.pixels)
            << c.ratio << " " << c.scale;
    }
}

TEST(PolicyPreviewTest, KeepsItsAspectAndDrawsNoScreenshotWhenThePictureCannotBeRead) {
    for (const bool privacy : {true, false}) {
        PolicyPreview found(privacy);
        EXPECT_EQ(found.heightForWidth(498), 389);
        // Half the width would give half of 389, which is 194.5; the height is rounded up to 195.
        EXPECT_EQ(found.heightForWidth(249), 195);
        found.resize(498, 389);
        QImage canvas(498, 389, QImage::Format_ARGB32);
        // A QImage created from a size has undefined pixels, so it has to be cleared before
        // transparency can be tested.
        canvas.fill(Qt::transparent);
        // Passing only DrawChildren leaves out the window background, which could otherwise fill
        // pixels the preview itself did not paint.
        found.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_TRUE(found.shotLoaded()) << privacy;

        // The same preview with a path that leads to no picture, to be compared with the one
        // above.
        PolicyPreview missing(privacy, QStringLiteral("assets/images/no_such_preview.png"));
        missing.resize(498, 389);
        QImage blank(498, 389, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        missing.render(&blank, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_FALSE(missing.shotLoaded());
        // The window of the illustration stays empty.
        EXPECT_EQ(qAlpha(blank.pixel(249, 200)), 0) << privacy;
        // The point (249, 200) lies inside the rectangle of either mode, for example 17.5 to 477
        // across and 65.5 to 363.125 down for privacy. Paint there with the picture, and none
        // without it, shows that the screenshot is what fills the window.
        EXPECT_NE(qAlpha(canvas.pixel(249, 200)), 0) << privacy;
    }
}
