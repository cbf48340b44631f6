/*
 * Checks the text part of a bubble: folding, Copy and See More, inline editing, mention tokens and
 * translations. The fixture tests show a content control, act on it through its inputs or through
 * mouse, key and accessibility events, and read the result from the control, the clipboard, the
 * toasts or expandedMessageIdsProvider. That provider keeps the opened state by message id,
 * outside the control, so a loop that opens "m1" resets it for each case. The clipboard outlives a
 * case too, so tests first put "before" in it to tell an untouched clipboard from a copy. Tests
 * that type in the editor show the message at rest and then switch it with setInputs().
 */
#include "bubble_content_fixture.h"

#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"
#include "features/conversation/presentation/widgets/bubble/message_text_element.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

namespace {

// Twenty short lines, taller than the clamp at the fixture's width, so the body has to fold.
// Explicit line breaks keep this from depending on where the font wraps.
QString longText() {
    QStringList lines;
    for (int i = 0; i < 20; ++i) {
        lines << QStringLiteral("line %1 of a long message body").arg(i);
    }
    return lines.join(u'\n');
}

class BubbleTextTest : public BubbleContentTest {};

// Goes through folded, opened and folded again on one control. Folded text is painted by the
// content itself, with foldToggle() under it; opened text lives in a separate body control that
// has its own toggle. At each step the accessors of the other form must be null.
TEST_F(BubbleTextTest, LongBodyIsClampedBehindItsOwnToggleKeptPerMessageId) {
    auto* content = show(paramsFor(textMessage(longText())));
    // Folded: painted by the content, its "See More" under the clamp.
    EXPECT_EQ(content->collapsibleBody(), nullptr);
    ASSERT_NE(content->textElement(), nullptr);
    EXPECT_TRUE(content->textElement()->isFolded());
    const QRect clamp = content->textElement()->rect;
    EXPECT_EQ(clamp.height(), CollapsibleMessageBody::clampHeightPx);
    MessageMoreElement* more = content->foldToggle();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("See More"));
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the + 1 steps to
    // the first row under the clamp before the gap is added.
    EXPECT_EQ(more->rect.top(), clamp.bottom() + 1 + CollapsibleMessageBody::toggleGapPx);
    // seeMoreElement() belongs to messages the server has shortened; a body folded here uses
    // foldToggle() instead.
    EXPECT_EQ(content->seeMoreElement(), nullptr);
    // The folded height, kept to show that opening makes the row taller and that folding restores
    // exactly this value.
    const int clamped = content->host()->heightForWidth(360);

    // Opened: the body's control, with its own "See Less".
    click(content->host(), more);
    // Opening is recorded by message id in the container, so another control made for "m1" would
    // start opened.
    EXPECT_TRUE(container->read(expandedMessageIdsProvider).state().contains(QStringLiteral("m1")));
    EXPECT_EQ(content->foldToggle(), nullptr);
    auto* body = qobject_cast<CollapsibleMessageBody*>(content->collapsibleBody());
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isExpanded());
    ASSERT_NE(body->toggle(), nullptr);
    EXPECT_EQ(body->toggle()->text(), QStringLiteral("See Less"));
    // The body control has just taken the painted text's place; its layout has to run before the
    // height is measured.
    QApplication::processEvents();
    EXPECT_GT(content->host()->heightForWidth(360), clamped);

    // Folded again from "See Less": painted once more, as tall as before.
    click(body, body->toggle());
    EXPECT_FALSE(
        container->read(expandedMessageIdsProvider).state().contains(QStringLiteral("m1")));
    // The click went to the body control that is now being replaced, so events run before the
    // checks on what took its place.
    QApplication::processEvents();
    EXPECT_EQ(content->collapsibleBody(), nullptr);
    ASSERT_NE(content->textElement(), nullptr);
    EXPECT_TRUE(content->textElement()->isFolded());
    ASSERT_NE(content->foldToggle(), nullptr);
    EXPECT_EQ(content->host()->heightForWidth(360), clamped);

    // A short body shows whole, without a toggle: a painted part of the content, no clamp.
    auto* shortOne = show(paramsFor(textMessage(QStringLiteral("hi"), QStringLiteral("m2"))));
    EXPECT_EQ(shortOne->collapsibleBody(), nullptr);
    ASSERT_NE(shortOne->textElement(), nullptr);
    EXPECT_EQ(shortOne->textElement()->name(), QStringLiteral("hi"));
    EXPECT_EQ(shortOne->seeMoreElement(), nullptr);
    // Goes through the painted elements themselves, so a toggle that neither accessor reports
    // would still be found.
    for (const MessageLayoutElement* element : shortOne->elementHost().elements()) {
        EXPECT_EQ(dynamic_cast<const MessageMoreElement*>(element), nullptr);
    }
}

