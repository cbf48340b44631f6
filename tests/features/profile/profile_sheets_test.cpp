/*
 * Drives the profile sheets with real clicks and key presses, then checks the widgets, the
 * recorded requests and the recorded toasts. A typical test calls start(), scripts its routes,
 * opens a sheet, finds it with shownOnTop and waits with spinUntil for the effect of each action.
 * Where the moment matters, a deferred route keeps the reply back so that the test can act while
 * the request is still open. Checks that nothing happened come after a short qWait, which gives a
 * wrong reaction time to appear.
 */
#include "profile_harness.h"

#include "click_where_it_lands.h"
#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/fields/common_text_field.h"
#include "core/cleaners/clear_cache_notifier.h"
#include "fake_http_responder.h"
#include "features/calendar/presentation/google_calendar_provider.h"
#include "features/profile/domain/services/delete_account_requester.h"
#include "features/profile/presentation/offered/active_devices_side_sheet.h"
#include "features/profile/presentation/offered/user_profile_side_sheet.h"
#include "features/profile/presentation/pages/account_deleted_page.h"
#include "features/profile/presentation/widgets/delete_account_side_sheet.h"
#include "features/profile/presentation/widgets/edit_name_sidesheet.h"
#include "features/profile/presentation/widgets/mobile_profile_edit_sheet.h"
#include "features/profile/presentation/widgets/profile_edit_sidesheet.h"
#include "features/profile/presentation/widgets/profile_text_button.h"
#include "features/settings/presentation/pages/personal_setting_page.h"
#include "features/settings/presentation/settings_providers.h"
#include "features/settings/presentation/widgets/settings_grid_card.h"
#include "features/settings/presentation/widgets/settings_nav_button.h"
#include "l10n/app_localizations.h"

#include "framework/navigation/page_route.h"
#include "framework/navigation/route.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// Searches the whole object tree and takes the last match, so the newest of several siblings wins.
// A sheet that is closed but not yet deleted is still found, which is why tests wait for null
// before they count it as gone.
template <class W> W* shownOnTop(Navigator& navigator) {
    QList<W*> found = navigator.findChildren<W*>();
    return found.isEmpty() ? nullptr : found.last();
}

void tap(CommonInkWell* well) {
    // A fatal assertion leaves only this helper: the test is marked as failed, but its body runs
    // on after the call.
    ASSERT_NE(well, nullptr);
    QTest::mouseClick(well, Qt::LeftButton);
}

void typeInto(CommonTextField* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    QLineEdit* line = field->lineEdit();
    ASSERT_NE(line, nullptr);
    // Real key events make the line edit report the change as it does for a user, which setText()
    // would do only in part. Selecting everything and pressing Backspace first makes the new text
    // replace the old one instead of extending it.
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

// Answers the account deletion as a server that has such a request would.
class SucceedingDeleteRequester final : public DeleteAccountRequester {
public:
    QCoro::Task<Result<void>> requestDeletion(QString userName) override {
        // Records the name before finishing, so a test can check both that a request was made and
        // whose name it carried.
        names << userName;
        co_return Success<void>{};
    }
    QStringList names;
};

} // namespace

class ProfileSheetsTest : public ProfileTest {
protected:
    // Confirms (or refuses) the dialog on top of the navigator.
    void answerDialog(bool confirm) {
        // The dialog may appear some event-loop turns after the click that asks for it, so it is
        // waited for before it is looked up.
        ASSERT_TRUE(spinUntil([&] { return shownOnTop<CommonConfirmDialog>(*navigator_); }));
        CommonConfirmDialog* dialog = shownOnTop<CommonConfirmDialog>(*navigator_);
        if (confirm) {
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        } else {
            tap(dialog->closeCross());
        }
    }
    ProfileEditSidesheet* openEditSheet(const QString& name = QStringLiteral("Aung Min Thu")) {
        showProfileEditSidesheet(navigator_.get(), *container_,
                                 {name, QStringLiteral("aung@shwepyi.example"), QString(), {}});
        // A function that returns a value cannot use the ASSERT macros, so a sheet that does not
        // open is reported here and then returned as null.
        EXPECT_TRUE(spinUntil([&] { return shownOnTop<ProfileEditSidesheet>(*navigator_); }));
        return shownOnTop<ProfileEditSidesheet>(*navigator_);
    }
};

