// The compact composer of narrow windows: its own drafts, files and pickers, sending, and
// the files it queues from the picker and the camera.
#include "composer_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/conversation/presentation/offered/message_input_widget_mobile.h"
#include "features/conversation/presentation/providers/chat_draft_notifier.h"
#include "features/conversation/presentation/providers/composer_image_handoff_notifier.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/stop_button.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "shared/toast/toast_overlay_service.h"
#include "utils/image/camera_capture_launcher.h"

#include "framework/async/coro.h"

#include <QFile>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The upload server: the answer after `uploadMs` of virtual time.
class MobileScriptedUpload final : public UploadFileUseCase {
public:
    explicit MobileScriptedUpload(VirtualTimeSource& time)
        : UploadFileUseCase(nullptr), time_(time) {}

    // The answer carries only an id, no file name, so the names the send test compares must come
    // from what the composer itself knows about the picked file.
    QCoro::Task<Result<UploadedFile>> call(Params params) override {
        names.append(params.fileName);
        params.onProgress(0.5);
        // The wait runs on the virtual clock, so an upload finishes only when a test moves time
        // on. Tests set uploadMs before they start the pick it is meant for.
        QCoro::Task<void> waiting = delay(time_, uploadMs);
        co_await waiting;
        UploadedFile uploaded;
        // The counter goes up after the wait, so ids follow the order in which uploads finish, not
        // the order in which they start. The first to finish gets "up-1".
        uploaded.id = QStringLiteral("up-%1").arg(++count_);
        co_return Success<UploadedFile>{uploaded};
    }

    // Long enough to need several 50 ms steps of run(), four for the default 200. A value above
    // 20,000 cannot finish inside one run() call.
    std::int64_t uploadMs = 200;
    QStringList names;

private:
    // Held by reference, so the time source has to outlive this fake and any upload still waiting
    // on it.
    VirtualTimeSource& time_;
    int count_ = 0;
};

class MobileScriptedFilePick final : public PickFilesUseCase {
public:
    // The list is not used up by a pick: until a test sets next again, a second pick returns the
    // same files.
    QCoro::Task<Result<QList<PickedFile>>> call() override {
        co_return Success<QList<PickedFile>>{next};
    }
    QList<PickedFile> next;
};

class MobilePhotoCamera final : public CameraCaptureLauncher::Capture {
public:
    // With photo unset this is still a success, only one without a picture. A test sets photo
    // before each takePhoto().
    QCoro::Task<Result<std::optional<PickedFile>>> takePhoto(QWidget*) override {
        co_return Success<std::optional<PickedFile>>{photo};
    }
    std::optional<PickedFile> photo;
};

struct MobileSent {
    QString text;
    QStringList uploadIds;
    QStringList fileNames;
};

} // namespace

class MobileComposerTest : public ComposerTest {
protected:
    // The fakes go in before the base SetUp runs, so they are already there for whatever it builds
    // from uploadUseCase and extraOverrides.
    void SetUp() override {
        upload = std::make_shared<MobileScriptedUpload>(h.time);
        uploadUseCase = upload;
        extraOverrides.push_back(pickFilesUseCaseProvider.overrideWithValue(
            std::shared_ptr<PickFilesUseCase>(filePick)));
        ComposerTest::SetUp();
    }
    // The composer goes first, because it was built on the container and sits in the window that
    // the base fixture provides. The camera launcher is installed through a static call, so a fake
    // left there would still be in place for the next test.
    void TearDown() override {
        dropMobile();
        CameraCaptureLauncher::install(nullptr);
        ComposerTest::TearDown();
    }

