/*
 * Drives the sheet that creates or edits a bot through its fields and buttons, together with the
 * dialog that shows a new bot's key, the avatar and the names of icon buttons. The sheet's values
 * live in one shared form provider, which create and edit both use and which must be gone once the
 * sheet has closed. Tests therefore check the provider and the widgets side by side. A create that
 * returns a key ends in the dialog; without a key the sheet simply closes.
 */
#include "bot_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "features/member/presentation/providers/bot_form_notifier.h"
#include "features/member/presentation/widgets/bot_api_key_dialog.h"
#include "features/member/presentation/widgets/bot_avatar.h"
#include "features/member/presentation/widgets/bot_sheet_header.h"
#include "features/member/presentation/widgets/create_bot_side_sheet.h"
#include "features/member/presentation/widgets/member_name_field.h"
#include "features/member/presentation/widgets/member_sheet_footer.h"

#include "framework/async/coro.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class BotSheetsTest : public BotTest {
protected:
    // Without a bot the sheet opens for a create, with one for an edit. It returns after the form
    // provider exists, so tests can read the fields at once.
    CreateBotSideSheet* open(std::optional<CompanyBot> bot = std::nullopt) {
        // A sheet closed just before may still be waiting for its deletion.
        waitForGone<CreateBotSideSheet>();
        shown_ = std::make_unique<TaskResult<void>>(
            CreateBotSideSheet::show(home, *container, std::move(bot)));
        CreateBotSideSheet* sheet = waitForShown<CreateBotSideSheet>();
        // Seeded after the first frame.
        until([&] {
            QCoreApplication::processEvents();
            return container->exists(botFormProvider);
        });
        // One more pass runs what the seeding of the form has queued, before a test looks at the
        // fields.
        QCoreApplication::processEvents();
        return sheet;
    }
    // Types at the cursor and clears nothing, so a second call adds to the text. Fields of several
    // lines have no line edit and are reached through the plain text editor.
    static void type(CommonTextField* field, const QString& text) {
        if (field->lineEdit()) {
            QTest::keyClicks(field->lineEdit(), text);
        } else {
            QTest::keyClicks(field->plainTextEdit(), text);
        }
    }
    static bool footerEnabled(CreateBotSideSheet* sheet) {
        return sheet->footer()->button()->canPress();
    }
    const BotFormState& formState() { return container->read(botFormProvider).state(); }

    std::unique_ptr<TaskResult<void>> shown_;
};

CompanyBot botWithSecret() {
    CompanyBot bot;
    bot.id = "b1";
    bot.userId = "u-b1";
    bot.name = "Monitor";
    bot.description = "Watches builds";
    // The record says that a secret exists but does not carry it, so the sheet has nothing to show
    // in that field.
    bot.hasWebhookSecret = true;
    return bot;
}

TEST_F(BotSheetsTest, ACreateShowsTheKeyOnceAndTheKeyGoesWithTheSheet) {
    h.backend.onJson("POST", "/bots", 201,
                     QJsonObject{{"data", botJson("b7", "Watcher")},
                                 {"credentials", QJsonObject{{"api_key", "key-once-4242"}}}});
    CreateBotSideSheet* sheet = open();
    EXPECT_EQ(sheet->header()->title(), "Create Bot");
    EXPECT_EQ(sheet->footer()->button()->text(), "Create");
    EXPECT_FALSE(footerEnabled(sheet));
    // Blanks alone do not count as a name. They stay in the field, which is why the form holds "
    // Watcher" after the next typing.
    type(sheet->nameField(), "   ");
    EXPECT_FALSE(footerEnabled(sheet));
    type(sheet->nameField(), "Watcher");
    EXPECT_EQ(formState().values.name, "   Watcher");
    ASSERT_TRUE(footerEnabled(sheet));

    QTest::mouseClick(sheet->footer()->button(), Qt::LeftButton);
    BotApiKeyDialog* dialog = waitForShown<BotApiKeyDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Bot created"});
    EXPECT_EQ(dialog->keyLabel()->text(), "key-once-4242");
    // The key can be selected with the mouse, a second way to take it besides the copy button.
    EXPECT_TRUE(dialog->keyLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);

    // A click beside the dialog does not close it.
    QTest::mouseClick(navigator.get(), Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::processEvents();
    EXPECT_NE(navigator->findChild<BotApiKeyDialog*>(), nullptr);

    QTest::mouseClick(dialog->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "key-once-4242");
    EXPECT_EQ(toasts.texts(ToastKind::success), (QStringList{"Bot created", "Copied"}));

    // Done closes the dialog and the sheet under it.
    QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<CreateBotSideSheet>());
    EXPECT_TRUE(until([&] { return shown_->isDone(); }));
    // With the form provider gone, the container holds no form state from this create any more,
    // and the key cannot be shown again from there.
    EXPECT_FALSE(container->exists(botFormProvider));
}