TEST_F(ProfileSheetsTest, TheEditSheetSendsNothingWhenThePickIsCancelled) {
    start();
    ProfileEditSidesheet* sheet = openEditSheet();
    ASSERT_NE(sheet, nullptr);
    picker_->path.reset();
    tap(sheet->cameraBadge());
    ASSERT_TRUE(spinUntil([&] { return picker_->asked == 1; }));
    // The picker counts the ask before it answers, so asked == 1 does not yet mean that the sheet
    // has handled the empty answer.
    QTest::qWait(20);
    EXPECT_FALSE(sheet->isUploading());
    EXPECT_TRUE(sheet->pickedFile().isEmpty());
    EXPECT_TRUE(h_.backend.requestsTo(UploadWiring::initPath).isEmpty());
    EXPECT_EQ(posts(), 0);
}

TEST_F(ProfileSheetsTest, ASecondPickDuringAnUploadIsIgnoredAndTheRenamedNameGoesWithThePhoto) {
    start();
    ScriptedUploadServer server(h_.backend);
    serveProfile(profileUser("Aung Min Thu"));
    // Echoes the posted name, so the reply to the photo save also says "Aung Min" and does not
    // bring the old name back.
    h_.backend.on("POST", kProfilePath, [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(
            200, profileReply(profileUser(request.jsonObject().value("name").toString())));
    });
    ProfileEditSidesheet* sheet = openEditSheet();
    ASSERT_NE(sheet, nullptr);

    // Rename first through the edit-name sheet.
    tap(sheet->nameField());
    ASSERT_TRUE(spinUntil([&] { return shownOnTop<EditNameSidesheet>(*navigator_); }));
    EditNameSidesheet* rename = shownOnTop<EditNameSidesheet>(*navigator_);
    typeInto(rename->nameField(), QStringLiteral("Aung Min"));
    QTest::mouseClick(rename->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return sheet->currentName() == "Aung Min"; }));
    // The rename is a save of its own. The photo save that follows is therefore the second POST
    // counted further down.
    EXPECT_EQ(posts(), 1);

    // Hold the upload so that the second click lands while it runs.
    QPointer<FakeHttpResponder> held;
    h_.backend.onDeferred(
        "POST", QString::fromLatin1(UploadWiring::uploadPath),
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    picker_->path = writeImage("me.png");
    tap(sheet->cameraBadge());
    ASSERT_TRUE(spinUntil([&] { return bool(held); }));
    EXPECT_TRUE(sheet->isUploading());
    tap(sheet->cameraBadge());
    // Time for a second ask to reach the picker if the click were not ignored; asked would then be
    // 2.
    QTest::qWait(20);
    EXPECT_EQ(picker_->asked, 1) << "the badge does nothing while the photo uploads";
    held->send(FakeHttpReply::json(200, QJsonObject{{"upload_id", "up-1"}, {"status", "stored"}}));
    ASSERT_TRUE(spinUntil([&] { return !sheet->isUploading(); }));
    ASSERT_EQ(posts(), 2);
    // Compares the whole body, so an extra or missing key fails as well. The name is the renamed
    // one, not the one the sheet was opened with.
    EXPECT_EQ(h_.backend.requestsTo(kProfilePath, "POST").last().jsonObject(),
              (QJsonObject{{"name", "Aung Min"}, {"upload_id", "up-1"}}));
    EXPECT_FALSE(sheet->pickedFile().isEmpty()) << "the new photo stays shown";
    EXPECT_TRUE(toasts_.texts().contains("Profile updated successfully"));
}

