/*
 * Parses Markdown and checks the resulting node tree, mostly by flattening it to a short string
 * that can be compared at a glance. The dump shows tags, nesting and text but no attributes, so
 * links, list starts and code classes are checked separately. The remaining cases feed extreme
 * nesting and broken input, where the parser must still return a usable tree.
 */
#include "utils/markdown/markdown_tree.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// "tag(children)" for elements, the text in quotes for text nodes.
QString markdownDump(const std::vector<MarkdownNode>& nodes) {
    // Siblings are joined by a space and children are dumped recursively, so a paragraph with a
    // hard break reads p("a" br "b"). An element without children shows its bare tag. Line breaks
    // in text are escaped to keep the dump on one line.
    QStringList parts;
    for (const MarkdownNode& node : nodes) {
        if (node.kind == MarkdownNode::Kind::Text) {
            QString text = node.text;
            text.replace('\n', "\\n");
            parts.append('"' + text + '"');
        } else if (node.children.empty()) {
            parts.append(node.tag);
        } else {
            parts.append(node.tag + "(" + markdownDump(node.children) + ")");
        }
    }
    return parts.join(' ');
}

int markdownDepth(const std::vector<MarkdownNode>& nodes) {
    // Text nodes count as a level too: no nodes give 0, and a paragraph holding one text gives 2.
    int deepest = 0;
    for (const MarkdownNode& node : nodes) {
        deepest = std::max(deepest, 1 + markdownDepth(node.children));
    }
    return deepest;
}

TEST(MarkdownTreeTest, GithubDialectToElements) {
    // Items of a tight list hold their text directly, while a quote wraps it in a paragraph.
    // Unknown entities and raw HTML must come back as literal text. The NUL input is put together
    // with QChar(0) because a C string literal would end at that character.
    struct Case {
        const char* what;
        QString markdown;
        QString expected;
    } const cases[] = {
        {"headings and paragraphs", "# One\n\n###### Six\n\nText\nmore",
         R"(h1("One") h6("Six") p("Text\nmore"))"},
        {"inline spans", "**b** *i* ~~d~~ `c` [l](https://x.test)",
         R"(p(strong("b") " " em("i") " " del("d") " " code("c") " " a("l")))"},
        {"hard break", "a  \nb", R"(p("a" br "b"))"},
        {"lists and quotes", "- a\n- b\n\n1. c\n\n> q",
         R"(ul(li("a") li("b")) ol(li("c")) blockquote(p("q")))"},
        {"rule and code block", "---\n\n```js\nx\n```", R"(hr pre(code("x\n")))"},
        {"pipe table", "| h | i |\n|---|---|\n| 1 | 2 |",
         R"(table(thead(tr(th("h") th("i"))) tbody(tr(td("1") td("2")))))"},
        {"autolink", "see https://x.test now", R"(p("see " a("https://x.test") " now"))"},
        {"entities decoded", "&amp; &middot; &#35; &#x26; &nosuch;", R"(p("& · # & &nosuch;"))"},
        {"raw HTML stays text", "<b>x</b> <script>y</script>",
         R"(p("<b>x</b> <script>y</script>"))"},
        {"an image is never a fetch, only its alt text", "![alt](http://x.test/a.png)",
         R"(p(img("alt")))"},
        {"NUL becomes the replacement character", QString("a") + QChar(0) + "b",
         QString(R"(p("a)") + QChar(0xFFFD) + R"(b"))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(markdownDump(MarkdownTree::parse(c.markdown)), c.expected);
    }
}

TEST(MarkdownTreeTest, AttributesOfLinksListsAndCode) {
    const std::vector<MarkdownNode> nodes =
        MarkdownTree::parse("[l](https://x.test/?a=1&amp;b=2)\n\n3. c\n\n```python\nx\n```");
    // The paragraph, the list and the code block; the indexing below relies on all three being
    // there.
    ASSERT_EQ(nodes.size(), 3U);
    // The entity inside the link target is decoded, so &amp; arrives as a plain &.
    EXPECT_EQ(nodes[0].children[0].attributes.value("href"), "https://x.test/?a=1&b=2");
    EXPECT_EQ(nodes[1].attributes.value("start"), "3");
    // The language sits on the code element inside pre, not on pre itself.
    EXPECT_EQ(nodes[2].children[0].attributes.value("class"), "language-python");
}

TEST(MarkdownTreeTest, DeepNestingIsCutAndKeptAsText) {
    for (const QString& prefix : {QString("> "), QString("- ")}) {
        // Ten thousand nested quotes or lists, far more than the tree may hold. The levels beyond
        // the limit are cut, yet the innermost word must survive in the text.
        const QString markdown = prefix.repeated(10000) + "deep";
        const std::vector<MarkdownNode> nodes = MarkdownTree::parse(markdown);
        EXPECT_LE(markdownDepth(nodes), MarkdownTree::maxDepth + 1);
        ASSERT_FALSE(nodes.empty());
        EXPECT_TRUE(nodes.front().textContent().contains("deep"));
    }
}

TEST(MarkdownTreeTest, BrokenInputNeverFails) {
    // Two unpaired surrogates: a high one followed by a letter and a low one at the end, so the
    // string is not valid UTF-16.
    const QString lone = QString("x") + QChar(0xD800) + "y" + QChar(0xDFFF);
    EXPECT_FALSE(MarkdownTree::parse(lone).empty());
    EXPECT_TRUE(MarkdownTree::parse("").empty());
    // One row has a cell too many and the last one is never closed.
    EXPECT_FALSE(MarkdownTree::parse("| a | b |\n|---|---|\n| 1 | 2 | 3\n| open").empty());
}

} // namespace
