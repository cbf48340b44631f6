#pragma once

#include <QMap>
#include <QString>

#include <vector>

// One node of a parsed Markdown text: an element (a tag such as "p", "h2", "table",
// "strong" and its children) or a text.
struct MarkdownNode {
    enum class Kind { Element, Text };

    Kind kind = Kind::Text;
    // Element tag in lower case: h1–h6, p, ul, ol, li, blockquote, hr, pre, code, table,
    // thead, tbody, tr, th, td, strong, em, a, br, del, img.
    QString tag;
    // The text of a text node (entities decoded).
    QString text;
    // "href" of a link, "start" of an ordered list, "class" ("language-…") of a fenced
    // code block's `code`, "src" of an image (never fetched by the tree).
    QMap<QString, QString> attributes;
    std::vector<MarkdownNode> children;

    bool isElement() const { return kind == Kind::Element; }
    bool isElement(QLatin1StringView name) const { return kind == Kind::Element && tag == name; }
    // The node's text, or its children's texts joined with nothing between them.
    QString textContent() const;

    static MarkdownNode element(QString tag, std::vector<MarkdownNode> children = {});
    static MarkdownNode textNode(QString text);
};

// GitHub-flavoured Markdown (pipe tables, strikethrough, autolinks, task lists) to a tree.
// Raw HTML is never interpreted: it stays text. Elements nested deeper than maxDepth are
// not opened; their text joins the deepest open element. Never fails.
class MarkdownTree {
public:
    static constexpr int maxDepth = 64;

    // The top-level nodes of `markdown`.
    static std::vector<MarkdownNode> parse(const QString& markdown);
    // "&amp;", "&#38;", "&#x26;" and the common named entities to their characters; an
    // unknown entity stays as written.
    static QString decodeEntity(const QString& entity);
};
