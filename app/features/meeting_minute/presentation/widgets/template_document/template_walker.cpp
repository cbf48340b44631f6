/*
 * Turns parsed Markdown into a list of display blocks, ready for a layout to draw. blocksOf parses
 * the text and walk runs build over a half-open range of node indices, choosing a block by tag.
 * Paragraphs go to buildParagraphs, which may take a whole run of them and returns the index to go
 * on from. An h3 starts a second walker over the nodes below it, whose blocks become the children
 * of a panel. The title of the latest h2 is the one piece of state carried along, and it changes
 * how labelled paragraphs are grouped.
 */
#include "features/meeting_minute/presentation/widgets/template_document/template_walker.h"

#include "utils/common/markdown_utils.h"

#include <QRegularExpression>

namespace {

// The trimmed text of a leading bold child, when the paragraph has one.
std::optional<QString> templateLabelOf(const MarkdownNode& node) {
    // Only the very first child counts as a label: "**Owner:** x" gives "Owner:", while bold text
    // later in the paragraph gives nullopt. The empty test has to come before front().
    if (node.children.empty() || !node.children.front().isElement(QLatin1StringView("strong"))) {
        return std::nullopt;
    }
    return node.children.front().textContent().trimmed();
}

bool isTemplateParagraph(const MarkdownNode& node) {
    return node.isElement(QLatin1StringView("p"));
}

// Looks at direct children only. The pointer refers into the node, so it is good only as long as
// the tree lives, and it is null when no child has the tag.
const MarkdownNode* templateFirstChildElement(const MarkdownNode& node, QLatin1StringView tag) {
    for (const MarkdownNode& child : node.children) {
        if (child.isElement(tag)) {
            return &child;
        }
    }
    return nullptr;
}

// Reads one section of a table as rows of cell texts: th cells under thead, or td cells under
// tbody. A missing section gives no rows, but a row without matching cells still adds an empty
// list.
QList<QStringList> templateCellsOf(const MarkdownNode& table, QLatin1StringView cellTag,
                                   QLatin1StringView sectionTag) {
    QList<QStringList> rows;
    const MarkdownNode* section = templateFirstChildElement(table, sectionTag);
    if (!section) {
        return rows;
    }
    for (const MarkdownNode& row : section->children) {
        if (!row.isElement(QLatin1StringView("tr"))) {
            continue;
        }
        QStringList cells;
        for (const MarkdownNode& cell : row.children) {
            if (cell.isElement(cellTag)) {
                QString text = cell.textContent();
                // A literal "<br>" left in the cell text becomes a line break, so "a<br>b" shows
                // as two lines. This runs before the trim, which then drops a break at either end.
                text.replace(QLatin1String("<br>"), QLatin1String("\n"));
                cells.append(text.trimmed());
            }
        }
        rows.append(cells);
    }
    return rows;
}

// Tags whose text begins on a new line in templateBlockText; other tags, such as strong, continue
// the current line.
bool isTemplateBlockTag(const QString& tag) {
    static const QStringList blockTags{"p",  "li",    "pre",   "ul",   "ol", "blockquote",
                                       "h1", "h2",    "h3",    "h4",   "h5", "h6",
                                       "tr", "table", "thead", "tbody"};
    return blockTags.contains(tag);
}

// The text of an element shown as muted text: its block children (list items, lines of a
// quote) each on a line of their own rather than run together.
QString templateBlockText(const MarkdownNode& node) {
    if (node.kind == MarkdownNode::Kind::Text) {
        return node.text;
    }
    QString out;
    for (const MarkdownNode& child : node.children) {
        const bool block = child.isElement() && isTemplateBlockTag(child.tag);
        // A break is added only between pieces, never at the start or after another break. Items
        // "A" and "B" give "A\nB", and a list nested in an item adds no blank line.
        if (block && !out.isEmpty() && !out.endsWith(QLatin1Char('\n'))) {
            out += QLatin1Char('\n');
        }
        out += child.isElement(QLatin1StringView("br")) ? QStringLiteral("\n")
                                                        : templateBlockText(child);
    }
    return out;
}

TemplateBlock templateBlockOf(TemplateBlock::Kind kind, QString text = {}) {
    TemplateBlock block;
    block.kind = kind;
    block.text = std::move(text);
    return block;
}

} // namespace