    MessageInputMobileParams params(InputAttachmentPolicy policy = {}) {
        MessageInputMobileParams p;
        p.slug = QStringLiteral("team");
        p.hintText = QStringLiteral("Ask me anything...");
        p.attachmentPolicy = policy;
        // The callback writes into this fixture, so the composer must not outlive it; TearDown
        // deletes the composer for that reason too.
        p.onSend = [this](QString text, QStringList ids, QList<UploadedFile> files) {
            MobileSent one{text, ids, {}};
            for (const UploadedFile& file : files) {
                // A file without a name is recorded as an empty string, which keeps fileNames as
                // long as the list of files that was sent.
                one.fileNames << file.fileName.value_or(QString());
            }
            sentMobile.append(one);
        };
        return p;
    }
    // Replaces the current composer instead of adding a second one. The old one is deleted first,
    // so a new composer with the same slug starts from what the old one left in the container,
    // such as its draft. The cast is unchecked and needs the window's layout to be a QVBoxLayout.
    MessageInputWidgetMobile* makeMobile(MessageInputMobileParams p) {
        dropMobile();
        mobile = new MessageInputWidgetMobile(*container, std::move(p), window.get());
        static_cast<QVBoxLayout*>(window->layout())->addWidget(mobile);
        mobile->show();
        frame();
        return mobile;
    }
    // Works with no composer as well, since deleting null does nothing. Resetting the pointer is
    // what lets makeMobile and TearDown both call this without deleting twice. Deleting a Qt child
    // also takes it out of its parent and layout.
    void dropMobile() {
        delete mobile;
        mobile = nullptr;
        frame();
    }
    // Appends to what the field already holds and leaves a collapsed caret at the end, as real
    // typing would. Typing "Hi @Jo" into an empty field puts both selection ends at 6.
    void typeMobile(const QString& text) {
        TextEditingValue value;
        value.text = mobile->textController()->text() + text;
        value.selectionBase = value.selectionExtent = int(value.text.size());
        mobile->textController()->setValue(value);
        frame();
    }
    // Writes a real file, so the size in the PickedFile agrees with the one on disk. An existing
    // file of that name is overwritten, which lets the cases of one test reuse names. The open is
    // checked with EXPECT because gtest's ASSERT cannot be used in a function that returns a
    // value.
    PickedFile file(const QString& name, qint64 bytes = 10) {
        const QString path = dirs.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(bytes, 'x'));
        return PickedFile{path, name, bytes};
    }
    // Numbering starts at 1: a stem of "more" and a count of 3 give more1.pdf, more2.pdf and
    // more3.pdf.
    QList<PickedFile> files(const QString& stem, int count) {
        QList<PickedFile> out;
        for (int i = 1; i <= count; ++i) {
            out << file(QStringLiteral("%1%2.pdf").arg(stem).arg(i));
        }
        return out;
    }
    // Runs `task` while virtual time moves on, so uploads answer.
    void run(QCoro::Task<void> task) {
        bool done = false;
        // The lambda captures nothing and takes the task and the flag as parameters. Captures of a
        // coroutine lambda live in the lambda object, here a temporary gone after this statement,
        // while parameters are kept in the coroutine's own frame.
        auto watch = [](QCoro::Task<void> inner, bool& flag) -> QCoro::Task<void> {
            co_await inner;
            flag = true;
        }(std::move(task), done);
        // At most 400 steps of 50 ms, so 20,000 ms of virtual time. A task that is already
        // finished skips the loop.
        for (int i = 0; i < 400 && !done; ++i) {
            advance(50);
            SocketHarness::spin([&] { return done; }, 20);
        }
        // A failed ASSERT returns from this helper only; the test that called it goes on with its
        // next line.
        ASSERT_TRUE(done);
    }
    // The key is fixed to the slug "team" that params() sets. A composer made with another slug
    // keeps its files elsewhere and would look empty here.
    const AttachmentUploadState& mobileFiles() {
        return container
            ->read(
                attachmentUploadNotifierProvider(AttachmentUploadKey{"chat_input_mobile", "team"}))
            .state();
    }
    // Messages pile up until a test clears toasts.shown, so a test with several steps clears it
    // before the step it wants to check.
    QStringList errors() { return toasts.texts(ToastKind::error); }

    std::shared_ptr<MobileScriptedUpload> upload;
    std::shared_ptr<MobileScriptedFilePick> filePick = std::make_shared<MobileScriptedFilePick>();
    // A child of the window, but deleted early by dropMobile. It is null between composers.
    MessageInputWidgetMobile* mobile = nullptr;
    QList<MobileSent> sentMobile;
};

