/*
 * Checks how edits to a member's name, position and photo become requests, first on the notifier
 * alone and then through the profile sheet and its separate name sheet. Name and photo go to one
 * endpoint and the position to another, so one part can be saved while the other is refused. The
 * fake endpoints answer from fixture fields, which a test may change between two submits. Changes
 * are measured against the seeded values, and that baseline moves with each part that is saved.
 */
#include "bot_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "features/member/presentation/providers/edit_member_profile_notifier.h"
#include "features/member/presentation/widgets/edit_member_name_side_sheet.h"
#include "features/member/presentation/widgets/edit_member_profile_side_sheet.h"
#include "features/member/presentation/widgets/member_name_field.h"
#include "features/member/presentation/widgets/member_sheet_footer.h"
#include "features/role_permission/presentation/offered/position_typeahead.h"

#include "framework/async/coro.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EditMemberProfileTest : public BotTest {
protected:
    void SetUp() override {
        BotTest::SetUp();
        // The handlers read the status and message when a request arrives, so a new value takes
        // effect on the next submit without registering the route again.
        h.backend.on("POST", "/company/member-list/{id}/profile", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(profileStatus, QJsonObject{{"message", profileMessage}});
        });
        h.backend.on("POST", "/company/update-member-role", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(roleStatus, QJsonObject{{"message", roleMessage}});
        });
        kept_ = container->listen(editMemberProfileProvider, [] {});
    }
    void TearDown() override {
        // Closed by hand because a member is destroyed only after TearDown has returned, which
        // would be later than the base fixture's own teardown.
        kept_.close();
        BotTest::TearDown();
    }
    EditMemberProfileNotifier& form() { return container->read(editMemberProfileProvider); }
    static void finish(QCoro::Task<void> task) { ASSERT_TRUE(runTask(std::move(task), 15000)); }
    // Returns the bodies in the order of the requests. An empty list means that nothing was sent,
    // which the tests use to prove that a request was skipped.
    QList<QJsonObject> bodiesOf(const QString& path) {
        QList<QJsonObject> bodies;
        for (const FakeHttpRequest& request : h.backend.requestsTo(path, "POST")) {
            bodies << request.jsonObject();
        }
        return bodies;
    }

    int profileStatus = 200;
    QString profileMessage = "Saved.";
    int roleStatus = 200;
    QString roleMessage = "Role changed.";
    ProviderSubscription kept_;
};

TEST_F(EditMemberProfileTest, UpdateSendsOnlyWhatChangedOneRequestAfterTheOther) {
    struct Case {
        const char* name;
        std::function<void()> change;
        QList<QJsonObject> profile;
        QList<QJsonObject> role;
    };
    // A new photo is sent together with the name even though the name is unchanged, while a new
    // name goes without an upload id. A new position doesn't touch the profile endpoint at all.
    const Case cases[] = {
        {"only the position",
         [&] { form().selectRole("r2"); },
         {},
         {QJsonObject{{"user_id", "m7"}, {"role_id", "r2"}}}},
        {"only the photo",
         [&] {
             gallery->file = PickedFile{writePicture("photo.png"), "photo.png", 60};
             finish(form().pickAndUploadPhoto("Failed to select image", "m7"));
         },
         {QJsonObject{{"name", "Aye Aye"}, {"upload_id", "up-1"}}},
         {}},
        {"the name with blanks around it",
         [&] { form().stageName("  Aye Mya "); },
         {QJsonObject{{"name", "Aye Mya"}}},
         {}},
    };
    for (const Case& c : cases) {
        // The whole lists of bodies are compared, so requests from the case before must be gone.
        h.backend.clearRequests();
        uploadServer->inits = 0;
        uploadServer->uploads = 0;
        form().seed("Aye Aye", QString("r1"));
        EXPECT_FALSE(form().state().canSubmit()) << c.name;
        c.change();
        ASSERT_TRUE(form().state().canSubmit()) << c.name;
        EXPECT_TRUE(awaitCall(form().submit("m7"))) << c.name;
        EXPECT_EQ(bodiesOf("/company/member-list/m7/profile"), c.profile) << c.name;
        EXPECT_EQ(bodiesOf("/company/update-member-role"), c.role) << c.name;
        // After a full save the saved values are the new baseline, and the form has nothing left
        // to send.
        EXPECT_FALSE(form().state().hasChanges()) << c.name;
    }
    form().seed("Aye Aye", QString("r1"));
    // A cleared position can't be submitted, although it differs from the seeded "r1". The same
    // holds for a name made of blanks.
    form().clearSelectedRole();
    EXPECT_FALSE(form().state().canSubmit());
    form().stageName("   ");
    EXPECT_FALSE(form().state().canSubmit());
}

