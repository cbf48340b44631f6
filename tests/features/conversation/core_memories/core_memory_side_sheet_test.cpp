/*
 * Checks how the core memory side sheet converts text to and from stored content, and how it
 * behaves as a widget. The first two tests call the sheet's static conversion functions without a
 * window; the rest use a fixture that puts a fake backend, a test clock and recorded toasts behind
 * the sheet. Tests that need the sheet call openWindow(), then open(), then send keys and clicks,
 * and read the effect from the sheet's state, the local drafts, the toasts or the requests the
 * backend saw. Toast, animation and camera hooks are static and outlive a test, so they are put
 * back at its end. Two tests run a table of cases in one window, so each round must close its
 * sheet and clear its draft before the next.
 */
#include "core_memory_fixture.h"
#include "recording_toasts.h"
#include "upload_harness.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/composer/composer_image_preview.h"
#include "common_widget/composer/composer_side_sheet.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_mention_notifier.h"
#include "features/conversation/presentation/core_memory/widgets/create_core_memory_side_sheet.h"
#include "features/conversation/presentation/core_memory/widgets/record_confirmation_dialog.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "shared/delta/mention_embed.h"
#include "shared/toast/app_toast.h"
#include "utils/image/camera_capture_launcher.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <map>

namespace {

using Sheet = CreateCoreMemorySideSheet;

// QJsonObject writes its keys in sorted order, so expected strings must put "attributes" before
// "insert", whatever order the source used.
QString ops(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The text a content's inserts carry, so split and merged runs compare alike.
QString joinedInserts(const QString& content) {
    // An embed's insert is an object, for which toString() gives an empty string, so embeds add
    // nothing here. Content that does not parse gives an empty array and so an empty text.
    QString text;
    for (const QJsonValue& op : QJsonDocument::fromJson(content.toUtf8()).array()) {
        text += op.toObject().value("insert").toString();
    }
    return text;
}

// What the editor of a mode gives for a stored content and title, read back as it syncs.
Sheet::Synced roundTrip(const QString& content, const QString& title, bool memoryMode,
                        const QString& titleField = {}) {
    // Goes through a real controller, so the delta handed to syncedFrom() is the one the editor
    // would produce, not the one documentFrom() built. titleField stands for the separate title
    // input and is filled only by announcement cases; in memory mode the title comes from the
    // document's first line.
    RichTextController controller(Sheet::documentFrom(content, title, memoryMode));
    return Sheet::syncedFrom(controller.toDelta(), controller.plainText(), memoryMode, titleField);
}

// In memory mode the title is the document's first line and the body is what follows, so a title
// alone already counts as content. In announcement mode the whole document is the content and the
// title is the trimmed field: "  Notice  " gives "Notice", and a field of blanks with an empty
// document gives hasContent false.
TEST(CoreMemoryDocumentSyncTest, TitleBodyAndMentionsFollowTheMode) {
    // An empty body is still stored as one line break, not as an empty string or an empty array.
    const QString lineBreak = R"([{"insert":"\n"}])";
    struct Case {
        const char* name;
        QString content;
        QString title;
        bool memoryMode;
        QString titleField;
        Sheet::Synced expected;
    };
    const Case cases[] = {
        {"two lines give title and body",
         R"([{"insert":"Gate code is 4411\n"}])",
         "Office",
         true,
         {},
         {"Office", R"([{"insert":"Gate code is 4411\n"}])", true}},
        {"a title without a body", {}, "Office", true, {}, {"Office", lineBreak, true}},
        {"an empty first line leaves the title empty",
         R"([{"insert":"Body only\n"}])",
         {},
         true,
         {},
         {"", R"([{"insert":"Body only\n"}])", true}},
        {"mention tokens come back as tokens",
         R"([{"insert":"Ask @[Hnin Wai](42) first\n"}])",
         "Who",
         true,
         {},
         {"Who", R"([{"insert":"Ask @[Hnin Wai](42) first\n"}])", true}},
        {"plain stored text shows as text",
         "Not [a delta",
         "T",
         true,
         {},
         {"T", R"([{"insert":"Not [a delta\n"}])", true}},
        {"bracketed text that is no delta shows as text",
         "[not json",
         "T",
         true,
         {},
         {"T", R"([{"insert":"[not json\n"}])", true}},
        {"announcement: the field is the title, the document the content",
         R"([{"insert":"Hall closed\n"}])",
         {},
         false,
         "  Notice  ",
         {"Notice", R"([{"insert":"Hall closed\n"}])", true}},
        {"announcement: an empty form has no content", {}, {}, false, "  ", {"", lineBreak, false}},
    };
    for (const Case& c : cases) {
        const Sheet::Synced got = roundTrip(c.content, c.title, c.memoryMode, c.titleField);
        // EXPECT rather than ASSERT, so one failing case does not hide the others; the case name
        // tells them apart.
        EXPECT_EQ(got.title, c.expected.title) << c.name;
        EXPECT_EQ(got.hasContent, c.expected.hasContent) << c.name;
        EXPECT_EQ(joinedInserts(got.content), joinedInserts(c.expected.content))
            << c.name << "\n  got " << got.content.toStdString();
    }

    // A single typed line without a break: the content is one line-break insert.
    RichTextController typed;
    // Starts from an empty controller instead of documentFrom(), as when the user types into a new
    // sheet and never presses Return.
    typed.replaceText(0, 0, QStringLiteral("Only a title"));
    const Sheet::Synced single =
        Sheet::syncedFrom(typed.toDelta(), typed.plainText(), true, QString());
    // Compares the whole Synced value, so here the content must match to the letter, unlike in the
    // table, where only the joined text counts.
    EXPECT_EQ(single, (Sheet::Synced{"Only a title", lineBreak, true}));

    // While editing, the mention is one embed position, not the token's text.
    RichTextController withMention(Sheet::documentFrom(R"([{"insert":"Ask @[Hnin Wai](42)\n"}])",
                                                       QStringLiteral("Who"), true));
    // U+FFFC is the object replacement character, which stands for an embed in plain text. It
    // takes one position, which is why caret offsets in the tests below count a mention as 1.
    EXPECT_TRUE(withMention.plainText().contains(QChar(0xFFFC)));
    EXPECT_FALSE(withMention.plainText().contains(QStringLiteral("@[Hnin")));
}

// Offsets in the source: "Ti" is 0-1, "tle" 2-4, the line break 5, the bold "Bo" 6-7, the mention
// 8 and "dy" starts at 9. The body of a titled document begins right after its first line break,
// here at 6.
TEST(CoreMemoryDocumentSyncTest, TheBodySliceKeepsAttributesAndCountsEmbedsAsOne) {
    const QJsonArray source =
        QJsonDocument::fromJson(
            R"([{"insert":"Ti"},{"insert":"tle\nBo","attributes":{"bold":true}},)"
            R"({"insert":{"mention":"x"}},{"insert":"dy\n"}])")
            .array();
    // Position 6 falls inside the second insert, so that run is cut in two and the kept half must
    // still carry its bold attribute.
    EXPECT_EQ(ops(Sheet::deltaFrom(source, 6)),
              R"([{"attributes":{"bold":true},"insert":"Bo"},{"insert":{"mention":"x"}},)"
              R"({"insert":"dy\n"}])");
    // 9 is just past the mention. Were the embed counted as anything but one position, the cut
    // would land before it or inside "dy".
    EXPECT_EQ(ops(Sheet::deltaFrom(source, 9)), R"([{"insert":"dy\n"}])");
    // A start past the end gives an empty array, not an error.
    EXPECT_EQ(ops(Sheet::deltaFrom(source, 99)), "[]");
}

// Owns the window, the draft service and the toast recorder for one test. Helpers that type or
// click look the sheet up through sheet() on each call and dereference it, so they may be used
// only while a sheet is visible; tests assert that open() gave one first.
class CoreMemorySideSheetTest : public CoreMemoryFixture {
public:
    void SetUp() override {
        CoreMemoryFixture::SetUp();
        // Without animations a sheet or dialog appears and goes within the short settle() waits
        // used here.
        Navigator::setAnimationsEnabled(false);
        // AppToast keeps plain pointers to members of this fixture object, so TearDown() must
        // clear them before the object is destroyed.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&socket.time);
        drafts = std::make_shared<CoreMemoryDraftPersistenceService>(prefs);
        // Both overrides are added here, before openWindow() or a test calls start(). Sharing
        // drafts with the sheet lets a test read and clear the very drafts the sheet writes.
        extraOverrides.push_back(coreMemoryDraftServiceProvider.overrideWithValue(drafts));
        extraOverrides.push_back(memberRemoteDatasourceProvider.overrideWith(
            [this](Ref&) { return std::make_shared<MemberRemoteDatasource>(*api, socket.time); }));
        // Three active members feed the mention list. The names and email domains are chosen so
        // that some filters can match by email only: "office" occurs in no name. Member 44 has no
        // email at all, so filtering must cope with a missing one.
        socket.backend.onJson(
            "GET", "/company/member-list/select", 200,
            QJsonObject{
                {"data", QJsonArray{
                             QJsonObject{{"id", "42"},
                                         {"name", "Hnin Wai"},
                                         {"email", "hnin@velmora.test"},
                                         {"status", "active"}},
                             QJsonObject{{"id", "43"},
                                         {"name", "Kyaw Zin"},
                                         {"email", "kz@office.test"},
                                         {"status", "active"}},
                             QJsonObject{{"id", "44"}, {"name", "Zaw"}, {"status", "active"}},
                         }}});
    }
    void TearDown() override {
        // The window goes first, because the sheets inside it work with the container and backend
        // of the base fixture. A test that never opened a window leaves the pointer null, and
        // deleting null does nothing.
        delete window;
        CoreMemoryFixture::TearDown();
        // Runs while the recorder and the clock still exist; otherwise the next user of AppToast
        // would follow pointers into a destroyed fixture.
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        Navigator::setAnimationsEnabled(true);
    }
    // Must come before open(), which needs both the home widget and the container. Call it once
    // per test, since a second call would overwrite the window pointer that TearDown() deletes.
    void openWindow(int width = 1400) {
        start();
        window = new QWidget;
        window->resize(width, 900);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(window);
        column->addWidget(navigator);
        home = new QWidget;
        navigator->setHome(home);
        // Needed for more than looks: a child widget reports isVisible() only when its window is
        // shown, and sheet() and prompt() both rely on that.
        window->show();
    }
    // The task is kept in the fixture so that it outlives this call while the sheet stays open.
    // The result is null when no sheet became visible within the wait, so callers assert on it
    // before going on.
    Sheet* open(Sheet::Params params = {}) {
        opening.push_back(
            std::make_unique<TaskResult<void>>(Sheet::open(home, *container, std::move(params))));
        settle(40);
        return sheet();
    }
    Sheet* sheet() {
        for (Sheet* found : window->findChildren<Sheet*>()) {
            // Visibility decides, not existence: a closed sheet that has not been deleted yet must
            // not be taken for the open one.
            if (found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }
    // Waits for the sheet to go rather than looking once, and gives false if it is still visible
    // when the wait ends.
    bool closed() {
        return SocketHarness::spin([&] { return sheet() == nullptr; });
    }
    // Line breaks go in as Return presses.
    void type(const QString& text) {
        // A text that ends in a line break splits into a last empty part: "Title\n" gives "Title"
        // and "", so Return is pressed once and nothing follows. Real key events are used so that
        // the sheet's own key handling, such as picking a mention with Return, takes part.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                QTest::keyClick(sheet()->body()->editor()->editor(), Qt::Key_Return);
            }
            QTest::keyClicks(sheet()->body()->editor()->editor(), lines.at(i));
        }
        settle(20);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(sheet()->body()->editor()->editor(), key, modifiers);
        settle(20);
    }
    // Polls for a visible dialog and gives null if none shows up within the limit of 300. A check
    // that no prompt appears therefore waits out that whole limit. Should several be visible, the
    // last one found is returned.
    CommonConfirmDialog* prompt() {
        CommonConfirmDialog* shown = nullptr;
        SocketHarness::spin(
            [&] {
                for (CommonConfirmDialog* dialog : window->findChildren<CommonConfirmDialog*>()) {
                    if (dialog->isVisible()) {
                        shown = dialog;
                    }
                }
                return shown != nullptr;
            },
            300);
        return shown;
    }
    void requestClose() {
        sheet()->requestClose();
        settle(20);
    }
    // Gives an empty string both for a missing draft and for an empty one; use hasDraft() where
    // the difference matters. Drafts are kept apart by memory type, so pass the type the sheet was
    // opened with.
    QString draftBody(CoreMemoryType type = CoreMemoryType::memory) {
        const auto body = drafts->loadBody(QStringLiteral("1"), type);
        return body ? body->body : QString();
    }
    bool hasDraft(CoreMemoryType type = CoreMemoryType::memory) {
        return drafts->loadBody(QStringLiteral("1"), type).has_value();
    }
    // Asks for a fixed set of labels, so a button with a label not in this set goes unnoticed; add
    // new labels here. The result follows the order of this set, not that on screen, so sort
    // before comparing.
    QStringList actionLabels() {
        QStringList labels;
        for (const QString& label : {"Save Draft", "Record", "Edit", "Send Now", "Update",
                                     "Release Later", "Reschedule", "Release"}) {
            if (sheet()->actionButton(label)) {
                labels << label;
            }
        }
        return labels;
    }
    void click(QWidget* button) {
        // A fatal assertion leaves only this helper, not the calling test, which then runs on with
        // the click not made.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle(20);
    }
    // Builds a saved item with a title and a body, so a sheet opened on it starts with content.
    // The type and status decide which actions it offers.
    CoreMemory stored(const QString& type, const QString& status) {
        CoreMemory item;
        item.id = QStringLiteral("m5");
        item.type = type;
        item.title = QStringLiteral("Stored title");
        item.content = QStringLiteral(R"([{"insert":"Stored body\n"}])");
        item.status = status;
        item.audienceMode = QStringLiteral("all");
        item.createdAt = QDateTime::fromString("2026-03-01T08:00:00Z", Qt::ISODate);
        return item;
    }
    // The bytes are plain text even for names ending in .png, which is enough for uploads; a test
    // that must decode a picture has to write a real one.
    QString writeFile(const QString& name) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes of " + name.toUtf8());
        return path;
    }

    RecordingToasts toasts;
    std::shared_ptr<CoreMemoryDraftPersistenceService> drafts;
    // Deleted by hand in TearDown(), and the navigator goes with it as its child.
    QWidget* window = nullptr;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
    // Held by pointer so that each TaskResult keeps its address when the vector grows.
    std::vector<std::unique_ptr<TaskResult<void>>> opening;
    // Removes the directory and the files in it when the fixture object is destroyed.
    QTemporaryDir files;
};

} // namespace

// An empty new item or an unchanged existing one closes at once; unsaved content or a running
// upload brings up a prompt; a running save makes the request do nothing. The dialog's cross
// leaves the sheet open, while one of its two buttons closes it.
TEST_F(CoreMemorySideSheetTest, CloseRequestsFollowTheGuard) {
    struct Case {
        const char* name;
        // Prepares the open sheet; gives whether a held request must be let go at the end.
        std::function<void(CoreMemorySideSheetTest&)> prepare;
        std::optional<CoreMemory> existing;
        // The prompt's title, or empty when the sheet closes (or stays) without one.
        QString promptTitle;
        QString confirm;
        // Not compared with the button's text. The value "Cancel" marks the prompt whose cancel
        // button would keep the sheet open, so that the test presses confirm there instead.
        QString cancel;
        bool closesAtOnce;
    };
    // Declared ahead of the handlers that capture it by reference. QPointer turns null when a
    // responder is deleted, so a request that has gone is skipped later on.
    std::map<QString, QPointer<FakeHttpResponder>> heldUploads;
    QPointer<FakeHttpResponder> heldSave;
    const Case cases[] = {
        {"empty new item", [](auto&) {}, std::nullopt, {}, {}, {}, true},
        {"new item with content", [](auto& t) { t.type("Lunch\nAt noon"); }, std::nullopt,
         "Save Changes?", "Save Draft", "Not Now", false},
        {"existing item unchanged", [](auto&) {}, stored("memory", "sent"), {}, {}, {}, true},
        {"existing item edited", [](auto& t) { t.type("!"); }, stored("memory", "sent"),
         "Save Changes?", "Update", "Discard", false},
        {"upload still running",
         [&heldUploads](auto& t) {
             t.type("With a file");
             TaskResult<void> adding(
                 t.sheet()->addPicked(t.writeFile("a.pdf"), "a.pdf", 12, FileSource::file));
             // Returns only once the request has reached the backend, so the close request that
             // follows surely meets an upload in progress.
             SocketHarness::spin([&] { return !heldUploads.empty(); });
         },
         std::nullopt, "Can't save yet", "Close Anyway", "Cancel", false},
    };
    UploadWiring wiring(socket.backend);
    ScriptedUploadServer server(socket.backend);
    // The handler stores the responder without answering, which keeps the upload running until the
    // test sends a reply.
    socket.backend.onDeferred("POST", UploadWiring::uploadPath,
                              [&](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                  heldUploads[request.multipartParts().value(0).fileName] =
                                      responder;
                              });
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet::Params params;
        params.existing = c.existing;
        ASSERT_NE(open(params), nullptr);
        c.prepare(*this);
        requestClose();
        if (c.closesAtOnce) {
            // The sheet must be gone before the prompt is checked, so the wait in prompt()
            // confirms that closing brought up no dialog afterwards either.
            EXPECT_TRUE(closed());
            EXPECT_EQ(prompt(), nullptr);
            if (!c.existing) {
                EXPECT_FALSE(hasDraft()) << "an empty new item leaves no draft";
            }
            continue;
        }
        CommonConfirmDialog* dialog = prompt();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), c.promptTitle);
        EXPECT_EQ(dialog->confirmButton()->text(), c.confirm);
        // Dismissing by the cross keeps the sheet open.
        click(dialog->closeCross());
        settle(20);
        ASSERT_NE(sheet(), nullptr);
        // The cross ended the first prompt, so a second request is needed to get a new one, which
        // also shows that the guard still works after a dismissal.
        requestClose();
        dialog = prompt();
        ASSERT_NE(dialog, nullptr);
        // The upload prompt closes the sheet through its confirm button, "Close Anyway"; the save
        // prompts do so through their cancel button, "Not Now" or "Discard". The other button
        // would save or stay.
        if (c.cancel == QLatin1String("Cancel")) {
            click(dialog->confirmButton());
        } else {
            click(dialog->cancelButton());
        }
        EXPECT_TRUE(closed());
        // Holds for the upload case as well: closing anyway still leaves the typed text as a
        // draft.
        EXPECT_EQ(hasDraft(), !c.existing) << "only a new item keeps a local draft";
        // Without this the next new item would open with the restored draft and no longer be
        // empty.
        drafts->clear(QStringLiteral("1"), CoreMemoryType::memory);
        // Answers what is still held so that no upload runs on into the next case. An error reply
        // will do, as the sheet is already closed.
        for (auto& [name, responder] : heldUploads) {
            if (responder) {
                responder->send(FakeHttpReply::json(422, QJsonObject{{"message", "Refused"}}));
            }
        }
        heldUploads.clear();
        settle(20);
    }

    // A running submission ignores close requests.
    socket.backend.onDeferred(
        "POST", "/core-company-memories",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { heldSave = responder; });
    ASSERT_NE(open(), nullptr);
    type("Running\nsave");
    click(sheet()->actionButton("Save Draft"));
    // Wait until the save is really at the backend; a close request sent earlier might meet a
    // sheet that is not submitting yet.
    ASSERT_TRUE(SocketHarness::spin([&] { return !heldSave.isNull(); }));
    requestClose();
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_NE(sheet(), nullptr);
    heldSave->send(
        FakeHttpReply::json(200, QJsonObject{{"data", memoryRow("n1", minuteStamp(1), "draft")}}));
    EXPECT_TRUE(closed()) << "a successful save closes the sheet";
    EXPECT_FALSE(hasDraft()) << "and drops the local draft";
}

