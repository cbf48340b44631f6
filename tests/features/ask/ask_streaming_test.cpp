/*
 * Checks how an answer is shown while it streams and once it is whole: the closing of an open
 * fence, the blinking cursor, the form a code element takes, a block's copy, download and run
 * actions, the thinking animations, and the layout and repainting of prose. The pure functions are
 * tested with tables of input and expected output, the widgets inside a host widget. One virtual
 * time source serves the toasts and the timed widgets, so a cursor blinks only when a test
 * advances it. Toasts go to a recorder that is installed before each test and taken out after it.
 */
#include "features/ask/presentation/widgets/ask_markdown_view.h"
#include "features/ask/presentation/widgets/code_block_builder.h"
#include "features/ask/presentation/widgets/streaming_text.h"
#include "features/ask/presentation/widgets/thinking_animations.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"
#include "test_dirs.h"
#include "utils/files/save_file_util.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPaintEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using ask::CodeBlockBuilder;
using ask::CodeBlockView;
using ask::CodeElementRendering;
using ask::StreamingText;

namespace {

// The first code element of a parsed Markdown text.
const MarkdownNode* firstCode(const std::vector<MarkdownNode>& nodes) {
    // Searches depth first, testing a node before its children, because a code element can be
    // nested in other elements. The result points into the caller's vector and is valid only as
    // long as that vector is.
    for (const MarkdownNode& node : nodes) {
        if (node.isElement(QLatin1String("code"))) {
            return &node;
        }
        if (const MarkdownNode* inner = firstCode(node.children)) {
            return inner;
        }
    }
    return nullptr;
}

// The parsed nodes stay in a local because `code` points into them. A text without a code element
// records a failure and yields a default rendering, so a table loop can go on to its next case
// instead of dereferencing null.
CodeElementRendering renderingOf(const QString& markdown) {
    const std::vector<MarkdownNode> nodes = MarkdownTree::parse(markdown);
    const MarkdownNode* code = firstCode(nodes);
    EXPECT_NE(code, nullptr) << markdown.toStdString();
    return code ? CodeBlockBuilder::visitElementAfter(*code) : CodeElementRendering{};
}

} // namespace

class AskStreamingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&time);
    }
    // Both pointers lead to members of this fixture, so they are cleared before the members are
    // destroyed; the next test has a fixture of its own.
    void TearDown() override {
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    // The search covers the whole subtree, so a block is found however deep the view nests it.
    static QList<CodeBlockView*> blocksIn(QWidget& widget) {
        return widget.findChildren<CodeBlockView*>();
    }

    TestDirs dirs;
    // Shared by AppToast and by the widgets a test passes `&time` to, so one advance() moves both.
    VirtualTimeSource time;
    RecordingToasts toasts;
};

// The cursor goes before the added fence, so it belongs to the last line of code. The closing
// fence needs a line of its own: "print(1)" gets a newline first, while "print(1)\n" already ends
// in one and gets no second. Fences that are already paired leave the text as it is, and an opener
// of four backticks is still closed with three.
TEST_F(AskStreamingTest, TheDisplayTextGetsTheCursorAndClosesADanglingFence) {
    const QString cursor(QChar(StreamingText::cursorChar));
    struct Case {
        QString text;
        bool cursor;
        QString shown;
    };
    const QList<Case> cases{
        {"```python\nprint(1)", true, "```python\nprint(1)" + cursor + "\n```"},
        {"```python\nprint(1)", false, "```python\nprint(1)\n```"},
        {"```python\nprint(1)\n", false, "```python\nprint(1)\n```"},
        {"a\n```\nx\n```\nb", false, "a\n```\nx\n```\nb"},
        {"````\nx", false, "````\nx\n```"},
        {"", true, cursor},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StreamingText::displayText(c.text, c.cursor), c.shown) << c.text.toStdString();
    }
}

