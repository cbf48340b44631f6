#include "bubble_content_fixture.h"

#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString longText() {
    QStringList lines;
    for (int i = 0; i < 20; ++i) {
        lines << QStringLiteral("line %1 of a long message body").arg(i);
    }
    return lines.join(u'\n');
}

class BubbleTextTest : public BubbleContentTest {};

TEST_F(BubbleTextTest, LongBodyIsClampedBehindItsOwnToggleKeptPerMessageId) {
    auto* content = show(paramsFor(textMessage(longText())));
    auto* body = qobject_cast<CollapsibleMessageBody*>(content->collapsibleBody());
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isLong());
    EXPECT_FALSE(body->isExpanded());
    EXPECT_EQ(body->toggle()->text(), QStringLiteral("See More"));
    EXPECT_EQ(content->seeMoreLabel(), nullptr);
    const int clamped = body->heightForWidth(360);

    click(body->toggle());
    EXPECT_TRUE(container->read(expandedMessageIdsProvider).state().contains(QStringLiteral("m1")));
    EXPECT_TRUE(body->isExpanded());
    EXPECT_EQ(body->toggle()->text(), QStringLiteral("See Less"));
    EXPECT_GT(body->heightForWidth(360), clamped);

    // A short body shows whole, without a toggle.
    auto* shortOne = show(paramsFor(textMessage(QStringLiteral("hi"), QStringLiteral("m2"))));
    auto* shortBody = qobject_cast<CollapsibleMessageBody*>(shortOne->collapsibleBody());
    ASSERT_NE(shortBody, nullptr);
    EXPECT_FALSE(shortBody->isLong());
    EXPECT_TRUE(!shortBody->toggle() || !shortBody->toggle()->isVisible());
}

TEST_F(BubbleTextTest, ServerShortenedMessageHasOnlySeeMoreWhichIsInertWithoutHandler) {
    ChatMessage message = textMessage(longText());
    message.seeMore = true;

    auto* inert = show(paramsFor(message));
    EXPECT_EQ(inert->collapsibleBody(), nullptr);
    ASSERT_NE(inert->seeMoreLabel(), nullptr);
    EXPECT_EQ(inert->seeMoreLabel()->text(), QStringLiteral("See More"));
    click(inert->seeMoreLabel());
    EXPECT_TRUE(container->read(expandedMessageIdsProvider).state().isEmpty());

    int asked = 0;
    auto params = paramsFor(message);
    params.onSeeMore = [&asked] { ++asked; };
    auto* live = show(params);
    click(live->seeMoreLabel());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(container->read(expandedMessageIdsProvider).state().contains(QStringLiteral("m1")));
}

// Only text messages are edited inline: a caption of another kind keeps Copy and text.
TEST_F(BubbleTextTest, CopyAndTextFollowEditingKindAndPermission) {
    struct Case {
        const char* name;
        MessageType type;
        bool editing;
        bool allowCopy;
        bool copy;
        bool text;
        bool editor;
    };
    const Case cases[] = {
        {"text being edited", MessageType::text, true, true, false, false, true},
        {"image caption while editing", MessageType::image, true, true, true, true, false},
        {"text at rest", MessageType::text, false, true, true, true, false},
        {"copy not allowed", MessageType::text, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatMessage message = textMessage(QStringLiteral("caption"));
        message.messageType = c.type;
        if (c.type == MessageType::image) {
            message.attachments << attachment(QStringLiteral("a1"), AttachmentType::image,
                                              QStringLiteral("p.png"));
        }
        auto params = paramsFor(message);
        params.isEditing = c.editing;
        params.allowCopy = c.allowCopy;
        auto* content = show(params);
        EXPECT_EQ(content->copyButton() != nullptr, c.copy);
        if (CopyActionButton* copy = content->copyButton()) {
            // At the right end of the caption's column, in a row of its own height.
            QWidget* section = copy->parentWidget();
            const QRect column = section->contentsRect();
            EXPECT_EQ(copy->geometry().right(), column.right());
            EXPECT_EQ(copy->size(), copy->sizeHint());
            // The rest of its row is not the button.
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            passToastRepeatWindow();
            QTest::mouseClick(section, Qt::LeftButton, {},
                              QPoint(column.left() + 5, copy->geometry().center().y()));
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            QTest::mouseClick(copy, Qt::LeftButton);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("caption"));
        }
        EXPECT_EQ(content->textContent() != nullptr, c.text);
        EXPECT_EQ(content->editField() != nullptr, c.editor);
        delete content;
    }
}