// Follows a mention through its three forms: a chip in the editor, a token in the stored draft,
// and a chip again after reopening.
TEST_F(CoreMemorySideSheetTest, NotNowThenReopenRestoresTitleBodyAndMentionChips) {
    openWindow();
    ASSERT_NE(open(), nullptr);
    type("Visitors\nCall @hn");
    MemberMentionSuggestionOverlay* overlay = sheet()->memberSuggestions();
    // The members load from the backend, so the list may not be there right after typing. Pressing
    // Return before it is visible would put in a line break instead of picking the member.
    ASSERT_TRUE(SocketHarness::spin([&] { return overlay->isVisible(); }));
    key(Qt::Key_Return);
    type("at the gate");
    // Checked before any close request: the draft is already written while typing, with the
    // mention stored as a token that carries the member's id.
    EXPECT_TRUE(draftBody().contains(QStringLiteral("@[Hnin Wai](42)")))
        << draftBody().toStdString();
    requestClose();
    CommonConfirmDialog* dialog = prompt();
    ASSERT_NE(dialog, nullptr);
    click(dialog->cancelButton());
    ASSERT_TRUE(closed());

    Sheet* reopened = open();
    ASSERT_NE(reopened, nullptr);
    const QString text = reopened->controller().plainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Visitors\nCall "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0xFFFC))) << "the mention is a chip again";
    // The leading space was not typed. Picking a mention adds it, so the next word does not stick
    // to the chip.
    EXPECT_TRUE(text.contains(QStringLiteral(" at the gate")));
    const QJsonArray delta = reopened->controller().toDelta();
    const QJsonObject first = delta.first().toObject();
    EXPECT_EQ(first.value("insert").toString(), "Visitors");
    // The title line is shown in bold in the editor, and that styling has to come back with a
    // restored draft too.
    EXPECT_EQ(first.value("attributes").toObject().value("bold"), true);
    EXPECT_EQ(reopened->state().title, "Visitors");
}