TEST_F(BubbleTextTest, ServerShortenedMessageHasOnlySeeMoreWhichIsInertWithoutHandler) {
    ChatMessage message = textMessage(longText());
    // This flag means the text was cut by the server. The text is long enough to fold by itself,
    // yet no body control is made for it.
    message.seeMore = true;

    // paramsFor() sets no onSeeMore, so "See More" is painted but cannot be pressed, and a click
    // leaves the expanded set empty.
    auto* inert = show(paramsFor(message));
    EXPECT_EQ(inert->collapsibleBody(), nullptr);
    ASSERT_NE(inert->seeMoreElement(), nullptr);
    EXPECT_EQ(inert->seeMoreElement()->text(), QStringLiteral("See More"));
    EXPECT_FALSE(inert->seeMoreElement()->isPressable());
    click(inert->host(), inert->seeMoreElement());
    EXPECT_TRUE(container->read(expandedMessageIdsProvider).state().isEmpty());

    int asked = 0;
    auto params = paramsFor(message);
    // With a handler one click does two things: it asks for the full text once and records the
    // message as expanded.
    params.onSeeMore = [&asked] { ++asked; };
    auto* live = show(params);
    ASSERT_TRUE(live->seeMoreElement()->isPressable());
    click(live->host(), live->seeMoreElement());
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
    // While a text message is edited, the editor takes the place of both the text and Copy. An
    // image caption ignores isEditing. Without allowCopy only the Copy element goes and the text
    // stays.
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
            // An image message without attachments would get the missing-file placeholder, so the
            // caption case carries a picture.
            message.attachments << attachment(QStringLiteral("a1"), AttachmentType::image,
                                              QStringLiteral("p.png"));
        }
        auto params = paramsFor(message);
        params.isEditing = c.editing;
        params.allowCopy = c.allowCopy;
        auto* content = show(params);
        EXPECT_EQ(content->copyElement() != nullptr, c.copy);
        if (const MessageLayoutElement* copy = content->copyElement()) {
            // At the right end of the caption's column, in a row of its own height.
            const QRect column = content->host()->contentsRect();
            // QRect::right() is the last column inside a rectangle, so equal values mean the two
            // right edges meet exactly.
            EXPECT_EQ(copy->rect.right(), column.right());
            EXPECT_EQ(copy->rect.size(), CopyActionButton::restingSize());
            // The rest of its row is not the button.
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            passToastRepeatWindow();
            // At the button's height but 5 px from the column's left edge: if the whole row took
            // clicks, the clipboard would change here.
            QTest::mouseClick(content->host(), Qt::LeftButton, {},
                              QPoint(column.left() + 5, copy->rect.center().y()));
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            click(content->host(), copy);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("caption"));
        }
        EXPECT_EQ(content->textView() != nullptr, c.text);
        EXPECT_EQ(content->editField() != nullptr, c.editor);
        delete content;
    }
}