TEST_F(ProfileSheetsTest, AFailedPhotoSaveDropsThePreviewAndReadsTheProfileAgain) {
    start();
    ScriptedUploadServer server(h_.backend);
    serveProfile(profileUser("Aung Min Thu"));
    h_.backend.onJson("POST", kProfilePath, 500, QJsonObject{{"message", "server_down"}});
    ProviderSubscription watching = watchProfile();
    // Taken after the first read has ended. If that read took one request, before is 1 and the
    // wait below needs a second one.
    const int before = gets();
    ProfileEditSidesheet* sheet = openEditSheet();
    picker_->path = writeImage("me.png");
    tap(sheet->cameraBadge());
    // Both halves are needed: isUploading() is also false before the upload begins, and the POST
    // is counted before the sheet has dealt with its failure.
    ASSERT_TRUE(spinUntil([&] { return posts() == 1 && !sheet->isUploading(); }));
    EXPECT_TRUE(sheet->pickedFile().isEmpty());
    EXPECT_TRUE(spinUntil([&] { return gets() > before; }));
    EXPECT_EQ(toasts_.texts(ToastKind::error).size(), 1);
    EXPECT_FALSE(container_->read(profileUpdateProvider).state().error)
        << "the error is shown once, then the state is reset";
}

TEST_F(ProfileSheetsTest, TheEditNameSheetRefusesBlanksAndClosesOnTheUnchangedName) {
    start();
    QCoro::Task<std::optional<QString>> shown =
        showEditNameSideSheet(navigator_.get(), *container_, QStringLiteral("Aung Min Thu"));
    // Holds the task of the open sheet so that the test can ask whether it has finished without
    // blocking on it.
    TaskResult<std::optional<QString>> result(std::move(shown));
    ASSERT_TRUE(spinUntil([&] { return shownOnTop<EditNameSidesheet>(*navigator_); }));
    EditNameSidesheet* sheet = shownOnTop<EditNameSidesheet>(*navigator_);
    // Three spaces count as empty: the sheet reports an error and stays open, so the task is not
    // done.
    typeInto(sheet->nameField(), QStringLiteral("   "));
    QTest::mouseClick(sheet->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !toasts_.shown.empty(); }));
    EXPECT_EQ(toasts_.texts(ToastKind::error), QStringList{"Name cannot be empty"});
    EXPECT_FALSE(result.isDone());
    // The spaces around the name are trimmed before the comparison. " Aung Min Thu " becomes the
    // given name, so the sheet closes with it and sends no request.
    typeInto(sheet->nameField(), QStringLiteral(" Aung Min Thu "));
    QTest::mouseClick(sheet->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    // The result is an optional, so it is checked for a value before the next line reads it.
    ASSERT_TRUE(result.get());
    EXPECT_EQ(*result.get(), QStringLiteral("Aung Min Thu"));
    EXPECT_EQ(posts(), 0) << "the unchanged name sends nothing";
}

TEST_F(ProfileSheetsTest, TheMobileEditSheetEditsOnlyTheNameAndAsksBeforeDiscarding) {
    start();
    showMobileProfileEditSheet(navigator_.get(), *container_,
                               {"Aung Min Thu", "aung@shwepyi.example", "9421234567", "owner", {}},
                               {});
    ASSERT_TRUE(spinUntil([&] { return shownOnTop<MobileProfileEditSheet>(*navigator_); }));
    // The sheet is deleted when the edits are discarded; the guarded pointer turns null then, and
    // the last wait relies on that.
    QPointer<MobileProfileEditSheet> sheet = shownOnTop<MobileProfileEditSheet>(*navigator_);
    EXPECT_FALSE(sheet->phoneField()->isEnabled());
    EXPECT_FALSE(sheet->roleField()->isEnabled());
    EXPECT_FALSE(sheet->emailField()->isEnabled());
    EXPECT_FALSE(sheet->saveButton()->canPress());
    EXPECT_FALSE(sheet->removeButton()->isVisibleTo(sheet)) << "no picked photo to remove";

    typeInto(sheet->nameField(), QStringLiteral("Aung Min"));
    EXPECT_TRUE(sheet->hasChanges());
    EXPECT_TRUE(sheet->saveButton()->canPress());
    typeInto(sheet->nameField(), QStringLiteral("Aung Min Thu"));
    EXPECT_FALSE(sheet->hasChanges()) << "typing back the given name is no change";
    // Leaves a real change in place, so that the close cross has something to ask about.
    typeInto(sheet->nameField(), QStringLiteral("Aung Min"));

    // The close cross asks; "Cancel" keeps the edits, "Discard" closes without a request.
    tap(sheet->closeCross());
    answerDialog(false);
    // Gives a sheet that closed by mistake time to be deleted, so that the check of the pointer
    // means something.
    QTest::qWait(20);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameField()->text(), "Aung Min");
    tap(sheet->closeCross());
    answerDialog(true);
    EXPECT_TRUE(spinUntil([&] { return !sheet; }));
    EXPECT_EQ(posts(), 0);
}