// The buttons depend on the item's own type and status, not on the page it is opened from: an
// announcement opened with the memory type still gets "Update" and "Reschedule". Before any change
// only "Send Now" on a draft is enabled, because it makes sense without an edit.
TEST_F(CoreMemorySideSheetTest, ActionRowsFollowTypeStatusAndBaseline) {
    struct Case {
        const char* name;
        std::optional<CoreMemory> existing;
        CoreMemoryType type;
        bool tagSection;
        QStringList labels;
        // Enabled before any change.
        QStringList enabledAtFirst;
        // Whether the editor shows its option checkbox, which in these cases goes with
        // announcements only.
        bool forceToRead;
    };
    const Case cases[] = {
        {"new memory",
         std::nullopt,
         CoreMemoryType::memory,
         false,
         {"Save Draft", "Record"},
         {},
         false},
        {"draft memory",
         stored("memory", "draft"),
         CoreMemoryType::memory,
         false,
         {"Edit", "Send Now"},
         {"Send Now"},
         false},
        {"sent memory",
         stored("memory", "sent"),
         CoreMemoryType::memory,
         false,
         {"Update"},
         {},
         false},
        {"new announcement",
         std::nullopt,
         CoreMemoryType::announcement,
         true,
         {"Save Draft", "Release Later", "Release"},
         {},
         true},
        {"scheduled announcement",
         stored("announcement", "scheduled"),
         CoreMemoryType::announcement,
         true,
         {"Update", "Reschedule"},
         {},
         true},
        {"announcement from the memory page",
         stored("announcement", "sent"),
         CoreMemoryType::memory,
         false,
         {"Update", "Reschedule"},
         {},
         true},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet::Params params;
        params.existing = c.existing;
        params.type = c.type;
        if (c.tagSection) {
            params.tagSection = new QWidget;
        }
        ASSERT_NE(open(params), nullptr);
        QStringList labels = actionLabels();
        QStringList expected = c.labels;
        // Both lists are sorted, so the test fixes which buttons exist but not their order.
        labels.sort();
        expected.sort();
        EXPECT_EQ(labels, expected);
        for (const QString& label : c.labels) {
            EXPECT_EQ(sheet()->isActionEnabled(label), c.enabledAtFirst.contains(label))
                << label.toStdString();
        }
        EXPECT_EQ(sheet()->body()->editor()->optionCheckbox() != nullptr, c.forceToRead);
        if (c.existing) {
            // Any change in the form enables every action.
            type("x");
            for (const QString& label : c.labels) {
                EXPECT_TRUE(sheet()->isActionEnabled(label))
                    << label.toStdString() << " after a change";
            }
        } else {
            type("Something");
            for (const QString& label : c.labels) {
                EXPECT_TRUE(sheet()->isActionEnabled(label)) << label.toStdString();
            }
        }
        sheet()->requestClose();
        // The typed text makes the guard ask, and the cancel button closes the sheet for new and
        // existing items alike.
        if (CommonConfirmDialog* dialog = prompt()) {
            click(dialog->cancelButton());
        }
        ASSERT_TRUE(closed());
        // Closing a new item this way keeps its draft, filed under the type of this case. Clearing
        // it lets a later case of that type start empty.
        drafts->clear(QStringLiteral("1"), c.type);
    }
}