TEST_F(AskStreamingTest, TheCursorBlinksInsideAnOpenCodeBlockOnlyWhileShown) {
    QWidget host;
    host.resize(500, 300);
    auto* text = new StreamingText(QStringLiteral("Here:\n```python\nprint(1)"), {}, &host, &time);
    host.show();
    // Finds the block anew on each call, so the checks hold whether or not an update replaces the
    // widget. A wrong number of blocks comes back as a marker text, which fails the comparison
    // without touching a missing block.
    const auto code = [&] {
        const QList<CodeBlockView*> blocks = blocksIn(*text);
        return blocks.size() == 1 ? blocks.first()->code() : QStringLiteral("<no block>");
    };
    const QString cursor(QChar(StreamingText::cursorChar));
    EXPECT_EQ(code(), "print(1)" + cursor);
    EXPECT_EQ(blocksIn(*text).first()->language(), "python");
    // The cursor starts out shown, so the first blink period takes it away and the second brings
    // it back.
    time.advance(StreamingText::blinkMs);
    EXPECT_EQ(code(), "print(1)");
    time.advance(StreamingText::blinkMs);
    EXPECT_EQ(code(), "print(1)" + cursor);

    // No time passes here, so the cursor is still in its shown phase and must move to the end of
    // the new last line.
    text->setText(QStringLiteral("Here:\n```python\nprint(1)\nprint(2)"));
    EXPECT_EQ(code(), "print(1)\nprint(2)" + cursor);

    host.hide();
    time.advance(StreamingText::blinkMs * 4);
    EXPECT_TRUE(text->cursorVisible());
    // Streaming text is not for selecting.
    const QList<ask::AskTextBlock*> runs = text->findChildren<ask::AskTextBlock*>();
    // Without this the loop below would pass with nothing to check.
    ASSERT_FALSE(runs.isEmpty());
    for (const ask::AskTextBlock* run : runs) {
        // Its prose; code blocks keep their own selectable text.
        if (run->objectName() != QLatin1String("askCodeText")) {
            EXPECT_FALSE(run->isSelectable());
        }
    }
}

// In these cases a single line without a language becomes a link if it is an http or https address
// with something after the slashes, and a chip otherwise, whether it is fenced or inline. A
// language or a second line makes it a block. The label "objective-c" comes out as "c".
TEST_F(AskStreamingTest, CodeElementsBecomeLinksChipsOrBlocks) {
    using Kind = CodeElementRendering::Kind;
    struct Case {
        QString markdown;
        Kind kind;
        QString language;
    };
    const QList<Case> cases{
        {"see `https://example.com/a_b?x=1&y=2`", Kind::link, ""},
        {"see `http://example.com`", Kind::link, ""},
        {"see `ftp://example.com/a`", Kind::chip, ""},
        {"see `https://`", Kind::chip, ""},
        {"see `javascript:alert(1)`", Kind::chip, ""},
        {"see `x = 1`", Kind::chip, ""},
        {"```\nhttps://example.com\n```", Kind::link, ""},
        {"```\nx = 1\n```", Kind::chip, ""},
        {"```python\nx = 1\n```", Kind::block, "python"},
        {"```\nline 1\nline 2\n```", Kind::block, ""},
        {"```objective-c\n[a b];\n```", Kind::block, "c"},
    };
    for (const Case& c : cases) {
        const CodeElementRendering rendering = renderingOf(c.markdown);
        EXPECT_EQ(rendering.kind, c.kind) << c.markdown.toStdString();
        EXPECT_EQ(rendering.language, c.language) << c.markdown.toStdString();
    }
    // A zero-width space lets a long address wrap without showing anything. One follows each
    // slash, dot, hyphen, underscore, question mark, equals sign and ampersand, but not the colon,
    // and none is added at the very end: "a/" stays as it is.
    const QString zw(QChar(0x200B));
    EXPECT_EQ(CodeBlockBuilder::injectBreakOpportunities("https://a.b/c-d_e?f=g&h"),
              "https:/" + zw + "/" + zw + "a." + zw + "b/" + zw + "c-" + zw + "d_" + zw + "e?" +
                  zw + "f=" + zw + "g&" + zw + "h");
    EXPECT_EQ(CodeBlockBuilder::injectBreakOpportunities("a/"), "a/");
}