// Copy is painted by the content in the copy button's own pixels at rest, under the
// pointer and held down; a click copies once the button is let go.
TEST_F(BubbleTextTest, CopyIsPaintedAsTheCopyButtonAtRestHoveredAndPressed) {
    auto* content = show(paramsFor(textMessage(QStringLiteral("caption"))));
    // Copy is an element painted by the content, so a search for the button widget must come back
    // empty.
    EXPECT_FALSE(content->host()->findChild<CopyActionButton*>()) << "no control is made for Copy";
    const MessageLayoutElement* copy = content->copyElement();
    ASSERT_NE(copy, nullptr);
    // Kept by value, so the grabs and pointer positions below do not go through the element again.
    const QRect place = copy->rect;
    const QPoint middle = place.center();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    passToastRepeatWindow();

    // The button itself in each state, beside the content.
    CopyActionButton button([] {}, QStringLiteral("Copy"), window.get());
    // No layout manages this button, so it gets the size the painted element is expected to have.
    // It lives on the stack with the window as parent, and is destroyed at the end of the test,
    // before TearDown() deletes the window.
    button.resize(CopyActionButton::restingSize());
    button.show();
    // Puts the real button into a state by hand, without pointer events, and renders it as the
    // picture to compare with.
    const auto reference = [&button](bool hovered, bool down) {
        button.setAttribute(Qt::WA_UnderMouse, hovered);
        button.setDown(down);
        return button.grab().toImage();
    };
    // Sends the hover event straight to the host, so the result does not depend on where the real
    // pointer is. The old position (-1, -1) lies outside the widget.
    const auto hover = [content](QEvent::Type type, QPoint at) {
        QHoverEvent event(type, QPointF(at), QPointF(content->host()->mapToGlobal(at)),
                          QPointF(-1, -1));
        QApplication::sendEvent(content->host(), &event);
    };
    // Renders only the rectangle of Copy, so it can be compared pixel by pixel with a grab of the
    // whole button.
    const auto painted = [content, place] { return content->host()->grab(place).toImage(); };
    // Neither holds the focus, which washes both a little.
    content->host()->clearFocus();
    button.clearFocus();

    EXPECT_EQ(painted(), reference(false, false)) << "at rest";
    hover(QEvent::HoverEnter, middle);
    EXPECT_EQ(painted(), reference(true, false)) << "hovered";
    QTest::mousePress(content->host(), Qt::LeftButton, {}, middle);
    EXPECT_EQ(painted(), reference(true, true)) << "pressed";
    // Pressing alone must not copy; the text reaches the clipboard on release.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QTest::mouseRelease(content->host(), Qt::LeftButton, {}, middle);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("caption"));
    // Letting go ends the pressed look but not the hover, since the pointer has not moved.
    EXPECT_EQ(painted(), reference(true, false)) << "let go, still hovered";
    // Still inside the host and in the same row, only 20 px left of the button: hover must follow
    // the element and not the widget.
    hover(QEvent::HoverMove, QPoint(place.left() - 20, middle.y()));
    EXPECT_EQ(painted(), reference(false, false)) << "the pointer went";
    // If hovering did not change the reference button, the comparisons above would also pass for a
    // Copy that ignores the pointer.
    EXPECT_NE(reference(true, false), reference(false, false)) << "the states look alike";

    // Its tooltip names it, as the button's did.
    QHelpEvent tip(QEvent::ToolTip, middle, content->host()->mapToGlobal(middle));
    QApplication::sendEvent(content->host(), &tip);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Copy"));
    // The tooltip is shared by the application, so it is taken down before the test ends.
    QToolTip::hideText();
    delete content;
}