// A time set for a scheduled release must not leak into a plain release after the first attempt
// failed; otherwise the announcement would again go out as a scheduled one.
TEST_F(CoreMemorySideSheetTest, ReleaseAfterAFailedScheduledSubmissionSendsNoTime) {
    int posts = 0;
    socket.backend.on("POST", "/core-company-memories", [&](const FakeHttpRequest&) {
        ++posts;
        // Only the first submission fails. Every later one succeeds, which lets the release close
        // the sheet.
        if (posts == 1) {
            return FakeHttpReply::json(500, QJsonObject{{"message", "Scheduling is down"}});
        }
        return FakeHttpReply::json(
            200, QJsonObject{{"data", memoryRow("a1", minuteStamp(2), "sent", "announcement")}});
    });
    openWindow();
    Sheet::Params params;
    params.type = CoreMemoryType::announcement;
    params.tagSection = new QWidget;
    ASSERT_NE(open(params), nullptr);
    type("Hall is closed");
    // Sets the time and submits through the notifier that the sheet itself uses, so no date picker
    // has to be operated.
    CreateCoreMemoryNotifier& notifier = container->read(createCoreMemoryProvider);
    notifier.setScheduledAt(QDateTime::fromString("2026-03-09T09:00:00Z", Qt::ISODate));
    TaskResult<void> scheduled(notifier.record());
    ASSERT_TRUE(SocketHarness::spin([&] { return scheduled.isDone(); }));
    settle(30);
    // One failure, one toast, however often the state changes while it is shown.
    type(" today");
    const QStringList errors = toasts.texts();
    EXPECT_EQ(errors.count("Scheduling is down"), 1) << errors.join('|').toStdString();
    // Makes sure the first request really carried a time; without that, its absence in the second
    // would prove nothing.
    EXPECT_TRUE(socket.backend.requestsTo("/core-company-memories", "POST")
                    .first()
                    .jsonObject()
                    .contains("scheduled_at"));
    click(sheet()->actionButton("Release"));
    ASSERT_TRUE(closed());
    const QJsonObject released =
        socket.backend.requestsTo("/core-company-memories", "POST").last().jsonObject();
    // The key may be missing or null; both mean that no time was sent.
    EXPECT_FALSE(released.contains("scheduled_at") && !released.value("scheduled_at").isNull())
        << QJsonDocument(released).toJson().toStdString();
}