// Picks one file that finishes and one that cannot, then sends. The message must carry the first
// alone, while the row loses both.
TEST_F(MobileComposerTest, SendsOnlyFinishedFilesAndEmptiesTheRow) {
    makeMobile(params());
    EXPECT_FALSE(mobile->canSend());
    typeMobile(QStringLiteral("   "));
    EXPECT_FALSE(mobile->canSend()) << "spaces only";
    mobile->send();
    EXPECT_TRUE(sentMobile.isEmpty());

    filePick->next = {file(QStringLiteral("done.pdf"))};
    run(mobile->pickAttachments());
    ASSERT_EQ(mobile->chips().size(), 1);
    EXPECT_TRUE(mobile->canSend()) << "a finished file is enough";

    // The second file is still uploading when send is tapped.
    upload->uploadMs = 1000000;
    filePick->next = {file(QStringLiteral("slow.pdf"))};
    // Not handed to run(), so the test never waits for this upload: run() stops after 20,000 ms
    // and the upload takes 1,000,000.
    QCoro::Task<void> slow = mobile->pickAttachments();
    advance(100);
    ASSERT_TRUE(until([&] { return mobileFiles().files.size() == 2; }));
    frame();
    EXPECT_EQ(mobile->chips().size(), 2);
    EXPECT_EQ(mobile->chips()[1]->shownName(), QStringLiteral("slow.pdf"));

    mobile->sendButton()->click();
    ASSERT_EQ(sentMobile.size(), 1);
    // The field still holds the three spaces typed at the start, so the empty text shows that the
    // message was trimmed.
    EXPECT_EQ(sentMobile[0].text, QStringLiteral(""));
    EXPECT_EQ(sentMobile[0].uploadIds, QStringList{QStringLiteral("up-1")});
    EXPECT_EQ(sentMobile[0].fileNames, QStringList{QStringLiteral("done.pdf")});
    frame();
    // The unfinished slow.pdf leaves the queue as well; it is not kept for the next message.
    EXPECT_TRUE(mobileFiles().files.isEmpty());
    EXPECT_TRUE(mobile->chips().isEmpty());
    EXPECT_FALSE(mobile->canSend());
}

TEST_F(MobileComposerTest, TheFileLimitRefusesAndCutsPicks) {
    struct Case {
        const char* name;
        std::optional<int> maxFiles;
        int queuedFirst;
        int picked;
        int listed;
        QStringList errors;
    };
    // A full queue and a pick that fits only in part give different messages. With 7 queued and 5
    // picked, three are taken, the list ends at 10 and one error is shown. The check after the
    // loop reads the state of the last case, where first1.pdf and then more1.pdf fill a limit of
    // 2, so a case added at the end changes what it sees.
    const Case cases[] = {
        {"an eleventh file with no limit set",
         std::nullopt,
         10,
         1,
         10,
         {"Maximum 10 files allowed"}},
        {"a limit of 0 is a limit of 10", 0, 10, 1, 10, {"Maximum 10 files allowed"}},
        {"five picked for three free slots",
         std::nullopt,
         7,
         5,
         10,
         {"Cannot upload more than 10 files due to the limit."}},
        {"an own limit", 2, 1, 3, 2, {"Cannot upload more than 2 files due to the limit."}},
    };
    for (const Case& c : cases) {
        makeMobile(params(InputAttachmentPolicy{.maxFiles = c.maxFiles}));
        // The queue belongs to a notifier in the container, not to the composer, so it is emptied
        // here instead of relying on the new composer to do it.
        container
            ->read(
                attachmentUploadNotifierProvider(AttachmentUploadKey{"chat_input_mobile", "team"}))
            .clear();
        filePick->next = files(QStringLiteral("first"), c.queuedFirst);
        run(mobile->pickAttachments());
        // Only the errors of the second pick are compared, so anything shown while filling the
        // queue is dropped.
        toasts.shown.clear();
        filePick->next = files(QStringLiteral("more"), c.picked);
        run(mobile->pickAttachments());
        EXPECT_EQ(mobileFiles().files.size(), c.listed) << c.name;
        EXPECT_EQ(errors(), c.errors) << c.name;
    }
    // The first of the picked files are the ones kept, in picked order.
    EXPECT_EQ(mobileFiles().files.last().fileName, std::optional<QString>("more1.pdf"));
}

