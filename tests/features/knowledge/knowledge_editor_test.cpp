/*
 * Checks the editor for knowledge entries, from its form state up to the requests it sends. The
 * state tests build CreateKnowledgeState by hand and check which actions its baseline, content and
 * uploads allow. The fixture tests drive the notifier against a fake backend: they fill the form,
 * save or release it, then look at the request sent, the form and the list next to it. The list
 * must be loaded first, because a save also changes its rows and draft count.
 */
#include "knowledge_test_support.h"

#include <functional>

namespace {

UploadedFile knowledgeFile(const QString& id, FileType type, UploadStatus status) {
    UploadedFile file;
    file.id = id;
    file.type = type;
    file.uploadStatus = status;
    return file;
}

// Has one image (a1) and one document (a2), so tests can tell apart the form's image and file
// lists, and two named tags for the baseline comparison.
Knowledge existingEntry(KnowledgeStatus status) {
    Knowledge entry;
    entry.id = QStringLiteral("k1");
    entry.title = QStringLiteral("Handbook");
    entry.content = QStringLiteral("[{\"insert\":\"Body\\n\"}]");
    entry.channel = KnowledgeChannel::publicChannel;
    entry.status = status;
    entry.attachments = {knowledgeFile("a1", FileType::image, UploadStatus::completed),
                         knowledgeFile("a2", FileType::document, UploadStatus::completed)};
    entry.tags = {KnowledgeTag{.id = "t1", .name = "HR"}, KnowledgeTag{.id = "t2", .name = "Ops"}};
    return entry;
}

} // namespace

class KnowledgeEditorTest : public KnowledgeFixture {
protected:
    // Waits for the list so that its draft count is known before a test changes it. A failed
    // ASSERT here leaves this helper alone; the calling test runs on.
    void startEditor() {
        start();
        watchList();
        ASSERT_TRUE(spinUntil([&] { return !listState().isLoading; }));
        // Stored with the fixture's subscriptions so the editor keeps a listener between the
        // separate read() calls of a test.
        subscriptions.push_back(container->listen(createKnowledgeProvider, [] {}));
    }
    CreateKnowledgeNotifier& editor() { return container->read(createKnowledgeProvider); }
    const CreateKnowledgeState& form() { return editor().state(); }
    // The order matters: the baseline is taken from the form as it stands, so the entry has to be
    // filled in first. Afterwards hasChanges() is false until something is edited.
    void open(const Knowledge& entry) {
        editor().hydrateFromExisting(entry);
        editor().lockBaseline();
    }
};