// Until the pointer comes, the caption's copy button is drawn by the content in the
// button's own resting pixels; the control itself comes with the pointer, in its place.
TEST_F(BubbleTextTest, TheCopyButtonIsDrawnAtRestAndMadeWhenThePointerComes) {
    auto* content = show(paramsFor(textMessage(QStringLiteral("caption"))));
    ASSERT_FALSE(content->findChild<CopyActionButton*>());
    const QImage drawn = content->grab().toImage();

    QEnterEvent enter(QPointF(5, 5), content->mapToGlobal(QPointF(5, 5)),
                      content->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(content, &enter);
    auto* copy = content->findChild<CopyActionButton*>();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(content->copyButton(), copy);
    EXPECT_EQ(copy->geometry().right(), content->contentsRect().right());
    EXPECT_EQ(content->grab().toImage(), drawn);
    delete content;
}

TEST_F(BubbleTextTest, EnterInTheInlineEditorBreaksTheLineInsteadOfSubmitting) {
    int submitted = 0;
    auto params = paramsFor(textMessage(QStringLiteral("ab")));
    params.onSubmitEdit = [&submitted](const QString&) { ++submitted; };
    auto* content = show(params);
    params.isEditing = true;
    content->setInputs(params, true, {});
    QPlainTextEdit* field = content->editField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("ab"));
    field->setFocus();

    QTextCursor cursor = field->textCursor();
    cursor.setPosition(1);
    field->setTextCursor(cursor);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(field->textCursor().position(), 2);

    // The keypad's Enter replaces a selection.
    cursor = field->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("\n\nb"));
    EXPECT_EQ(submitted, 0);
}