TEST_F(ProfileSheetsTest, TheDeleteButtonNeedsTheAgreementAndTheExactName) {
    struct Case {
        const char* stored;
        const char* typed;
        bool matches;
    };
    // Each row holds the stored name, the typed text and the expected result. Only the stored name
    // is trimmed: " Aung Min " accepts "Aung Min" but not " Aung Min ". A stored name that is
    // blank matches nothing, so an empty field cannot unlock the deletion of an account without a
    // name.
    const Case cases[] = {
        {"Aung Min", "Aung Min", true},
        {"Aung Min", "aung min", false},
        {"Aung Min", "Aung  Min", false},
        {"Aung Min", "Aung Min ", false},
        {" Aung Min ", "Aung Min", true},
        {" Aung Min ", " Aung Min ", false},
        {"   ", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.typed);
        EXPECT_EQ(DeleteAccountSideSheet::nameMatches(c.stored, c.typed), c.matches);
    }

    start();
    DeleteAccountSideSheet sheet(*container_, QStringLiteral("Aung Min"));
    sheet.resize(400, 700);
    // A child counts as visible only while its parents are shown. Without this call the two checks
    // below would pass whatever the sheet does.
    sheet.show();
    EXPECT_FALSE(sheet.nameField()->isVisible());
    EXPECT_FALSE(sheet.deleteButton()->isVisible());
    clickWhereItLands(sheet.agreement()->box());
    ASSERT_TRUE(sheet.nameField()->isVisible());
    typeInto(sheet.nameField(), QStringLiteral("Aung Min"));
    EXPECT_TRUE(sheet.deleteButton()->isVisible());
    clickWhereItLands(sheet.agreement()->box());
    EXPECT_FALSE(sheet.nameField()->isVisible());
    EXPECT_FALSE(sheet.deleteButton()->isVisible());
    // Ticking the box again brings back the kept text, which already matches, so the delete button
    // returns without any typing.
    clickWhereItLands(sheet.agreement()->box());
    EXPECT_EQ(sheet.nameField()->text(), "Aung Min") << "the typed text is kept";
    EXPECT_TRUE(sheet.deleteButton()->isVisible());
}