TEST(KnowledgeEditorStateTest, SaveRulesFollowTheBaselineAndUploads) {
    CreateKnowledgeState published;
    published.isEditing = true;
    // Title, content, tags and attachments each equal their baseline, which makes this entry count
    // as unchanged. The cases below start from copies and alter one thing.
    published.title = published.baselineTitle = "Handbook";
    published.content = published.baselineContent = "[]";
    published.hasContent = true;
    published.tagIds = published.baselineTagIds = {"t1", "t2"};
    published.files = {knowledgeFile("a1", FileType::document, UploadStatus::completed)};
    published.baselineAttachmentIds = {"a1"};
    CreateKnowledgeState draft = published;
    draft.wasDraft = true;

    struct Case {
        const char* name;
        std::function<CreateKnowledgeState()> make;
        bool changes;
        bool saveDraft;
        bool release;
        bool commit;
    };
    // The four flags are, in order, hasChanges, canSaveDraft, canRelease and canCommit. A new
    // entry counts as changed even when empty, so it is the missing content that blocks its
    // saving. A running upload blocks too, a failed one does not.
    const Case cases[] = {
        {"new with only a title",
         [] {
             CreateKnowledgeState s;
             s.title = "T";
             s.hasContent = true;
             return s;
         },
         true, true, true, true},
        {"new and empty", [] { return CreateKnowledgeState{}; }, true, false, false, false},
        {"new while a file uploads",
         [] {
             CreateKnowledgeState s;
             s.hasContent = true;
             s.files = {knowledgeFile("l1", FileType::document, UploadStatus::uploading)};
             return s;
         },
         true, false, false, false},
        {"new after its upload failed",
         [] {
             CreateKnowledgeState s;
             s.hasContent = true;
             s.files = {knowledgeFile("l1", FileType::document, UploadStatus::failed)};
             return s;
         },
         true, true, true, true},
        {"published unchanged", [&] { return published; }, false, false, false, false},
        {"published with trailing blanks in the title",
         [&] {
             // Blanks at the end of a title do not count as an edit.
             CreateKnowledgeState s = published;
             s.title = "Handbook  ";
             return s;
         },
         false, false, false, false},
        {"published, tags in another order",
         [&] {
             CreateKnowledgeState s = published;
             // Tags are compared as a set: t2, t1 equals the baseline t1, t2.
             s.tagIds = {"t2", "t1"};
             return s;
         },
         false, false, false, false},
        {"published, one attachment removed",
         [&] {
             CreateKnowledgeState s = published;
             s.files.clear();
             return s;
         },
         true, true, true, true},
        {"published, channel changed",
         [&] {
             CreateKnowledgeState s = published;
             // The baseline channel was left at its default, so setting another one is a change by
             // itself.
             s.channel = KnowledgeChannel::publicChannel;
             return s;
         },
         true, true, true, true},
        {"draft unchanged releases", [&] { return draft; }, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CreateKnowledgeState s = c.make();
        EXPECT_EQ(s.hasChanges(), c.changes);
        EXPECT_EQ(s.canSaveDraft(), c.saveDraft);
        EXPECT_EQ(s.canRelease(), c.release);
        EXPECT_EQ(s.canCommit(), c.commit);
    }
}

TEST(KnowledgeEditorStateTest, CopyWithClearErrorWinsAndDraftCountArithmetic) {
    CreateKnowledgeState s;
    s = s.copyWith({.error = QStringLiteral("boom")});
    EXPECT_EQ(s.error, "boom");
    // A field left out of the call keeps its value, so the error survives an edit of the title.
    // That is why removing it takes a separate flag, which beats a new error given in the same
    // call.
    EXPECT_EQ(s.copyWith({.title = QStringLiteral("x")}).error, "boom");
    EXPECT_FALSE(s.copyWith({.error = QStringLiteral("other"), .clearError = true}).error);

    struct Case {
        const char* name;
        bool wasDraft;
        KnowledgeStatus saved;
        int delta;
    };
    // The delta is one if the saved entry is a draft, less one if it was a draft before. A
    // released draft gives 0 - 1 = -1, a draft saved again 1 - 1 = 0.
    const Case cases[] = {
        {"new draft", false, KnowledgeStatus::draft, 1},
        {"new release", false, KnowledgeStatus::published, 0},
        {"draft saved again", true, KnowledgeStatus::draft, 0},
        {"draft released", true, KnowledgeStatus::published, -1},
        {"published updated", false, KnowledgeStatus::published, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(knowledgeDraftCountDelta(c.wasDraft, c.saved), c.delta);
    }
}

TEST_F(KnowledgeEditorTest, ReleasingADraftPutsItFirstAndLowersTheCount) {
    // Page 1 of 1 with two rows and three drafts, so the release has to bring the count from 3 to
    // 2.
    pages[1] = knowledgePage(1, 1, 2, 3);
    // Echoes the id and status it was sent, so the entry put into the list comes back with the
    // status the editor asked for.
    h.backend.on("POST", "/core-company-knowledges/{id}", [](const FakeHttpRequest& request) {
        const QString status = request.jsonObject().value("status").toString();
        return FakeHttpReply::json(
            200, QJsonObject{{"data", knowledgeRow(request.param("id"), status)}});
    });
    startEditor();
    open(existingEntry(KnowledgeStatus::draft));
    EXPECT_FALSE(form().canSaveDraft()) << "an unchanged draft is not saved again";
    ASSERT_TRUE(form().canRelease());
    editor().removeAttachment("a2");
    // The new order would not count as a change on its own, but it is kept in the request, as the
    // last check shows.
    editor().setTagIds({"t2", "t1"});
    runTask(editor().release());
    ASSERT_TRUE(form().successClose);
    EXPECT_EQ(listState().items.first().id, "k1");
    EXPECT_EQ(listState().draftCount, 2);
    const QJsonObject sent =
        h.backend.requestsTo("/core-company-knowledges/k1", "POST").last().jsonObject();
    EXPECT_EQ(sent.value("upload_ids").toArray(), QJsonArray{"a1"}) << "a2 is removed";
    EXPECT_EQ(sent.value("status").toString(), "published");
    EXPECT_EQ(sent.value("tag_ids").toArray(), (QJsonArray{"t2", "t1"}));
}

TEST_F(KnowledgeEditorTest, AFailedSaveKeepsTheTextAndSetsTheError) {
    // A 202 is a success status, but the reply carries no entry, and the editor must treat that as
    // a failed save.
    h.backend.onJson("POST", "/core-company-knowledges", 202, QJsonObject{});
    startEditor();
    editor().updateDraft("Title", "[]", true, false);
    runTask(editor().saveDraft());
    EXPECT_EQ(form().error, "Failed to create knowledge");
    EXPECT_FALSE(form().successClose);
    EXPECT_FALSE(form().isSavingDraft);
    EXPECT_EQ(form().title, "Title");
    // Still the count the list loaded with. It may move only once the server has confirmed the
    // entry.
    EXPECT_EQ(listState().draftCount, 2) << "nothing counted";
}

TEST_F(KnowledgeEditorTest, TagsMergeNamesAndImagesClearAlone) {
    startEditor();
    open(existingEntry(KnowledgeStatus::published));
    editor().setTagIds({"t1"});
    // Keeping the name lets the tag be added back later by its id alone.
    EXPECT_EQ(form().tagNames.value("t2"), "Ops") << "names of removed tags stay";
    // The name map is merged and does not select anything: t3 gets a name but is not among the
    // ids, so the tags equal the baseline again.
    editor().setTagIds({"t1", "t2"}, {{"t3", "New"}});
    EXPECT_FALSE(form().hasChanges()) << "removed and added back";
    // Drops a1, the image, and leaves the document a2, both in the form and among the upload ids
    // it started with.
    editor().clearImageAttachments();
    EXPECT_TRUE(form().images.isEmpty());
    EXPECT_EQ(form().files.size(), 1);
    EXPECT_EQ(form().initialUploadIds, QStringList{"a2"});
    EXPECT_TRUE(form().hasChanges());
}

TEST_F(KnowledgeEditorTest, UploadsGetTheirOwnIdsAndAFailureIsLeftOut) {
    UploadWiring wiring(h.backend);
    ScriptedUploadServer server(h.backend);
    // Chooses the reply by file name, so one upload fails whatever order the three arrive in. The
    // others get an id made from their session number.
    server.uploadReply = [](int session, const FakeHttpRequest& request) {
        if (request.multipartParts().value(0).fileName == "bad.pdf") {
            return FakeHttpReply::json(422, QJsonObject{{"message", "blocked"}});
        }
        return FakeHttpReply::json(
            200,
            QJsonObject{{"upload_id", QStringLiteral("up-%1").arg(session)}, {"status", "stored"}});
    };
    h.backend.on("POST", "/core-company-knowledges", [](const FakeHttpRequest& request) {
        QJsonObject row = knowledgeRow("n1", request.jsonObject().value("status").toString());
        return FakeHttpReply::json(201, QJsonObject{{"data", row}});
    });
    startEditor();
    editor().updateDraft("With files", "[]", true, false);
    // Virtual time stands still: all are added in the same microsecond.
    TaskResult<void> good(
        editor().addAttachment("a.pdf", writeFile("a.pdf"), 12, FileSource::file));
    // Started before the first has finished, so the uploads overlap and the check on running
    // uploads below sees them pending.
    TaskResult<void> image(
        editor().addAttachment("p.png", writeFile("p.png"), 12, FileSource::gallery));
    EXPECT_FALSE(form().canSaveDraft()) << "uploads are running";
    TaskResult<void> bad(
        editor().addAttachment("bad.pdf", writeFile("bad.pdf"), 12, FileSource::file));
    ASSERT_TRUE(spinUntil([&] { return good.isDone() && image.isDone() && bad.isDone(); }, 15000));
    QStringList ids;
    for (const UploadedFile& file : form().attachments()) {
        ids << file.id;
    }
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3);
    // The part before the first dash is the same for files added at the same moment, so the rest
    // of the id must keep them apart.
    EXPECT_EQ(ids.at(0).section('-', 0, 0), ids.at(1).section('-', 0, 0));
    ASSERT_EQ(form().images.size(), 1);
    // The picture is kept in a list of its own, so bad.pdf comes second among the files, after
    // a.pdf.
    EXPECT_EQ(form().files.at(1).uploadStatus, UploadStatus::failed);
    ASSERT_TRUE(form().error) << "the failure is shown once";
    EXPECT_TRUE(form().canSaveDraft() && form().canRelease()) << "a failed file does not block";
    const QString initType =
        h.backend.requestsTo(UploadWiring::initPath).last().jsonObject().value("type").toString();
    EXPECT_EQ(initType, "core_knowledge");
    // Three attachments but two ids: the failed file never got one from the server, and it must
    // not leave an empty string in its place.
    const QStringList sentIds = editor().buildRequest(KnowledgeStatus::draft).uploadIds;
    EXPECT_EQ(sentIds.size(), 2);
    EXPECT_FALSE(sentIds.contains(QString())) << "the failed file adds nothing";
    runTask(editor().saveDraft());
    ASSERT_TRUE(form().successClose);
    EXPECT_EQ(listState().draftCount, 3) << "a new draft counts";
}