std::vector<TemplateBlock> TemplateWalker::blocksOf(const QString& markdown) {
    // The nodes live only for this call. The walker refers to them, while the blocks hold their
    // own strings and can outlive them.
    const std::vector<MarkdownNode> nodes =
        MarkdownTree::parse(MarkdownUtils::stripEnclosingCodeFence(markdown));
    return walk(nodes);
}

std::vector<TemplateBlock> TemplateWalker::walk(const std::vector<MarkdownNode>& nodes) {
    return TemplateWalker(nodes, 0, nodes.size()).build();
}

// Keeps a reference to the vector, so the caller must hold the nodes until build has returned. The
// end index is exclusive.
TemplateWalker::TemplateWalker(const std::vector<MarkdownNode>& nodes, std::size_t begin,
                               std::size_t end)
    : nodes_(nodes), begin_(begin), end_(end) {
}

QString TemplateWalker::unescape(QString text) {
    // The ampersand comes last so that text is decoded once: "&amp;middot;" ends as the literal
    // "&middot;". In the other order it would become a dot.
    text.replace(QLatin1String("&middot;"), QString(QChar(0x00B7)));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

TemplateWalker::SectionHeading TemplateWalker::parseSectionHeading(const QString& text) {
    // Splits a leading number: "2. Plan (draft)" gives "2" and "Plan (draft)". The space after the
    // dot is optional.
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)\\.\\s*(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // Takes just the last bracketed part, and only at the very end: "Plan (a) (b)" gives the title
    // "Plan (a)" and the suffix "(b)".
    static const QRegularExpression suffixed(QStringLiteral("^(.*?)\\s*(\\([^)]*\\))$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString s = unescape(text.trimmed());
    SectionHeading heading;
    QString rest = s;
    if (const QRegularExpressionMatch match = numbered.match(s); match.hasMatch()) {
        heading.number = match.captured(1);
        rest = match.captured(2);
    }
    // Matches on what is left after the number. Without a closing bracketed part the suffix stays
    // nullopt, which differs from an empty one. A heading made only of "(draft)" gets an empty
    // title.
    if (const QRegularExpressionMatch match = suffixed.match(rest); match.hasMatch()) {
        heading.title = match.captured(1).trimmed();
        heading.suffix = match.captured(2);
    } else {
        heading.title = rest.trimmed();
    }
    return heading;
}

TemplateTableData TemplateWalker::tableOf(const MarkdownNode& table) {
    TemplateTableData data;
    const QList<QStringList> headerRows =
        templateCellsOf(table, QLatin1StringView("th"), QLatin1StringView("thead"));
    // Only the first header row is kept; without a thead the headers stay empty, and build then
    // leaves the table out.
    if (!headerRows.isEmpty()) {
        data.headers = headerRows.front();
    }
    data.rows = templateCellsOf(table, QLatin1StringView("td"), QLatin1StringView("tbody"));
    return data;
}

// Makes one span per direct child. Formatting nested deeper is flattened by textContent, so
// italics inside bold end up in a single Label span, and tags without a role of their own become
// Value. A link keeps its text but not its target.
TemplateStyledText TemplateWalker::inlineOf(const MarkdownNode& node) {
    TemplateStyledText spans;
    for (const MarkdownNode& child : node.children) {
        if (child.kind == MarkdownNode::Kind::Text) {
            spans.append({TemplateSpan::Role::Value, unescape(child.text)});
            continue;
        }
        if (child.tag == QLatin1String("br")) {
            spans.append({TemplateSpan::Role::Break, QStringLiteral("\n")});
            continue;
        }
        TemplateSpan::Role role = TemplateSpan::Role::Value;
        if (child.tag == QLatin1String("strong")) {
            role = TemplateSpan::Role::Label;
        } else if (child.tag == QLatin1String("em")) {
            role = TemplateSpan::Role::Emphasis;
        } else if (child.tag == QLatin1String("a")) {
            role = TemplateSpan::Role::Link;
        }
        spans.append({role, unescape(child.textContent())});
    }
    return spans;
}

// Each branch either falls through to the increment at the bottom or sets the index itself and
// continues. Top-level nodes that are not elements are skipped.
std::vector<TemplateBlock> TemplateWalker::build() {
    std::vector<TemplateBlock> out;
    std::size_t i = begin_;
    while (i < end_) {
        const MarkdownNode& node = nodes_[i];
        if (!node.isElement()) {
            ++i;
            continue;
        }
        const QString& tag = node.tag;
        if (tag == QLatin1String("h6")) {
            out.push_back(templateBlockOf(TemplateBlock::Kind::Eyebrow, node.textContent()));
        } else if (tag == QLatin1String("h1")) {
            out.push_back(templateBlockOf(TemplateBlock::Kind::Title, node.textContent()));
        } else if (tag == QLatin1String("h2")) {
            const SectionHeading heading = parseSectionHeading(node.textContent());
            TemplateBlock block =
                templateBlockOf(TemplateBlock::Kind::SectionHeading, heading.title);
            block.number = heading.number;
            block.suffix = heading.suffix;
            // Stays in force until the next h2. As the number and suffix are already split off,
            // "3. Key Decisions (final)" still matches "Key Decisions" in buildParagraphs.
            sectionTitle_ = heading.title;
            out.push_back(std::move(block));
        } else if (tag == QLatin1String("h3")) {
            // A panel runs to the next h3, h2 or hr, or to the end of the range; an h1 or h6 does
            // not close it. With an h3 at 4 and the next at 7, the children are nodes 5 and 6.
            std::size_t next = i + 1;
            while (next < end_ && !(nodes_[next].isElement(QLatin1StringView("h3")) ||
                                    nodes_[next].isElement(QLatin1StringView("h2")) ||
                                    nodes_[next].isElement(QLatin1StringView("hr")))) {
                ++next;
            }
            TemplateBlock panel =
                templateBlockOf(TemplateBlock::Kind::SubPanel, node.textContent());
            // The nested walker starts without a section title and its range holds no h2, so the
            // "Key Decisions" rule does not apply inside a panel.
            panel.children = TemplateWalker(nodes_, i + 1, next).build();
            out.push_back(std::move(panel));
            // The node that closed the panel is not consumed: the loop handles it next, so a
            // closing hr still gives its own SectionRule.
            i = next;
            continue;
        } else if (tag == QLatin1String("hr")) {
            out.push_back(templateBlockOf(TemplateBlock::Kind::SectionRule));
        } else if (tag == QLatin1String("table")) {
            TemplateBlock table = templateBlockOf(TemplateBlock::Kind::Table);
            table.table = tableOf(node);
            // A table lacking either headers or body rows adds no block at all.
            if (!table.table.headers.isEmpty() && !table.table.rows.isEmpty()) {
                out.push_back(std::move(table));
            }
        } else if (tag == QLatin1String("blockquote")) {
            out.push_back(
                templateBlockOf(TemplateBlock::Kind::Footnote, node.textContent().trimmed()));
        } else if (tag == QLatin1String("ul")) {
            TemplateBlock list = templateBlockOf(TemplateBlock::Kind::BulletList);
            // Each li becomes one styled text; a list nested inside an item is flattened into that
            // item's spans.
            for (const MarkdownNode& item : node.children) {
                if (item.isElement(QLatin1StringView("li"))) {
                    list.texts.append(inlineOf(item));
                }
            }
            out.push_back(std::move(list));
        } else if (tag == QLatin1String("p")) {
            // The returned index is always greater than i, since each paragraph rule takes at
            // least this paragraph. The loop relies on that to end.
            i = buildParagraphs(i, out);
            continue;
        } else {
            // Tags without a rule above, such as ol, pre or h4, are kept as muted text with their
            // lines separated.
            out.push_back(
                templateBlockOf(TemplateBlock::Kind::Muted, templateBlockText(node).trimmed()));
        }
        ++i;
    }
    return out;
}

// Returns the index just past the unbroken run of paragraphs starting at from, or from itself when
// there is none. With labelled set, a paragraph without a leading bold child also ends the run.
std::size_t TemplateWalker::runEnd(std::size_t from, bool labelled) const {
    std::size_t end = from;
    while (end < end_ && isTemplateParagraph(nodes_[end]) &&
           (!labelled || templateLabelOf(nodes_[end]))) {
        ++end;
    }
    return end;
}

// The rules are tried in order and the first match wins, so a goal or sign-off label is recognised
// before the section title is looked at.
std::size_t TemplateWalker::buildParagraphs(std::size_t i, std::vector<TemplateBlock>& out) {
    const MarkdownNode& paragraph = nodes_[i];
    const std::optional<QString> label = templateLabelOf(paragraph);
    // Tests the end of the label, so "Meeting Goal:" matches as well as "Goal:". The callout takes
    // this one paragraph only.
    if (label && label->endsWith(QLatin1String("Goal:"))) {
        TemplateBlock callout = templateBlockOf(TemplateBlock::Kind::Callout);
        callout.texts.append(inlineOf(paragraph));
        out.push_back(std::move(callout));
        return i + 1;
    }
    if (label && *label == QLatin1String("Key Note By:")) {
        // Every paragraph directly after the label belongs to the sign-off, labelled or not, until
        // another kind of node comes.
        const std::size_t end = runEnd(i + 1, false);
        TemplateBlock signOff = templateBlockOf(TemplateBlock::Kind::SignOff);
        if (paragraph.children.size() >= 2) {
            QString rest;
            // Starts at 1 to leave out the label itself. " A\nB" after the label gives the lines
            // "A" and "B"; blank lines are dropped.
            for (std::size_t c = 1; c < paragraph.children.size(); ++c) {
                const MarkdownNode& child = paragraph.children[c];
                // A hard line break separates names as a soft one does.
                rest += child.isElement(QLatin1StringView("br")) ? QStringLiteral("\n")
                                                                 : child.textContent();
            }
            for (const QString& line : rest.split(QLatin1Char('\n'))) {
                if (!line.trimmed().isEmpty()) {
                    signOff.lines.append(line.trimmed());
                }
            }
        }
        for (std::size_t next = i + 1; next < end; ++next) {
            signOff.lines.append(nodes_[next].textContent().trimmed());
        }
        out.push_back(std::move(signOff));
        return end;
    }
    // Inside this section a run of labelled paragraphs becomes one card with a row for each. The
    // first paragraph without a label ends the card and is handled on the next pass.
    if (label && sectionTitle_ && *sectionTitle_ == QLatin1String("Key Decisions")) {
        const std::size_t end = runEnd(i, true);
        TemplateBlock card = templateBlockOf(TemplateBlock::Kind::FieldCard);
        for (std::size_t row = i; row < end; ++row) {
            card.texts.append(inlineOf(nodes_[row]));
        }
        out.push_back(std::move(card));
        return end;
    }
    // A label without a colon heads a group. One with a colon, such as "Owner:", falls through to
    // a plain paragraph here.
    if (label && !label->endsWith(QLatin1Char(':'))) {
        return buildGroupCard(i, out);
    }
    TemplateBlock plain = templateBlockOf(TemplateBlock::Kind::Paragraph);
    plain.texts.append(inlineOf(paragraph));
    out.push_back(std::move(plain));
    return i + 1;
}

std::size_t TemplateWalker::buildGroupCard(std::size_t i, std::vector<TemplateBlock>& out) {
    // The card takes the whole run of paragraphs, including those without a label, which join the
    // group above them.
    const std::size_t end = runEnd(i, false);
    QList<QList<TemplateStyledText>> groups;
    for (std::size_t p = i; p < end; ++p) {
        const std::optional<QString> label = templateLabelOf(nodes_[p]);
        // A label without a colon opens a new group. Heads "X" and "Y" with "Pros:" between them
        // give the groups [X, Pros:] and [Y]. The test for the first paragraph ensures that last()
        // below never meets an empty list.
        if (p == i || (label && !label->endsWith(QLatin1Char(':')))) {
            groups.append(QList<TemplateStyledText>());
        }
        groups.last().append(inlineOf(nodes_[p]));
    }
    const std::optional<QString> firstLabel = templateLabelOf(nodes_[i]);
    // The first label alone decides the shape: "Option/Proposal" gives every group its own card,
    // while any other label puts all groups into one.
    if (firstLabel && *firstLabel == QLatin1String("Option/Proposal")) {
        for (const QList<TemplateStyledText>& group : groups) {
            TemplateBlock card = templateBlockOf(TemplateBlock::Kind::GroupCard);
            card.groups.append(group);
            out.push_back(std::move(card));
        }
    } else {
        TemplateBlock card = templateBlockOf(TemplateBlock::Kind::GroupCard);
        card.groups = groups;
        out.push_back(std::move(card));
    }
    return end;
}