TEST_F(ProfileSheetsTest, DeletionIsNotAvailableAndShowsNoPageUntilARequestSucceeds) {
    start();
    showDeleteAccountSideSheet(navigator_.get(), *container_, QStringLiteral("Aung Min"));
    ASSERT_TRUE(spinUntil([&] { return shownOnTop<DeleteAccountSideSheet>(*navigator_); }));
    DeleteAccountSideSheet* sheet = shownOnTop<DeleteAccountSideSheet>(*navigator_);
    clickWhereItLands(sheet->agreement()->box());
    typeInto(sheet->nameField(), QStringLiteral("Aung Min"));
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    // No requester was overridden in this first half, so the click meets the default one, which
    // ends in an error toast.
    ASSERT_TRUE(spinUntil([&] { return !toasts_.shown.empty(); }));
    EXPECT_EQ(toasts_.texts(ToastKind::error),
              QStringList{"Account deletion is not available yet"});
    EXPECT_EQ(shownOnTop<AccountDeletedPage>(*navigator_), nullptr);
    EXPECT_EQ(shownOnTop<DeleteAccountSideSheet>(*navigator_), sheet) << "the sheet stays open";
    // Counts requests to any route since the test began, so neither start() nor opening the sheet
    // may send one either.
    EXPECT_EQ(h_.backend.requests().size(), 0) << "nothing is sent";

    auto requester = std::make_shared<SucceedingDeleteRequester>();
    // The second start() destroys the first navigator and the sheet in it, so the old sheet
    // pointer must not be used until it is assigned again below. The toast from the first half is
    // still recorded, which is why this half waits for the page and not for a toast.
    start({deleteAccountRequesterProvider.overrideWithValue(
        std::shared_ptr<DeleteAccountRequester>(requester))});
    showDeleteAccountSideSheet(navigator_.get(), *container_, QStringLiteral("Aung Min"));
    ASSERT_TRUE(spinUntil([&] { return shownOnTop<DeleteAccountSideSheet>(*navigator_); }));
    sheet = shownOnTop<DeleteAccountSideSheet>(*navigator_);
    clickWhereItLands(sheet->agreement()->box());
    typeInto(sheet->nameField(), QStringLiteral("Aung Min"));
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return shownOnTop<AccountDeletedPage>(*navigator_); }));
    EXPECT_EQ(requester->names, QStringList{"Aung Min"});
    // The sheet can outlive the moment the page appears, so its removal is waited for separately.
    EXPECT_TRUE(spinUntil([&] { return !shownOnTop<DeleteAccountSideSheet>(*navigator_); }))
        << "the page is the only route left";
}

TEST_F(ProfileSheetsTest, TheDeletedPagesOwnToggleLeavesTheApplicationsLanguage) {
    start();
    // The "-" takes the place of the retention date and shows up unchanged in the text checked
    // below.
    AccountDeletedPage page(*container_, QStringLiteral("-"));
    page.resize(1000, 700);
    page.show();
    const QString appLanguage = AppLocalizations::orEnglish(nullptr).localeName();
    // The page starts in the application's language. The rest depends on it, because the English
    // banner text is the baseline for both toggles.
    ASSERT_EQ(page.pageLanguage(), appLanguage);
    const QString english = page.bannerLabel()->text();
    EXPECT_EQ(english, "Your account will be permanently deleted within 30 days.");
    EXPECT_TRUE(page.retentionLabel()->text().contains("retained until -."));
    tap(page.languageToggle());
    EXPECT_EQ(page.pageLanguage(), "my");
    EXPECT_NE(page.bannerLabel()->text(), english);
    EXPECT_EQ(AppLocalizations::orEnglish(nullptr).localeName(), appLanguage);
    // A widget outside the page: looking up its texts must still give the application's language,
    // so the toggle reaches no further than the page itself.
    QLabel elsewhere;
    EXPECT_EQ(AppLocalizations::orEnglish(&elsewhere).localeName(), appLanguage);
    tap(page.languageToggle());
    EXPECT_EQ(page.bannerLabel()->text(), english);
}

