/*
 * Tests the comment composer in three layers: the state's rule for when a comment may be sent, the
 * notifier that moves between new comment, reply and edit, and the widget driven by real key
 * presses and clicks. Uploaded files live in a separate queue that the composer's state mirrors,
 * so tests stage files there and check both sides. Submitting goes to a fake backend, whose
 * recorded requests show which fields were sent and how often the thread was reloaded. Work that
 * finishes later is awaited with spinUntil or runTask.
 */
#include "record_comment_world.h"

#include "common_widget/common_button.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/file_upload/presentation/offered/attachment_upload_preview.h"
#include "features/request_ticket/presentation/providers/record_comment_composer_notifier.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_composer.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Only the id and the status are filled in, which is enough for the rule that decides whether a
// comment can be sent.
UploadedFile fileIn(UploadStatus status) {
    UploadedFile file;
    file.id = QStringLiteral("local-1");
    file.uploadStatus = status;
    return file;
}

// Both strings are read as Latin-1, so keep the arguments to plain ASCII.
RecordComment commentOf(const char* id, const char* content, bool mine = false) {
    RecordComment comment;
    comment.id = QString::fromLatin1(id);
    comment.content = QString::fromLatin1(content);
    comment.authorName = QStringLiteral("Min Thu");
    comment.isMine = mine;
    return comment;
}

QStringList queuedNames(AttachmentUploadNotifier& queue) {
    QStringList names;
    for (const UploadedFile& file : queue.state().files) {
        // A file without a name is listed as an empty string and not skipped, so the list is as
        // long as the queue.
        names << file.fileName.value_or(QString());
    }
    return names;
}

QString valueOf(const QList<QPair<QString, QString>>& parts, const QString& name) {
    // Returns the first part of that name. The marker at the end tells a field that was not sent
    // from one sent empty, which matters for parent_id.
    for (const auto& [n, value] : parts) {
        if (n == name) {
            return value;
        }
    }
    return QStringLiteral("<absent>");
}

// Keeps the order and any repeats, so a comparison with the expected list also catches extra,
// missing or reordered fields.
QStringList namesOf(const QList<QPair<QString, QString>>& parts) {
    QStringList names;
    for (const auto& [name, value] : parts) {
        names << name;
    }
    return names;
}

void putImageOnPasteboard() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto* mime = new QMimeData;
    // Puts encoded PNG bytes on the clipboard under their MIME type, in place of a ready QImage.
    // The clipboard takes ownership of the mime data.
    mime->setData(QStringLiteral("image/png"), bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void pressPaste(RecordCommentComposer* composer) {
    // The paste goes in as a key press on the focused inner editor, so it takes the same path as a
    // user's and does not call a paste method directly.
    composer->editor()->editor()->setFocus();
    QTest::keyClick(composer->editor()->editor(), Qt::Key_V, Qt::ControlModifier);
}

} // namespace