// Holds the server's reply back until the user has left the sheet, then lets it arrive. The late
// success must have no visible effect and must not bring the form back to life.
TEST_F(BotSheetsTest, ClosingTheSheetWhileTheCreateRunsShowsNoDialogAndKeepsNoKey) {
    // Shared with the route, which outlives this test's body.
    const auto responders = std::make_shared<QList<QPointer<FakeHttpResponder>>>();
    // A short name for the shared list; the route keeps its own share through the captured
    // pointer.
    QList<QPointer<FakeHttpResponder>>& held = *responders;
    // The handler stores the responder and does not answer, so the create stays open until the
    // test sends the reply. QPointer turns null if the responder is destroyed first.
    h.backend.onDeferred("POST", "/bots",
                         [responders](const FakeHttpRequest&, FakeHttpResponder* responder) {
                             *responders << QPointer<FakeHttpResponder>(responder);
                         });
    CreateBotSideSheet* sheet = open();
    type(sheet->nameField(), "Watcher");
    QTest::mouseClick(sheet->footer()->button(), Qt::LeftButton);
    // The request has to reach the backend before the sheet is closed, or the test would close a
    // sheet whose create had not started.
    ASSERT_TRUE(until([&] { return !held.isEmpty(); }));
    EXPECT_TRUE(sheet->footer()->button()->isLoading());
    QTest::mouseClick(sheet->header()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<CreateBotSideSheet>());
    held.first()->send(FakeHttpReply::json(
        201, QJsonObject{{"data", botJson("b7", "Watcher")},
                         {"credentials", QJsonObject{{"api_key", "key-late-1"}}}}));
    ASSERT_TRUE(until([&] { return !h.backend.requestsTo("/bots", "POST").isEmpty(); }));
    // Nothing visible is expected, so there is no state to wait for. The loop gives a wrongly
    // opened dialog or toast time to show up.
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(navigator->findChild<BotApiKeyDialog*>(), nullptr);
    EXPECT_FALSE(container->exists(botFormProvider));
    EXPECT_TRUE(toasts.texts().isEmpty()) << toasts.texts().join('|').toStdString();
}