TEST_F(AskStreamingTest, ABlockWithoutLanguageShowsCodeAndDownloadsAsText) {
    QWidget host;
    ask::AskMarkdownView view(true, {}, &host);
    // The second code line ends in three spaces. They must be missing from the block's code, the
    // clipboard and the saved file alike.
    view.setMarkdown(QStringLiteral("Intro\n\n```\nline 1\nline 2   \n```\n\nafter"));
    const QList<CodeBlockView*> blocks = blocksIn(view);
    ASSERT_EQ(blocks.size(), 1);
    CodeBlockView* block = blocks.first();
    EXPECT_EQ(block->code(), "line 1\nline 2");
    EXPECT_EQ(block->findChild<QLabel*>("askCodeLanguage")->text(), "CODE");
    EXPECT_EQ(block->downloadName(), "code_snippet.txt");
    // The code never wraps: it scrolls sideways.
    const auto* text = block->findChild<ask::AskTextBlock*>("askCodeText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->heightForWidth(40), text->heightForWidth(2000));
    EXPECT_EQ(text->toPlainText(), "line 1\nline 2");
    // The white code sits on the box's dark colour, not on a fill of its own.
    host.resize(600, 400);
    // The host is never shown here, so the view gets its size by hand before the block is grabbed.
    view.resize(600, view.heightForWidth(600));
    const QImage shot = block->grab().toImage();
    // A point two pixels in from the bottom right corner, where the short lines leave the
    // background bare. It is mapped to the block's coordinates and then scaled, because the
    // grabbed image counts device pixels.
    const QPoint corner = text->mapTo(block, QPoint(text->width() - 2, text->height() - 2));
    // Lightness runs from 0 to 255, so a white or light fill behind the text would land well above
    // 100.
    EXPECT_LT(shot.pixelColor(corner * shot.devicePixelRatio()).lightness(), 100);

    block->copyCode();
    EXPECT_EQ(QApplication::clipboard()->text(), "line 1\nline 2");
    EXPECT_EQ(toasts.texts(), QStringList{"Message copied"});

    block->downloadCode();
    const QDir files(SaveFileUtil::baseFolder() + "/myVelmoraDownloads/Files");
    QStringList saved;
    QByteArray content;
    // The save runs on a pool thread; the file shows before its bytes are in.
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
        [&] {
            // List and content are read again on each pass, and their last values also fill the
            // failure message. Exactly one matching file is required, so a second copy would let
            // the wait run out.
            saved = files.entryList({"code_snippet*.txt"}, QDir::Files);
            if (saved.size() != 1) {
                return false;
            }
            QFile file(files.filePath(saved.first()));
            content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return content == "line 1\nline 2";
        },
        10000))
        << saved.join(',').toStdString() << " holds " << content.toStdString();
    // The plain text drops the fences and joins prose and code with single newlines, so the blank
    // lines of the Markdown are gone too.
    EXPECT_EQ(view.plainText(), "Intro\nline 1\nline 2\nafter");
}

TEST_F(AskStreamingTest, RunPreviewsHtmlAndRefusesEverythingElse) {
    QWidget host;
    // The label is in capitals and must still count as HTML.
    CodeBlockView html("<h1>Hi</h1><script>document.title='x'</script>", "HTML", &host);
    html.runCode();
    ASSERT_NE(html.preview(), nullptr);
    auto* page = html.preview()->findChild<QTextBrowser*>("askHtmlPreviewPage");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->toPlainText().startsWith("Hi"));
    // The script's source must not turn up as text on the page either.
    EXPECT_FALSE(page->toPlainText().contains("document.title"));
    html.preview()->findChild<QToolButton*>("askHtmlPreviewClose")->click();
    // Lets whatever the close button queued run before preview() is read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(html.preview(), nullptr);
    // The preview raised no toast, so the list checked at the end holds the refusal alone.
    EXPECT_TRUE(toasts.texts().isEmpty());

    CodeBlockView python("print(1)", "python", &host);
    python.runCode();
    EXPECT_EQ(python.preview(), nullptr);
    EXPECT_EQ(toasts.texts(), QStringList{"Run is only supported for HTML blocks."});
}