TEST_F(CoreMemorySideSheetTest, MentionsOfferActiveMembersByNameOrEmail) {
    struct Filter {
        const char* typed;
        QStringList names;
    };
    const Filter filters[] = {
        {"@", {"Hnin Wai", "Kyaw Zin", "Zaw"}},
        {"@za", {"Zaw"}},
        {"@office", {"Kyaw Zin"}},
        {"@VELMORA", {"Hnin Wai"}},
    };
    openWindow();
    ASSERT_NE(open(), nullptr);
    type("Title\n");
    const QString pickerKey = sheet()->mentionKey();
    for (const Filter& f : filters) {
        SCOPED_TRACE(f.typed);
        RichTextController& text = sheet()->controller();
        // The length includes the document's final line break, which must stay. The body starts at
        // 6, after "Title" and its break, so replacing end - 6 characters swaps just the previous
        // filter: with "@" in place the length is 8, end is 7 and one character goes.
        const int end = text.length() - 1;
        text.replaceText(6, end - 6, QString::fromUtf8(f.typed));
        ASSERT_TRUE(SocketHarness::spin([&] {
            const auto& s = container->read(coreMemoryMentionProvider(pickerKey)).state();
            // Open alone is not enough: while the members still load, the filtered list is not yet
            // the one to compare.
            return s.isOpen && !s.isLoading;
        }));
        QStringList names;
        for (const MentionableUser& user :
             container->read(coreMemoryMentionProvider(pickerKey)).state().filtered) {
            names << user.name;
        }
        // The order counts too. "@office" matches through the email, and "@VELMORA" shows that
        // case is ignored.
        EXPECT_EQ(names, f.names);
    }
    EXPECT_EQ(socket.backend.requestsTo("/company/member-list/select").size(), 1)
        << "the candidates load once per sheet";

    // Arrow Down wraps from the last row to the first; Enter takes the highlighted one.
    RichTextController& text = sheet()->controller();
    // The same replacement as in the loop: length - 7 is end - 6. After "@VELMORA" the length is
    // 15, so the 8 characters of the filter are replaced.
    text.replaceText(6, text.length() - 7, QStringLiteral("@"));
    settle(20);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    // With three rows the highlight goes 0, 1, 2 and back to 0. One more press moves it to 1, the
    // second member, so Enter cannot pass by taking the first row.
    EXPECT_EQ(container->read(coreMemoryMentionProvider(pickerKey)).state().selectedIndex, 0);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(container->read(coreMemoryMentionProvider(pickerKey)).state().isOpen);
    EXPECT_EQ(text.plainText(), QStringLiteral("Title\n") + QChar(0xFFFC) + " \n");
    // Six positions for the title line, one for the mention and one for the space put the caret at
    // 8.
    EXPECT_EQ(text.selectionBase(), 8) << "the caret follows the space";
    EXPECT_TRUE(sheet()->state().content.contains("@[Kyaw Zin](43)"));

    // Shift+Enter goes to the editor even with the list open.
    type("@");
    // No wait for loading is needed here, since the members were fetched for the earlier filters.
    ASSERT_TRUE(container->read(coreMemoryMentionProvider(pickerKey)).state().isOpen);
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(text.plainText().count(QChar(0xFFFC)), 1) << "no second mention";
    EXPECT_TRUE(text.plainText().contains(QStringLiteral(" @\n"))) << "a line break went in";
}

