/*
 * Drives the comment panel, its side sheet and its history sheet through real clicks, key presses
 * and accessibility calls against thread data served by a test world. Each test builds a world,
 * waits for the thread to load, opens the sheet where it needs one, and then compares what the
 * widgets show with the composer state. That state lives in the world's container, so a draft
 * typed in the panel can reappear in the sheet's inline composer. Loading and opening finish
 * through the event loop, so every wait has to come before the checks that depend on it.
 */
#include "record_comment_world.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "features/request_ticket/presentation/providers/record_comment_composer_notifier.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_list.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_composer.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_look.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_panel.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_side_sheet.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using record_comment_sheet::CommentSheet;
using record_comment_sheet::HistorySheet;
using record_comment_sheet::ThreadView;

namespace {

// The world with the panel placed and its thread loaded.
struct PanelWorld : RecordCommentWorld {
    // The fixture goes to the base first, because the panel is built from the container and thread
    // that the base holds. The panel is placed before the wait, and one more event pass lets it
    // react to the loaded value.
    explicit PanelWorld(bool preview, const QString& fixture = QStringLiteral("panel_thread.json"))
        : RecordCommentWorld(fixture) {
        panel = new RecordCommentPanel(*container, thread, preview);
        place(panel);
        spinUntil(
            [this] { return container->read(recordCommentsProvider(thread)).state().hasValue(); });
        QApplication::processEvents();
    }
    // Looks the sheet up again on each turn, since it appears some time after the call, and counts
    // it as open only once loading is over and at least one card exists. Returns null if no sheet
    // was found, which is why callers assert on the result first.
    CommentSheet* openSheet() {
        showRecordCommentSideSheet(home, *container, thread);
        CommentSheet* sheet = nullptr;
        spinUntil([&] {
            sheet = navigator->findChild<CommentSheet*>();
            return sheet && !sheet->isLoading() && sheet->threadView()->cardCount() > 0;
        });
        if (sheet) {
            // Requests a paint and lets it run, so that a test measures or clicks a view that has
            // already been drawn.
            sheet->threadView()->viewport()->update();
            QApplication::processEvents();
        }
        return sheet;
    }
    // Closes through the header's own button, so whatever the sheet does on closing runs as it
    // would for a user. It waits until the navigator no longer has the sheet as a child; treat the
    // pointer passed in, and any view taken from it, as dangling afterwards.
    void closeSheet(CommentSheet* sheet) {
        // The cast is unchecked and relies on the sheet's header being a SheetHeader.
        auto* header = static_cast<record_comment_pieces::SheetHeader*>(sheet->header());
        QTest::mouseClick(header->closeButton(), Qt::LeftButton);
        spinUntil([this] { return navigator->findChild<CommentSheet*>() == nullptr; });
        QApplication::processEvents();
    }
    // Finds the link by comment id and visible label, so a relabelled link has to be changed here
    // too. The point is in viewport coordinates, hence the click on the viewport and not on the
    // view. The ASSERT needs a void function and leaves only this helper: the calling test carries
    // on after a failure.
    void clickLink(ThreadView* view, const QString& id, const QString& label) {
        const std::optional<QPoint> at = view->linkCentre(id, label);
        ASSERT_TRUE(at.has_value()) << id.toStdString() << " " << label.toStdString();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *at);
        QApplication::processEvents();
    }
    RecordCommentPanel* panel = nullptr;
};

// Unchecked cast: pass only widgets that are LinkAction objects, as the count links are.
QString linkText(QWidget* link) {
    return static_cast<record_comment_pieces::LinkAction*>(link)->text();
}

} // namespace