// See More and See Less are painted as their label drew them: same box, same pixels.
TEST_F(BubbleTextTest, SeeMoreIsPaintedAsItsLabelDrewIt) {
    struct Case {
        const char* name;
        bool serverShortened;
        bool open;
        QString text;
    };
    const Case cases[] = {
        {"clamped body", false, false, QStringLiteral("See More")},
        {"opened body", false, true, QStringLiteral("See Less")},
        {"shortened by the server", true, false, QStringLiteral("See More")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before show(), so the control is built in the wanted state. Each case writes the
        // whole set, which also undoes the one before.
        container->read(expandedMessageIdsProvider)
            .set(c.open ? QSet<QString>{QStringLiteral("m1")} : QSet<QString>{});
        ChatMessage message = textMessage(longText());
        message.seeMore = c.serverShortened;
        auto* content = show(paramsFor(message));
        QWidget* host = content->host();
        // Three places can hold the toggle: the content's See More for a server-shortened message,
        // the body control's toggle when opened, and foldToggle() when clamped.
        const MessageMoreElement* more = content->seeMoreElement();
        if (c.open) {
            auto* body = qobject_cast<CollapsibleMessageBody*>(content->collapsibleBody());
            ASSERT_NE(body, nullptr);
            // The opened body paints its own toggle, and the toggle's rectangle is in that body's
            // coordinates, so the grab below has to use the body as well.
            host = body;
            more = body->toggle();
        } else if (!c.serverShortened) {
            more = content->foldToggle();
        }
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->text(), c.text);

        BubbleTextLabel label(c.text, window.get());
        // The style is read from the widget that paints the toggle, so the reference label gets
        // the same font and colour.
        const MessageMoreLabelStyle style = messageMoreLabelStyle(host);
        label.setFont(style.font);
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, style.color);
        label.setPalette(palette);
        // The label is in no layout; without this it would keep a default size and the comparison
        // would mean nothing.
        label.resize(label.sizeHint());
        EXPECT_EQ(more->rect.size(), label.size());
        EXPECT_EQ(more->rect.left(), 0);
        // An exact pixel match, so a shift of one pixel or a slightly different colour fails.
        EXPECT_EQ(host->grab(more->rect).toImage(), label.grab().toImage());
        delete content;
    }
}

// Tab reaches each of the content's controls in the order they show, then leaves it; Enter
// presses the one focused: Copy puts the text on the clipboard, See More opens the body.
TEST_F(BubbleTextTest, TabReachesCopyAndSeeMoreAndEnterPressesThem) {
    struct Case {
        const char* name;
        QString text;
        bool serverShortened;
        bool allowCopy;
        // Accessible names of the buttons met, in Tab order. Focus stops that are not buttons are
        // left out.
        QStringList stops;
    };
    const QString longBody = longText();
    const Case cases[] = {
        {"short text", QStringLiteral("caption"), false, true, {"Copy"}},
        {"long text", longBody, false, true, {"Copy", "See More"}},
        {"long text, no copying", longBody, false, false, {"See More"}},
        {"shortened by the server", longBody, true, true, {"Copy", "See More"}},
        {"short, no copying", QStringLiteral("caption"), false, false, {}},
    };
    window->show();
    window->activateWindow();
    // Key focus needs an active window, and activation arrives as an event, so the test waits for
    // it before sending Tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pressing See More in an earlier case leaves "m1" expanded, which would show "See Less"
        // here from the start.
        container->read(expandedMessageIdsProvider).set({});
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        passToastRepeatWindow();
        // A plain button on each side of the content marks where the Tab walk begins and where it
        // has to end. They are made just before and just after the content, because Tab follows
        // the order of creation by default.
        auto* before = new QPushButton(QStringLiteral("before"), window.get());
        window->layout()->addWidget(before);
        ChatMessage message = textMessage(c.text);
        message.seeMore = c.serverShortened;
        auto params = paramsFor(message);
        params.allowCopy = c.allowCopy;
        int askedFullText = 0;
        params.onSeeMore = [&askedFullText] { ++askedFullText; };
        auto* content = show(params);
        auto* after = new QPushButton(QStringLiteral("after"), window.get());
        window->layout()->addWidget(after);
        // Lets the new widgets be laid out and shown before focus is set.
        QApplication::processEvents();
        before->setFocus(Qt::TabFocusReason);

        QStringList stops;
        // At most eight Tabs, so a content that holds on to the focus fails the check below
        // instead of looping forever.
        for (int i = 0; i < 8 && QApplication::focusWidget() != after; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(focus);
            // Copy and See More are painted and cannot hold widget focus. The focused widget
            // reports the current one as its accessible focus child.
            QAccessibleInterface* focused = face ? face->focusChild() : nullptr;
            if (!focused || focused == face || focused->role() != QAccessible::Button) {
                continue; // a stop of the text itself
            }
            const QString name = focused->text(QAccessible::Name);
            stops << name;
            // Pressed while the walk is still going on. Enter on See More opens the body and
            // changes what is shown, and the stops compared below still must not gain another
            // button before `after` is reached.
            QTest::keyClick(focus, Qt::Key_Return);
            if (name == QStringLiteral("Copy")) {
                EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
            } else {
                EXPECT_TRUE(container->read(expandedMessageIdsProvider)
                                .state()
                                .contains(QStringLiteral("m1")))
                    << "See More did not open the body";
                // The handler is set in each case, but only a server-shortened message needs it; a
                // clamped body already has its full text and opens by itself.
                EXPECT_EQ(askedFullText, c.serverShortened ? 1 : 0);
            }
        }
        EXPECT_EQ(QApplication::focusWidget(), after) << "Tab did not leave the content";
        EXPECT_EQ(stops, c.stops);
        // All three go, so the next case starts with an empty column and its own Tab order.
        delete before;
        delete content;
        delete after;
    }
}

