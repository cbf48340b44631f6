/*
 * Checks how a DocxDocument turns into list markers, block widgets, notices, links and pictures.
 * Small helpers build blocks and a PNG in memory, and the fixture's show() puts a document into a
 * view under a host widget. The tests then read the view's position listener, block list and
 * labels. Blocks are laid out as events are processed, so a test waits for reported positions
 * before it looks at them. Link launches and toasts go through global hooks, which the fixture
 * points at recording objects in SetUp and clears in TearDown.
 */
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/widgets/document_preview_notice.h"
#include "features/document/presentation/widgets/docx_document_view.h"
#include "l10n/app_localizations_scope.h"
#include "recording_link_launcher.h"
#include "shared/toast/app_toast.h"
#include "utils/common/external_link_util.h"

#include "framework/state/provider_container.h"

#include "dev_log_capture.h"
#include "recording_toasts.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gives a single run without styling; a test that needs a heading sets headingLevel on the result.
DocxParagraph paragraph(const QString& text) {
    return DocxParagraph{{DocxRun{text}}, 0};
}

// The text is the same for each item because the marker cases differ only in level and ordering.
DocxListItem item(int level, bool ordered) {
    return DocxListItem{{DocxRun{QStringLiteral("item")}}, level, ordered};
}

TEST(DocxView, ListMarkersRestartAsTheyRead) {
    struct Case {
        const char* what;
        QList<DocxBlock> blocks;
        QList<std::optional<QString>> markers;
    };
    // A block that is not a list item yields an empty optional, so the markers line up index for
    // index with the blocks. In the nested case the outer list still counts on to "2." past the
    // inner item, while the inner list starts again at "1.".
    const std::optional<QString> none;
    const Case cases[] = {
        {"a paragraph restarts",
         {item(0, true), item(0, true), paragraph("p"), item(0, true)},
         {"1.", "2.", none, "1."}},
        {"a deeper list restarts under each shallower item",
         {item(0, true), item(1, true), item(0, true), item(1, true)},
         {"1.", "1.", "2.", "1."}},
        {"a bullet between ordered items of one level restarts them",
         {item(0, true), item(0, false), item(0, true)},
         {"1.", "\u2022", "1."}},
        {"a shallower bullet keeps nothing deeper",
         {item(1, true), item(1, true), item(0, false), item(1, true)},
         {"1.", "2.", "\u2022", "1."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(docxListMarkers(c.blocks), c.markers) << c.what;
    }
}

// Encodes a real image, so the picture test has bytes that do decode. The buffer writes straight
// into bytes, which is declared first and so outlives it.
QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before it is saved.
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Holds what a view needs around it: the provider container, a host widget with localizations, and
// recorders for toasts and launched links.
class DocxViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppToast::setOverlayService(&toasts);
        ExternalLinkUtil::setLauncher(launcher);
        container = std::make_unique<ProviderContainer>();
        host = std::make_unique<QWidget>();
        new AppLocalizationsScope(host.get());
        // Line counts, the number of built blocks and picture heights in the tests all depend on
        // this size, since show() gives it to the view.
        host->resize(700, 500);
    }
    void TearDown() override {
        // The host goes first because it deletes its child view, which was given the container and
        // should not outlive it. The toast service is a plain pointer to a member, so it is
        // cleared before the fixture is destroyed.
        host.reset();
        container.reset();
        ExternalLinkUtil::setLauncher(nullptr);
        AppToast::setOverlayService(nullptr);
    }

    // The host owns the returned view, so callers must not delete it. The document is moved into
    // shared const storage; tests have to finish changing it before the call.
    DocxDocumentView* show(DocxDocument document) {
        auto* view = new DocxDocumentView(*container,
                                          std::make_shared<const DocxDocument>(std::move(document)),
                                          std::nullopt, host.get());
        // The host has no layout to size the view, so it is sized here, before it is shown, and
        // its first layout already has the final width.
        view->resize(host->size());
        host->show();
        view->show();
        // Runs the events that are already pending; tests that need block positions still wait for
        // them.
        QTest::qWait(0);
        return view;
    }

    static DocxDocument longDocument(int blocks) {
        DocxDocument document;
        for (int i = 0; i < blocks; ++i) {
            document.blocks.append(paragraph(QStringLiteral("Paragraph %1 of a long document, "
                                                            "with enough words to wrap once.")
                                                 .arg(i)));
        }
        return document;
    }

    RecordingToasts toasts;
    // Shared with ExternalLinkUtil, while the fixture keeps its own reference to read the launched
    // links.
    std::shared_ptr<RecordingLinkLauncher> launcher = std::make_shared<RecordingLinkLauncher>();
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> host;
};