// Announcements have no mention list, so "@" is plain text, Return breaks the line and the members
// are not even requested.
TEST_F(CoreMemorySideSheetTest, AnnouncementModeIgnoresTheTrigger) {
    openWindow();
    Sheet::Params params;
    params.type = CoreMemoryType::announcement;
    params.tagSection = new QWidget;
    ASSERT_NE(open(params), nullptr);
    EXPECT_EQ(sheet()->memberSuggestions(), nullptr);
    type("@hn");
    key(Qt::Key_Return);
    settle(40);
    // The first break is the typed Return, the second the one that ends every document.
    EXPECT_EQ(sheet()->controller().plainText(), QStringLiteral("@hn\n\n"));
    EXPECT_TRUE(socket.backend.requestsTo("/company/member-list/select").isEmpty());
}

// Images of one pick share a queue: the next is added to the form only when the upload before it
// has ended, well or badly. A separate pick does not wait for that queue, and removing all
// pictures leaves other files alone.
TEST_F(CoreMemorySideSheetTest, OnePickUploadsOneAfterAnotherAndClearAllKeepsFiles) {
    UploadWiring wiring(socket.backend);
    ScriptedUploadServer server(socket.backend);
    // A vector keeps the order of arrival, which is what this test is about; the positions used
    // below depend on it.
    std::vector<std::pair<QString, QPointer<FakeHttpResponder>>> held;
    socket.backend.onDeferred("POST", UploadWiring::uploadPath,
                              [&](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                  held.emplace_back(request.multipartParts().value(0).fileName,
                                                    responder);
                              });
    openWindow();
    ASSERT_NE(open(), nullptr);
    type("Pictures");
    const auto names = [&] {
        QStringList list;
        for (const UploadedFile& file : sheet()->state().attachments) {
            list << file.fileName.value_or(QString());
        }
        return list;
    };
    // One pick hands its three images over in one go.
    for (const char* name : {"1.png", "2.png", "3.png"}) {
        // The loop does not wait for the task, so all three calls are made before the first upload
        // can end.
        TaskResult<void> adding(
            sheet()->addPicked(writeFile(name), name, std::nullopt, FileSource::gallery));
    }
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 1; }));
    // Gives a second upload the time to start, so that the check below would catch one that did
    // not wait.
    settle(40);
    EXPECT_EQ(names(), QStringList{"1.png"}) << "the second waits for the first upload";
    held.at(0).second->send(FakeHttpReply::json(422, QJsonObject{{"message", "Refused"}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 2; }));
    // The refused picture stays in the list as a failed attachment instead of vanishing.
    EXPECT_EQ(names(), (QStringList{"1.png", "2.png"})) << "a failed upload lets the next one go";
    // Another pick meanwhile uploads beside it.
    TaskResult<void> file(
        sheet()->addPicked(writeFile("plan.pdf"), "plan.pdf", 2048, FileSource::file));
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 3; }));
    held.at(1).second->send(
        FakeHttpReply::json(200, QJsonObject{{"upload_id", "up-2"}, {"status", "stored"}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 4; }));
    // Attachments stand in the order they were added, not picked: 3.png was still queued when
    // plan.pdf went in.
    EXPECT_EQ(names(), (QStringList{"1.png", "2.png", "plan.pdf", "3.png"}));
    ComposerImagePreview* strip = sheet()->body()->imagePreview();
    // The strip shows pictures only, so the four attachments give three tiles.
    ASSERT_EQ(strip->tiles().size(), 3);
    EXPECT_TRUE(strip->tiles().at(0)->showsFailure());

    QWidget* removeAll = strip->removeAllButton();
    CommonInkWell* well = removeAll->findChild<CommonInkWell*>();
    // The simulated click goes straight to the widget it is given, so it has to be aimed at the
    // ink well inside the button when there is one.
    click(well ? static_cast<QWidget*>(well) : removeAll);
    EXPECT_EQ(names(), QStringList{"plan.pdf"});
    EXPECT_TRUE(prompt() == nullptr) << "clearing the pictures asks nothing";
    // Ends the uploads still held, those of plan.pdf and 3.png, while the vector that the handler
    // refers to still exists.
    for (auto& [name, responder] : held) {
        if (responder) {
            responder->send(FakeHttpReply::json(422, QJsonObject{{"message", "Refused"}}));
        }
    }
    settle(40);
}