TEST_F(BotSheetsTest, AnEditStartsFromTheBotAndACreateReplyWithoutKeyJustCloses) {
    h.backend.onJson("POST", "/bots/{id}", 200, QJsonObject{});
    CreateBotSideSheet* sheet = open(botWithSecret());
    EXPECT_EQ(sheet->header()->title(), "Edit Bot");
    EXPECT_EQ(sheet->nameField()->text(), "Monitor");
    EXPECT_EQ(sheet->descriptionField()->text(), "Watches builds");
    // The field starts empty although the bot has a secret; the placeholder tells the user that
    // leaving it so keeps the old one.
    EXPECT_TRUE(sheet->secretField()->text().isEmpty());
    EXPECT_EQ(sheet->secretField()->lineEdit()->placeholderText(),
              "Leave empty to keep the current secret");
    // An edit needs a change as well as a valid name. One letter in the secret field is enough to
    // turn the button on.
    EXPECT_FALSE(footerEnabled(sheet));
    type(sheet->secretField(), "s");
    ASSERT_TRUE(footerEnabled(sheet));
    QTest::mouseClick(sheet->footer()->button(), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<CreateBotSideSheet>());
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Bot updated"});
    // An edit sends what was changed: the name and description are left out because they still
    // equal the bot's values.
    EXPECT_EQ(h.backend.requestsTo("/bots/b1", "POST").last().body, R"({"webhook_secret":"s"})");

    // The shared form starts empty again for a create.
    h.backend.onJson("POST", "/bots", 201,
                     QJsonObject{{"data", botJson("b8", "Pager")}, {"credentials", QJsonValue()}});
    sheet = open();
    // A form left over from the edit would still hold "b1" and turn this create into an update of
    // that bot.
    EXPECT_EQ(formState().botId, std::nullopt);
    EXPECT_TRUE(sheet->nameField()->text().isEmpty());
    type(sheet->nameField(), "Pager");
    QTest::mouseClick(sheet->footer()->button(), Qt::LeftButton);
    // Null credentials give an empty key. There is nothing to show, so the sheet closes by itself
    // with the success toast and no dialog.
    ASSERT_TRUE(waitForGone<CreateBotSideSheet>());
    EXPECT_EQ(navigator->findChild<BotApiKeyDialog*>(), nullptr);
    EXPECT_EQ(toasts.texts(ToastKind::success), (QStringList{"Bot updated", "Bot created"}))
        << toasts.texts().join('|').toStdString() << " "
        << h.backend.requestsTo("/bots", "POST").size();
}

// The glyph stands in whenever no picture can be drawn, whether no file is named, the file is
// missing or its content cannot be decoded.
TEST_F(BotSheetsTest, TheAvatarShowsThePictureOrTheGlyphAndFailuresBecomeOneToast) {
    struct Case {
        const char* name;
        std::optional<QString> avatar;
        std::optional<QString> local;
        bool glyph;
    };
    const QString good = writePicture("good.png");
    const QString broken = writePicture("broken.png", true);
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, true},
        {"a decodable file", std::nullopt, good, false},
        {"a file that cannot be decoded", std::nullopt, broken, true},
        {"a missing file", std::nullopt, dirs.filePath("gone.png"), true},
    };
    for (const Case& c : cases) {
        BotAvatar avatar(*container, c.avatar, c.local, 40);
        EXPECT_EQ(avatar.showsGlyph(), c.glyph) << c.name;
    }

    CreateBotSideSheet* sheet = open();
    EXPECT_EQ(sheet->avatarPicker()->findChild<BotAvatar*>(), nullptr);
    gallery->file = PickedFile{broken, "broken.png", 13};
    QTest::mouseClick(sheet->avatarPicker(), Qt::LeftButton);
    // A picture that cannot be decoded is still uploaded and gets its upload id; the preview falls
    // back to the glyph and the pick does not fail.
    ASSERT_TRUE(until([&] { return formState().pendingUploadId.has_value(); }));
    auto* shownAvatar = sheet->avatarPicker()->findChild<BotAvatar*>();
    ASSERT_NE(shownAvatar, nullptr);
    EXPECT_TRUE(shownAvatar->showsGlyph());

    // The scripted file is taken away so that the next pick has the failure as its outcome.
    gallery->file.reset();
    gallery->failure = "no gallery";
    QTest::mouseClick(sheet->avatarPicker(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return toasts.texts(ToastKind::error).size() == 1; }));
    // The user sees a fixed text and not the "no gallery" from the failure. The form's own error
    // stays empty, so the problem is reported in one place.
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"Failed to select image"});
    EXPECT_EQ(formState().error, std::nullopt);
}

} // namespace

// A button with just an icon has no text of its own for a screen reader, so its accessible name
// has to be set separately.
TEST(MemberIconButtonNames, IconOnlyButtonsAreNamedForScreenReaders) {
    BotSheetHeader header(QStringLiteral("Create Bot"));
    MemberNameField editable(QStringLiteral("Aye Chan"), true, [] {});
    const struct {
        QWidget* button;
        const char* name;
    } cases[] = {
        {header.findChild<InkIconButton*>(QStringLiteral("botSheetBack")), "Back"},
        {editable.editIcon(), "Edit"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.name;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.button);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromLatin1(c.name));
    }
}