TEST_F(DocxViewTest, BuildsOnlyTheBlocksOnScreenAndNamesThemForScreenReaders) {
    DocxDocumentView* view = show(longDocument(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->positionsListener().positions().isEmpty(); }));
    // The limit leaves room for blocks built just past the viewport, yet fails at once if the list
    // builds a widget for each of the 5000 paragraphs.
    EXPECT_LT(view->blockList()->builtWidgetCount(), 60);
    EXPECT_EQ(view->positionsListener().positions().first().index, 0);
    // Notices: "Preview only" alone when nothing was cut.
    int notices = 0;
    for (auto* notice : view->findChildren<DocumentPreviewNotice*>()) {
        // A notice can exist as a hidden child, so only visible ones count.
        notices += notice->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(notices, 1);
}

TEST_F(DocxViewTest, EveryBlockShowsAllItsLines) {
    const QString words =
        QStringLiteral("Count the cold room shelves first, then the dry store. ").repeated(12);
    DocxParagraph heading = paragraph(QStringLiteral("Stock notes"));
    heading.headingLevel = 1;
    DocxDocument document;
    // The long text appears both as a paragraph and as a list item, because a marker leaves the
    // text less width to wrap in. Four blocks are few enough to be built together.
    document.blocks = {heading, paragraph(words), DocxListItem{{DocxRun{words}}, 0, true},
                       paragraph(QStringLiteral("end"))};
    DocxDocumentView* view = show(std::move(document));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->positionsListener().positions().isEmpty(); }));
    const QList<DocxBlockItem*> blocks = view->findChildren<DocxBlockItem*>();
    ASSERT_EQ(blocks.size(), 4);
    for (DocxBlockItem* block : blocks) {
        SCOPED_TRACE(block->text().left(20).toStdString());
        QLabel* label = block->label();
        const int lines = block->text() == words ? 3 : 1;
        // The line count is a lower bound, as the exact wrapping depends on the font. The next
        // check is the strict one: the label has exactly the height its text needs at its width,
        // with nothing cut off and no slack.
        EXPECT_GE(label->height(), lines * label->fontMetrics().height());
        EXPECT_EQ(label->height(), label->heightForWidth(label->width()));
    }
}

TEST_F(DocxViewTest, ATruncatedDocumentSaysItShowsOnlyTheBeginning) {
    DocxDocument document = longDocument(3);
    // Three paragraphs would fit in full, so the second notice can only come from this flag.
    document.truncated = true;
    DocxDocumentView* view = show(std::move(document));
    QStringList messages;
    for (auto* notice : view->findChildren<DocumentPreviewNotice*>()) {
        messages << notice->message();
    }
    // The comparison is ordered, and findChildren returns the notices in child order, so the
    // general notice must come first.
    EXPECT_EQ(messages, QStringList({"Preview only. Formatting may differ from the original.",
                                     "This preview shows only the beginning of the document"}));
}