// Screen readers that start after the row was built see Copy and See More as buttons, named
// and placed where they are painted, and press them.
TEST_F(BubbleTextTest, ScreenReadersSeeCopyAndSeeMoreFromTheirPlaces) {
    // Makes sure no accessibility client is active yet: the content is built first and its
    // interfaces are asked for afterwards.
    ASSERT_FALSE(QAccessible::isActive());
    struct Case {
        const char* name;
        bool serverShortened;
    };
    for (const Case& c : {Case{"clamped body", false}, Case{"shortened by the server", true}}) {
        SCOPED_TRACE(c.name);
        // The second case needs a folded "m1" again, since the first one opens it.
        container->read(expandedMessageIdsProvider).set({});
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        passToastRepeatWindow();
        ChatMessage message = textMessage(longText());
        message.seeMore = c.serverShortened;
        auto params = paramsFor(message);
        params.onSeeMore = [] {};
        auto* content = show(params);
        // Folded or cut by the server, the body is the content's painted part.
        ASSERT_EQ(content->collapsibleBody(), nullptr);

        // The buttons under the content, by name, as a screen reader walks the tree.
        QHash<QString, QAccessibleInterface*> buttons;
        // Goes down the tree depth first and does not look inside a button once it has found one.
        // It is a std::function because a lambda cannot call itself by its own name; capturing by
        // reference makes that name usable in the body.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* face) {
            for (int i = 0; i < face->childCount(); ++i) {
                QAccessibleInterface* child = face->child(i);
                if (child && child->role() == QAccessible::Button) {
                    buttons.insert(child->text(QAccessible::Name), child);
                } else if (child) {
                    walk(child);
                }
            }
        };
        walk(QAccessible::queryAccessibleInterface(content->host()));
        EXPECT_EQ(buttons.size(), 2);
        QAccessibleInterface* copy = buttons.value(QStringLiteral("Copy"));
        QAccessibleInterface* more = buttons.value(QStringLiteral("See More"));
        ASSERT_TRUE(copy && more);
        // Accessible rectangles are in screen coordinates while element rectangles are in the
        // host's, so the top left corner is mapped before comparing.
        EXPECT_EQ(copy->rect(),
                  QRect(content->host()->mapToGlobal(content->copyElement()->rect.topLeft()),
                        CopyActionButton::restingSize()));
        // The same choice of toggle as when painting: the content's See More for a
        // server-shortened message, foldToggle() for a clamped one. The cast to the base class
        // gives both branches one type.
        const MessageLayoutElement* seeMore =
            c.serverShortened ? static_cast<MessageLayoutElement*>(content->seeMoreElement())
                              : content->foldToggle();
        ASSERT_NE(seeMore, nullptr);
        EXPECT_EQ(more->rect(), QRect(content->host()->mapToGlobal(seeMore->rect.topLeft()),
                                      seeMore->rect.size()));
        EXPECT_FALSE(more->state().invisible);

        ASSERT_NE(copy->actionInterface(), nullptr);
        // Pressing through the accessible interface must have the effect of a click: the full text
        // on the clipboard, although only part of it is visible.
        copy->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), longText());
        ASSERT_NE(more->actionInterface(), nullptr);
        more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(
            container->read(expandedMessageIdsProvider).state().contains(QStringLiteral("m1")));
        // A server-shortened message has no more text to open until a new message arrives, so only
        // the clamped one is checked for a body control.
        if (!c.serverShortened) {
            // Opened: the body's control now, with its "See Less".
            auto* body = qobject_cast<CollapsibleMessageBody*>(content->collapsibleBody());
            ASSERT_NE(body, nullptr);
            ASSERT_NE(body->toggle(), nullptr);
            EXPECT_EQ(body->toggle()->text(), QStringLiteral("See Less"));
        }
        delete content;
    }
}

