/*
 * Tests message text that the bubble content paints itself, without a child control, by holding it
 * against a real DeltaContent with the same options and size: links opened, text selected and
 * pixels must agree. To aim a click, a string is looked up in the painted document, its position
 * turned into a point of the text, and the element's top left added to reach the host's
 * coordinates. A press on selectable text replaces the painting with a control that takes over its
 * rendering, and new inputs bring the painting back. Folded bodies are rebuilt on later turns of
 * the event loop, so tests that change a width run the loop before they look again.
 */
#include "bubble_content_fixture.h"

#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"
#include "features/conversation/presentation/widgets/bubble/message_text_element.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHoverEvent>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>

namespace {

// The middle of document position `position` of a text laid out at `width`, in the text's
// own coordinates.
QPoint pointOf(const DeltaTextView& view, int width, int position) {
    // The lookups below read the document's layout as it stands, so both the view and its
    // rendering are laid out at this width first. A layout left from another width could break the
    // lines elsewhere and give a point on the wrong word.
    view.heightForWidth(width);
    view.rendering()->heightForWidth(width);
    const QTextBlock block = view.rendering()->document()->findBlock(position);
    const QTextLayout* layout = block.layout();
    // A text layout counts from the start of its own block. In lines of 23 characters with their
    // line feed, document position 25 is index 2 of the second block.
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    // Taking the middle between the character's two edges keeps the point inside it, away from the
    // border where a hit could count for its neighbour.
    const qreal left = line.cursorToX(position - block.position());
    const qreal right = line.cursorToX(position - block.position() + 1);
    // Lines are placed relative to their block, so the block's own position in the document is
    // added last.
    return (QPointF((left + right) / 2, line.y() + line.height() / 2) + layout->position())
        .toPoint();
}

// Gives the first match, or -1 when the text is not there, as a null cursor has its selection
// start at -1. Callers that index with it depend on the text being drawn.
int positionOf(const DeltaTextView& view, const QString& text) {
    return view.rendering()->document()->find(text).selectionStart();
}

// Every interface under `face`.
void walk(QAccessibleInterface* face, const std::function<void(QAccessibleInterface*)>& visit) {
    // Goes depth first and visits a child before what lies under it; the starting interface itself
    // is not visited. A child may be null and is then skipped.
    for (int i = 0; i < face->childCount(); ++i) {
        if (QAccessibleInterface* child = face->child(i)) {
            visit(child);
            walk(child, visit);
        }
    }
}

class MessageTextTest : public BubbleContentTest {
protected:
    // The fixture's own set-up has to run first, since it provides the window that is resized
    // here.
    void SetUp() override {
        BubbleContentTest::SetUp();
        // A desktop-wide window: text selects there.
        window->resize(1280, 800);
        QApplication::processEvents();
    }

    // Sends the event straight to the host, so the result does not depend on where the real
    // pointer is. The position is in the host's coordinates.
    static void hover(QWidget* host, QEvent::Type type, QPoint at) {
        QHoverEvent event(type, QPointF(at), QPointF(host->mapToGlobal(at)), QPointF(-1, -1));
        QApplication::sendEvent(host, &event);
    }