// The fixture has two top-level comments, and the first has three direct replies, so the count is
// 2 + 3 = 5. The reply to a reply, n-1, is not counted. The row writes a small "comments" while
// the sheet and the preview card write "Comments", and the comparisons are case sensitive.
TEST(RecordCommentPanel, EveryCountReadsTheCommentsAndTheirDirectReplies) {
    PanelWorld row(false);
    ASSERT_NE(row.panel->countRow(), nullptr);
    EXPECT_EQ(row.panel->previewCard(), nullptr);
    ASSERT_TRUE(spinUntil([&] { return row.panel->countRow()->count() == 5; }));
    EXPECT_EQ(linkText(row.panel->countRow()->countLink()), "5 comments");
    CommentSheet* sheet = row.openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->subtitle(), "5 Comments");

    PanelWorld preview(true);
    ASSERT_NE(preview.panel->previewCard(), nullptr);
    ASSERT_TRUE(spinUntil([&] { return preview.panel->previewCard()->countLink() != nullptr; }));
    EXPECT_EQ(linkText(preview.panel->previewCard()->countLink()), "5 Comments");
}

// A deleted comment is still eligible for the preview: in the first fixture c-2 comes last, so the
// card shows the placeholder text and offers no actions, and does not fall back to c-1.
TEST(RecordCommentPanel, ThePreviewShowsTheLastTopLevelCommentLiterally) {
    struct Case {
        const char* fixture;
        QString id;
        QString body;
        QStringList actions;
    };
    const Case cases[] = {
        {"panel_thread.json", "c-2", "This comment was deleted", {}},
        {"panel_one_reply.json", "o-3", "The latest word", {"Reply"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        PanelWorld w(true, QString::fromLatin1(c.fixture));
        RecordCommentPreviewCard* card = w.panel->previewCard();
        // The previewed id stays empty until the card has a comment to show, so it serves as the
        // signal that the checks below can start.
        ASSERT_TRUE(spinUntil([&] { return !card->previewedId().isEmpty(); }));
        EXPECT_EQ(card->previewedId(), c.id);
        EXPECT_EQ(card->bodyText(), c.body);
        EXPECT_EQ(card->bodyLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(card->actionLabels(), c.actions);
    }
    // Markup in a comment stays text everywhere it is shown.
    RecordCommentWorld markup;
    // The thread is replaced before the panel exists, so the panel's first load already sees it.
    // The comment is the reader's own and has one edit, which is what brings "Edit" and "Edit
    // History" next to "Reply".
    markup.threadJson = QJsonObject{{"data", QJsonArray{QJsonObject{
                                                 {"id", "m-1"},
                                                 {"content", "<b>bold</b> <i>not</i>"},
                                                 {"author_name", "<u>Aye</u>"},
                                                 {"is_mine", true},
                                                 {"edit_count", 1},
                                             }}}};
    auto* panel = new RecordCommentPanel(*markup.container, markup.thread, true);
    markup.place(panel);
    ASSERT_TRUE(spinUntil([&] { return !panel->previewCard()->previewedId().isEmpty(); }));
    EXPECT_EQ(panel->previewCard()->bodyText(), "<b>bold</b> <i>not</i>");
    EXPECT_EQ(panel->previewCard()->actionLabels(), (QStringList{"Reply", "Edit", "Edit History"}));
    // Counting the matches keeps the loop from passing when it finds nothing to check. Just the
    // author name and the content contain a "<", so exactly two labels must have been compared.
    int literal = 0;
    for (const QLabel* label : panel->previewCard()->findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1Char('<'))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            ++literal;
        }
    }
    EXPECT_EQ(literal, 2) << "the name and the text";
}

TEST(RecordCommentSheet, CardsCollapseTheirRepliesAndOfferOnlyWhatEachCommentAllows) {
    PanelWorld w(false);
    CommentSheet* sheet = w.openSheet();
    ASSERT_NE(sheet, nullptr);
    ThreadView* view = sheet->threadView();
    // A card stands for a top-level comment together with its replies, so five counted comments
    // give two cards.
    ASSERT_EQ(view->cardCount(), 2);

    // Three replies wait behind the link; the reply of a reply is never shown.
    EXPECT_EQ(view->card(0).shownReplyCount(), 0);
    EXPECT_EQ(view->linkLabels("c-1"),
              (QStringList{"Reply", "Edit", "Edit History", "View 3 Replies"}));
    // Opening the replies also removes this link: the table below expects c-1 to have three links
    // left, where there were four.
    w.clickLink(view, "c-1", "View 3 Replies");
    EXPECT_EQ(view->card(0).shownReplyCount(), 3);
    EXPECT_TRUE(view->card(0).expanded);
    EXPECT_EQ(view->cardOf("n-1"), -1);

    // What one comment shows, whether it is a top-level comment or a reply. The body is optional
    // because a comment without text has no text line at all, which is not the same as an empty
    // one.
    struct Row {
        QString id;
        QString header;
        std::optional<QString> body;
        bool italic;
        QStringList links;
    };
    // A reply's header is its author, the U+203A mark with two spaces on each side, then the
    // author of the comment it answers. In r-3 both names are equal because the author answered
    // their own comment, and the header still spells out both.
    const Row rows[] = {
        {"c-1",
         "Aye Chan",
         QStringLiteral("Quote <b>attached</b> & signed"),
         false,
         {"Reply", "Edit", "Edit History"}},
        {"r-1", "Min Thu  \u203A  Aye Chan", QStringLiteral("Looks fine"), false, {"Reply"}},
        {"r-3", "Aye Chan  \u203A  Aye Chan", QStringLiteral("Ordered"), false, {"Reply", "Edit"}},
        {"c-2", "Min Thu", QStringLiteral("This comment was deleted"), true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        EXPECT_EQ(view->headerText(row.id), row.header);
        EXPECT_EQ(view->bodyText(row.id), row.body);
        EXPECT_EQ(view->bodyIsItalic(row.id), row.italic);
        EXPECT_EQ(view->linkLabels(row.id), row.links);
    }
    // The deleted comment keeps its file.
    view->linkCentre("c-2", QString());
    QApplication::processEvents();
    ASSERT_NE(view->attachmentsOf("c-2"), nullptr);
    EXPECT_EQ(view->attachmentsOf("c-2")->tiles().size(), 1);

    // Texts are selectable and copied as shown.
    view->selectTextOf("c-1");
    view->setFocus();
    // The copy goes through the key handler, and the tags must reach the clipboard as typed
    // characters, not turned into bold text.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Quote <b>attached</b> & signed");
}

// A lone reply is shown without a link to open it, so the collapsed state starts at more than one
// reply. Here o-1 has only a file, and o-2 is its single reply.
TEST(RecordCommentSheet, OneReplyShowsAtOnceAndAFileAloneShowsNoTextLine) {
    PanelWorld w(false, QStringLiteral("panel_one_reply.json"));
    CommentSheet* sheet = w.openSheet();
    ASSERT_NE(sheet, nullptr);
    ThreadView* view = sheet->threadView();
    EXPECT_EQ(view->card(0).shownReplyCount(), 1);
    EXPECT_FALSE(view->linkLabels("o-1").contains("View 1 Replies"));
    // Compared with nullopt and not with an empty string, so a blank text line would fail this.
    EXPECT_EQ(view->bodyText("o-1"), std::nullopt);
    EXPECT_EQ(view->bodyText("o-2"), "Received");
    ASSERT_NE(view->attachmentsOf("o-1"), nullptr);
}

// One draft, two places to show it: while a reply is under way the panel gives up its composer and
// the sheet shows one under the answered comment. Closing the sheet ends the reply but keeps the
// draft, unlike closing during an edit.
TEST(RecordCommentSheet, AReplyMovesTheComposerUnderTheCommentUntilTheSheetCloses) {
    PanelWorld w(false);
    // Words typed into the panel's composer before the reply.
    RecordCommentComposer* panelComposer = w.panel->composer();
    ASSERT_NE(panelComposer, nullptr);
    panelComposer->editor()->editor()->setFocus();
    QTest::keyClicks(panelComposer->editor()->editor(), QStringLiteral("kept words"));
    // Confirms that the keystrokes reached the shared state. Without this, the later checks for
    // the same words could fail for a reason unrelated to the move.
    ASSERT_EQ(w.composer().state().draft, "kept words");

    CommentSheet* sheet = w.openSheet();
    ASSERT_NE(sheet, nullptr);
    ThreadView* view = sheet->threadView();
    EXPECT_EQ(view->inlineComposer(), nullptr);
    EXPECT_EQ(view->linkLabels("c-2"), QStringList{}) << "a deleted comment offers no reply";
    // The replies have to be opened first, as r-1 has no link to click while they are collapsed.
    w.clickLink(view, "c-1", "View 3 Replies");
    w.clickLink(view, "r-1", "Reply");
    ASSERT_NE(view->inlineComposer(), nullptr);
    EXPECT_EQ(view->composerHostId(), "r-1");
    // The panelComposer pointer taken earlier must not be used from here on. The panel is asked
    // for its composer again after the sheet closes.
    EXPECT_EQ(w.panel->composer(), nullptr) << "hidden while it replies";
    ASSERT_NE(view->inlineComposer()->replyBanner(), nullptr);
    EXPECT_EQ(view->inlineComposer()->replyBanner()->text(), "Replying to Min Thu");
    EXPECT_EQ(view->inlineComposer()->controller()->plainText().trimmed(), "kept words")
        << "the editor shows what Comment would send";

    w.closeSheet(sheet);
    EXPECT_FALSE(w.composer().state().isReplying());
    ASSERT_NE(w.panel->composer(), nullptr);
    EXPECT_EQ(w.panel->composer()->controller()->plainText().trimmed(), "kept words");
    EXPECT_EQ(w.composer().state().draft, "kept words");
}

// An edit fills the composer with the comment's existing text, so nothing in it counts as a new
// draft worth keeping. Closing therefore clears the draft and also the upload queue, including a
// file that was staged before the edit began.
TEST(RecordCommentSheet, ClosingDuringAnEditDropsTheEditTheDraftAndTheStagedFiles) {
    PanelWorld w(true);
    w.stageFile(QStringLiteral("staged.pdf"));
    ASSERT_EQ(w.composer().state().attachments.size(), 1);
    RecordCommentPreviewCard* card = w.panel->previewCard();
    ASSERT_TRUE(spinUntil([&] { return !card->previewedId().isEmpty(); }));

    // The preview's own comment is deleted: edit the first one from the sheet instead.
    CommentSheet* sheet = w.openSheet();
    ASSERT_NE(sheet, nullptr);
    w.clickLink(sheet->threadView(), "c-1", "Edit");
    ASSERT_TRUE(w.composer().state().isEditing());
    RecordCommentComposer* inline_ = sheet->threadView()->inlineComposer();
    ASSERT_NE(inline_, nullptr);
    EXPECT_EQ(inline_->controller()->plainText().trimmed(), "Quote <b>attached</b> & signed");
    // The staged file is still pending at this point, yet the composer shows no upload preview
    // while it edits.
    EXPECT_EQ(inline_->uploadPreview(), nullptr);

    w.closeSheet(sheet);
    // The reference is taken after the sheet has closed, so it reads the state that the closing
    // left behind.
    const RecordCommentComposerState& state = w.composer().state();
    EXPECT_FALSE(state.isEditing());
    EXPECT_EQ(state.draft, "");
    EXPECT_TRUE(w.queue().state().files.isEmpty());
    ASSERT_NE(w.panel->composer(), nullptr);
}

TEST(RecordCommentSheet, TheHistorySheetKeepsOnlyThisCommentsChanges) {
    PanelWorld w(false);
    CommentSheet* sheet = w.openSheet();
    ASSERT_NE(sheet, nullptr);
    w.clickLink(sheet->threadView(), "c-1", "Edit History");
    HistorySheet* history = nullptr;
    // Waits for loading to end as well as for the sheet to appear, because the subtitle and the
    // contents depend on the fetched changes.
    ASSERT_TRUE(spinUntil([&] {
        history = w.navigator->findChild<HistorySheet*>();
        return history && !history->isLoading();
    }));
    EXPECT_EQ(history->subtitle(), "3 Updates");
    // The versions are compared in order, and the last one equals the text c-1 has now.
    EXPECT_EQ(history->shownContents(), (QStringList{"Quote attached", "Quote <b>attached</b>",
                                                     "Quote <b>attached</b> & signed"}));
    for (const QLabel* label : history->findChildren<QLabel*>()) {
        if (label->text().contains("<b>")) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
}

TEST(RecordCommentPanel, APreviewOfALongCommentStopsAtThreeLinesWithAnEllipsis) {
    RecordCommentWorld w;
    // The sentence with its trailing space is 45 characters, so twelve of them make 540. Three
    // lines would have to hold 180 characters each to fit it, far more than a 420 pixel wide panel
    // has room for, so the text must be cut.
    const QString words =
        QStringLiteral("The second batch of desks moves to Thursday. ").repeated(12);
    w.threadJson = QJsonObject{
        {"data",
         QJsonArray{QJsonObject{{"id", "l-1"}, {"content", words}, {"author_name", "Su"}}}}};
    auto* panel = new RecordCommentPanel(*w.container, w.thread, true);
    w.place(panel, 420);
    ASSERT_TRUE(spinUntil([&] { return !panel->previewCard()->previewedId().isEmpty(); }));
    QApplication::processEvents();
    QLabel* body = panel->previewCard()->bodyLabel();
    // The card keeps the full text and shortens only what the label displays, so bodyText and the
    // label's own text differ here.
    EXPECT_EQ(panel->previewCard()->bodyText(), words);
    EXPECT_TRUE(body->text().endsWith(QChar(0x2026))) << body->text().toStdString();
    // Measures the height at the label's real width. The 4 pixels allow for rounding and are too
    // few to admit a fourth line: with a line spacing of 16 the limit is 52, while four lines need
    // 64.
    EXPECT_LE(body->heightForWidth(body->width()), body->fontMetrics().lineSpacing() * 3 + 4);
}

// The layout counter only grows, so the test works with differences: it notes the count after the
// first layout and subtracts it after the resize and again after the scroll.
TEST(RecordCommentSheet, AResizeLaysOutOnlyTheCardsInViewAndTheRestWhenTheyScrollIn) {
    RecordCommentWorld w;
    QJsonArray rows;
    for (int i = 0; i < 60; ++i) {
        rows.append(
            QJsonObject{{"id", QStringLiteral("c-%1").arg(i)},
                        {"content", QStringLiteral("Comment number %1 with a few words").arg(i)},
                        {"author_name", "Min Thu"}});
    }
    w.threadJson = QJsonObject{{"data", rows}};
    // Nothing else listens to the thread here, since no panel is placed. The subscription is kept
    // in a named variable so that it lasts until the end of the test.
    const ProviderSubscription held = w.container->listen(recordCommentsProvider(w.thread), [] {});
    ASSERT_TRUE(spinUntil(
        [&] { return w.container->read(recordCommentsProvider(w.thread)).state().hasValue(); }));
    auto* view = new ThreadView(*w.container, w.thread);
    view->setParent(w.home);
    view->resize(688, 400);
    view->show();
    view->setComments(w.container->read(recordCommentsProvider(w.thread)).state().value());
    QApplication::processEvents();
    const int first = view->layoutCount();
    // Every card once; those in view again when the scroll bar came and narrowed the view.
    EXPECT_GE(first, 60);
    // Sixty layouts are the first pass, which leaves room for at most 14 repeats by the cards in
    // view. Laying out the whole list twice would give 120.
    EXPECT_LT(first, 75);

    view->resize(520, 400);
    QApplication::processEvents();
    const int relaid = view->layoutCount() - first;
    EXPECT_GT(relaid, 0);
    EXPECT_LT(relaid, 15) << "only the cards in view";
    for (int i = 0; i < view->cardCount(); ++i) {
        // A card remembers the width it was last laid out for, so one that was skipped still
        // carries the old width and does not match the current one.
        const bool inView = view->card(i).laidWidth == view->cardWidth();
        // The view is still scrolled to the top, so the cards laid out again must be the first
        // ones without a gap. If the counter rose by 7, cards 0 to 6 match and 7 to 59 do not. A
        // card laid out twice would raise the counter above the number of matching cards and fail
        // here.
        EXPECT_EQ(inView, i < relaid) << i;
    }

    // Jumps straight to the end, so the cards in between never come into view. The last card must
    // now be up to date, while the total since the resize stays below 60.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(view->card(view->cardCount() - 1).laidWidth, view->cardWidth());
    EXPECT_LT(view->layoutCount() - first, 60);
}

namespace {

// Every interface under `root`, depth first, as a screen reader walks it.
void walkTree(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& out) {
    if (!root) {
        return;
    }
    out.push_back(root);
    for (int i = 0; i < root->childCount(); ++i) {
        walkTree(root->child(i), out);
    }
}

std::vector<QAccessibleInterface*> treeOf(QWidget* widget) {
    std::vector<QAccessibleInterface*> all;
    walkTree(QAccessible::queryAccessibleInterface(widget), all);
    return all;
}

// Returns the first match in reading order, or null. A prefix is enough to pick a row without
// repeating its whole text. The tree is walked anew on each call, so call it again after an action
// that adds or removes rows, and do not rely on an earlier result.
QAccessibleInterface* itemNamed(QWidget* root, QAccessible::Role role, const QString& prefix) {
    for (QAccessibleInterface* each : treeOf(root)) {
        if (each->role() == role && each->text(QAccessible::Name).startsWith(prefix)) {
            return each;
        }
    }
    return nullptr;
}

} // namespace

TEST(RecordCommentSheet, ScreenReadersReadEveryCommentAndActOnItsLinks) {
    PanelWorld w(false);
    CommentSheet* sheet = w.openSheet();
    ASSERT_NE(sheet, nullptr);
    ThreadView* view = sheet->threadView();

    // The panel's editor is named by what its placeholder asks for.
    QAccessibleInterface* editor =
        itemNamed(w.panel, QAccessible::EditableText, QStringLiteral("Write a comment..."));
    ASSERT_NE(editor, nullptr);
    // Checks that the name belongs to the editor widget itself and not to a wrapper around it.
    EXPECT_EQ(editor->object(), w.panel->composer()->editor()->editor());

    struct Row {
        QString name;
        QStringList actions;
    };
    // A row's name is its header, a colon and its body, and its actions are its links in the order
    // shown. The deleted comment still has a row and an action interface, just with an empty list.
    const Row collapsed[] = {
        {"Aye Chan: Quote <b>attached</b> & signed",
         {"Reply", "Edit", "Edit History", "View 3 Replies"}},
        {"Min Thu: This comment was deleted", {}},
    };
    for (const Row& row : collapsed) {
        SCOPED_TRACE(row.name.toStdString());
        QAccessibleInterface* item = itemNamed(view, QAccessible::ListItem, row.name);
        ASSERT_NE(item, nullptr);
        // The lookup matched only the beginning of the name; this makes sure that nothing follows
        // it.
        EXPECT_EQ(item->text(QAccessible::Name), row.name);
        ASSERT_NE(item->actionInterface(), nullptr);
        EXPECT_EQ(item->actionInterface()->actionNames(), row.actions);
        // Accessible rectangles are in screen coordinates, so the corner is mapped into the
        // viewport before the two are compared.
        EXPECT_TRUE(view->viewport()->rect().intersects(
            QRect(view->viewport()->mapFromGlobal(item->rect().topLeft()), item->rect().size())));
    }

    // The replies open by the action, then the first one is answered by its "Reply".
    itemNamed(view, QAccessible::ListItem, "Aye Chan: Quote")
        ->actionInterface()
        ->doAction("View 3 Replies");
    QApplication::processEvents();
    // This row did not exist before the replies were opened. The prefix stops before the body, and
    // r-1 is the first row that fits it.
    QAccessibleInterface* reply =
        itemNamed(view, QAccessible::ListItem, "Min Thu  \u203A  Aye Chan");
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->text(QAccessible::Name), "Min Thu  \u203A  Aye Chan: Looks fine");
    EXPECT_EQ(reply->actionInterface()->actionNames(), QStringList{"Reply"});
    reply->actionInterface()->doAction("Reply");
    QApplication::processEvents();
    ASSERT_NE(view->inlineComposer(), nullptr);
    EXPECT_EQ(view->composerHostId(), "r-1");
    // Besides the place of the composer, the shared state must name r-1, because that is the
    // comment being answered.
    EXPECT_EQ(w.composer().state().replyingTo->id, "r-1");
    // The inline composer is in the tree too, its editor named.
    QAccessibleInterface* inlineEditor =
        itemNamed(view, QAccessible::EditableText, QStringLiteral("Write a comment..."));
    ASSERT_NE(inlineEditor, nullptr);
    EXPECT_EQ(inlineEditor->object(), view->inlineComposer()->editor()->editor());
}

TEST(RecordCommentSheet, TabStepsThroughTheLinksAndEnterPressesTheFocusedOne) {
    PanelWorld w(false);
    CommentSheet* sheet = w.openSheet();
    ASSERT_NE(sheet, nullptr);
    ThreadView* view = sheet->threadView();
    // A widget reports focus only in an active window, so the window is activated before the view
    // takes focus.
    view->window()->activateWindow();
    view->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(view->hasFocus());

    // Each stop, the one after it, and the row screen readers hear focused.
    struct Stop {
        QString link;
        QString row;
    };
    const Stop stops[] = {
        {"Reply", "Aye Chan: Quote"},
        {"Edit", "Aye Chan: Quote"},
        {"Edit History", "Aye Chan: Quote"},
        {"View 3 Replies", "Aye Chan: Quote"},
    };
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
    for (std::size_t i = 0; i < std::size(stops); ++i) {
        SCOPED_TRACE(stops[i].link.toStdString());
        // Arriving by Tab already puts the focus on the first link, so the first round presses no
        // key.
        if (i > 0) {
            QTest::keyClick(view, Qt::Key_Tab);
        }
        EXPECT_TRUE(view->hasFocus());
        EXPECT_EQ(view->focusedLinkLabel(), stops[i].link);
        // The view keeps the real keyboard focus throughout, and the focused link is something it
        // tracks itself. Screen readers learn of it through focusChild, which gives the row, while
        // the description begins with the link's label.
        QAccessibleInterface* focused = face->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->text(QAccessible::Name).startsWith(stops[i].row));
        EXPECT_TRUE(focused->state().focused);
        EXPECT_TRUE(focused->text(QAccessible::Description).startsWith(stops[i].link));
    }
    // Enter opens the replies and the focus lands on the first reply's "Reply".
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->card(0).shownReplyCount(), 3);
    EXPECT_EQ(view->focusedLinkLabel(), "Reply");
    // The pair is the card and the body within it, where 0 is the comment itself and 1 is its
    // first reply. The pressed link disappears when the replies open, so the focus has to move on
    // to the next link.
    EXPECT_EQ(view->focusedBody(), (std::pair{0, 1}));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(view->composerHostId(), "r-1");
    // Shift+Tab walks back.
    view->setFocus(Qt::OtherFocusReason);
    // The view is given focus again because a composer has just opened inside it, and the focused
    // link is kept. One step back from r-1 reaches the last link of c-1, which is "Edit History"
    // now that "View 3 Replies" is gone.
    QTest::keyClick(view, Qt::Key_Backtab);
    EXPECT_EQ(view->focusedBody(), (std::pair{0, 0}));
    EXPECT_EQ(view->focusedLinkLabel(), "Edit History");
}