TEST_F(MobileComposerTest, ATooLargePhotoIsRefusedByName) {
    // The test keeps its own shared pointer, so it can change the photo after the fake is
    // installed.
    auto camera = std::make_shared<MobilePhotoCamera>();
    CameraCaptureLauncher::install(camera);
    makeMobile(params(InputAttachmentPolicy{.maxFileSizeBytes = 5}));
    ASSERT_NE(mobile->cameraButton(), nullptr);
    camera->photo = file(QStringLiteral("photo.jpg"), 64);
    run(mobile->takePhoto());
    EXPECT_TRUE(mobileFiles().files.isEmpty());
    EXPECT_EQ(errors(), QStringList{QStringLiteral("File too large (max 5 B): photo.jpg")});

    // 4 bytes fit under the limit of 5. The count of exactly one also shows that the refused photo
    // left nothing in the queue.
    camera->photo = file(QStringLiteral("small.jpg"), 4);
    run(mobile->takePhoto());
    ASSERT_EQ(mobileFiles().files.size(), 1);
    EXPECT_EQ(mobileFiles().files[0].source, FileSource::camera);
}

TEST_F(MobileComposerTest, ThePolicyDecidesTheControlsAndBusyShowsStop) {
    makeMobile(params(
        InputAttachmentPolicy{.allowImages = false, .allowFiles = false, .allowCamera = false}));
    EXPECT_EQ(mobile->cameraButton(), nullptr);
    EXPECT_EQ(mobile->attachButton(), nullptr);
    int stops = 0;
    // An empty field and a filled one are both tried, because being busy must replace the send
    // button whatever the text is.
    for (const QString& text : {QString(), QStringLiteral("hello")}) {
        mobile->textController()->setText(text);
        mobile->setBusy(true, [&stops] { ++stops; });
        frame();
        EXPECT_TRUE(mobile->stopButton()->isVisible()) << text.toStdString();
        EXPECT_FALSE(mobile->sendButton()->isVisible()) << text.toStdString();
    }
    // The field still holds "hello" from the last round when the busy state ends.
    mobile->setBusy(false, {});
    EXPECT_TRUE(mobile->sendButton()->isVisible());
}

// The expected heights are 40 percent of the window with a floor of 50: 800 gives 320, while 90,
// 100 and 120 give 36, 40 and 48 and are raised to 50. The share passes the floor at a window
// height of 125.
TEST_F(MobileComposerTest, TheExpandedFieldTakesItsShareOfTheWindow) {
    EXPECT_EQ(MessageInputWidgetMobile::expandedFieldHeight(800), 320);
    EXPECT_EQ(MessageInputWidgetMobile::expandedFieldHeight(90), 50);
    EXPECT_EQ(MessageInputWidgetMobile::expandedFieldHeight(100), 50);
    EXPECT_EQ(MessageInputWidgetMobile::expandedFieldHeight(120), 50) << "48 clamped up";
    makeMobile(params());
    window->resize(500, 800);
    frame();
    EXPECT_EQ(mobile->fieldBox()->height(), 50);
    mobile->expandToggle()->click();
    EXPECT_TRUE(mobile->isExpanded());
    // The target height is compared, not the current one, so the check does not depend on the box
    // having reached its new size.
    EXPECT_EQ(mobile->fieldBoxTargetHeight(), 320);
    typeMobile(QStringLiteral("to send"));
    mobile->send();
    EXPECT_FALSE(mobile->isExpanded()) << "sending collapses";
    EXPECT_EQ(mobile->fieldBoxTargetHeight(), 50);
}

