/*
 * Feeds synthetic key, drag and mouse events to real widgets in a shown window and checks how the
 * paste scope, the dropzone and the attachment field react. In the paste tests a FakePasteboard
 * supplies the image action, a coroutine that counts its runs and answers from a flag, and
 * PasteSetup wraps a focused line edit in a scope using that action. The clipboard holds "pasted"
 * each time, so the field's text shows whether a text paste took place. A board has to be declared
 * before its setup, because the action keeps a pointer to the board.
 */
#include "ticket_detail_fixture.h"

#include "features/file_upload/presentation/offered/attachment_upload_preview.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_attachment_field.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_label.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_paste_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroSignal>
#include <gtest/gtest.h>

using attachment_field::Dropzone;

namespace {

// What the pasteboard holds for the owner's image action, and what the action saw.
struct FakePasteboard {
    // Read after any wait on the gate, so the value at the moment of the answer counts.
    bool hasImage = false;
    // Raised before the wait, so a test can tell that a read has begun while its answer is still
    // pending.
    int imageReads = 0;
    int textPastes = 0;
    // Set: the image read waits for the timer before it answers.
    QTimer* gate = nullptr;

    // The coroutine reaches the board through the pointer captured in the lambda, also after it
    // resumes. Both the board and the stored lambda must therefore outlive a pending read.
    RequestTicketPasteScope::PasteImage imageAction() {
        return [this]() -> QCoro::Task<bool> {
            ++imageReads;
            if (gate) {
                QTimer* timer = gate;
                // Resumes on the first timeout after this point. An earlier timeout would be
                // missed, so the timer is started only once the read is under way.
                co_await qCoro(timer, &QTimer::timeout);
            }
            co_return hasImage;
        };
    }
};

// A scope around a column with one line edit, focused, in a shown window.
struct PasteSetup {
    // The field joins the column before the scope is built around it, and focus is set only after
    // the scope is placed in the window. The clipboard is shared by the whole process, so each
    // setup writes it anew and no test depends on what another left there.
    explicit PasteSetup(RequestTicketPasteScope::PasteImage image,
                        RequestTicketPasteScope::PasteText text = {}) {
        auto* column = new QWidget;
        auto* box = new QVBoxLayout(column);
        field = new QLineEdit(column);
        box->addWidget(field);
        scope = new RequestTicketPasteScope(std::move(image), std::move(text), column, s.home);
        s.place(scope, 400);
        // Keyboard focus needs an active window, so activation comes before setFocus(), and the
        // event loop then gets a turn to deliver both.
        s.navigator->activateWindow();
        field->setFocus();
        QApplication::processEvents();
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    }