TEST_F(BubbleTextTest, EnterReplacesTheSelectionOrAppendsWhereTheCaretWasLeft) {
    const struct {
        const char* name;
        int anchor; // -1: the caret as the editor left it (at the end)
        int position;
        QString text;
        int caret;
    } cases[] = {
        {"two middle characters selected", 1, 3, QStringLiteral("a\nd"), 2},
        {"selected backwards", 3, 1, QStringLiteral("a\nd"), 2},
        {"caret at the start", 0, 0, QStringLiteral("\nabcd"), 1},
        {"untouched field", -1, -1, QStringLiteral("abcd\n"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto params = paramsFor(textMessage(QStringLiteral("abcd")));
        auto* content = show(params);
        params.isEditing = true;
        content->setInputs(params, true, {});
        QPlainTextEdit* field = content->editField();
        ASSERT_NE(field, nullptr);
        field->setFocus();
        if (c.anchor >= 0) {
            QTextCursor cursor = field->textCursor();
            cursor.setPosition(c.anchor);
            cursor.setPosition(c.position, QTextCursor::KeepAnchor);
            field->setTextCursor(cursor);
        }
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->toPlainText(), c.text);
        EXPECT_EQ(field->textCursor().position(), c.caret);
        EXPECT_FALSE(field->textCursor().hasSelection());
        delete content;
    }
}

TEST(BubbleMentionRoundTrip, DisplayFormsAndBackToTokens) {
    const struct {
        const char* name;
        QString content;
        QString shown;
        QString edited;   // the field after the user's change
        QString restored; // what the submit hands on
    } cases[] = {
        {"member", QStringLiteral("hi @[Ann](u3)"), QStringLiteral("hi @Ann"),
         QStringLiteral("hi @Ann!"), QStringLiteral("hi @[Ann](u3)!")},
        {"keyword", QStringLiteral("#[Budget](k1) soon"), QStringLiteral("#Budget soon"),
         QStringLiteral("#Budget now"), QStringLiteral("#[Budget](k1) now")},
        {"in a delta", QStringLiteral("[{\"insert\":\"ask @[Ann](u3)\\n\"}]"),
         QStringLiteral("ask @Ann"), QStringLiteral("ask @Ann"), QStringLiteral("ask @[Ann](u3)")},
        {"a later token of the same name wins", QStringLiteral("@[Ann](u3) @[Ann](u9)"),
         QStringLiteral("@Ann @Ann"), QStringLiteral("@Ann"), QStringLiteral("@[Ann](u9)")},
        {"no mention", QStringLiteral("plain"), QStringLiteral("plain"),
         QStringLiteral("plain @Ann"), QStringLiteral("plain @Ann")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QString, QString> tokens;
        EXPECT_EQ(ChatReportMessageBubbleContent::editableText(c.content, tokens), c.shown);
        EXPECT_EQ(ChatReportMessageBubbleContent::restoreMentionTokens(c.edited, tokens),
                  c.restored);
    }
}

TEST_F(BubbleTextTest, UpdateRestoresMentionTokensWhenOneNameBeginsAnother) {
    const QString raw = QStringLiteral("@[Anna](u2) and @[Ann](u3) meet #[Budget](k1)");
    QStringList submitted;
    auto params = paramsFor(textMessage(raw));
    params.onSubmitEdit = [&submitted](const QString& text) { submitted << text; };
    auto* content = show(params);
    params.isEditing = true;
    content->setInputs(params, true, {});
    ASSERT_NE(content->editField(), nullptr);
    EXPECT_EQ(content->editField()->toPlainText(), QStringLiteral("@Anna and @Ann meet #Budget"));

    content->editField()->moveCursor(QTextCursor::End);
    content->editField()->insertPlainText(QStringLiteral(" with @Ann"));
    click(content->updateButton());
    ASSERT_EQ(submitted.size(), 1);
    EXPECT_EQ(submitted.first(), raw + QStringLiteral(" with @[Ann](u3)"));
}

TEST_F(BubbleTextTest, ShortenedMessageWaitsForItsFullTextBeforeEditing) {
    ChatMessage shortened = textMessage(QStringLiteral("the first part"));
    shortened.seeMore = true;
    int asked = 0;
    int submitted = 0;
    auto params = paramsFor(shortened);
    params.onSeeMore = [&asked] { ++asked; };
    params.onSubmitEdit = [&submitted](const QString&) { ++submitted; };
    auto* content = show(params);

    params.isEditing = true;
    content->setInputs(params, true, {});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(content->awaitingFullText());
    ASSERT_NE(content->updateButton(), nullptr);
    EXPECT_FALSE(content->updateButton()->isEnabled());
    click(content->updateButton());
    EXPECT_EQ(submitted, 0);

    ChatMessage full = shortened;
    full.seeMore = false;
    full.content = QStringLiteral("the first part and the rest");
    params.message = full;
    content->setInputs(params, true, {});
    EXPECT_FALSE(content->awaitingFullText());
    EXPECT_EQ(content->editField()->toPlainText(), full.content);
    EXPECT_TRUE(content->updateButton()->isEnabled());

    // Saving shows a spinner in place of Update.
    params.isSavingEdit = true;
    content->setInputs(params, true, {});
    EXPECT_TRUE(content->updateButton()->isHidden());
}

TEST_F(BubbleTextTest, CopyTakesTheShownTextAsPlainTextAndSkipsEmptyText) {
    struct Case {
        const char* name;
        QString content;
        TextTranslationView translation;
        QString copied; // empty: nothing is copied
    };
    const Case cases[] = {
        {"translation shown", QStringLiteral("hola @[Ann](u3)"),
         TextTranslationView{QStringLiteral("hello Ann"), false, false},
         QStringLiteral("hello Ann")},
        {"original shown", QStringLiteral("  hola @[Ann](u3)  "),
         TextTranslationView{QStringLiteral("hello Ann"), true, false},
         QStringLiteral("hola @Ann")},
        {"blank text", QStringLiteral("   "), TextTranslationView{}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        toasts.shown.clear();
        passToastRepeatWindow();
        auto* content = show(paramsFor(textMessage(c.content)), false, c.translation);
        content->copyMessage(c.translation);
        if (c.copied.isEmpty()) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            EXPECT_TRUE(toasts.texts().isEmpty());
        } else {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
            EXPECT_EQ(toasts.texts(), QStringList{QStringLiteral("Message copied")});
        }
        delete content;
    }
}

TEST_F(BubbleTextTest, TranslationShowsInPlaceOfTheBodyUntilTheOriginalIsAsked) {
    ChatMessage message = textMessage(QStringLiteral("hola"));
    message.seeMore = true;
    auto* content =
        show(paramsFor(message), false, TextTranslationView{QStringLiteral("hello"), false, false});
    ASSERT_NE(content->translatedText(), nullptr);
    EXPECT_EQ(content->translatedText()->text(), QStringLiteral("hello"));
    EXPECT_EQ(content->textContent(), nullptr);
    EXPECT_EQ(content->seeMoreLabel(), nullptr);

    content->setInputs(paramsFor(message), false,
                       TextTranslationView{QStringLiteral("hello"), true, false});
    EXPECT_NE(content->textContent(), nullptr);
    EXPECT_NE(content->seeMoreLabel(), nullptr);
}

} // namespace