    // A DeltaContent control showing what `element` shows, placed as it is, in the same
    // window: the reference the painted body must behave and look like.
    DeltaContent* referenceFor(const ChatReportMessageBubbleContent* content,
                               const MessageTextElement* element) {
        // A copy, so changing it leaves the painted element's options alone.
        DeltaContentOptions options = element->options();
        // Its own rendering, so it takes nothing the element holds.
        options.reuseRendering = false;
        // A sibling of the host, not its child: it covers the painted body in the window but stays
        // out of a grab of the host. The caller deletes it.
        auto* reference =
            new DeltaContent(container.get(), options, content->host()->parentWidget());
        // The element's rectangle is in host coordinates, while the sibling is placed in the
        // parent's, hence the mapping.
        reference->setGeometry(
            QRect(content->host()->mapToParent(element->rect.topLeft()), element->rect.size()));
        reference->show();
        QApplication::processEvents();
        return reference;
    }
};

TEST_F(MessageTextTest, AClickOnALinkOpensWhatTheControlOpens) {
    // An empty address to open means that the click must launch nothing.
    struct Case {
        const char* name;
        QString content;
        QString clicked;
        QString opens;
    };
    // The clicked text is what is drawn, not what is stored. A mention token is drawn as one
    // object, found by the object replacement character U+FFFC. A phone number loses its blanks
    // and hyphens on the way to the address: +95 9 123-4567 opens tel:+9591234567.
    const Case cases[] = {
        {"web address", QStringLiteral("the draft is at https://docs.example/q1 now"),
         QStringLiteral("docs.example"), QStringLiteral("https://docs.example/q1")},
        {"e-mail", QStringLiteral("write to ann@example.com today"), QStringLiteral("example"),
         QStringLiteral("mailto:ann@example.com")},
        {"phone", QStringLiteral("call +95 9 123-4567 after lunch"), QStringLiteral("123"),
         QStringLiteral("tel:+9591234567")},
        {"mention", QStringLiteral("thanks @[Ann Lee](u-ann) for this"), QString(QChar(0xFFFC)),
         QString()},
        {"plain text", QStringLiteral("nothing to open here"), QStringLiteral("open"), QString()},
    };
    // In selectable text a press may also begin a selection, so a plain click has to be shown to
    // open the link in both modes.
    for (const bool selectable : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (selectable ? ", selectable" : ""));
            auto params = paramsFor(textMessage(c.content));
            params.allowCopy = selectable;
            auto* content = show(params);
            MessageTextElement* element = content->textElement();
            ASSERT_NE(element, nullptr);
            ASSERT_EQ(element->textView().isSelectable(), selectable);
            const int position = positionOf(element->textView(), c.clicked);
            ASSERT_GE(position, 0) << "the clicked text is drawn";
            const QPoint inText = pointOf(element->textView(), element->rect.width(), position);

            DeltaContent* reference = referenceFor(content, element);
            QTest::mouseClick(reference, Qt::LeftButton, {}, inText);
            QApplication::processEvents();
            // Kept and then cleared, so the list compared below holds only what the click on the
            // painted body launched.
            const QStringList byControl = launcher->launched;
            launcher->launched.clear();

            QTest::mouseClick(content->host(), Qt::LeftButton, {},
                              element->rect.topLeft() + inText);
            QApplication::processEvents();
            EXPECT_EQ(launcher->launched, byControl);
            // The fixed expectation is needed besides the control's result: if both opened
            // nothing, the comparison alone would still pass.
            EXPECT_EQ(launcher->launched, c.opens.isEmpty() ? QStringList() : QStringList{c.opens});
            launcher->launched.clear();
            delete reference;
            delete content;
        }
    }
}

TEST_F(MessageTextTest, TheHandOverLinksAndTheTextCursorOverSelectableText) {
    auto params = paramsFor(textMessage(QStringLiteral("read https://docs.example/q2 first")));
    // Allowing copy is what makes the text selectable, and with it the text cursor appears over
    // plain words.
    params.allowCopy = true;
    auto* content = show(params);
    MessageTextElement* element = content->textElement();
    ASSERT_NE(element, nullptr);
    const DeltaTextView& view = element->textView();
    const int width = element->rect.width();
    const QPoint link = element->rect.topLeft() + pointOf(view, width, positionOf(view, "docs"));
    const QPoint word = element->rect.topLeft() + pointOf(view, width, positionOf(view, "first"));
    hover(content->host(), QEvent::HoverEnter, link);
    EXPECT_EQ(content->host()->cursor().shape(), Qt::PointingHandCursor);
    hover(content->host(), QEvent::HoverMove, word);
    EXPECT_EQ(content->host()->cursor().shape(), Qt::IBeamCursor);
    // Over Copy, its own hand; off the text again, the row's own.
    ASSERT_NE(content->copyElement(), nullptr);
    hover(content->host(), QEvent::HoverMove, content->copyElement()->rect.center());
    EXPECT_EQ(content->host()->cursor().shape(), Qt::PointingHandCursor);
    hover(content->host(), QEvent::HoverMove, word);
    EXPECT_EQ(content->host()->cursor().shape(), Qt::IBeamCursor);
    hover(content->host(), QEvent::HoverLeave, QPoint(-1, -1));
    // The cursor is unset, not set to an arrow, so the host again shows whatever cursor it
    // inherits from its parent.
    EXPECT_FALSE(content->host()->testAttribute(Qt::WA_SetCursor));
}