TEST(RecordCommentComposerState, CommentIsEnabledByTheEditAndTheUploads) {
    using S = UploadStatus;
    struct Case {
        const char* what;
        QString draft;
        QList<UploadStatus> files;
        std::optional<QString> editingId;
        std::optional<QString> baseline;
        bool busy;
        bool expected;
    };
    // Outside an edit there must be text or a file, and one file that is not completed blocks even
    // "Hello". During an edit the files do not count; the draft must be non-empty and differ from
    // the baseline, so "Old" over "Old" is refused and "New" passes. Busy blocks both kinds.
    const Case cases[] = {
        {"nothing at all", "", {}, {}, {}, false, false},
        {"some text", "Hello", {}, {}, {}, false, true},
        {"text while a post runs", "Hello", {}, {}, {}, true, false},
        {"text beside a file still uploading", "Hello", {S::uploading}, {}, {}, false, false},
        {"a waiting file", "", {S::pending}, {}, {}, false, false},
        {"a failed file", "Hello", {S::failed}, {}, {}, false, false},
        {"a file alone, uploaded", "", {S::completed}, {}, {}, false, true},
        {"an edit putting back the old text", "Old", {}, "c-1", "Old", false, false},
        {"an edit emptied", "", {}, "c-1", "Old", false, false},
        {"an edit with new text", "New", {}, "c-1", "Old", false, true},
        {"an edit beside files still uploading", "New", {S::uploading}, "c-1", "Old", false, true},
        {"an edit while it saves", "New", {}, "c-1", "Old", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is a plain value here, so the rule is tested without a container, a notifier
        // or a backend.
        RecordCommentComposerState state;
        state.draft = c.draft;
        for (UploadStatus status : c.files) {
            state.attachments.append(fileIn(status));
        }
        state.editingId = c.editingId;
        state.editBaseline = c.baseline;
        state.isBusy = c.busy;
        EXPECT_EQ(state.canSubmit(), c.expected);
    }
}

TEST(RecordCommentComposerNotifier, ReplyAndEditExcludeEachOtherAndCancelDraftEmptiesTheQueue) {
    RecordCommentWorld w;
    // Keeps a listener on the composer's provider until the test ends, so the steps below all work
    // on a provider in use.
    const ProviderSubscription held =
        w.container->listen(recordCommentComposerProvider(w.thread), [] {});
    RecordCommentComposerNotifier& composer = w.composer();
    // The scope and slug name the upload queue that belongs to this thread.
    EXPECT_EQ(composer.uploadKey().scope, "comment_workRequest");
    EXPECT_EQ(composer.uploadKey().slug, "wr-1");
    w.stageFile(QStringLiteral("plan.pdf"));
    composer.setDraft(QStringLiteral("first words"));

    struct Step {
        const char* what;
        std::function<void(RecordCommentComposerNotifier&)> run;
        std::optional<QString> editingId;
        std::optional<QString> replyId;
        QString draft;
        int files;
    };
    const RecordComment theirs = commentOf("c-2", "Their text");
    const RecordComment mine = commentOf("c-1", "My old text", true);
    // The steps build on each other and must stay in this order. The third expects "My old text"
    // because the edit before it replaced "first words", and dropping an edit does not bring the
    // earlier draft back.
    const Step steps[] = {
        {"a reply keeps the draft and the files",
         [&](auto& n) { n.beginReply(theirs); },
         {},
         "c-2",
         "first words",
         1},
        {"an edit drops the reply and takes the comment's text",
         [&](auto& n) { n.beginEdit(mine); },
         "c-1",
         {},
         "My old text",
         1},
        {"a reply drops the edit",
         [&](auto& n) { n.beginReply(theirs); },
         {},
         "c-2",
         "My old text",
         1},
        {"ending the reply keeps the draft",
         [](auto& n) { n.cancelReply(); },
         {},
         {},
         "My old text",
         1},
        {"cancelling empties everything",
         [&](auto& n) {
             // Starts an edit again first, so that cancelling has an edit, a draft and a staged
             // file to clear at once.
             n.beginEdit(mine);
             n.cancelDraft();
         },
         {},
         {},
         "",
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(composer);
        const RecordCommentComposerState& state = composer.state();
        EXPECT_EQ(state.editingId, step.editingId);
        // A baseline exists exactly while an edit is open. One left behind would be compared with
        // an unrelated draft.
        EXPECT_EQ(state.editBaseline.has_value(), step.editingId.has_value());
        EXPECT_EQ(state.replyingTo ? std::optional<QString>(state.replyingTo->id) : std::nullopt,
                  step.replyId);
        EXPECT_EQ(state.draft, step.draft);
        // Counted in the composer's state and in the queue itself, since the two must not drift
        // apart.
        EXPECT_EQ(state.attachments.size(), step.files);
        EXPECT_EQ(w.queue().state().files.size(), step.files);
    }
}

TEST(RecordCommentComposerNotifier, EachSubmitSendsItsFieldsAndReloadsTheThread) {
    struct Case {
        const char* what;
        std::function<void(RecordCommentComposerNotifier&)> prepare;
        QString path;
        QStringList names;
        QString parentId;
        // Staged files left in the queue afterwards.
        int filesAfter;
    };
    // A reply differs from a new comment by its parent_id alone. An edit goes to the comment's own
    // path with nothing but the text, so the staged file is not sent and has to remain in the
    // queue.
    const Case cases[] = {
        {"a new comment with its uploaded file",
         [](auto&) {},
         "",
         {"content", "attachment_ids[0]"},
         "<absent>",
         0},
        {"a reply",
         [](auto& n) { n.beginReply(commentOf("c-2", "Their text")); },
         "",
         {"content", "parent_id", "attachment_ids[0]"},
         "c-2",
         0},
        {"an edit sends its text alone and leaves the staged file",
         [](auto& n) { n.beginEdit(commentOf("c-1", "Old text", true)); },
         "/c-1",
         {"content"},
         "<absent>",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so the recorded requests and the queue of one case do not
        // leak into the next.
        RecordCommentWorld w;
        // Both lists are listened to, as the test is about their reload after a submit.
        const ProviderSubscription comments =
            w.container->listen(recordCommentsProvider(w.thread), [] {});
        const ProviderSubscription history =
            w.container->listen(recordCommentHistoryProvider(w.thread), [] {});
        // The first load of the history must be over before the requests are counted, or it would
        // be taken for a reload.
        ASSERT_TRUE(spinUntil([&] {
            return w.container->read(recordCommentHistoryProvider(w.thread)).state().hasValue();
        }));
        // Counts from before the submit. The checks at the end compare with these plus one.
        const qsizetype listed = w.requestsTo(RecordCommentWorld::threadPath());
        const qsizetype histories =
            w.requestsTo(RecordCommentWorld::threadPath() + QStringLiteral("/history"));
        RecordCommentComposerNotifier& composer = w.composer();
        w.stageFile(QStringLiteral("scan.pdf"));
        // Must come before setDraft, because beginning an edit replaces the draft with the
        // comment's old text.
        c.prepare(composer);
        composer.setDraft(QStringLiteral("Sent text"));
        ASSERT_TRUE(composer.state().canSubmit());

        const std::optional<bool> sent = runTask(composer.submit());
        // The result is an optional, so a task that gave no value fails here just like one that
        // returned false.
        ASSERT_EQ(sent, true);
        const auto parts = w.sent(RecordCommentWorld::threadPath() + c.path);
        EXPECT_EQ(namesOf(parts), c.names);
        EXPECT_EQ(valueOf(parts, "content"), "Sent text");
        EXPECT_EQ(valueOf(parts, "parent_id"), c.parentId);
        if (c.names.contains("attachment_ids[0]")) {
            // The field carries the id of the finished upload, not the file's name.
            EXPECT_EQ(valueOf(parts, "attachment_ids[0]"), "up-1");
        }
        const RecordCommentComposerState& state = composer.state();
        EXPECT_FALSE(state.isBusy);
        EXPECT_EQ(state.draft, "");
        EXPECT_FALSE(state.isEditing());
        EXPECT_FALSE(state.isReplying());
        EXPECT_EQ(w.queue().state().files.size(), c.filesAfter);
        // The list reloads once, and the history with it.
        ASSERT_TRUE(spinUntil([&] {
            // Waits for the list request and for the history to settle, so the count below is not
            // taken in the middle of a reload.
            return w.requestsTo(RecordCommentWorld::threadPath()) == listed + 1 &&
                   w.container->read(recordCommentHistoryProvider(w.thread)).state().hasValue() &&
                   !w.container->read(recordCommentHistoryProvider(w.thread)).state().isLoading();
        }));
        EXPECT_EQ(w.requestsTo(RecordCommentWorld::threadPath() + QStringLiteral("/history")),
                  histories + 1);
    }
}

TEST(RecordCommentComposerNotifier, AFileAddedWhileAPostRunsSurvivesItsSuccess) {
    RecordCommentWorld w;
    // A QPointer turns null by itself if the responder is destroyed, and being non-null is the
    // sign that the request has arrived.
    QPointer<FakeHttpResponder> held;
    // The reply is held back until the test sends it, which keeps the post running for as long as
    // the steps in between need.
    w.h.backend.onDeferred(
        "POST", RecordCommentWorld::threadPath(),
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    const ProviderSubscription open =
        w.container->listen(recordCommentComposerProvider(w.thread), [] {});
    RecordCommentComposerNotifier& composer = w.composer();
    w.stageFile(QStringLiteral("first.pdf"));
    composer.setDraft(QStringLiteral("With a file"));
    // Starts the submit without waiting for it, unlike runTask, which would wait for a reply that
    // has not been sent yet.
    TaskResult<bool> posting(composer.submit());
    ASSERT_TRUE(spinUntil([&] { return !held.isNull(); }));
    EXPECT_TRUE(composer.state().isBusy);
    // The refusal comes back as a plain false. The request count at the end confirms that no
    // second post went out.
    EXPECT_EQ(runTask(composer.submit()), false) << "a second submit is refused while busy";

    // Staged after the request has left, so this file is not part of the comment being posted.
    w.stageFile(QStringLiteral("second.pdf"));
    held->send(FakeHttpReply::json(201, commentsFixtureValue(QStringLiteral("created.json"))));
    ASSERT_TRUE(spinUntil([&] { return posting.isDone(); }));
    EXPECT_TRUE(posting.get());
    // Success removes just the files that were sent. Emptying the whole queue here would lose
    // second.pdf.
    EXPECT_EQ(queuedNames(w.queue()), QStringList{"second.pdf"});
    EXPECT_EQ(composer.state().attachments.size(), 1);
    EXPECT_EQ(w.requestsTo(RecordCommentWorld::threadPath(), "POST"), 1);
}

TEST(RecordCommentComposer, AFailedPostKeepsEverythingAndShowsOneToast) {
    RecordCommentWorld w;
    // Neither 200 nor 201: the fixed text of the operation.
    w.postStatus = 202;
    auto* composer = new RecordCommentComposer(*w.container, w.thread);
    w.place(composer);
    // Sets up a reply, a file and a typed text, so that the failure has all three to preserve.
    w.composer().beginReply(commentOf("c-2", "Their text"));
    w.stageFile(QStringLiteral("kept.pdf"));
    composer->editor()->editor()->setFocus();
    QTest::keyClicks(composer->editor()->editor(), QStringLiteral("Try again"));
    // The typed text has reached the notifier's draft, so the click below submits what the editor
    // shows.
    ASSERT_EQ(w.composer().state().draft, "Try again");
    ASSERT_TRUE(composer->commentButton()->canPress());

    QTest::mouseClick(composer->commentButton(), Qt::LeftButton);
    // Waits for the toast and for the end of the busy state, as the two need not happen at the
    // same moment.
    ASSERT_TRUE(spinUntil([&] { return !w.toasts.shown.empty() && !w.composer().state().isBusy; }));
    // The condition never holds, so this just runs the event loop for 50 ms and gives a wrongly
    // repeated toast time to appear.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(w.toasts.texts(ToastKind::error), QStringList{"Post reply failed"});
    const RecordCommentComposerState& state = w.composer().state();
    EXPECT_EQ(state.draft, "Try again");
    ASSERT_TRUE(state.replyingTo.has_value());
    EXPECT_EQ(state.replyingTo->id, "c-2");
    EXPECT_EQ(state.attachments.size(), 1);
    EXPECT_EQ(state.error, std::nullopt) << "shown once, then cleared";
    // The text is trimmed to keep a closing line break of the document out of the comparison.
    EXPECT_EQ(composer->controller()->plainText().trimmed(), "Try again");
    EXPECT_TRUE(composer->commentButton()->canPress());
}

TEST(RecordCommentComposer, FilesStagedBeforeAnEditHideDuringItAndShowAfterIt) {
    RecordCommentWorld w;
    auto* composer = new RecordCommentComposer(*w.container, w.thread);
    w.place(composer);
    w.stageFile(QStringLiteral("staged.pdf"));
    // The preview appears some time after the file is staged, so it has to be waited for.
    ASSERT_TRUE(spinUntil([&] { return composer->uploadPreview() != nullptr; }));
    EXPECT_EQ(composer->uploadPreview()->files().size(), 1);
    // isVisibleTo asks whether the line would show if the composer did, so the result does not
    // depend on the window itself.
    EXPECT_TRUE(composer->attachLine()->isVisibleTo(composer));

    w.composer().beginEdit(commentOf("c-1", "My old text", true));
    // Checked without waiting: starting an edit must take the preview away at once, though the
    // file stays in the queue.
    EXPECT_EQ(composer->uploadPreview(), nullptr);
    EXPECT_FALSE(composer->attachLine()->isVisibleTo(composer));
    EXPECT_EQ(composer->controller()->plainText().trimmed(), "My old text");
    // The draft equals the baseline at this point, so there is nothing to save. The "!" typed next
    // makes it differ and enables the button.
    EXPECT_FALSE(composer->commentButton()->canPress()) << "the old text put back";
    QTest::keyClicks(composer->editor()->editor(), QStringLiteral("!"));
    ASSERT_TRUE(composer->commentButton()->canPress());

    QTest::mouseClick(composer->commentButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !w.composer().state().isEditing(); }));
    EXPECT_EQ(valueOf(w.sent(RecordCommentWorld::threadPath() + QStringLiteral("/c-1")), "content"),
              "My old text!");
    // The file was hidden and not sent, so it is back once the edit is saved, beside an empty
    // editor.
    ASSERT_NE(composer->uploadPreview(), nullptr);
    EXPECT_EQ(composer->uploadPreview()->files().size(), 1);
    EXPECT_TRUE(composer->attachLine()->isVisibleTo(composer));
    EXPECT_EQ(composer->controller()->plainText().trimmed(), "");
}

TEST(RecordCommentComposer, PastedTextReplacesTheSelectionAndImagesAttachOnlyOutsideAnEdit) {
    RecordCommentWorld w;
    auto* composer = new RecordCommentComposer(*w.container, w.thread);
    w.place(composer);
    composer->editor()->editor()->setFocus();
    QTest::keyClicks(composer->editor()->editor(), QStringLiteral("Hello world"));
    // Offsets 6 to 11 cover "world" in "Hello world". The pasted "there" is five letters too, so
    // the cursor ends at 6 + 5 = 11 with nothing selected.
    composer->controller()->setSelection(6, 11);
    QGuiApplication::clipboard()->setText(QStringLiteral("there"));
    pressPaste(composer);
    // Pasting may finish after the key press returns, so the draft is waited for.
    ASSERT_TRUE(spinUntil([&] { return w.composer().state().draft == "Hello there"; }));
    EXPECT_TRUE(composer->controller()->isCollapsed());
    EXPECT_EQ(composer->controller()->selectionStart(), 11);

    struct Case {
        const char* what;
        std::function<void()> begin;
        int staged;
    };
    const Case cases[] = {
        {"while replying the image is staged",
         [&] { w.composer().beginReply(commentOf("c-2", "Their text")); }, 1},
        {"while editing nothing is staged",
         [&] { w.composer().beginEdit(commentOf("c-1", "Mine", true)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the queue and ends the reply or edit of the case before, so each count starts
        // from zero.
        w.composer().cancelDraft();
        c.begin();
        putImageOnPasteboard();
        pressPaste(composer);
        // The result is not used, because the check below reports a failure. With nothing expected
        // the condition holds at once, so the further 100 ms are what would reveal an image staged
        // late.
        spinUntil([&] { return w.queue().state().files.size() == c.staged; }, 1500);
        spinUntil([] { return false; }, 100);
        EXPECT_EQ(w.queue().state().files.size(), c.staged);
        // Ignoring an image during an edit is normal behaviour and must not leave an error in the
        // state.
        EXPECT_EQ(w.composer().state().error, std::nullopt);
    }
}
