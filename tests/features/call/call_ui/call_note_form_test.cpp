/*
 * Drives the note form's notifier directly, without the sheet's widgets, against a fake backend.
 * Each test holds the form through a subscription, fills it and, where sending matters, runs the
 * submit task before reading the state and the recorded posts. The cases cover which input can be
 * sent, what goes out, how a failure is reported, and what happens when the listener leaves during
 * a request.
 */
#include "call_ui_harness.h"

#include "dev_log_capture.h"
#include "features/call/presentation/call_note_form_notifier.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// The note form watched the way the sheet watches it.
struct NoteFormHarness : CallUiHarness {
    // The subscription keeps one form alive between calls to `form()`, so what `fill` sets is
    // still there for `submit`. Closing it stands for closing the sheet.
    NoteFormHarness() {
        sheet = container.listen(callNoteFormProvider, [] {});
    }
    CallNoteFormNotifier& form() { return container.read(callNoteFormProvider); }
    void fill(const QString& title, const QString& description) {
        form().setTitle(title);
        form().setDescription(description);
    }
    ProviderSubscription sheet;
};

QJsonObject createdNote() {
    return {{"data", QJsonObject{{"id", 41}, {"title", "Follow up"}, {"context", "Call back"}}}};
}

} // namespace

TEST(CallNoteForm, CanSubmitOnlyWithATitleAndADescription) {
    struct Case {
        const char* title;
        const char* description;
        bool canSubmit;
    };
    // Both fields are judged without their outer whitespace, so a title of three spaces counts as
    // empty, as does a description of blanks, a newline and a tab.
    const Case cases[] = {
        {"Follow up", "Call back on Monday", true},
        {"", "Call back on Monday", false},
        {"   ", "Call back on Monday", false},
        {"Follow up", "", false},
        {"Follow up", " \n\t ", false},
    };
    for (const Case& c : cases) {
        NoteFormHarness h;
        h.fill(c.title, c.description);
        EXPECT_EQ(h.form().state().canSubmit(), c.canSubmit) << c.title << "|" << c.description;
    }
}

TEST(CallNoteForm, PostsTheTrimmedNoteWithoutTagsAndMarksItSaved) {
    NoteFormHarness h;
    h.api.backend.onJson("POST", "/notes", 201, createdNote());
    DevLogCapture log;
    h.fill("  Follow up ", " Call back on Monday\n");
    runTask(h.form().submit());
    const QList<FakeHttpRequest> posts = h.api.backend.requestsTo("/notes", "POST");
    ASSERT_EQ(posts.size(), 1);
    // The whole object is compared, so an extra key would fail the test, and `tag_ids` has to be
    // present as an empty array.
    EXPECT_EQ(posts[0].jsonObject(), (QJsonObject{{"title", "Follow up"},
                                                  {"context", "Call back on Monday"},
                                                  {"tag_ids", QJsonArray()}}));
    EXPECT_TRUE(h.form().state().isSaved);
    EXPECT_FALSE(h.form().state().isSubmitting);
    EXPECT_TRUE(log.lines.contains("CallNoteFormNotifier: call note created"));
}

TEST(CallNoteForm, AFailureKeepsTheInputAndAnyChangeClearsTheError) {
    struct Case {
        int status;
        QJsonObject body;
        QString error;
    };
    // A message in the reply becomes the error as it stands. A 204 is a success status in HTTP but
    // brings no created note, so it counts as a failure with the fallback text.
    const Case cases[] = {
        {422, QJsonObject{{"message", "title_too_long"}}, "title_too_long"},
        {204, QJsonObject{}, "Failed to create note"},
    };
    for (const Case& c : cases) {
        NoteFormHarness h;
        h.api.backend.onJson("POST", "/notes", c.status, c.body);
        h.fill("Follow up", "Call back");
        runTask(h.form().submit());
        EXPECT_EQ(h.form().state().error, c.error);
        EXPECT_FALSE(h.form().state().isSaved);
        EXPECT_FALSE(h.form().state().isSubmitting);
        EXPECT_EQ(h.form().state().title, QStringLiteral("Follow up"));
        h.form().setTitle(QStringLiteral("Follow up!"));
        EXPECT_EQ(h.form().state().error, std::nullopt);
    }
}

TEST(CallNoteForm, ANoteStillBeingCreatedWhenTheSheetClosesIsCreatedAllTheSame) {
    NoteFormHarness h;
    QPointer<FakeHttpResponder> pending;
    h.api.backend.onDeferred(
        "POST", "/notes",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    h.fill("Follow up", "Call back");
    // The task is held instead of run to its end, so that the sheet can close while the reply is
    // outstanding.
    auto submitting = h.form().submit();
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    EXPECT_TRUE(h.form().state().isSubmitting);
    // While one runs, a second submit sends nothing.
    runTask(h.form().submit());
    h.sheet.close();
    h.settle();
    // The form's state is gone at this point, yet the submit already under way must still finish
    // once the reply comes.
    EXPECT_FALSE(h.container.exists(callNoteFormProvider));
    pending->send(FakeHttpReply::json(201, createdNote()));
    runTask(std::move(submitting));
    // One post in total shows both that the second submit was ignored and that closing the sheet
    // did not cause a resend.
    EXPECT_EQ(h.api.backend.requestsTo("/notes", "POST").size(), 1);
    // The next opening starts empty.
    auto reopened = h.container.listen(callNoteFormProvider, [] {});
    EXPECT_EQ(h.form().state(), CallNoteFormState{});
}