TEST_F(MessageTextTest, APressAndDragSelectsAsTheControlDoesAndTheSelectionCopies) {
    auto params = paramsFor(textMessage(QStringLiteral("alpha beta gamma delta")));
    params.allowCopy = true;
    auto* content = show(params);
    MessageTextElement* element = content->textElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->widget(), nullptr) << "no control before the text is pressed";
    const DeltaTextView& view = element->textView();
    const int width = element->rect.width();
    const QPoint from = pointOf(view, width, positionOf(view, "beta"));
    // Four characters on from the start of gamma is its last letter, so the drag ends in the
    // middle of that letter.
    const QPoint to = pointOf(view, width, positionOf(view, "gamma") + 4);
    // Kept to show by identity that the control made on the press takes over this very rendering
    // instead of building a second one.
    const DeltaRendering* painted = view.rendering();

    DeltaContent* reference = referenceFor(content, element);
    QTest::mousePress(reference, Qt::LeftButton, {}, from);
    QTest::mouseMove(reference, to);
    QTest::mouseRelease(reference, Qt::LeftButton, {}, to);
    const QString byControl = reference->selectedText();
    ASSERT_FALSE(byControl.isEmpty());
    delete reference;

    const QPoint origin = element->rect.topLeft();
    // The whole drag goes to the host, although the press already puts a control in place. The
    // host has to pass the move and the release on, or the selection would stay empty.
    QTest::mousePress(content->host(), Qt::LeftButton, {}, origin + from);
    QTest::mouseMove(content->host(), origin + to);
    QTest::mouseRelease(content->host(), Qt::LeftButton, {}, origin + to);
    DeltaContent* selecting = content->textWidget();
    ASSERT_NE(selecting, nullptr);
    EXPECT_EQ(selecting->geometry(), element->rect);
    EXPECT_EQ(selecting->rendering(), painted) << "the painted rendering, taken over";
    // Zero renders: the control works with the rendering it was handed, so pressing a body does
    // not cost laying out its text again.
    EXPECT_EQ(selecting->renderCount(), 0);
    EXPECT_EQ(selecting->selectedText(), byControl);
    EXPECT_TRUE(selecting->hasFocus());

    // Different text put in first, so a copy that did nothing cannot pass on what the clipboard
    // held before.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(selecting, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), byControl);

    // The row shows the next message: painted again, the control gone with the selection.
    auto next = paramsFor(textMessage(QStringLiteral("another message"), QStringLiteral("m3")));
    next.allowCopy = true;
    // The new message has another id. The control belongs to the old text, so it must go together
    // with its selection and not linger over the new one.
    content->setInputs(next, false, {});
    QApplication::processEvents();
    EXPECT_EQ(content->textWidget(), nullptr);
    EXPECT_TRUE(content->host()->findChildren<DeltaContent*>().isEmpty());
    ASSERT_NE(content->textElement(), nullptr);
    EXPECT_EQ(content->textElement()->name(), QStringLiteral("another message"));

    // A non-selectable body never makes a control.
    auto plainParams = paramsFor(textMessage(QStringLiteral("alpha beta gamma delta"), "m2"));
    plainParams.allowCopy = false;
    auto* plain = show(plainParams);
    ASSERT_NE(plain->textElement(), nullptr);
    // The points found in the first body serve here too, since the text is the same.
    QTest::mousePress(plain->host(), Qt::LeftButton, {},
                      plain->textElement()->rect.topLeft() + from);
    QTest::mouseRelease(plain->host(), Qt::LeftButton, {},
                        plain->textElement()->rect.topLeft() + to);
    EXPECT_EQ(plain->textWidget(), nullptr);
}

// Selecting in a folded body moves its text into a control inside a fading box at the
// clamp: the body looks as it did, the drag selects, and the clamp still cuts it.
TEST_F(MessageTextTest, SelectingInAFoldedBodyKeepsItsFade) {
    // Thirty lines are more than the clamp shows, so the body folds without a fixed width being
    // set.
    auto params = paramsFor(textMessage(QStringLiteral("alpha beta gamma delta\n").repeated(30)));
    params.allowCopy = true;
    auto* content = show(params);
    MessageTextElement* element = content->textElement();
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(element->isFolded());
    const QRect clamp = element->rect;
    ASSERT_EQ(clamp.height(), CollapsibleMessageBody::clampHeightPx);
    // Grabbed before the press, as the picture that the control in its box has to reproduce, fade
    // included.
    const QImage before = content->host()->grab(clamp).toImage();
    const DeltaTextView& view = element->textView();
    const QPoint from = pointOf(view, clamp.width(), positionOf(view, "beta"));
    const QPoint to = pointOf(view, clamp.width(), positionOf(view, "gamma") + 4);

    QTest::mousePress(content->host(), Qt::LeftButton, {}, clamp.topLeft() + from);
    DeltaContent* selecting = content->textWidget();
    ASSERT_NE(selecting, nullptr);
    // The control's parent is the box that does the cutting. The control itself keeps the height
    // of its text and reaches below the clamp.
    auto* box = qobject_cast<QWidget*>(selecting->parent());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry(), clamp);
    EXPECT_GT(selecting->height(), clamp.height()) << "the clamp cuts the control";
    // Compared after the press but before the move: nothing is selected yet, so any difference
    // would come from the swap itself.
    EXPECT_EQ(content->host()->grab(clamp).toImage(), before)
        << "pressed, the body looks as before";

    QTest::mouseMove(content->host(), clamp.topLeft() + to);
    QTest::mouseRelease(content->host(), Qt::LeftButton, {}, clamp.topLeft() + to);
    // The selection starts before the b of beta and ends before the last a of gamma, because both
    // points lie in the middle of those letters. The final a is therefore not included.
    EXPECT_EQ(selecting->selectedText(), QStringLiteral("beta gamm"));
    EXPECT_NE(content->host()->grab(clamp).toImage(), before) << "the selection shows";
    ASSERT_NE(content->foldToggle(), nullptr);
    EXPECT_EQ(content->foldToggle()->text(), QStringLiteral("See More"));
}