TEST_F(MobileComposerTest, MentionsAreOfferedOnlyWhenOnAndADraftKeepsItsChip) {
    MessageInputMobileParams off = params();
    // Another slug keeps this first part apart from the "team" part below, in its picker as well
    // as in its draft.
    off.slug = QStringLiteral("other");
    off.enableMentions = false;
    makeMobile(off);
    typeMobile(QStringLiteral("@Jo"));
    // With mentions off the picker's notifier is not even created, which is stricter than it being
    // closed.
    EXPECT_FALSE(container->exists(mentionInputNotifierProvider({"chat_input_mobile", "other"})));
    EXPECT_FALSE(mobile->memberOverlay()->isVisible());

    makeMobile(params());
    typeMobile(QStringLiteral("Hi @Jo"));
    const auto picker = mentionInputNotifierProvider({"chat_input_mobile", "team"});
    // The picker can be open while its members are still loading, so the wait asks for an open,
    // loaded list with both matches for "Jo".
    ASSERT_TRUE(until([&] {
        drainEvents();
        const auto& state = container->read(picker).state();
        return state.isOpen && !state.isLoading && state.filtered.size() == 2;
    }));
    frame();
    EXPECT_TRUE(mobile->memberOverlay()->isVisible());
    EXPECT_FALSE(container->exists(mentionInputNotifierProvider({"chat_input", "team"})))
        << "never the desktop composer's picker";
    // A copy, not a reference: john points into this list, and choosing him changes the picker's
    // state.
    const QList<MentionableUser> offered = container->read(picker).state().filtered;
    const auto john = std::find_if(offered.begin(), offered.end(),
                                   [](const MentionableUser& m) { return m.name == "John"; });
    ASSERT_NE(john, offered.end());
    mobile->onMemberChosen(*john);
    frame();
    EXPECT_FALSE(container->read(picker).state().isOpen);
    ASSERT_EQ(mobile->textController()->mentions().size(), 1);

    dropMobile();
    const std::optional<QString> draft =
        container->read(chatDraftProvider).textFor("chat_input_mobile", "team");
    ASSERT_TRUE(draft.has_value());
    // The draft stores the chip as a token with name and id, which is what allows the next
    // composer to rebuild it. Only the start is compared, leaving open what follows the token.
    EXPECT_TRUE(draft->startsWith(QStringLiteral("Hi @[John](u2)"))) << draft->toStdString();
    EXPECT_FALSE(container->read(chatDraftProvider).textFor("chat_input", "team").has_value());

    makeMobile(params());
    ASSERT_EQ(mobile->textController()->mentions().size(), 1) << "back as a chip";
    mobile->send();
    ASSERT_EQ(sentMobile.size(), 1);
    EXPECT_EQ(sentMobile[0].text, *draft);
    EXPECT_FALSE(
        container->read(chatDraftProvider).textFor("chat_input_mobile", "team").has_value());
}

TEST_F(MobileComposerTest, ImagesTheViewerHandsOverGoThroughTheEditorWhileASlotIsFree) {
    makeMobile(params());
    QList<ImageMarkupRequest> opened;
    // Stands in for the image editor and hands every item back unchanged. It writes to the local
    // list by reference, so the editor must not be opened after the test body has ended.
    mobile->openImageEditor = [&](ImageMarkupRequest request) -> QCoro::Task<ImageMarkupResult> {
        opened.append(request);
        ImageMarkupResult result;
        for (const ImageEditItem& item : request.items) {
            result.images.append(EditedImage{item.path, item.name, item.size, item.source});
        }
        co_return result;
    };
    const PickedFile photo = file(QStringLiteral("viewer.jpg"));
    const ImageEditItem handed{photo.path, photo.name, *photo.size, FileSource::file};
    ComposerImageHandoffNotifier& handoff =
        container->read(composerImageHandoffProvider(QStringLiteral("team")));

    handoff.submit({handed});
    // Checked straight after submit, with no frame or event turn between, so the composer has to
    // take the images within that call.
    EXPECT_FALSE(handoff.state().has_value()) << "taken at once";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().opensToolRail);
    // The editor's key has the scope "chat_input", although this composer's file queue is kept
    // under "chat_input_mobile".
    EXPECT_EQ(opened.first().key.scope, QStringLiteral("chat_input"));
    EXPECT_EQ(opened.first().maxItems, 10);
    ASSERT_TRUE(until([&] { return mobileFiles().files.size() == 1; }));
    EXPECT_EQ(mobileFiles().files.first().fileName, std::optional<QString>("viewer.jpg"));

    // A full queue: taken and refused.
    filePick->next = files(QStringLiteral("doc"), 9);
    // Nine documents join the photo already there, which makes ten, the limit when the policy sets
    // none.
    run(mobile->pickAttachments());
    ASSERT_EQ(mobileFiles().files.size(), 10);
    toasts.shown.clear();
    handoff.submit({handed});
    // Refused images are taken out of the handoff too, so they do not stay behind as a waiting
    // request.
    EXPECT_FALSE(handoff.state().has_value());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(errors(), QStringList{"Maximum 10 images allowed"});
}