    TicketDetailScreen s;
    RequestTicketPasteScope* scope = nullptr;
    // Turns null by itself when the line edit is deleted, which one test does in the middle of a
    // paste.
    QPointer<QLineEdit> field;
};

// sendEvent() delivers synchronously, through the application's event filters. Whatever the
// receiver does before its first suspension has happened when this returns, and the event can live
// on the stack.
void sendKey(QWidget* target, QEvent::Type type, Qt::KeyboardModifiers modifiers,
             bool autoRepeat = false, int key = Qt::Key_V) {
    QKeyEvent event(type, key, modifiers, QStringLiteral("v"), autoRepeat);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(RequestTicketPasteScopeTest, OnlyAFreshPressOfVWithControlOrMetaStartsAnImagePaste) {
    struct Case {
        const char* name;
        QEvent::Type type;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int key;
        bool imageAction;
        bool takesImage;
    };
    const std::vector<Case> cases = {
        {"Ctrl+V", QEvent::KeyPress, Qt::ControlModifier, false, Qt::Key_V, true, true},
        {"Meta+V", QEvent::KeyPress, Qt::MetaModifier, false, Qt::Key_V, true, true},
        {"Ctrl+Shift+V", QEvent::KeyPress, Qt::ControlModifier | Qt::ShiftModifier, false,
         Qt::Key_V, true, true},
        {"held Ctrl+V", QEvent::KeyPress, Qt::ControlModifier, true, Qt::Key_V, true, false},
        {"release of Ctrl+V", QEvent::KeyRelease, Qt::ControlModifier, false, Qt::Key_V, true,
         false},
        {"V alone", QEvent::KeyPress, Qt::NoModifier, false, Qt::Key_V, true, false},
        {"Ctrl+C", QEvent::KeyPress, Qt::ControlModifier, false, Qt::Key_C, true, false},
        {"no image action", QEvent::KeyPress, Qt::ControlModifier, false, Qt::Key_V, false, false},
    };
    // Each case gets its own board and window, so the expected count is 1 or 0 and never a running
    // total.
    for (const Case& c : cases) {
        FakePasteboard board;
        board.hasImage = true;
        PasteSetup setup(c.imageAction ? board.imageAction()
                                       : RequestTicketPasteScope::PasteImage());
        // A failure here ends the whole test, not just this case; the streamed name tells which
        // row it was.
        ASSERT_TRUE(setup.field->hasFocus()) << c.name;
        sendKey(setup.field, c.type, c.modifiers, c.autoRepeat, c.key);
        // Needs no event processing, as the count goes up before the action can suspend. This
        // holds the scope to starting the read within the key event itself.
        EXPECT_EQ(board.imageReads, c.takesImage ? 1 : 0) << c.name;
    }
}

// The text is checked straight after the key event, so the field's own paste must have run inside
// it, with no detour through a coroutine.
TEST(RequestTicketPasteScopeTest, WithoutAnImageActionTheFieldPastesAsUsual) {
    PasteSetup setup({});
    sendKey(setup.field, QEvent::KeyPress, Qt::ControlModifier);
    EXPECT_EQ(setup.field->text(), "pasted");
}

TEST(RequestTicketPasteScopeTest, AnImageOnThePasteboardIsTakenAndNoTextPasted) {
    FakePasteboard board;
    board.hasImage = true;
    PasteSetup setup(board.imageAction());
    sendKey(setup.field, QEvent::KeyPress, Qt::ControlModifier);
    // Gives a deferred text paste the chance to run, so that the empty field below means none was
    // made.
    QApplication::processEvents();
    EXPECT_EQ(board.imageReads, 1);
    EXPECT_EQ(setup.field->text(), "");
}

// hasImage stays false, so the read answers no and the text follows. The exact text matters:
// "pastedpasted" would mean the field pasted on the key press and again after the read, and an
// empty field that the key press was swallowed.
TEST(RequestTicketPasteScopeTest, TextOnlyIsPastedIntoTheFocusedFieldOnce) {
    FakePasteboard board;
    PasteSetup setup(board.imageAction());
    sendKey(setup.field, QEvent::KeyPress, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(board.imageReads, 1);
    EXPECT_EQ(setup.field->text(), "pasted");
}

// With a text action given, the scope calls it once after the read finds no image, and the field
// stays empty although the clipboard holds "pasted".
TEST(RequestTicketPasteScopeTest, AnOwnersTextActionReplacesTheFieldsPaste) {
    FakePasteboard board;
    int textActions = 0;
    PasteSetup setup(board.imageAction(), [&textActions] { ++textActions; });
    sendKey(setup.field, QEvent::KeyPress, Qt::MetaModifier);
    QApplication::processEvents();
    EXPECT_EQ(textActions, 1);
    EXPECT_EQ(setup.field->text(), "");
}

// Holds the image read open with the gate, deletes the target field, then lets the read answer
// that there is no image. The text paste that would follow has lost its target and must get
// through without touching it.
TEST(RequestTicketPasteScopeTest, AFieldDeletedWhileThePasteboardIsReadGetsNothing) {
    QTimer gate;
    gate.setSingleShot(true);
    FakePasteboard board;
    board.gate = &gate;
    PasteSetup setup(board.imageAction());
    sendKey(setup.field, QEvent::KeyPress, Qt::ControlModifier);
    EXPECT_EQ(board.imageReads, 1);
    delete setup.field.data();
    // Started only after the deletion; an earlier start could let the read finish while the field
    // still exists.
    gate.start(0);
    // A single-shot timer goes inactive when it fires, so this waits for the timeout that resumes
    // the read.
    ASSERT_TRUE(QTest::qWaitFor([&gate] { return !gate.isActive(); }));
    QApplication::processEvents();
    EXPECT_TRUE(setup.field.isNull());
}

TEST(RequestTicketPasteScopeTest, AFieldAddedLaterIsWatchedToo) {
    FakePasteboard board;
    board.hasImage = true;
    PasteSetup setup(board.imageAction());
    // Created after the scope was built, so the scope cannot rely on a list of fields taken at
    // construction.
    auto* later = new QLineEdit(setup.scope->child());
    setup.scope->child()->layout()->addWidget(later);
    later->show();
    later->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(later->hasFocus());
    sendKey(later, QEvent::KeyPress, Qt::ControlModifier);
    EXPECT_EQ(board.imageReads, 1);
    EXPECT_EQ(later->text(), "");
}

TEST(RequestTicketDropzoneTest, ADropHandsOverTheLocalFilesOnlyAndTheHoverTintFollowsTheDrag) {
    TicketDetailScreen s;
    QList<QStringList> drops;
    int picks = 0;
    auto* field = new RequestTicketAttachmentField(
        {},
        {.onPick = [&picks] { ++picks; },
         .onRemove = {},
         .onRetry = {},
         .onDrop = [&drops](const QStringList& paths) { drops.append(paths); }},
        true, s.home);
    s.place(field, 600);
    ASSERT_NE(field->label(), nullptr);
    EXPECT_EQ(field->label()->text(), "Attach File");
    EXPECT_EQ(field->preview(), nullptr);
    Dropzone* zone = field->dropzone();
    EXPECT_EQ(zone->titleLabel()->text(), "Drop your attachment here");
    EXPECT_EQ(zone->hintLabel()->text(), "or click to browse — PNG, JPG up to 5 MB");

    // Two local files with a remote one between them: the expected drop is one call with a.png and
    // b.pdf, in that order. The PDF goes through although the hint names PNG and JPG, so the
    // dropzone does not filter by type here.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a.png"), QUrl("https://files.example/remote.png"),
                  QUrl::fromLocalFile("/tmp/b.pdf")});
    const QPoint centre = zone->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(zone->isHovered());
    QDragLeaveEvent leave;
    QApplication::sendEvent(zone, &leave);
    EXPECT_FALSE(zone->isHovered());
    // Enters again so that the tint is on when the drop arrives; otherwise the check after the
    // drop would hold trivially.
    QApplication::sendEvent(zone, &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    EXPECT_FALSE(zone->isHovered());
    EXPECT_EQ(drops, (QList<QStringList>{{"/tmp/a.png", "/tmp/b.pdf"}}));

    // With no local file left, onDrop is not called at all, rather than with an empty list, so the
    // count stays at 1.
    QMimeData remoteOnly;
    remoteOnly.setUrls({QUrl("https://files.example/x.png"), QUrl("mailto:a@b.c")});
    QDropEvent remoteDrop(QPointF(centre), Qt::CopyAction, &remoteOnly, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(zone, &remoteDrop);
    EXPECT_EQ(drops.size(), 1);

    QTest::mouseClick(zone, Qt::LeftButton, {}, centre);
    EXPECT_EQ(picks, 1);
}

// The third constructor argument decides on the label: false gives a null label, where true gave
// "Attach File". The preview exists because the list holds a file, and it sits below the dropzone.
TEST(RequestTicketAttachmentFieldTest, FilesShowTheUploadPreviewAndTheSheetLeavesTheLabelOut) {
    TicketDetailScreen s;
    UploadedFile file;
    file.id = QStringLiteral("f-1");
    file.filePath = QStringLiteral("/tmp/a.pdf");
    file.fileName = QStringLiteral("a.pdf");
    auto* field = new RequestTicketAttachmentField({file}, {}, false, s.home);
    s.place(field, 600);
    EXPECT_EQ(field->label(), nullptr);
    ASSERT_NE(field->preview(), nullptr);
    EXPECT_GT(field->preview()->y(), field->dropzone()->y());
}