// A folded body laid out at a passing width and back before the loop runs again keeps its cut
// and its "See More" the keyboard focus; one left narrower keeps the cut, which holds every
// line it shows there; one left wider than the cut holds is cut again.
TEST_F(MessageTextTest, AFoldedBodyIsBuiltAgainOnlyForTheWidthItKeeps) {
    const auto params =
        paramsFor(textMessage(QStringLiteral("alpha beta gamma delta\n").repeated(30)));
    auto* content = show(params);
    MessageTextElement* folded = content->textElement();
    ASSERT_NE(folded, nullptr);
    ASSERT_TRUE(folded->isFolded());
    // The cut is held by value, so it can still be compared after the element has been rebuilt or
    // given new options.
    const std::optional<DeltaLeading> cut = folded->options().leading;
    // Focus shows whether the toggle survives: rebuilding the body would replace it and lose the
    // focus.
    ASSERT_TRUE(content->elementHost().focusElement(content->foldToggle(), Qt::TabFocusReason));
    QLayout* column = content->column();
    const QRect placed = column->geometry();

    // Both widths are set with no turn of the loop between them, so a rebuild that waits for the
    // loop finds the old width again and has nothing to do.
    column->setGeometry(QRect(placed.topLeft(), QSize(106, placed.height())));
    column->setGeometry(placed);
    // Run twice, so that work posted by the first turn is done as well.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(content->textElement()->options().leading, cut);
    ASSERT_NE(content->foldToggle(), nullptr);
    EXPECT_EQ(content->elementHost().focused(), content->foldToggle());

    content->host()->setFixedWidth(106);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_NE(content->textElement(), nullptr);
    EXPECT_TRUE(content->textElement()->isFolded());
    EXPECT_EQ(content->textElement()->options().leading, cut);
    // It shows what a body cut for that width shows.
    auto* narrow = show(params);
    // A second body, given by hand the cut made for 106 px, serves as the picture the kept cut
    // must match.
    narrow->host()->setFixedWidth(106);
    QApplication::processEvents();
    DeltaContentOptions narrowCut = narrow->textElement()->options();
    narrowCut.leading = CollapsibleMessageBody::leadingFor(narrow->host()->font(), 106);
    // If the two cuts were equal, the comparison of the images would prove nothing.
    ASSERT_NE(narrowCut.leading, cut);
    narrow->textElement()->setOptions(std::move(narrowCut));
    QApplication::processEvents();
    // The toggle still holds the focus from above, and drawing it focused would make the images
    // differ for a reason that has nothing to do with the text.
    content->host()->clearFocus();
    ASSERT_EQ(content->host()->size(), narrow->host()->size());
    EXPECT_EQ(content->host()->grab().toImage(), narrow->host()->grab().toImage());

    content->host()->setFixedWidth(600);
    // Ends as soon as the cut has changed and gives up after five turns, leaving the checks below
    // to report the failure.
    for (int i = 0; i < 5 && content->textElement()->options().leading == cut; ++i) {
        QApplication::processEvents();
    }
    ASSERT_NE(content->textElement(), nullptr);
    EXPECT_TRUE(content->textElement()->isFolded());
    EXPECT_NE(content->textElement()->options().leading, cut) << "cut again for the wide width";
}