// The profile is saved although the role is refused. The second submit must not send the profile
// again.
TEST_F(EditMemberProfileTest, ASavedProfileWithARefusedRoleLeavesOnlyTheRoleToSend) {
    roleStatus = 422;
    roleMessage = "role_locked";
    form().seed("Aye Aye", QString("r1"));
    form().stageName("Aye Mya");
    form().selectRole("r2");
    EXPECT_FALSE(awaitCall(form().submit("m7")));
    EXPECT_EQ(form().state().error, QString("role_locked"));
    // The baseline has moved from "Aye Aye" to "Aye Mya", so the name no longer counts as changed.
    // The role still differs from "r1" and stays to be sent.
    EXPECT_EQ(form().state().baselineName, "Aye Mya");
    EXPECT_FALSE(form().state().isLoading);

    roleStatus = 200;
    h.backend.clearRequests();
    EXPECT_TRUE(awaitCall(form().submit("m7")));
    EXPECT_TRUE(bodiesOf("/company/member-list/m7/profile").isEmpty());
    EXPECT_EQ(bodiesOf("/company/update-member-role"),
              (QList<QJsonObject>{QJsonObject{{"user_id", "m7"}, {"role_id", "r2"}}}));
}

TEST_F(EditMemberProfileTest, PhotosReplaceEachOtherAndAVanishedFileIsAPickFailure) {
    form().seed("Aye Aye", std::nullopt);
    gallery->file = PickedFile{writePicture("first.png"), "first.png", 60};
    finish(form().pickAndUploadPhoto("Failed to select image", "m7"));
    EXPECT_EQ(form().state().pendingUploadId, QString("up-1"));
    gallery->file = PickedFile{writePicture("second.png"), "second.png", 60};
    finish(form().pickAndUploadPhoto("Failed to select image", "m7"));
    // The second upload replaces the first: only "up-2" is pending, though both pictures were
    // uploaded when they were picked.
    EXPECT_EQ(form().state().pendingUploadId, QString("up-2"));
    EXPECT_EQ(form().state().previewPath, gallery->file->path);
    const auto uploads = h.backend.requestsTo(UploadWiring::initPath, "POST");
    ASSERT_EQ(uploads.size(), 2);

    // The path is taken from a real file that is then removed, so the picker returns a file that
    // can't be read. The form reports the pick message and keeps the earlier upload "up-2".
    const QString vanished = writePicture("gone.png");
    QFile::remove(vanished);
    gallery->file = PickedFile{vanished, "gone.png", 60};
    finish(form().pickAndUploadPhoto("Failed to select image", "m7"));
    EXPECT_EQ(form().state().error, QString("Failed to select image"));
    EXPECT_EQ(form().state().pendingUploadId, QString("up-2"));
}

class EditMemberSheetsTest : public EditMemberProfileTest {
protected:
    EditMemberProfileSideSheet* open(const CompanyMember& member) {
        // The task is held in a member because it goes on after open() returns. The next open()
        // replaces it, so the earlier sheet should be closed by then.
        shown_ = std::make_unique<TaskResult<void>>(
            EditMemberProfileSideSheet::show(home, *container, member, [this] { ++saves; }));
        auto* sheet = waitForShown<EditMemberProfileSideSheet>();
        // Gives queued events a few turns before the test looks at the sheet.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        return sheet;
    }
    static CompanyMember member() {
        CompanyMember m;
        m.id = "m7";
        m.name = "Aye Aye";
        m.email = "aye@example.com";
        m.status = "active";
        m.active = true;
        m.role = MemberRole{"r1", "Staff", "staff"};
        return m;
    }

    int saves = 0;
    std::unique_ptr<TaskResult<void>> shown_;
};