TEST_F(CoreMemorySideSheetTest, ServerPicturesOfAnExistingItemNeverReadTheDisk) {
    // A real picture at the relative path: a tile that read the disk would decode it.
    const QString before = QDir::currentPath();
    // The working directory belongs to the whole process, so it is put back at the end.
    QDir::setCurrent(files.path());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Saving a picture does not create missing directories.
    ASSERT_TRUE(QDir(files.path()).mkpath("uploads"));
    ASSERT_TRUE(picture.save(files.filePath("uploads/a.png")));
    const QString local = files.filePath("b.png");
    ASSERT_TRUE(picture.save(local));
    // The tiles need only the container, so no window is opened.
    start();
    struct Case {
        QString path;
        std::optional<QString> uploadUrl;
        bool network;
    };
    const Case cases[] = {
        {"uploads/a.png", QString("uploads/a.png"), true},
        {"file://" + local, "file://" + local, true},
        {"https://cdn.test/a.png", QString("https://cdn.test/a.png"), true},
        {local, std::nullopt, false},
        {local, QString("https://cdn.test/b.png"), false},
    };
    for (const Case& c : cases) {
        UploadedFile image;
        image.id = c.path;
        image.filePath = c.path;
        image.uploadUrl = c.uploadUrl;
        image.type = FileType::image;
        image.uploadStatus = UploadStatus::completed;
        // Lives on the stack without a parent, so it is destroyed before the next case. The child
        // it builds on construction tells which way it loads the picture.
        ComposerImageTile tile(*container, image);
        EXPECT_EQ(tile.findChild<CommonCachedImage*>() != nullptr, c.network)
            << c.path.toStdString();
    }
    QDir::setCurrent(before);
}