// The wave runs from -2 to 2 in 2400 ms and then jumps back to its start. A straight line would
// stand at about 1.9983 after 2399 ms, outside the tolerance of 1e-4, so the curve has to flatten
// towards its end.
TEST_F(AskStreamingTest, TheThinkingAnimationsFollowTheirCurvesAndStopWhileHidden) {
    EXPECT_DOUBLE_EQ(ask::WaveColorText::wavePosition(0), -2.0);
    EXPECT_NEAR(ask::WaveColorText::wavePosition(1200), 0.0, 1e-9);
    EXPECT_NEAR(ask::WaveColorText::wavePosition(2399), 2.0, 1e-4);
    EXPECT_DOUBLE_EQ(ask::WaveColorText::wavePosition(2400), -2.0);
    const QList<QColor> colors = ask::WaveColorText::waveColors(QColor(0xFF000000));
    ASSERT_EQ(colors.size(), 5);
    EXPECT_EQ(colors[2], QColor(0xFF1D2AA6));
    EXPECT_EQ(colors[0], colors[4]);

    // The icon swings from 0 to -5 at 900 ms and back to 0 at 1800 ms, passing the halfway value
    // of -2.5 at 450 ms.
    EXPECT_DOUBLE_EQ(ask::ShakingIcon::offsetAt(0), 0.0);
    EXPECT_NEAR(ask::ShakingIcon::offsetAt(900), -5.0, 1e-6);
    EXPECT_NEAR(ask::ShakingIcon::offsetAt(1800), 0.0, 1e-6);
    EXPECT_NEAR(ask::ShakingIcon::offsetAt(450), -2.5, 1e-3);

    QWidget host;
    // Created while the host is hidden, the child becomes visible only with it, and the animation
    // has to follow both changes.
    auto* wave = new ask::WaveColorText(QStringLiteral("Thinking"), &host, &time);
    EXPECT_FALSE(wave->animating());
    host.show();
    EXPECT_TRUE(wave->animating());
    host.hide();
    EXPECT_FALSE(wave->animating());

    for (const auto& [image, network] :
         std::vector<std::pair<QString, bool>>{{"https://x.test/a.png", true},
                                               {"https://x.test/a.svg", false},
                                               {"assets/svgs/ai_avatar/default.svg", false},
                                               {"avatars/a.png", false}}) {
        // An SVG does not count as a network picture even at a web address, and neither does a
        // relative path.
        EXPECT_EQ(ask::ShakingIcon::isNetworkPicture(image), network) << image.toStdString();
    }
}

namespace {

// The rectangles a widget was asked to paint.
class PaintRecorder : public QObject {
public:
    // Returning false passes the event on, so the widget still paints as usual and the recorder
    // only watches.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            rects << static_cast<QPaintEvent*>(event)->rect();
        }
        return false;
    }
    QList<QRect> rects;
};

} // namespace