// The name passes through two sheets: it is typed and applied in the second, shown in the first,
// and sent when Update is pressed there.
TEST_F(EditMemberSheetsTest, TheNameIsTypedInItsOwnSheetAndUpdateSavesOnce) {
    EditMemberProfileSideSheet* sheet = open(member());
    EXPECT_FALSE(sheet->footer()->button()->canPress());
    EXPECT_NE(sheet->cameraButton(), nullptr);
    // The field can't be typed in; a click on it opens the name sheet.
    EXPECT_TRUE(sheet->nameField()->field()->lineEdit()->isReadOnly());
    ASSERT_NE(sheet->positionField(), nullptr);
    EXPECT_EQ(sheet->positionField()->controller()->text(), "Staff");

    QTest::mouseClick(sheet->nameField()->field()->lineEdit(), Qt::LeftButton);
    auto* nameSheet = waitForShown<EditMemberNameSideSheet>();
    QLineEdit* line = nameSheet->nameField()->field()->lineEdit();
    EXPECT_EQ(line->text(), "Aye Aye");
    // Selecting everything first makes each typed text replace the one before. Blanks alone are
    // refused, " Aye Aye " equals the old name once trimmed, and "Aye Mya " is a real change.
    line->selectAll();
    QTest::keyClicks(line, "   ");
    EXPECT_FALSE(nameSheet->canApply());
    line->selectAll();
    QTest::keyClicks(line, " Aye Aye ");
    EXPECT_FALSE(nameSheet->canApply());
    line->selectAll();
    QTest::keyClicks(line, "Aye Mya ");
    ASSERT_TRUE(nameSheet->canApply());
    QTest::mouseClick(nameSheet->footer()->button(), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<EditMemberNameSideSheet>());
    EXPECT_EQ(sheet->nameField()->field()->text(), "Aye Mya");
    ASSERT_TRUE(sheet->footer()->button()->canPress());
    QTest::mouseClick(sheet->footer()->button(), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<EditMemberProfileSideSheet>());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Profile updated successfully"});
    // A single body, with the trimmed name and nothing else, shows that the whole path led to one
    // profile request.
    EXPECT_EQ(bodiesOf("/company/member-list/m7/profile"),
              (QList<QJsonObject>{QJsonObject{{"name", "Aye Mya"}}}));
}

TEST_F(EditMemberSheetsTest, ControlsFollowThePermissions) {
    struct Case {
        const char* name;
        QSet<QString> permissions;
        bool nameEnabled;
        bool camera;
        bool position;
    };
    // Without the right to edit the profile the name is still shown, but disabled. The camera
    // button and the position field are not built at all when their permission is absent.
    const Case cases[] = {
        {"role assignment only", {"user_role_assign"}, false, false, true},
        {"profile edit only", {"edit_member_profile"}, true, true, false},
    };
    for (const Case& c : cases) {
        grant(c.permissions);
        EditMemberProfileSideSheet* sheet = open(member());
        EXPECT_EQ(sheet->nameField()->field()->isEnabled(), c.nameEnabled) << c.name;
        EXPECT_EQ(sheet->cameraButton() != nullptr, c.camera) << c.name;
        EXPECT_EQ(sheet->positionField() != nullptr, c.position) << c.name;
        // The sheet has to be gone before the next case, because sheets are looked up by type and
        // the old one could be found instead.
        navigator->pop();
        ASSERT_TRUE(waitForGone<EditMemberProfileSideSheet>()) << c.name;
    }
}

TEST_F(EditMemberSheetsTest, AFailedSaveIsOneToastAndTheSheetStays) {
    profileStatus = 422;
    profileMessage = "name_taken";
    EditMemberProfileSideSheet* sheet = open(member());
    // Staged on the notifier directly, without the name sheet. The open sheet uses the same
    // provider, so its button becomes usable.
    form().stageName("Mya");
    QTest::mouseClick(sheet->footer()->button(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return toasts.texts(ToastKind::error).size() == 1; }));
    // The toast shows the server's "name_taken" with a blank in place of the underscore.
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"name taken"});
    EXPECT_NE(navigator->findChild<EditMemberProfileSideSheet*>(), nullptr);
    EXPECT_TRUE(sheet->footer()->button()->canPress());
    EXPECT_EQ(saves, 0);
}

} // namespace