TEST_F(DocxViewTest, AZoomChangeKeepsTheFirstVisibleBlockInPlace) {
    DocxDocumentView* view = show(longDocument(400));
    // The jump needs a controller that is already attached to the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->scrollController().isAttached(); }));
    // Puts block 120 at the very top, far enough from both ends that the list can hold it there
    // when heights change.
    view->scrollController().jumpTo(120, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QList<ItemPosition> positions = view->positionsListener().positions();
        return !positions.isEmpty() && positions.first().index == 120;
    }));
    // The second step starts from an already zoomed layout, so an error that builds up from one
    // change to the next shows as well.
    for (int step = 0; step < 2; ++step) {
        container->read(documentZoomProvider).zoomIn();
        QTest::qWait(20);
        const QList<ItemPosition> positions = view->positionsListener().positions();
        ASSERT_FALSE(positions.isEmpty());
        // Takes the lowest index, so the check does not rely on the order in which positions are
        // reported.
        const auto first = std::min_element(
            positions.begin(), positions.end(),
            [](const ItemPosition& a, const ItemPosition& b) { return a.index < b.index; });
        EXPECT_EQ(first->index, 120) << "after step " << step;
        // Edges are fractions of the viewport height, so 0.01 allows about 5 pixels in a view 500
        // high.
        EXPECT_NEAR(first->itemLeadingEdge, 0, 0.01);
    }
}

TEST_F(DocxViewTest, LinksOpenOnlyThroughTheSafeOpenerAndShareOneHandler) {
    DocxDocument document;
    DocxRun web{QStringLiteral("site")};
    web.link = QStringLiteral("https://example.com/a");
    DocxRun again{QStringLiteral(" again")};
    again.link = web.link;
    DocxRun script{QStringLiteral("script")};
    script.link = QStringLiteral("javascript:alert(1)");
    // Three linked runs but two distinct targets: the first two share one address.
    document.blocks = {DocxParagraph{{web, again, script}, 0}};
    DocxDocumentView* view = show(std::move(document));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->positionsListener().positions().isEmpty(); }));
    auto* label = view->blockList()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // Linked runs are underlined and coloured though the file did not underline them.
    EXPECT_TRUE(label->text().contains(QStringLiteral("text-decoration:underline")));
    EXPECT_TRUE(label->text().contains(QStringLiteral("#1d2aa6")));

    // Emits the label's signal directly, which tests the handling of a link without having to find
    // its place in the text.
    emit label->linkActivated(QStringLiteral("https://example.com/a"));
    emit label->linkActivated(QStringLiteral("https://example.com/a"));
    emit label->linkActivated(QStringLiteral("javascript:alert(1)"));
    // The toast is the result of the last activation. The script link never reaches the launcher,
    // while the repeated web link is launched each time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.shown.empty(); }));
    EXPECT_EQ(launcher->launched, QStringList({"https://example.com/a", "https://example.com/a"}));
    EXPECT_EQ(toasts.texts(), QStringList({"No app found to open this"}));
    // One handler per distinct link, not per run: three runs give two.
    EXPECT_EQ(view->linkHandlerCount(), 2);
}