// Return and the keypad's Enter are separate keys in Qt, so both are tried; neither may call
// onSubmitEdit.
TEST_F(BubbleTextTest, EnterInTheInlineEditorBreaksTheLineInsteadOfSubmitting) {
    int submitted = 0;
    auto params = paramsFor(textMessage(QStringLiteral("ab")));
    params.onSubmitEdit = [&submitted](const QString&) { ++submitted; };
    auto* content = show(params);
    params.isEditing = true;
    // Switches the shown control to editing instead of making a new one; the editor must appear
    // holding the current text.
    content->setInputs(params, true, {});
    QPlainTextEdit* field = content->editField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("ab"));
    field->setFocus();

    QTextCursor cursor = field->textCursor();
    // The caret goes between "a" and "b", so Return gives "a\nb" with the caret after the break,
    // at position 2.
    cursor.setPosition(1);
    field->setTextCursor(cursor);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(field->textCursor().position(), 2);

    // The keypad's Enter replaces a selection.
    cursor = field->textCursor();
    cursor.setPosition(0);
    // KeepAnchor leaves the anchor at 0 and moves the position to 1, which selects "a". Enter
    // replaces it with a line break, so "a\nb" becomes "\n\nb".
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("\n\nb"));
    EXPECT_EQ(submitted, 0);
}

TEST_F(BubbleTextTest, EnterReplacesTheSelectionOrAppendsWhereTheCaretWasLeft) {
    // Each case starts from "abcd". Selecting 1 to 3 covers "bc", which one line break replaces:
    // "a\nd" with the caret at 2. The direction of the selection must not matter. In the untouched
    // field the break goes after the last character, at 4, and the caret ends at 5.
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
        // A negative anchor leaves the cursor alone, to test the position the editor itself chose.
        // Equal anchor and position set a plain caret with no selection.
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

// Runs without the fixture, as both functions are static. editableText() turns mention tokens into
// the short form shown in the editor and records them in the hash; restoreMentionTokens() uses
// that hash to turn the edited text back.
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
    // In the repeated name case both tokens show as "@Ann" and the later one is kept, so the
    // single "@Ann" left after editing becomes u9 and not u3. The delta case drops the closing
    // line break and comes back as plain text, not as a delta.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new hash for each case: "plain @Ann" must stay as typed because its original text had
        // no token, and entries left over from an earlier case would change that.
        QHash<QString, QString> tokens;
        // Has to run before the restore, since this call is what fills the hash.
        EXPECT_EQ(ChatReportMessageBubbleContent::editableText(c.content, tokens), c.shown);
        EXPECT_EQ(ChatReportMessageBubbleContent::restoreMentionTokens(c.edited, tokens),
                  c.restored);
    }
}

