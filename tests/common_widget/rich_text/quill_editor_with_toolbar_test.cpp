/*
 * Drives a live rich text editor widget with synthetic mouse, key and wheel input, then checks the
 * delta and plain text held by the controller, along with the widget's own state and geometry. The
 * fixture owns the clock, the controller and the editor, and make() builds a fresh widget on the
 * same controller, so text set before or under one widget is still there for the next one in that
 * test. Delta checks go through two helpers that print expected and saved content in one JSON
 * form. The backspace correction test works on the controller directly, without a widget.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/quill_zoom_view.h"
#include "common_widget/rich_text/rich_text_backspace_correction.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "framework/async/virtual_time_source.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Parsing and printing the literal again puts it through the same writer as the saved delta.
// QJsonObject keeps its keys sorted, so a literal may write "insert" before "attributes" and still
// match; the order of the operations in the array does count.
std::string canonDelta(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).toJson(QJsonDocument::Compact).toStdString();
}

std::string savedDelta(const RichTextController& controller) {
    return QJsonDocument(controller.toDelta()).toJson(QJsonDocument::Compact).toStdString();
}

// Keeps the order of toolbarButtons(), so comparing the result checks the position of the buttons
// as well as their presence.
QStringList buttonNames(const QuillEditorWithToolbar& editor) {
    QStringList names;
    for (const QWidget* button : editor.toolbarButtons()) {
        names.append(button->objectName());
    }
    return names;
}

// Returns the first match, or null when the current Params did not enable that button. Callers
// pass the result straight to QTest::mouseClick, so a test must ask for a name its own
// configuration creates. Host buttons share one name, so this finds just the first of them.
QWidget* button(const QuillEditorWithToolbar& editor, const QString& name) {
    for (QWidget* b : editor.toolbarButtons()) {
        if (b->objectName() == name) {
            return b;
        }
    }
    return nullptr;
}

class QuillEditorWithToolbarTest : public ::testing::Test {
protected:
    // Takes the params by value and overwrites the controller and time source, so a test cannot
    // supply its own through them. The new widget is built before the assignment destroys the
    // previous one, which means both exist for a moment on the same controller. A reference from
    // an earlier make() dangles after the next call.
    QuillEditorWithToolbar& make(QuillEditorWithToolbar::Params params) {
        params.controller = &controller;
        params.timeSource = &time;
        editor = std::make_unique<QuillEditorWithToolbar>(std::move(params));
        editor->resize(600, 420);
        // Showing, activating and focusing come before the event loop runs, so layout and focus
        // are settled when the reference is returned. Tests then read geometry and send keys
        // without waiting. The fixed 600 by 420 size is what the height checks rely on.
        editor->show();
        editor->activateWindow();
        editor->editor()->setFocus();
        QApplication::processEvents();
        return *editor;
    }

    // Members are destroyed in reverse order, so the editor goes first while the clock and
    // controller it was given by address still exist. Keep the editor declared last.
    VirtualTimeSource time;
    RichTextController controller;
    std::unique_ptr<QuillEditorWithToolbar> editor;
};

} // namespace

TEST_F(QuillEditorWithToolbarTest, ToolbarHoldsTheButtonsOfEachFlagSetInOrder) {
    struct Case {
        const char* name;
        bool fontSize, header, colours, touch;
        QStringList expected;
    };
    // Two entries, because each case adds two host buttons, and both carry the same object name
    // whatever their label. They are expected at the very end, after the built-in buttons.
    const QStringList host{"hostButton", "hostButton"};
    // The touch cases differ from desktop in more than the flags: the four separate alignment
    // buttons disappear and a single "alignmentMenu" takes their place after "codeBlock". The
    // optional buttons sit at fixed places between the others, for example "fontSize" first and
    // "heading" just before the lists.
    const Case cases[] = {
        {"no optional buttons, desktop", false, false, false, false,
         QStringList{"bold", "italic", "underline", "alignLeft", "alignCenter", "alignRight",
                     "alignJustify", "orderedList", "bulletList", "codeBlock"} +
             host},
        {"everything, desktop", true, true, true, false,
         QStringList{"fontSize", "bold", "italic", "underline", "textColor", "highlightColor",
                     "alignLeft", "alignCenter", "alignRight", "alignJustify", "heading",
                     "orderedList", "bulletList", "codeBlock"} +
             host},
        {"colours on a touch platform", false, false, true, true,
         QStringList{"bold", "italic", "underline", "textColor", "highlightColor", "orderedList",
                     "bulletList", "codeBlock", "alignmentMenu"} +
             host},
        {"headings only, touch", false, true, false, true,
         QStringList{"bold", "italic", "underline", "heading", "orderedList", "bulletList",
                     "codeBlock", "alignmentMenu"} +
             host},
    };
    for (const Case& c : cases) {
        QuillEditorWithToolbar::Params params;
        params.showFontSize = c.fontSize;
        params.showHeaderStyle = c.header;
        params.showColors = c.colours;
        params.touchPlatform = c.touch;
        params.toolbarButtons = {{"assets/svgs/add_icon.svg", "One", {}},
                                 {"assets/svgs/copy_icon.svg", "Two", {}}};
        const QuillEditorWithToolbar& made = make(params);
        EXPECT_EQ(buttonNames(made), c.expected) << c.name;
        for (const QWidget* b : made.toolbarButtons()) {
            EXPECT_FALSE(b->accessibleName().isEmpty())
                << c.name << " " << b->objectName().toStdString();
        }
    }
}

TEST_F(QuillEditorWithToolbarTest, ButtonsFormatTheSelectionAndShowWhatIsActive) {
    controller.setDocument(QuillDeltaParser::plainTextDocument("hello\nworld"));
    QList<bool> pickerCalls;
    QuillEditorWithToolbar::Params params;
    params.showColors = true;
    QuillEditorWithToolbar& made = make(params);
    // The launcher is replaced on the finished widget, so it must be read at click time. The flag
    // tells the two colour buttons apart: false for the text colour, true for the highlight.
    made.colorPickerLauncher = [&](QWidget*, RichTextController* c, bool isBackground) {
        EXPECT_EQ(c, &controller);
        pickerCalls.append(isBackground);
    };
    // Covers the five letters of "hello" but not its line break. Bold therefore lands on the text
    // operation, while alignment and list land on the "\n" that ends the line, and "world" stays
    // untouched.
    controller.setSelection(0, 5);
    QTest::mouseClick(button(made, "bold"), Qt::LeftButton);
    EXPECT_TRUE(QuillEditorWithToolbar::isActive(button(made, "bold")));
    EXPECT_FALSE(QuillEditorWithToolbar::isActive(button(made, "italic")));
    QTest::mouseClick(button(made, "alignCenter"), Qt::LeftButton);
    EXPECT_TRUE(QuillEditorWithToolbar::isActive(button(made, "alignCenter")));
    EXPECT_FALSE(QuillEditorWithToolbar::isActive(button(made, "alignLeft")));
    QTest::mouseClick(button(made, "orderedList"), Qt::LeftButton);
    EXPECT_EQ(
        savedDelta(controller),
        canonDelta(
            R"([{"insert":"hello","attributes":{"bold":true}},{"insert":"\n","attributes":{"align":"center","list":"ordered"}},{"insert":"world\n"}])"));
    // A second press takes the format off again.
    QTest::mouseClick(button(made, "bold"), Qt::LeftButton);
    QTest::mouseClick(button(made, "orderedList"), Qt::LeftButton);
    // Left is the default alignment and is saved as no attribute at all. With bold and the list
    // also gone, no attributes separate the runs and the delta folds back into one insert.
    QTest::mouseClick(button(made, "alignLeft"), Qt::LeftButton);
    EXPECT_EQ(savedDelta(controller), canonDelta(R"([{"insert":"hello\nworld\n"}])"));
    EXPECT_FALSE(QuillEditorWithToolbar::isActive(button(made, "bold")));
    QTest::mouseClick(button(made, "textColor"), Qt::LeftButton);
    QTest::mouseClick(button(made, "highlightColor"), Qt::LeftButton);
    EXPECT_EQ(pickerCalls, (QList<bool>{false, true}));
}

TEST_F(QuillEditorWithToolbarTest, TitleModeStylesTheTitleAndKeepsTheBodyPlain) {
    QuillEditorWithToolbar::Params params;
    params.titleMode = true;
    params.placeholder = "Title";
    QuillEditorWithToolbar& made = make(params);
    EXPECT_TRUE(made.isTitleFocused());
    EXPECT_DOUBLE_EQ(made.toolbarOpacity(), 0.3);

    QTest::keyClicks(made.editor(), "Plan");
    // The faded toolbar ignores clicks while the caret is on the title.
    EXPECT_TRUE(made.isTitleFocused());
    // The click must leave no trace: neither the style for the next typed character nor the
    // opacity changes.
    QTest::mouseClick(button(made, "italic"), Qt::LeftButton);
    EXPECT_FALSE(controller.selectionStyle().contains("italic"));
    EXPECT_DOUBLE_EQ(made.toolbarOpacity(), 0.3);

    // Return ends the title line, which is saved with header 3 and bold text, and what follows is
    // typed as plain body text.
    QTest::keyClick(made.editor(), Qt::Key_Return);
    QTest::keyClicks(made.editor(), "Body");
    EXPECT_EQ(
        savedDelta(controller),
        canonDelta(
            R"([{"insert":"Plan","attributes":{"bold":true}},{"insert":"\n","attributes":{"header":3}},{"insert":"Body\n"}])"));
    EXPECT_FALSE(made.isTitleFocused());
    // Back to full opacity over 200 ms.
    time.advance(100);
    // The clock is virtual, so the fade moves only when the test advances it. After 100 of 200 ms
    // the opacity must lie strictly between the two ends; the next 150 ms bring the total to 250,
    // past the end, where it must rest at exactly 1.0.
    EXPECT_GT(made.toolbarOpacity(), 0.3);
    EXPECT_LT(made.toolbarOpacity(), 1.0);
    time.advance(150);
    EXPECT_DOUBLE_EQ(made.toolbarOpacity(), 1.0);
    // With nothing selected the button sets the style for what is typed next, so "!" becomes an
    // italic operation of its own and "Body" stays plain. This also shows that the toolbar takes
    // clicks again.
    QTest::mouseClick(button(made, "italic"), Qt::LeftButton);
    QTest::keyClicks(made.editor(), "!");
    EXPECT_EQ(
        savedDelta(controller),
        canonDelta(
            R"([{"insert":"Plan","attributes":{"bold":true}},{"insert":"\n","attributes":{"header":3}},{"insert":"Body"},{"insert":"!","attributes":{"italic":true}},{"insert":"\n"}])"));
    // The title's own heading has the title look: 18 px.
    QTextCursor title(controller.textDocument());
    // QTextCursor::charFormat() describes the character before the position. "Plan" fills 0 to 3
    // and its line break is 4, so position 1 reads the "P" of the title and position 7 reads the
    // "o" of "Body!".
    title.setPosition(1);
    EXPECT_EQ(title.charFormat().intProperty(QTextFormat::FontPixelSize), 18);
    title.setPosition(7);
    EXPECT_NE(title.charFormat().intProperty(QTextFormat::FontPixelSize), 18);
}

TEST_F(QuillEditorWithToolbarTest, TitlePlaceholdersAndTheBodyPlaceholderTap) {
    accessible_controls::install();
    QuillEditorWithToolbar::Params params;
    params.titleMode = true;
    params.placeholder = "Title";
    QuillEditorWithToolbar& made = make(params);
    QWidget* tapArea = made.bodyPlaceholderTapArea();
    ASSERT_NE(tapArea, nullptr);
    EXPECT_TRUE(tapArea->isVisible());
    EXPECT_TRUE(made.editor()->placeholder().isEmpty()) << "title mode draws its own";
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(tapArea);
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->role(), QAccessible::Button);
    EXPECT_EQ(described->text(QAccessible::Name), QStringLiteral("Write something..."));
    QTest::keyClicks(made.editor(), "T");
    QTest::mouseClick(tapArea, Qt::LeftButton, {}, QPoint(10, 5));
    // The tap adds the missing second line and moves the caret there. "T" is at 0 and its line
    // break at 1, so the caret lands on 2, in front of the document's closing line break.
    EXPECT_EQ(controller.plainText(), QStringLiteral("T\n\n"));
    EXPECT_EQ(controller.selectionBase(), 2);
    // With a second line the placeholder no longer takes taps.
    EXPECT_FALSE(tapArea->isVisible());
    QTest::keyClicks(made.editor(), "b");
    EXPECT_EQ(
        savedDelta(controller),
        canonDelta(
            R"([{"insert":"T","attributes":{"bold":true}},{"insert":"\n","attributes":{"header":3}},{"insert":"b\n"}])"));
}

TEST_F(QuillEditorWithToolbarTest, BackspaceCorrectionKeepsAllButTheLastMark) {
    // က + ြ + ာ: a consonant with two marks.
    const QString syllable = QString::fromUtf8("\u1000\u103C\u102C");
    struct Case {
        const char* name;
        QString text;
        int caret;         // before the deletion
        int start, length; // what the text system removes
        QString expected;
    };
    // In "x" plus the syllable, x is unit 0 and the syllable fills 1 to 3, so the caret stands at
    // 4. Removing 1 to 3 in one go must put the first two units back. Removing just unit 3 already
    // gives that text, so nothing may be added. "cd" ends in a letter, not a mark, and in the last
    // case the removed range ends at 4 while the caret was at 6, so both deletions stand.
    const Case cases[] = {
        {"cluster removed at once", "x" + syllable, 4, 1, 3, "x" + syllable.left(2)},
        {"one unit is never touched", "x" + syllable, 4, 3, 1, "x" + syllable.left(2)},
        {"last removed unit not a mark", "ab cd", 5, 3, 2, "ab "},
        {"removed range not ending at the caret", "x" + syllable + "yz", 6, 1, 3, "xyz"},
    };
    for (const Case& c : cases) {
        controller.setDocument(QuillDeltaParser::plainTextDocument(c.text));
        RichTextBackspaceCorrection correction(&controller);
        // Scopes the connection to one pass of the loop. It is declared after the correction and
        // so destroyed before it, which cuts the signal before the object captured by the lambda
        // is gone.
        QObject context;
        QObject::connect(&controller, &RichTextController::changed, &context,
                         [&] { correction.onChange(); });
        // The connection is in place before the caret is set, so a change signal raised by this
        // move reaches the correction ahead of the deletion.
        controller.setCaret(c.caret);
        controller.replaceText(c.start, c.length, QString());
        // The plain text ends with the document's closing line break, which is cut off before
        // comparing.
        EXPECT_EQ(controller.plainText().chopped(1), c.expected) << c.name;
        // Picks out the first case: the second gives the same text but removes one unit, and the
        // fourth removes three but expects "xyz". The caret belongs at 3, after x and the two
        // units kept.
        if (c.expected == "x" + syllable.left(2) && c.length == 3) {
            EXPECT_EQ(controller.selectionBase(), 3) << "caret after the kept mark";
        }
    }
    // A selection before the deletion is never corrected.
    controller.setDocument(QuillDeltaParser::plainTextDocument("x" + syllable));
    RichTextBackspaceCorrection correction(&controller);
    QObject context;
    QObject::connect(&controller, &RichTextController::changed, &context,
                     [&] { correction.onChange(); });
    controller.setSelection(1, 4);
    // The same range as the first case above, start 1 and length 3, but here it was selected
    // beforehand. The whole syllable must stay deleted.
    controller.replaceText(1, 3, QString());
    EXPECT_EQ(controller.plainText(), QStringLiteral("x\n"));
}

TEST_F(QuillEditorWithToolbarTest, StylesHighlightContrastAndPlaceholderMerge) {
    QuillEditorWithToolbar& made = make({});
    const RichTextStyles& styles = made.effectiveStyles();
    ASSERT_TRUE(styles.attributeStyle);
    // The value is alpha first, then red, green and blue. The pale yellow FFF59D asks for black
    // text and the dark blue 0D1B6E for white, so highlighted text stays readable.
    EXPECT_EQ(styles.attributeStyle("background", "#FFFFF59D").foreground().color(),
              QColor(Qt::black));
    EXPECT_EQ(styles.attributeStyle("background", "#FF0D1B6E").foreground().color(),
              QColor(Qt::white));
    controller.setDocument(QuillDeltaParser::documentFromOps(
        QJsonDocument::fromJson(
            R"([{"insert":"hi","attributes":{"background":"#FF0D1B6E"}},{"insert":"\n"}])")
            .array()));
    // Checks that the contrast rule also reaches the formats of a loaded document, not just the
    // style callback. Position 1 reads the format of the "h".
    QTextCursor at(controller.textDocument());
    at.setPosition(1);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(Qt::white));

    QuillDefaultStyles base;
    QuillBlockStyle placeholder;
    placeholder.textStyle.setFontItalic(true);
    placeholder.horizontalSpacing = {4, 4};
    placeholder.verticalSpacing = {3, 5};
    base.placeholder = placeholder;
    QTextCharFormat extra;
    extra.setForeground(QColor(Qt::red));
    // The extra format is laid over the base one: italic survives from the base and red comes from
    // the extra. Horizontal spacing is reset to its default, while the vertical {3, 5} is kept.
    const QuillDefaultStyles merged = QuillEditorWithToolbar::mergePlaceholderStyle(base, extra);
    ASSERT_TRUE(merged.placeholder);
    EXPECT_TRUE(merged.placeholder->textStyle.fontItalic());
    EXPECT_EQ(merged.placeholder->textStyle.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(merged.placeholder->horizontalSpacing, QuillSpacing{});
    EXPECT_EQ(merged.placeholder->verticalSpacing, (QuillSpacing{3, 5}));
    // A base without a placeholder style still yields one, built from the extra format with
    // default spacing.
    const QuillDefaultStyles fromNothing =
        QuillEditorWithToolbar::mergePlaceholderStyle(QuillDefaultStyles{}, extra);
    EXPECT_EQ(fromNothing.placeholder->verticalSpacing, QuillSpacing{});
}

TEST_F(QuillEditorWithToolbarTest, OptionCheckboxNeedsALabelAndReportsToggles) {
    QuillEditorWithToolbar::Params without;
    without.showOptionCheckbox = true;
    // Asking for the checkbox is not enough: without a label none is created, and callers get
    // null.
    EXPECT_EQ(make(without).optionCheckbox(), nullptr);

    QList<bool> reported;
    QuillEditorWithToolbar::Params with;
    with.showOptionCheckbox = true;
    with.optionLabel = QStringLiteral("Send as announcement");
    with.optionValue = false;
    with.onOptionChanged = [&](bool value) { reported.append(value); };
    QuillEditorWithToolbar& made = make(with);
    ASSERT_NE(made.optionCheckbox(), nullptr);
    EXPECT_TRUE(made.optionCheckbox()->isVisible());
    QTest::mouseClick(made.optionCheckbox()->box(), Qt::LeftButton);
    // The option starts as false, so one click must report true, and exactly once.
    EXPECT_EQ(reported, QList<bool>{true});
}

TEST_F(QuillEditorWithToolbarTest, FixedEditorHeightKeepsTheBoxFromStretching) {
    QuillEditorWithToolbar::Params params;
    params.editorHeight = 120;
    QuillEditorWithToolbar& made = make(params);
    // The box is the fixed editor height plus 24 units of its own around it, 144 in total,
    // although the widget is 420 high and has room to spare.
    EXPECT_EQ(made.box()->height(), 120 + 24);
    QuillEditorWithToolbar::Params filling;
    QuillEditorWithToolbar& fill = make(filling);
    EXPECT_GT(fill.box()->height(), 300) << "the box takes the height its parent leaves";
}

TEST_F(QuillEditorWithToolbarTest, MyanmarMarksTypedOutOfOrderAreReordered) {
    QuillEditorWithToolbar& made = make({});
    const QString ka = QString(QChar(0x1000));
    const QString u = QString(QChar(0x102F));
    const QString i = QString(QChar(0x102D));
    for (const QString& unit : {ka, u, i}) {
        // Events are built by hand because QTest::keyClicks passes characters on as Latin-1, which
        // cannot carry Myanmar text. Each event brings one unit, as a keyboard would.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, unit);
        QApplication::sendEvent(made.editor(), &press);
    }
    // The units arrive as 1000, 102F, 102D and must be stored as 1000, 102D, 102F: the second mark
    // moves in front of the first. The caret still ends up after all three.
    EXPECT_EQ(controller.plainText(), ka + i + u + "\n");
    EXPECT_EQ(controller.selectionBase(), 3);
}

TEST_F(QuillEditorWithToolbarTest, DropDownsAndTheTouchAlignmentMenuApplyWhatIsChosen) {
    controller.setDocument(QuillDeltaParser::plainTextDocument("one"));
    QuillEditorWithToolbar::Params params;
    params.touchPlatform = true;
    params.showHeaderStyle = true;
    params.showFontSize = true;
    QuillEditorWithToolbar& made = make(params);
    // Opens the menu with a real click and triggers the entry at a zero-based index. The click
    // must return while the menu is still open, or there would be no active popup to find. Closing
    // it at the end lets the next call find its own menu. A failed ASSERT leaves this lambda, not
    // the test around it.
    const auto choose = [&](const char* buttonName, int entry) {
        QTest::mouseClick(button(made, buttonName), Qt::LeftButton);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << buttonName;
        ASSERT_GT(menu->actions().size(), entry);
        menu->actions().at(entry)->trigger();
        menu->close();
    };
    controller.setSelection(0, 3);
    choose("heading", 1);
    choose("fontSize", 1);
    // A bare caret is enough for alignment, since it applies to the whole line. Of the choices
    // made so far, entry 1 of the headings gives header 2, entry 1 of the sizes gives "large", and
    // entry 2 here gives "right".
    controller.setCaret(1);
    choose("alignmentMenu", 2);
    EXPECT_EQ(
        savedDelta(controller),
        canonDelta(
            R"([{"insert":"one","attributes":{"size":"large"}},{"insert":"\n","attributes":{"align":"right","header":2}}])"));
    // The menu button shows the alignment of the current line, so its icon must follow the choice.
    EXPECT_EQ(static_cast<InkIconButton*>(button(made, "alignmentMenu"))->iconPath(),
              QStringLiteral("assets/svgs/editor/align_right.svg"));
    // Entry 0 goes back to left and entry 3 to no heading, and both are saved as a missing
    // attribute. The size belongs to the letters, so it stays.
    choose("alignmentMenu", 0);
    choose("heading", 3);
    EXPECT_EQ(savedDelta(controller),
              canonDelta(R"([{"insert":"one","attributes":{"size":"large"}},{"insert":"\n"}])"));
    // A menu answering after the control is gone applies nothing.
    QTest::mouseClick(button(made, "alignmentMenu"), Qt::LeftButton);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QAction* centre = menu->actions().at(1);
    // Takes the menu away from its parent so that it outlives the editor destroyed on the next
    // line. The window flags are passed again because setParent() would otherwise reset them.
    menu->setParent(nullptr, menu->windowFlags());
    editor.reset();
    centre->trigger();
    EXPECT_EQ(savedDelta(controller),
              canonDelta(R"([{"insert":"one","attributes":{"size":"large"}},{"insert":"\n"}])"));
    // Without a parent the menu belongs to the test, which has to delete it.
    delete menu.data();
}

TEST_F(QuillEditorWithToolbarTest, HeaderAndOverlaysSitInTheBoxAroundTheText) {
    auto* header = new QLabel("Tags");
    // An overlay as the message composer makes one: a button in a corner.
    auto* overlay = new QWidget;
    auto* corner = new QVBoxLayout(overlay);
    auto* send = new QPushButton("Send");
    corner->addStretch(1);
    corner->addWidget(send, 0, Qt::AlignRight);
    QuillEditorWithToolbar::Params params;
    params.editorHeader = header;
    params.overlays = {overlay};
    QuillEditorWithToolbar& made = make(params);
    // QWidget::mapTo() needs an ancestor as its target, so these rectangles depend on the header
    // and overlay having been placed inside the editor widget. All three end up in the same
    // coordinates and can be compared directly.
    const QRect headerRect(header->mapTo(&made, QPoint()), header->size());
    const QRect editorRect(made.editor()->mapTo(&made, QPoint()), made.editor()->size());
    const QRect overlayRect(overlay->mapTo(&made, QPoint()), overlay->size());
    EXPECT_TRUE(made.box()->geometry().contains(headerRect));
    // QRect::bottom() is the last row inside the rectangle, so one is added to reach the first row
    // below it before the gap of 8.
    EXPECT_EQ(editorRect.top(), headerRect.bottom() + 1 + 8) << "an 8-unit gap under the header";
    EXPECT_EQ(overlayRect, editorRect) << "overlays are stacked over the editing area";
    // The button is above the text; elsewhere clicks reach the text.
    const QPoint onButton = send->mapTo(&made, send->rect().center());
    // The overlay covers the entire editing area, so hit testing has to separate its button from
    // its empty space. childAt() must find the button at its centre, yet near the top left corner
    // it must pass through the overlay to the editor.
    EXPECT_EQ(made.childAt(onButton), send);
    QWidget* elsewhere = made.childAt(editorRect.topLeft() + QPoint(20, 10));
    EXPECT_TRUE(elsewhere == made.editor()->viewport() || made.editor()->isAncestorOf(elsewhere))
        << (elsewhere ? elsewhere->metaObject()->className() : "nothing");
}

TEST_F(QuillEditorWithToolbarTest, ZoomableAreaScalesBetweenItsLimitsAndStillTakesInput) {
    controller.setDocument(QuillDeltaParser::plainTextDocument("hello world"));
    EXPECT_EQ(make({}).zoomView(), nullptr);
    QuillEditorWithToolbar::Params params;
    params.zoomable = true;
    QuillEditorWithToolbar& made = make(params);
    QuillZoomView* view = made.zoomView();
    ASSERT_NE(view, nullptr);
    // Values outside the range are clamped, not refused: 5 becomes 3.0 and 0.1 becomes 0.8. The
    // zoom then goes back to 1 so that the wheel step starts from a known value.
    view->setZoom(5);
    EXPECT_DOUBLE_EQ(view->zoom(), 3.0);
    view->setZoom(0.1);
    EXPECT_DOUBLE_EQ(view->zoom(), 0.8);
    view->setZoom(1);
    // An angle delta of 240 is two wheel notches of 120. With Ctrl held each notch multiplies the
    // zoom by 1.1, so 1 becomes 1.1 × 1.1 = 1.21.
    QWheelEvent zoomIn(QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), QPoint(),
                       QPoint(0, 240), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &zoomIn);
    EXPECT_NEAR(view->zoom(), 1.21, 1e-9);

    // At zoom 2 a click on the gap after "hello" puts the caret there.
    view->setZoom(2);
    QApplication::processEvents();
    QTextCursor at(controller.textDocument());
    at.setPosition(5);
    const QRect caret = made.editor()->cursorRect(at);
    // The caret rectangle is in the coordinates of the editor's viewport. It is mapped to the
    // editor, whose coordinates serve as scene coordinates here, and then through the zoom to a
    // point in the view. Skipping a step would put the click on another character.
    const QPointF inEditor = made.editor()->viewport()->mapTo(made.editor(), caret.center());
    const QPoint inView = view->mapFromScene(inEditor);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, inView);
    EXPECT_EQ(controller.selectionBase(), 5);
    // Keys go to the view, not the editor, and must still be typed at the caret set by the click:
    // the comma lands at 5, between "hello" and the space.
    QTest::keyClicks(view->viewport(), ",");
    EXPECT_EQ(controller.plainText(), QStringLiteral("hello, world\n"));
}

TEST_F(QuillEditorWithToolbarTest, ToolbarIconsShowTheirColourAtThirteenPixels) {
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        // The mode is set before make(), so the widget is built under the theme whose colours are
        // compared below.
        ThemeController::instance().setThemeMode(mode);
        const AppThemeData& theme = ThemeController::instance().theme();
        const QColor inactive =
            theme.isDark() ? theme.colorScheme.onSurfaceVariant() : QColor::fromRgba(0xFF979DD6);
        const QColor surface = theme.colorScheme.surface;
        QuillEditorWithToolbar::Params params;
        params.showFontSize = true;
        params.showHeaderStyle = true;
        params.showColors = true;
        QuillEditorWithToolbar& made = make(params);
        // Compares each colour channel on its own, so that small rounding differences from drawing
        // do not count as another colour.
        const auto near = [](QColor a, QColor b, int tolerance) {
            return std::abs(a.red() - b.red()) <= tolerance &&
                   std::abs(a.green() - b.green()) <= tolerance &&
                   std::abs(a.blue() - b.blue()) <= tolerance;
        };
        // No button under the pointer (wherever the test's pointer rests).
        for (QWidget* b : made.toolbarButtons()) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(b, &leave);
        }
        const QImage strip = made.toolbar()->grab().toImage();
        for (QWidget* b : made.toolbarButtons()) {
            // Host buttons bring their own icons, and active buttons are not drawn in the inactive
            // colour measured here.
            if (b->objectName() == "hostButton" || QuillEditorWithToolbar::isActive(b)) {
                continue;
            }
            const std::string name = b->objectName().toStdString();
            EXPECT_EQ(b->size(), QSize(13, 13)) << name;
            // Seen on the toolbar's own surface.
            const QImage shown =
                strip.copy(QRect(b->mapTo(made.toolbar(), QPoint(0, 0)), b->size()));
            int inked = 0;
            int full = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor pixel = shown.pixelColor(x, y);
                    // Pixels within 8 of the surface count as background. The rest are drawn
                    // pixels, and those within 12 of the icon colour count as full strength.
                    if (near(pixel, surface, 8)) {
                        continue;
                    }
                    ++inked;
                    full += near(pixel, inactive, 12) ? 1 : 0;
                }
            }
            // Strokes of whole pixels on the 13-px grid: at least two fifths of the drawn
            // pixels carry the colour itself, not a pale blend of it with the background.
            EXPECT_GE(5 * full, 2 * inked)
                << (theme.isDark() ? "dark " : "light ") << name << ": " << full << " of " << inked;
        }
    }
    // The theme controller is one shared instance that outlives the fixture, so the light mode is
    // set again for whatever test runs next.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}