// A block paints its own copy of the text until it is pressed; QLabel paints it from then on,
// with selection and links. Both must give the same pixels, and a press must reach QLabel.
TEST_F(DocxViewTest, ABlockLooksTheSameBeforeAndAfterAPressAndItsTextSelectsAndLinksOpen) {
    DocxRun plain{QStringLiteral("Counted on Monday by the morning shift, ")};
    DocxRun bold{QStringLiteral("check the cold room first ")};
    bold.bold = true;
    DocxRun myanmar{QStringLiteral("ရေခဲသေတ္တာကို အရင်စစ်ပါ ")};
    DocxRun web{QStringLiteral("and the site")};
    web.link = QStringLiteral("https://example.com/stock");
    DocxDocument document;
    // Mixes weights, a script that needs complex shaping and a link, so both ways of painting must
    // agree on all of them. Repeating the first runs makes the text wrap.
    document.blocks = {DocxParagraph{{plain, bold, myanmar, web, plain, bold}, 0}};
    DocxDocumentView* view = show(std::move(document));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->positionsListener().positions().isEmpty(); }));
    auto* label = view->blockList()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    ASSERT_GT(label->height(), 2 * label->fontMetrics().height()) << "wraps";
    // Must be taken before the first press, while the block still paints the text itself.
    const QImage before = label->grab().toImage();

    // A press and release on the text hands the block to QLabel; nothing is selected yet.
    const QPoint start(4, label->fontMetrics().height() / 2);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_FALSE(label->hasSelectedText());
    // QImage compares pixel content, so even a slight shift of the text fails here.
    EXPECT_EQ(label->grab().toImage(), before);

    // A drag selects.
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, start);
    // A move event has no button of its own; the held left button goes in the buttons argument,
    // and without it QLabel would not extend the selection.
    QMouseEvent move(QEvent::MouseMove, QPointF(label->width() / 2, start.y()),
                     label->mapToGlobal(QPointF(label->width() / 2, start.y())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier,
                        QPoint(label->width() / 2, start.y()));
    // Only the start is fixed, as the place where the drag ends falls on a different letter with
    // another font.
    EXPECT_TRUE(label->selectedText().startsWith(QStringLiteral("Counted on")))
        << label->selectedText().toStdString();

    // A click on the link opens it through the safe opener.
    QTextDocument copy;
    // Lays the same HTML out again with the label's font and width and no margin, so that a point
    // in this document is the same point in the label. The default margin would shift each hit.
    copy.setDefaultFont(label->font());
    copy.setDocumentMargin(0);
    copy.setHtml(label->text());
    copy.setTextWidth(label->width());
    std::optional<QPoint> onLink;
    // Scans in steps of 3 pixels and stops both loops at the first hit.
    for (int y = 1; y < label->height() && !onLink; y += 3) {
        for (int x = 1; x < label->width() && !onLink; x += 3) {
            if (!copy.documentLayout()->anchorAt(QPointF(x, y)).isEmpty()) {
                // Moves a little inward, since the first hit may lie right on the link's edge.
                onLink = QPoint(x + 2, y + 2);
            }
        }
    }
    ASSERT_TRUE(onLink.has_value());
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, *onLink);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !launcher->launched.isEmpty(); }));
    EXPECT_EQ(launcher->launched, QStringList({"https://example.com/stock"}));
}

TEST_F(DocxViewTest, APictureThatDoesNotDecodeIsLoggedAndLeftOut) {
    // Must exist before show(), because the pictures are decoded while the view is being built.
    DevLogCapture log;
    DocxDocument document;
    document.blocks = {paragraph(QStringLiteral("before")),
                       DocxImage{QByteArray("\xd7\xcd\xc6\x9a")}, DocxImage{png(40, 20)},
                       paragraph(QStringLiteral("after"))};
    DocxDocumentView* view = show(std::move(document));
    // The broken picture keeps its place in the list, so indices 1 and 2 below still match the
    // document's blocks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->positionsListener().positions().size() == 4; }));
    EXPECT_EQ(log.lines.filter(QStringLiteral("Embedded image failed to decode")).size(), 1);
    QList<ItemPosition> positions = view->positionsListener().positions();
    std::sort(positions.begin(), positions.end(),
              [](const ItemPosition& a, const ItemPosition& b) { return a.index < b.index; });
    // Turns the fractional edges into pixels.
    const double viewport = view->blockList()->height();
    // The broken picture keeps only the gap below it; the good one fills the width.
    EXPECT_NEAR((positions[1].itemTrailingEdge - positions[1].itemLeadingEdge) * viewport, 10, 1);
    // The picture is 40 by 20, so at a width near 700 it is up to 350 high; at its own size it
    // would be only 20.
    EXPECT_GT((positions[2].itemTrailingEdge - positions[2].itemLeadingEdge) * viewport, 200);
}

} // namespace