TEST_F(AskStreamingTest, AGrowingRunKeepsItsWidgetAndRepaintsOnlyFromItsFirstChangedBlock) {
    QWidget host;
    host.resize(600, 900);
    auto* column = new QVBoxLayout(&host);
    auto* view = new ask::AskMarkdownView(false, {}, &host);
    column->addWidget(view);
    // The stretch takes up the spare height, so the view stays at the top of the tall host instead
    // of being spread over it.
    column->addStretch(1);
    const QString first = QStringLiteral("The first paragraph says what was counted in the "
                                         "store this week, long enough to wrap twice over at "
                                         "this width, so that its lines stay put below.");
    view->setMarkdown(first + QStringLiteral("\n\nThe second one grows"));
    host.show();
    // The first pass can queue more layout and paint events, which the second one handles.
    QApplication::processEvents();
    QApplication::processEvents();
    const QList<ask::AskTextBlock*> runs = view->findChildren<ask::AskTextBlock*>();
    // Both paragraphs share one widget, so the limit on repainting has to work inside it.
    ASSERT_EQ(runs.size(), 1);
    ask::AskTextBlock* run = runs.first();
    const qreal firstBottom =
        run->document()->documentLayout()->blockBoundingRect(run->document()->begin()).bottom();
    // Makes sure the first paragraph has really been laid out; with a height near zero the bound
    // checked below would mean nothing.
    ASSERT_GT(firstBottom, 20);
    PaintRecorder painted;
    // Installed once the first painting has settled, so only repaints caused by later changes are
    // recorded.
    run->installEventFilter(&painted);

    // Typed further: the same run, painted from the changed paragraph down.
    view->setMarkdown(first + QStringLiteral("\n\nThe second one grows as it is typed"));
    QApplication::processEvents();
    QApplication::processEvents();
    // Compares pointers: the widget itself must survive, not just its text.
    EXPECT_EQ(view->findChildren<ask::AskTextBlock*>(), runs);
    EXPECT_TRUE(run->toPlainText().endsWith("as it is typed"));
    ASSERT_FALSE(painted.rects.isEmpty());
    for (const QRect& rect : painted.rects) {
        // The block's bottom can be a fraction, so one pixel is allowed for rounding.
        EXPECT_GE(rect.top(), int(firstBottom) - 1);
    }

    // A code block after it leaves the run as it is.
    view->setMarkdown(
        first + QStringLiteral("\n\nThe second one grows as it is typed\n\n```python\nx = 1\n```"));
    QApplication::processEvents();
    QApplication::processEvents();
    // The code block brings a text widget of its own, so the list has grown and can only be
    // searched for the old run.
    EXPECT_TRUE(view->findChildren<ask::AskTextBlock*>().contains(run));
    EXPECT_EQ(blocksIn(*view).size(), 1);

    // Changed above the end, the run is painted from there: here from the top.
    painted.rects.clear();
    view->setMarkdown(
        QStringLiteral("Changed. ") + first +
        QStringLiteral("\n\nThe second one grows as it is typed\n\n```python\nx = 1\n```"));
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_FALSE(painted.rects.isEmpty());
    EXPECT_EQ(painted.rects.first().top(), 0);
}

TEST_F(AskStreamingTest, ARunMeasuredWiderThanItsTextHasTheHeightALayoutThereGives) {
    // Shapes whose layout could depend on the width even where nothing wraps: a quote drawn
    // as a full-width table, a table, lists with inline code, headings, a block in a list.
    const QStringList answers = {
        QStringLiteral("A short line."),
        QStringLiteral("### Answer 4\n\nThe **stock** of store 4 was counted *last week*:"),
        QStringLiteral("- Aisle 1: `shelf-1` needs a label\n- Aisle 2\n  1. first\n  2. second"),
        QStringLiteral("| Item | Count |\n|---|---:|\n| Rice | 12 |\n| Oil | 8 |"),
        QStringLiteral("> Quoted, with **bold** text\n>\n> and a second paragraph"),
        QStringLiteral("# One\n## Two\n\n---\n\nAfter the rule<br>and a break"),
        QStringLiteral("- In a list:\n\n  ```\n  x = 1\n  ```\n"),
    };
    for (const QString& answer : answers) {
        ask::AskMarkdownView view(false, {});
        view.setMarkdown(answer);
        const QList<ask::AskTextBlock*> runs = view.findChildren<ask::AskTextBlock*>();
        // The fenced code inside a list item must stay part of the run as well.
        ASSERT_EQ(runs.size(), 1) << answer.toStdString();
        ask::AskTextBlock* run = runs.first();
        // At this width or more no line has to wrap, so a measurement could be tempted to ignore
        // the width.
        const int natural = run->sizeHint().width();
        for (const int width : {natural, natural + 1, natural + 37, 2000}) {
            const int measured = run->heightForWidth(width);
            // Lays out the run's own document at that width and compares the real height, rounded
            // up. The measurement comes first because this call changes the document, and the next
            // width then starts from the layout left here.
            run->document()->setTextWidth(width);
            EXPECT_EQ(measured, int(std::ceil(run->document()->size().height())))
                << answer.toStdString() << " at " << width;
        }
    }
}
