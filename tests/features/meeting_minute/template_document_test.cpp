/*
 * Checks template documents in three stages: the walker turns markdown into blocks, the layout
 * turns blocks into placed texts and shapes, and the widget shows, selects and copies them. The
 * dump helpers flatten walker results into short strings, so a whole block tree is compared as a
 * list of lines. The layout tests work without a window and look up texts, formats and fill
 * colours in the built layout. The widget tests send mouse and key events, read the clipboard, and
 * check when a layout is kept or built again.
 */
#include "features/meeting_minute/presentation/widgets/template_document/template_design.h"
#include "features/meeting_minute/presentation/widgets/template_document/template_document_layout.h"
#include "features/meeting_minute/presentation/widgets/template_document/template_walker.h"
#include "features/meeting_minute/presentation/widgets/template_document_view.h"
#include "qt_printers.h"
#include "shared/theme/app_theme.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTextLayout>

#include <algorithm>

namespace {

QString templateSpanDump(const TemplateStyledText& text) {
    QString out;
    for (const TemplateSpan& span : text) {
        switch (span.role) {
        case TemplateSpan::Role::Value:
            out += "V(" + span.text + ")";
            break;
        case TemplateSpan::Role::Label:
            out += "L(" + span.text + ")";
            break;
        case TemplateSpan::Role::Emphasis:
            out += "I(" + span.text + ")";
            break;
        case TemplateSpan::Role::Link:
            out += "A(" + span.text + ")";
            break;
        case TemplateSpan::Role::Break:
            out += "BR";
            break;
        }
    }
    return out;
}

QString templateTextsDump(const QList<TemplateStyledText>& texts) {
    QStringList parts;
    for (const TemplateStyledText& text : texts) {
        parts.append(templateSpanDump(text));
    }
    return parts.join(" / ");
}

QStringList templateDump(const std::vector<TemplateBlock>& blocks) {
    using Kind = TemplateBlock::Kind;
    QStringList out;
    for (const TemplateBlock& b : blocks) {
        switch (b.kind) {
        case Kind::Eyebrow:
            out.append("eyebrow " + b.text);
            break;
        case Kind::Title:
            out.append("title " + b.text);
            break;
        case Kind::SectionHeading:
            // A missing number prints as [] and a missing suffix as -, so "## Summary" gives
            // "heading [] Summary -".
            out.append("heading [" + b.number + "] " + b.text + " " + b.suffix.value_or("-"));
            break;
        case Kind::SubPanel:
            // Children go through the same dump and stay on the panel's line, so the expected list
            // shows whether a block belongs to the panel or follows it.
            out.append("panel " + b.text + " {" + templateDump(b.children).join(" ; ") + "}");
            break;
        case Kind::SectionRule:
            out.append("rule");
            break;
        case Kind::Table: {
            QStringList rows{b.table.headers.join("|")};
            for (const QStringList& row : b.table.rows) {
                rows.append(row.join("|"));
            }
            out.append("table " + rows.join(" / "));
            break;
        }
        case Kind::Footnote:
            out.append("footnote " + b.text);
            break;
        case Kind::BulletList:
            out.append("list " + templateTextsDump(b.texts));
            break;
        case Kind::Callout:
            out.append("callout " + templateTextsDump(b.texts));
            break;
        case Kind::SignOff:
            out.append("signoff " + b.lines.join(" | "));
            break;
        case Kind::FieldCard:
            out.append("fields " + templateTextsDump(b.texts));
            break;
        case Kind::GroupCard: {
            // Brackets keep the groups of one card apart, so two groups in one card read
            // differently from two cards with one group each.
            QStringList groups;
            for (const QList<TemplateStyledText>& group : b.groups) {
                groups.append("[" + templateTextsDump(group) + "]");
            }
            out.append("group " + groups.join(" "));
            break;
        }
        case Kind::Paragraph:
            out.append("p " + templateTextsDump(b.texts));
            break;
        case Kind::Muted:
            out.append("muted " + b.text);
            break;
        }
    }
    return out;
}

// What a paragraph becomes depends on its surroundings. Labelled paragraphs under a Key Decisions
// heading join into one field card until a plain one, but stay separate paragraphs inside a
// sub-panel. Option A with its Pros and Cons shares a card with Option B, unless Option/Proposal
// came first, which gives each group its own card. Sign-off lines run on through the following
// paragraphs until the rule.
TEST(TemplateWalkerTest, BlocksOfTemplatePatterns) {
    struct Case {
        const char* what;
        // Entities are decoded once by the parser and a second time in inline spans. "A
        // &amp;middot; B" becomes "A &middot; B" and stays so in a title, while in a paragraph it
        // goes on to the dot character; "&amp;amp;" ends there as a single ampersand.
        QString markdown;
        // A table with headers but no rows gives no block, so its case expects just the paragraph
        // after it. Short rows stay short at this stage; the layout pads them.
        QStringList expected;
    } const cases[] = {
        {"a fenced document reads as if unfenced",
         "```markdown\n###### MINUTES\n# Weekly\n\nText\n```",
         {"eyebrow MINUTES", "title Weekly", "p V(Text)"}},
        {"numbered heading with a suffix", "## 3. Risks (Open)", {"heading [3] Risks (Open)"}},
        {"a heading without number", "## Summary", {"heading [] Summary -"}},
        {"a suffix with an ampersand entity",
         "## 2. Action Items (Owner &amp; Deadline)",
         {"heading [2] Action Items (Owner & Deadline)"}},
        {"sub-panels end at the next h3, h2 or hr",
         "### B. Budget\n\nOne\n\n### Notes\n\n- a\n\n## 2. Next\n\n### C. Costs\n\n| a | b "
         "|\n|---|---|\n| 1 | 2 |\n\n---\n\nAfter",
         {"panel B. Budget {p V(One)}", "panel Notes {list V(a)}", "heading [2] Next -",
          "panel C. Costs {table a|b / 1|2}", "rule", "p V(After)"}},
        {"Key Decisions: a run of labelled paragraphs is one card; a plain one ends it",
         "## 4. Key Decisions (Final)\n\n**Decision:** Ship\n\n**Owner:** Ann\n\n**Date:** "
         "May\n\nPlain text.",
         {"heading [4] Key Decisions (Final)",
          "fields L(Decision:)V( Ship) / L(Owner:)V( Ann) / L(Date:)V( May)", "p V(Plain text.)"}},
        {"inside a sub-panel the same paragraphs are no decisions card",
         "## Key Decisions\n\n### A. Detail\n\n**Decision:** Ship\n\n**Owner:** Ann",
         {"heading [] Key Decisions -",
          "panel A. Detail {p L(Decision:)V( Ship) ; p L(Owner:)V( Ann)}"}},
        {"a label ending in Goal: is a callout",
         "**Project Goal:** Launch",
         {"callout L(Project Goal:)V( Launch)"}},
        {"Goal without the colon starts a group card",
         "**Goal** Launch",
         {"group [L(Goal)V( Launch)]"}},
        {"Option A with Pros and Cons, then Option B in the same card",
         "**Option A** Build\n\n**Pros:** fast\n\n**Cons:** costly\n\n**Option B** Buy",
         {"group [L(Option A)V( Build) / L(Pros:)V( fast) / L(Cons:)V( costly)] "
          "[L(Option B)V( Buy)]"}},
        {"Option/Proposal gives every group a card of its own",
         "**Option/Proposal** Choose\n\n**Option A** Build\n\n**Pros:** fast\n\n**Option B** "
         "Buy\n\n**Cons:** slow",
         {"group [L(Option/Proposal)V( Choose)]", "group [L(Option A)V( Build) / L(Pros:)V( fast)]",
          "group [L(Option B)V( Buy) / L(Cons:)V( slow)]"}},
        {"sign-off lines from the same paragraph",
         "**Key Note By:**\nAnn Lee\nBo Min",
         {"signoff Ann Lee | Bo Min"}},
        {"sign-off lines from hard breaks and the following paragraphs",
         "**Key Note By:** Ann  \nBo\n\nCy\n\nDee\n\n---",
         {"signoff Ann | Bo | Cy | Dee", "rule"}},
        {"a header-only table shows nothing", "| a | b |\n|---|---|\n\nNext", {"p V(Next)"}},
        {"placeholder and short rows are kept as given",
         "| No. | Item | Risks |\n|---|---|---|\n| 1 | [Owner] |\n| 2 | b<br>c | d |",
         {"table No.|Item|Risks / 1|[Owner]| / 2|b\nc|d"}},
        {"a footnote keeps its text",
         "> Generated by AI [ \u2026 ] check it",
         {"footnote Generated by AI [ \u2026 ] check it"}},
        {"entities: decoded by the tree, unescaped again only in inline spans",
         "# A &amp;middot; B\n\nA &amp;middot; B &amp;amp; C",
         {"title A &middot; B", "p V(A \u00B7 B & C)"}},
        {"inline roles",
         "Say *soft* and [link](https://x.test) `code` ~~gone~~",
         {"p V(Say )I(soft)V( and )A(link)V( )V(code)V( )V(gone)"}},
        {"ordered list, code block and h4 are muted text",
         "1. one\n2. two\n\n```\ncode line\n```\n\n#### Four",
         {"muted one\ntwo", "muted code line", "muted Four"}},
        {"bullet items are styled texts",
         "- **Owner:** Ann\n- plain",
         {"list L(Owner:)V( Ann) / V(plain)"}},
        {"raw HTML stays text",
         "<script>alert(1)</script>\n\n<img src=\"x.png\">",
         {"p V(<script>alert(1)</script>)", "p V(<img src=\"x.png\">)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(templateDump(TemplateWalker::blocksOf(c.markdown)), c.expected);
    }
}

// Both lookups trim spaces and respect case, so " Cons " matches while "pros" falls back to the
// design's accent. They differ on a colon: "Pros:" gets its colour as a label but not as a column
// header.
TEST(TemplateWalkerTest, ColumnAndLabelAccents) {
    const TemplateDesign design = TemplateDesign::of(AppTheme::lightTheme());
    struct Case {
        QString text;
        QColor column;
        QColor label;
        bool accented;
    } const cases[] = {
        {"Pros", QColor::fromRgba(0xFF4CAF50), QColor::fromRgba(0xFF4CAF50), true},
        {" Cons ", QColor::fromRgba(0xFFFF9800), QColor::fromRgba(0xFFFF9800), true},
        {"Risks", QColor::fromRgba(0xFFB00020), QColor::fromRgba(0xFFB00020), true},
        {"Pros:", design.accent, QColor::fromRgba(0xFF4CAF50), false},
        {"pros", design.accent, design.accent, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(design.columnAccent(c.text), c.column);
        EXPECT_EQ(design.labelAccent(c.text), c.label);
        EXPECT_EQ(TemplateDesign::hasColumnAccent(c.text), c.accented);
    }
    EXPECT_EQ(design.accent, QColor::fromRgba(0xFF1D2AA6));
}

// The laid-out document: texts carry their formats, shapes their colours.
class TemplateLayoutTest : public ::testing::Test {
protected:
    TemplateDocumentLayout layoutOf(const QString& markdown, bool desktop = true,
                                    qreal width = 900) {
        blocks = TemplateWalker::blocksOf(markdown);
        return TemplateDocumentLayout::build(blocks, AppTheme::lightTheme(), desktop, width);
    }
    // Matches the full text and returns the first hit, so a text looked up here should occur once
    // in the document. The pointer is null when nothing matches; otherwise it points into the
    // layout and must not outlive it.
    static const TemplateDocumentLayout::Text* textOf(const TemplateDocumentLayout& layout,
                                                      const QString& text) {
        for (const TemplateDocumentLayout::Text& t : layout.texts()) {
            if (t.layout->text() == text) {
                return &t;
            }
        }
        return nullptr;
    }
    static QTextCharFormat formatOf(const TemplateDocumentLayout::Text& text) {
        return text.firstFormat();
    }
    static bool hasFill(const TemplateDocumentLayout& layout, const QColor& colour) {
        return std::any_of(
            layout.shapes().cbegin(), layout.shapes().cend(),
            [&](const TemplateDocumentLayout::Shape& s) { return s.fill == colour; });
    }

    std::vector<TemplateBlock> blocks;
};

TEST_F(TemplateLayoutTest, TableColumnsHeadersAndCells) {
    const TemplateDocumentLayout layout =
        layoutOf("| No. | Item | Risks |\n|---|---|---|\n| 1 | [Owner] |\n| 12 | Budget | Late "
                 "|\n| 3 | c | d |");
    const auto* no = textOf(layout, "No.");
    const auto* item = textOf(layout, "Item");
    ASSERT_TRUE(no && item);
    // Three equal columns would be 300 wide. The No. column has to stay below that even with 24
    // added, while Item and Risks get the same width as each other.
    EXPECT_LT(no->bounds.width() + 24, 900.0 / 3) << "No. is as wide as its widest cell";
    EXPECT_NEAR(item->bounds.width(), textOf(layout, "Risks")->bounds.width(), 0.5);

    const QColor risks = QColor::fromRgba(0xFFB00020);
    EXPECT_EQ(formatOf(*textOf(layout, "Risks")).foreground().color(), risks);
    EXPECT_EQ(formatOf(*item).foreground().color(), QColor::fromRgba(0xFF1D2AA6));
    EXPECT_TRUE(std::any_of(layout.shapes().cbegin(), layout.shapes().cend(), [&](const auto& s) {
        return s.fill == risks && s.rect.height() == 2;
    })) << "the Risks header is underlined";

    // The square brackets make [Owner] a placeholder, drawn in normal weight and in another colour
    // than a filled-in cell such as Budget.
    const QTextCharFormat placeholder = formatOf(*textOf(layout, "[Owner]"));
    const QTextCharFormat plain = formatOf(*textOf(layout, "Budget"));
    EXPECT_EQ(placeholder.font().weight(), QFont::Normal);
    EXPECT_EQ(plain.font().weight(), QFont::DemiBold);
    EXPECT_NE(placeholder.foreground().color(), plain.foreground().color());

    // The short first row is padded: three cells per row, nine body cells in all.
    const QStringList lines = layout.plainText().split('\n');
    EXPECT_EQ(lines.value(1), "1\t[Owner]\t");
    EXPECT_TRUE(hasFill(layout, TemplateDesign::of(AppTheme::lightTheme()).zebra))
        << "the second body row is tinted";
}

TEST_F(TemplateLayoutTest, ExtraCellsAreDropped) {
    // The parser itself already trims a row to the header count; a hand-built table too.
    TemplateBlock table;
    table.kind = TemplateBlock::Kind::Table;
    // With two headers, the first row has one cell too many and the second one too few: 3 is
    // dropped and 4 gets an empty neighbour. Building the block by hand bypasses the parser's own
    // trimming.
    table.table = {{"a", "b"}, {{"1", "2", "3"}, {"4"}}};
    const TemplateDocumentLayout layout =
        TemplateDocumentLayout::build({table}, AppTheme::lightTheme(), true, 600);
    EXPECT_EQ(layout.plainText(), "a\tb\n1\t2\n4\t");
}

TEST_F(TemplateLayoutTest, FootnoteChipSitsOnTheElision) {
    const TemplateDocumentLayout layout = layoutOf("> Made by AI [ \u2026 ] check it");
    ASSERT_EQ(layout.texts().size(), 1U);
    // "Made by AI " is 11 characters long, so the chip starts at 11. The bracketed part has five
    // characters including its two inner spaces, so chipTo is 16, one past the closing bracket.
    EXPECT_EQ(layout.texts().front().chipFrom, QString("Made by AI ").size());
    EXPECT_EQ(layout.texts().front().chipTo - layout.texts().front().chipFrom, 5);
    EXPECT_EQ(layoutOf("> No chip here").texts().front().chipFrom, -1);
}

TEST_F(TemplateLayoutTest, MobileSizesAndHeightFollowTheWidth) {
    const QString markdown = "# Title\n\nSome body text that wraps when the page is narrow "
                             "enough for it to need a second line.";
    const TemplateDocumentLayout desktop = layoutOf(markdown, true, 900);
    const TemplateDocumentLayout mobile = layoutOf(markdown, false, 200);
    // Text 0 is the title and text 1 the paragraph. The font sizes follow the desktop flag,
    // whereas the greater mobile height comes from wrapping at 200 instead of 900, since smaller
    // type alone would make the page lower.
    EXPECT_EQ(formatOf(desktop.texts()[0]).font().pixelSize(), 24);
    EXPECT_EQ(formatOf(mobile.texts()[0]).font().pixelSize(), 20);
    EXPECT_EQ(formatOf(desktop.texts()[1]).font().pixelSize(), 13);
    EXPECT_EQ(formatOf(mobile.texts()[1]).font().pixelSize(), 12);
    EXPECT_GT(mobile.height(), desktop.height());
}

TEST_F(TemplateLayoutTest, HostileTextRendersWithoutCrashing) {
    // Ten thousand quote levels could exhaust the stack of code that recurses once per level
    // without a limit.
    const QString nested = QString("> ").repeated(10000) + "deep";
    const QString lists = [] {
        QString s;
        // Indents each item two spaces deeper than the one before, so the last is 3998 spaces in.
        // The indents alone add up to nearly four million characters.
        for (int i = 0; i < 2000; ++i) {
            s += QString(i * 2, ' ') + "- level\n";
        }
        return s;
    }();
    QString big;
    while (big.size() < 1'000'000) {
        big += "## 1. Section\n\n| a | b |\n|---|---|\n| x | y |\n\nText **bold** more.\n\n";
    }
    // Combines a row with too many cells, an unclosed row, a null character and two surrogates
    // kept apart by an x, so that they form no valid pair.
    const QString broken = QString("| a | b |\n|---|---|\n| 1 | 2 | 3 | 4\n| open") + QChar(0) +
                           QChar(0xD800) + "x" + QChar(0xDC00);
    for (const QString& markdown : {nested, lists, big, broken}) {
        const TemplateDocumentLayout layout = layoutOf(markdown, true, 600);
        EXPECT_GT(layout.height(), 0);
    }
}

// The widget: mobile sizes below the desktop width, selection across blocks and its copy.
TEST(TemplateDocumentViewTest, SelectsAcrossBlocksAndCopies) {
    TemplateDocumentView view;
    view.setMarkdown("# Title\n\nFirst para\n\n- item one\n\n## 2. Next");
    // The widget gets exactly the height its text needs, so a drag to the bottom corner reaches
    // the end of the last block.
    view.resize(700, view.heightForWidth(700));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.currentLayout().isDesktop()) << "a 700-px window is below desktop size";
    EXPECT_EQ(view.currentLayout().texts()[1].firstFormat().font().pixelSize(), 12);
    EXPECT_EQ(view.height(), view.heightForWidth(700));

    QApplication::clipboard()->clear();
    // The drag runs from the top left corner to the bottom right and so covers the document. The
    // selection gives one line per block; it contains the heading number 2. but not the bullet of
    // the list item.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(1, 2));
    QTest::mouseMove(&view, QPoint(view.width() - 1, view.height() - 1));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(view.width() - 1, view.height() - 1));
    EXPECT_EQ(view.selectedText(), "Title\nFirst para\nitem one\n2. Next");

    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Title\nFirst para\nitem one\n2. Next");

    // Ctrl+C has just put the same text there. Without clearing it, the last check would pass even
    // if the menu action did nothing.
    QApplication::clipboard()->clear();
    view.clearSelection();
    std::unique_ptr<QMenu> menu(view.createContextMenu());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), "Copy");
    EXPECT_FALSE(menu->actions().front()->isEnabled()) << "nothing selected";
    view.selectAll();
    menu.reset(view.createContextMenu());
    menu->actions().front()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Title\nFirst para\nitem one\n2. Next");
}

TEST(TemplateDocumentViewTest, LaysOutOnlyWhenTextOrWidthChanges) {
    TemplateDocumentView view;
    view.setMarkdown("Text");
    view.resize(600, 100);
    // The address identifies the layout object: finding the same one after a repaint and after
    // setting equal text means that it was not built again. The pointer is compared and not
    // followed, so it may be kept after the resize replaces the object.
    const QTextLayout* first = view.currentLayout().texts().front().layout.get();
    view.repaint();
    view.setMarkdown("Text");
    EXPECT_EQ(view.currentLayout().texts().front().layout.get(), first) << "kept across paints";
    view.resize(500, 100);
    EXPECT_NE(view.currentLayout().texts().front().layout.get(), first) << "a new width";
    view.setMarkdown("Other");
    EXPECT_EQ(view.currentLayout().plainText(), "Other");
}

} // namespace