// Gives a failure rather than an empty optional, so the picker gets a message to show.
class FailingCamera final : public CameraCaptureLauncher::Capture {
public:
    QCoro::Task<Result<std::optional<PickedFile>>> takePhoto(QWidget*) override {
        co_return Failure{QStringLiteral("Lens is covered")};
    }
};

TEST_F(CoreMemorySideSheetTest, ACameraFailureIsToastedAndAddsNothing) {
    // The launcher is static, so it is reset at the end of the test; otherwise later tests would
    // get the failing camera too.
    CameraCaptureLauncher::install(std::make_shared<FailingCamera>());
    openWindow(700);
    ASSERT_NE(open(), nullptr);
    TaskResult<void> camera(ComposerAttachmentPicker::pickCameraPhoto(
        sheet(), [this](QString path, QString name, std::optional<qint64> size, FileSource source) {
            // Looks the sheet up when a photo arrives. With a failing camera there is nothing to
            // hand over, so the attachments stay empty.
            return sheet()->addPicked(path, name, size, source);
        }));
    ASSERT_TRUE(SocketHarness::spin([&] { return camera.isDone(); }));
    // The toast joins a fixed prefix with the message of the failure, so the user sees the actual
    // reason.
    EXPECT_TRUE(toasts.texts().contains(QStringLiteral("Failed to take photo: Lens is covered")))
        << toasts.texts().join('|').toStdString();
    EXPECT_TRUE(sheet()->state().attachments.isEmpty());
    CameraCaptureLauncher::install(nullptr);
}