TEST_F(BubbleTextTest, UpdateRestoresMentionTokensWhenOneNameBeginsAnother) {
    // "@Ann" is also the beginning of "@Anna". Replacing the shorter name first would turn "@Anna"
    // into "@[Ann](u3)a", so the restore has to respect the longer name.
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
    // This mention is typed by hand. It still becomes a token, because the name is known from the
    // original text.
    content->editField()->insertPlainText(QStringLiteral(" with @Ann"));
    click(content->updateButton());
    // Stops the test if nothing was submitted, as first() needs a list that is not empty.
    ASSERT_EQ(submitted.size(), 1);
    EXPECT_EQ(submitted.first(), raw + QStringLiteral(" with @[Ann](u3)"));
}

// Submitting the first part alone would replace the whole message with it, so Update stays off
// until the full text is there.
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
    // Entering edit mode asks for the full text by itself, once, without a click on See More.
    content->setInputs(params, true, {});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(content->awaitingFullText());
    ASSERT_NE(content->updateButton(), nullptr);
    EXPECT_FALSE(content->updateButton()->isEnabled());
    // A click on a disabled button does nothing, so the submit count stays at 0.
    click(content->updateButton());
    EXPECT_EQ(submitted, 0);

    // The same message id with the flag cleared, which is how the full text arrives. The open
    // editor must take over the new text and Update must become available.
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

// Copy follows what is on screen. A shown translation is copied as it is; the original is trimmed
// and its mention tokens become plain names, so "  hola @[Ann](u3)  " gives "hola @Ann".
TEST_F(BubbleTextTest, CopyTakesTheShownTextAsPlainTextAndSkipsEmptyText) {
    struct Case {
        const char* name;
        QString content;
        TextTranslationView translation;
        QString copied; // empty: nothing is copied
    };
    const Case cases[] = {
        {"translation shown", QStringLiteral("hola @[Ann](u3)"),
         TextTranslationView{TextTranslation{"en", "hello Ann"}, false, false},
         QStringLiteral("hello Ann")},
        {"original shown", QStringLiteral("  hola @[Ann](u3)  "),
         TextTranslationView{TextTranslation{"en", "hello Ann"}, true, false},
         QStringLiteral("hola @Ann")},
        {"blank text", QStringLiteral("   "), TextTranslationView{}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Toasts add up over the cases, so the list is emptied for the exact comparison below.
        toasts.shown.clear();
        passToastRepeatWindow();
        auto* content = show(paramsFor(textMessage(c.content)), false, c.translation);
        content->copyMessage(c.translation);
        // Blank text must leave the clipboard untouched and show no toast, so nothing claims a
        // copy that did not happen.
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
    // Makes the body one that has a See More, to show that the element goes away together with the
    // original text.
    message.seeMore = true;
    auto* content = show(paramsFor(message), false,
                         TextTranslationView{TextTranslation{"en", "hello"}, false, false});
    ASSERT_NE(content->translatedText(), nullptr);
    EXPECT_EQ(content->translatedText()->text(), QStringLiteral("hello"));
    EXPECT_EQ(content->textView(), nullptr);
    EXPECT_EQ(content->seeMoreElement(), nullptr);

    // Only the flag for showing the original changes. The same control must bring back both the
    // body and its See More, although a translation is still present.
    content->setInputs(paramsFor(message), false,
                       TextTranslationView{TextTranslation{"en", "hello"}, true, false});
    EXPECT_NE(content->textView(), nullptr);
    EXPECT_NE(content->seeMoreElement(), nullptr);
}

} // namespace