TEST_F(MessageTextTest, ScreenReadersReadTheBodyFromItsPlace) {
    auto* content = show(paramsFor(textMessage(QStringLiteral("Shipped @[Ann Lee](u-ann)"))));
    MessageTextElement* element = content->textElement();
    ASSERT_NE(element, nullptr);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(content->host());
    ASSERT_NE(root, nullptr);
    QList<QAccessibleInterface*> texts;
    walk(root, [&](QAccessibleInterface* face) {
        // The name reads the mention as @Ann Lee, although the document holds a single object
        // character in its place.
        if (face->role() == QAccessible::StaticText &&
            face->text(QAccessible::Name) == QStringLiteral("Shipped @Ann Lee")) {
            texts.append(face);
        }
    });
    // Exactly one, so the body is neither missing for a screen reader nor read out twice.
    ASSERT_EQ(texts.size(), 1);
    // Accessible rectangles are in screen coordinates, so the element's top left is mapped through
    // the host.
    EXPECT_EQ(texts.first()->rect(),
              QRect(content->host()->mapToGlobal(element->rect.topLeft()), element->rect.size()));
}

TEST_F(MessageTextTest, ThePaintedBodyLooksAsTheControlDrewIt) {
    // Covers wrapped lines, then a mention, a link and an emoji in one line, and last a delta in
    // JSON with bold and code runs.
    const QString texts[] = {
        QStringLiteral("Plain words that wrap over more than one line at the width of a "
                       "bubble, so the second line shows too"),
        QStringLiteral("Hi @[Ann Lee](u-ann), the draft is at https://docs.example/q1 — 👍"),
        QStringLiteral("[{\"insert\":\"bold\",\"attributes\":{\"bold\":true}},{\"insert\":\" "
                       "and \"},{\"insert\":\"code\",\"attributes\":{\"code\":true}},"
                       "{\"insert\":\"\\n\"}]"),
    };
    for (const bool dark : {false, true}) {
        // Set before the body is shown, so the painted text and the control are both built in the
        // same theme.
        ThemeController::instance().setThemeMode(dark ? AppThemeMode::dark : AppThemeMode::light);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString() + (dark ? ", dark" : ""));
            auto* content = show(paramsFor(textMessage(text)));
            QApplication::processEvents();
            MessageTextElement* element = content->textElement();
            ASSERT_NE(element, nullptr);
            // Without a height both images would be empty and would match.
            ASSERT_GT(element->rect.height(), 0);
            DeltaContent* reference = referenceFor(content, element);
            EXPECT_EQ(reference->size(), element->rect.size());
            // A grab draws the host and its children only, so the reference lying over it in the
            // same window does not get into the picture.
            const QImage painted = content->host()->grab(element->rect).toImage();
            const QImage drawn = reference->grab().toImage();
            EXPECT_EQ(painted, drawn);
            delete reference;
            delete content;
        }
    }
}

TEST_F(MessageTextTest, ABodyLongAtItsLaidOutWidthIsClampedAsBefore) {
    // Short at the width a body is first judged at, long at 200 px.
    const QString text = QStringLiteral("word ").repeated(120);
    // The text is 120 times 5, or 600 characters. These two checks secure the premise: were it
    // long at once or short at 200 px, the body would never change from whole to folded.
    ASSERT_FALSE(CollapsibleMessageBody::isLongAt(text, 0));
    ASSERT_TRUE(CollapsibleMessageBody::isLongAt(text, 200));
    auto* content = hostedContentOf(*container, window.get());
    content->setInputs(paramsFor(textMessage(text)), false, {});
    window->layout()->addWidget(content->host());
    // Narrowed only after the inputs are set, so the content has already taken the body for a
    // short one and must correct that once it is laid out.
    content->host()->setFixedWidth(200);
    QApplication::processEvents();
    QApplication::processEvents();
    // Built again once that layout is over, drawn, and placed by the next passes.
    for (int i = 0;
         i < 10 && (!content->textElement() || !content->textElement()->isFolded() ||
                    content->textElement()->rect.height() != CollapsibleMessageBody::clampHeightPx);
         ++i) {
        // The loop stops when the body exists, is folded and has the clamp's height. Null is
        // tested first, and after ten turns the checks below report what is still wrong.
        QApplication::processEvents();
    }
    // Folded at the width it is laid out at: painted by the content behind its "See More".
    EXPECT_EQ(content->collapsibleBody(), nullptr);
    // Fetched only now, since an element taken before the rebuild might no longer exist.
    MessageTextElement* body = content->textElement();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isFolded());
    EXPECT_EQ(body->rect.width(), 200);
    EXPECT_EQ(body->rect.height(), CollapsibleMessageBody::clampHeightPx);
    ASSERT_NE(content->foldToggle(), nullptr);
    EXPECT_EQ(content->foldToggle()->text(), QStringLiteral("See More"));
}

} // namespace