TEST_F(ProfileSheetsTest, TheDevicesSheetKeepsARemovedRowUntilTheProfileIsReadAgain) {
    start();
    serveProfile(profileUser("Aung Min Thu"));
    ProviderSubscription watching = watchProfile();
    QPointer<FakeHttpResponder> held;
    h_.backend.onDeferred(
        "DELETE", QStringLiteral("/users/devices/d2"),
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    showActiveDevicesSideSheet(navigator_.get(), *container_);
    ASSERT_TRUE(spinUntil([&] { return shownOnTop<ActiveDevicesSideSheet>(*navigator_); }));
    ActiveDevicesSideSheet& sheet = *shownOnTop<ActiveDevicesSideSheet>(*navigator_);
    ASSERT_EQ(sheet.rows().size(), 3);
    // The first row is "d1", the device marked as current in the profile.
    EXPECT_EQ(sheet.rows().at(0)->removeButton(), nullptr) << "the current device has no control";
    // The label joins the device name and the system in brackets, here from "iPhone" and "Linux".
    EXPECT_EQ(ActiveDeviceRow::deviceLabel(sheet.rows().at(1)->device()), "iPhone (Linux)");

    // Sign out the phone; hold the answer and the next profile read.
    QPointer<FakeHttpResponder> heldRead;
    // Set only now, after watchProfile() got its answer from the ordinary route. From here on a
    // read of the profile stays open until the test replies.
    h_.backend.onDeferred("GET", kProfilePath,
                          [&heldRead](const FakeHttpRequest&, FakeHttpResponder* responder) {
                              heldRead = responder;
                          });
    tap(sheet.rows().at(1)->removeButton()->inkWell());
    answerDialog(true);
    ASSERT_TRUE(spinUntil([&] { return bool(held); }));
    // Row 2 is "d3", which is not being removed; its spinner shows that the other rows are blocked
    // while the request for "d2" is open.
    EXPECT_TRUE(sheet.rows().at(2)->spinner()->isVisible()) << "every other row waits";
    held->send(FakeHttpReply::json(200, QJsonObject{{"message", "Device removed."}}));
    ASSERT_TRUE(spinUntil([&] { return bool(heldRead); }));
    // The server has already confirmed the removal, yet the list still has three rows: it follows
    // the profile and is not shortened locally.
    EXPECT_EQ(sheet.rows().size(), 3) << "the row stays until the profile is read again";
    // The success toast does not wait for the profile, since that read is still held at this
    // point.
    ASSERT_TRUE(
        spinUntil([&] { return toasts_.texts().contains("Device removed successfully."); }));
    // The new profile lacks "d2", and this is what takes the list from three rows to two.
    heldRead->send(FakeHttpReply::json(
        200, profileReply(profileUser("Aung Min Thu", {profileDevice("d1", "This PC", true),
                                                       profileDevice("d3", "Chrome", false)}))));
    ASSERT_TRUE(spinUntil([&] { return sheet.rows().size() == 2; }));
}

TEST_F(ProfileSheetsTest, DeviceLabelsShowDashesForWhatIsMissing) {
    // No start() here: the label functions are static and need neither a container nor a
    // navigator.
    ActiveDevice bare;
    bare.device = QStringLiteral("Phone");
    EXPECT_EQ(ActiveDeviceRow::deviceLabel(bare), "Phone");
    // An empty system name is treated like a missing one, so no empty brackets follow the device
    // name.
    bare.os = QString();
    EXPECT_EQ(ActiveDeviceRow::deviceLabel(bare), "Phone");
    EXPECT_EQ(ActiveDeviceRow::lastUsedLabel(bare), "—");
    EXPECT_EQ(ActiveDeviceRow::locationLabel(bare), "—");
    bare.location = DeviceLocation{.city = QStringLiteral("Yangon")};
    EXPECT_EQ(ActiveDeviceRow::locationLabel(bare), "Yangon");
    // A location without city and country gives the same dash as no location; with only a city
    // there is no trailing comma.
    bare.location = DeviceLocation{};
    EXPECT_EQ(ActiveDeviceRow::locationLabel(bare), "—");
    bare.location = DeviceLocation{.city = "Yangon", .country = "Myanmar"};
    EXPECT_EQ(ActiveDeviceRow::locationLabel(bare), "Yangon, Myanmar");
}

TEST_F(ProfileSheetsTest, ClosingTheDevicesSheetDuringASignOutShowsNoToast) {
    start();
    serveProfile(profileUser("Aung Min Thu"));
    ProviderSubscription watching = watchProfile();
    QPointer<FakeHttpResponder> held;
    h_.backend.onDeferred(
        "DELETE", QStringLiteral("/users/devices/d2"),
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    showActiveDevicesSideSheet(navigator_.get(), *container_);
    ASSERT_TRUE(spinUntil([&] { return shownOnTop<ActiveDevicesSideSheet>(*navigator_); }));
    QPointer<ActiveDevicesSideSheet> sheet = shownOnTop<ActiveDevicesSideSheet>(*navigator_);
    // Taken before the sign-out, so the extra read expected at the end can only come later than
    // this click.
    const int before = gets();
    tap(sheet->rows().at(1)->removeButton()->inkWell());
    answerDialog(true);
    ASSERT_TRUE(spinUntil([&] { return bool(held); }));
    Route::closeRouteOf(sheet);
    // Waits for the widget itself to be deleted; a reply sent earlier could still find a living
    // sheet that shows a toast.
    ASSERT_TRUE(spinUntil([&] { return !sheet; }));
    held->send(FakeHttpReply::json(200, QJsonObject{}));
    EXPECT_TRUE(spinUntil([&] { return gets() > before; })) << "the profile is still read again";
    // The read was seen leaving, but a late toast could still follow it. The check after this wait
    // rules out toasts of any kind, errors included.
    QTest::qWait(20);
    EXPECT_TRUE(toasts_.shown.empty());
}

TEST_F(ProfileSheetsTest, TheSideSheetLaysTilesInThreeColumnsAndFollowsTheTheme) {
    start();
    serveProfile(profileUser("Aung Min Thu"));
    // An empty list stands for no linked calendar and answers the status request that the sheet
    // makes on its own.
    h_.backend.onJson("GET", QStringLiteral("/calendar/integrations/status"), 200,
                      QJsonObject{{"data", QJsonArray{}}});
    UserProfileSideSheet sheet(*container_);
    sheet.resize(420, 900);
    sheet.show();
    // The session's user has no role; the fetched profile's "owner" shows once it is read.
    EXPECT_FALSE(sheet.roleRow()->isVisibleTo(&sheet));
    ASSERT_TRUE(spinUntil([&] { return sheet.roleRow()->isVisibleTo(&sheet); }));
    EXPECT_EQ(sheet.nameLabel()->text(), "Aung Min Thu");
    const QList<QGridLayout*> rows = sheet.tileRows();
    ASSERT_EQ(rows.size(), 4);
    // Eight tiles in four rows.
    const int counts[] = {3, 2, 2, 1};
    for (int i = 0; i < 4; ++i) {
        int tiles = 0;
        for (int k = 0; k < rows.at(i)->count(); ++k) {
            // Only action tiles are counted. A spacer has no widget, and qobject_cast turns both
            // null and other widget types into null, which adds 0.
            tiles += qobject_cast<ProfileActionTile*>(rows.at(i)->itemAt(k)->widget()) ? 1 : 0;
        }
        EXPECT_EQ(tiles, counts[i]) << i;
        EXPECT_EQ(rows.at(i)->columnCount(), 3) << "three equal columns whatever the count";
    }
    // Lets pending layout work finish, so that the widths compared next are the final ones.
    QCoreApplication::processEvents();
    for (const char* key : {"language", "display", "chat", "autoDownload", "accessLogs"}) {
        // One pixel of tolerance covers rounding: 400 pixels over three columns give 134, 133 and
        // 133.
        EXPECT_NEAR(sheet.tile(key)->width(), sheet.tile("interface")->width(), 1)
            << key << ": every tile is one third wide";
    }

    // A preview in the interface sheet shows at once: the tile follows the choice.
    InterfaceSetupNotifier& theme = container_->read(interfaceSetupProvider);
    // The tile is checked right after each choice without waiting, so the notifier has to update
    // it within the call.
    theme.selectTheme(AppInterfaceTheme::dark);
    EXPECT_EQ(sheet.tile("interface")->value(), "Dark Mode");
    theme.selectTheme(AppInterfaceTheme::system);
    EXPECT_EQ(sheet.tile("interface")->value(), "System");
    theme.selectTheme(AppInterfaceTheme::light);
    EXPECT_EQ(sheet.tile("interface")->value(), "Light Mode");
    // The choices above were previews only; cancelling leaves none open when the sheet and the
    // container are destroyed.
    theme.cancelPreview();
}

TEST_F(ProfileSheetsTest, ClearingTheCacheAfterTheSheetClosedShowsNoToast) {
    start();
    h_.backend.onJson("GET", QStringLiteral("/calendar/integrations/status"), 200,
                      QJsonObject{{"data", QJsonArray{}}});
    showUserProfileSideSheet(navigator_.get(), *container_);
    ASSERT_TRUE(spinUntil([&] { return shownOnTop<UserProfileSideSheet>(*navigator_); }));
    QPointer<UserProfileSideSheet> sheet = shownOnTop<UserProfileSideSheet>(*navigator_);
    tap(sheet->tile("clearCache")->inkWell());
    answerDialog(true);
    // The clearing runs on; the sheet goes before it ends.
    Route::closeRouteOf(sheet);
    ASSERT_TRUE(spinUntil([&] { return !sheet; }));
    // The controller lives in the container, so its state can be read after the sheet is gone. It
    // stays true while the clearing runs, and the wait gets a limit of its own because real
    // cleaning work may take longer.
    ASSERT_TRUE(
        spinUntil([&] { return !container_->read(clearCacheControllerProvider).state(); }, 10000));
    QTest::qWait(20);
    EXPECT_FALSE(toasts_.texts().contains("Cache cleared"));
}

TEST_F(ProfileSheetsTest, ResumingWithoutAPendingLinkReadsNothing) {
    start();
    h_.backend.onJson("GET", QStringLiteral("/calendar/integrations/status"), 200,
                      QJsonObject{{"data", QJsonArray{}}});
    UserProfileSideSheet sheet(*container_);
    sheet.show();
    // The first status read has to end before the count is taken, or it could be mistaken for one
    // caused by resuming.
    ASSERT_TRUE(
        spinUntil([&] { return !container_->read(googleCalendarProvider).state().isLoading; }));
    const auto before = h_.backend.requestsTo("/calendar/integrations/status").size();
    // Emits Qt's own signal by hand, which reaches listeners as if the user had come back to the
    // application.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QTest::qWait(20);
    EXPECT_EQ(h_.backend.requestsTo("/calendar/integrations/status").size(), before);
    EXPECT_EQ(sheet.googleCalendarLabel()->text(), "Connect with Google Calendar");
}

TEST_F(ProfileSheetsTest, ThePersonalSettingsAccessLogsOpenTheDevicesSheet) {
    start();
    serveProfile(profileUser("Aung Min Thu"));
    // The two sizes are meant to reach both layouts of the page. The entry is chosen by what the
    // page reports, not by the size.
    for (const QSize size : {QSize(1400, 900), QSize(420, 800)}) {
        SCOPED_TRACE(size.width());
        navigator_->resize(size);
        auto* page = new PersonalSettingPage(*container_, std::nullopt, navigator_.get());
        navigator_->push(new PageRoute(page));
        ASSERT_TRUE(spinUntil([&] { return page->isVisible(); }));
        // The two branches have different widget types, so both are cast to the common base that
        // the conditional needs.
        QWidget* entry = page->isDesktopLayout()
                             ? static_cast<QWidget*>(page->railEntry("access_logs"))
                             : static_cast<QWidget*>(page->gridCard("access_logs"));
        ASSERT_NE(entry, nullptr);
        clickWhereItLands(entry);
        ASSERT_TRUE(spinUntil([&] { return shownOnTop<ActiveDevicesSideSheet>(*navigator_); }));
        // Closes the devices sheet and the settings page together, so the second size starts from
        // the home route again.
        navigator_->popUntilFirst();
        // Without this wait, the sheet of the first round could satisfy the search in the second
        // round before the new click has opened anything.
        ASSERT_TRUE(spinUntil([&] { return !shownOnTop<ActiveDevicesSideSheet>(*navigator_); }));
    }
}
