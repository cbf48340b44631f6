/*
 * Turns Markdown into a tree of element and text nodes. parse runs md4c over the UTF-8 text; md4c
 * calls the enter, leave and text functions in document order, and these pass each event to one
 * MarkdownTreeBuilder through the userdata pointer. The builder keeps a stack of open elements, so
 * every enter needs its matching leave. Entities in text and in attributes both go through
 * decodeEntity.
 */
#include "utils/markdown/markdown_tree.h"

#include <md4c.h>

#include <QByteArray>
#include <QHash>

namespace {

// The named entities that turn up in summaries; others stay as written.
const QHash<QString, char32_t>& markdownNamedEntities() {
    // Built once, on first use. The keys lack the & and ; and are case-sensitive: "dagger" and
    // "Dagger" are different signs.
    static const QHash<QString, char32_t> table = {
        {QStringLiteral("amp"), 0x0026},    {QStringLiteral("lt"), 0x003C},
        {QStringLiteral("gt"), 0x003E},     {QStringLiteral("quot"), 0x0022},
        {QStringLiteral("apos"), 0x0027},   {QStringLiteral("nbsp"), 0x00A0},
        {QStringLiteral("middot"), 0x00B7}, {QStringLiteral("copy"), 0x00A9},
        {QStringLiteral("reg"), 0x00AE},    {QStringLiteral("trade"), 0x2122},
        {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("mdash"), 0x2014},
        {QStringLiteral("ndash"), 0x2013},  {QStringLiteral("lsquo"), 0x2018},
        {QStringLiteral("rsquo"), 0x2019},  {QStringLiteral("ldquo"), 0x201C},
        {QStringLiteral("rdquo"), 0x201D},  {QStringLiteral("laquo"), 0x00AB},
        {QStringLiteral("raquo"), 0x00BB},  {QStringLiteral("bull"), 0x2022},
        {QStringLiteral("times"), 0x00D7},  {QStringLiteral("divide"), 0x00F7},
        {QStringLiteral("deg"), 0x00B0},    {QStringLiteral("plusmn"), 0x00B1},
        {QStringLiteral("para"), 0x00B6},   {QStringLiteral("sect"), 0x00A7},
        {QStringLiteral("euro"), 0x20AC},   {QStringLiteral("pound"), 0x00A3},
        {QStringLiteral("yen"), 0x00A5},    {QStringLiteral("cent"), 0x00A2},
        {QStringLiteral("larr"), 0x2190},   {QStringLiteral("rarr"), 0x2192},
        {QStringLiteral("uarr"), 0x2191},   {QStringLiteral("darr"), 0x2193},
        {QStringLiteral("harr"), 0x2194},   {QStringLiteral("le"), 0x2264},
        {QStringLiteral("ge"), 0x2265},     {QStringLiteral("ne"), 0x2260},
        {QStringLiteral("minus"), 0x2212},  {QStringLiteral("check"), 0x2713},
        {QStringLiteral("ensp"), 0x2002},   {QStringLiteral("emsp"), 0x2003},
        {QStringLiteral("thinsp"), 0x2009}, {QStringLiteral("zwj"), 0x200D},
        {QStringLiteral("zwnj"), 0x200C},   {QStringLiteral("shy"), 0x00AD},
        {QStringLiteral("iexcl"), 0x00A1},  {QStringLiteral("iquest"), 0x00BF},
        {QStringLiteral("frac12"), 0x00BD}, {QStringLiteral("frac14"), 0x00BC},
        {QStringLiteral("frac34"), 0x00BE}, {QStringLiteral("micro"), 0x00B5},
        {QStringLiteral("dagger"), 0x2020}, {QStringLiteral("Dagger"), 0x2021},
        {QStringLiteral("prime"), 0x2032},  {QStringLiteral("infin"), 0x221E},
        {QStringLiteral("asymp"), 0x2248},  {QStringLiteral("sum"), 0x2211},
    };
    return table;
}

// Builds the tree from md4c's enter/leave/text callbacks. Past maxDepth no element is
// opened, so the text of deeper nodes lands in the deepest open one.
class MarkdownTreeBuilder {
public:
    // The root is on the stack from the start, so stack_.back() is valid even before the first
    // element opens.
    MarkdownTreeBuilder() { stack_.push_back(&root_); }

    // Moves the top-level nodes out, so it is meant to be called once, after parsing has ended.
    std::vector<MarkdownNode> take() { return std::move(root_.children); }

    // Adds an element to the deepest open one and makes it the new deepest. When the limit is
    // reached it only counts the call, so that the matching leave closes nothing by mistake.
    void enter(QString tag, QMap<QString, QString> attributes = {}) {
        // The size includes the root: with maxDepth elements open it is maxDepth + 1, and the next
        // one is refused.
        if (static_cast<int>(stack_.size()) > MarkdownTree::maxDepth) {
            ++skipped_;
            return;
        }
        MarkdownNode node = MarkdownNode::element(std::move(tag));
        node.attributes = std::move(attributes);
        MarkdownNode* parent = stack_.back();
        parent->children.push_back(std::move(node));
        // The pointer is taken after push_back because the node is moved into the vector, which
        // may also reallocate.
        stack_.push_back(&parent->children.back());
    }

    // Skipped elements are the innermost ones, so they are used up first, before a real element is
    // popped.
    void leave() {
        if (skipped_ > 0) {
            --skipped_;
            return;
        }
        // The root must stay, or later text would have no parent.
        if (stack_.size() > 1) {
            stack_.pop_back();
        }
    }

    // A leaf element (hr, br); past the depth limit a line break for br, nothing for hr.
    void leaf(const QString& tag) {
        // The same limit as in enter, but nothing is pushed or counted, so a leaf must not be
        // followed by leave.
        if (static_cast<int>(stack_.size()) > MarkdownTree::maxDepth) {
            if (tag == QLatin1String("br")) {
                text(QStringLiteral("\n"));
            }
            return;
        }
        stack_.back()->children.push_back(MarkdownNode::element(tag));
    }

    // Joins the value to a text node directly before it. md4c delivers "a &amp; b" in three
    // pieces, and they end up as the single node "a & b".
    void text(const QString& value) {
        if (value.isEmpty()) {
            return;
        }
        std::vector<MarkdownNode>& siblings = stack_.back()->children;
        if (!siblings.empty() && siblings.back().kind == MarkdownNode::Kind::Text) {
            siblings.back().text += value;
            return;
        }
        siblings.push_back(MarkdownNode::textNode(value));
    }

private:
    // The open elements, root first. Only the deepest one's children grow, and none of them
    // is open, so these pointers stay valid.
    std::vector<MarkdownNode*> stack_;
    // Its tag is not seen outside, since take hands out only the children.
    MarkdownNode root_ = MarkdownNode::element(QStringLiteral("#root"));
    // Calls to enter refused by the depth limit and not yet left.
    int skipped_ = 0;
};

// Rebuilds an attribute such as a link target from md4c's typed pieces. For "a&amp;b" the offsets
// are 0, 1, 6 and 7, which gives "a", "&" and "b"; the last offset equals the size and ends the
// loop. An attribute without offsets gives an empty string.
QString markdownAttribute(const MD_ATTRIBUTE& attribute) {
    QString out;
    for (int i = 0; attribute.substr_offsets && attribute.substr_offsets[i] < attribute.size; ++i) {
        const MD_OFFSET begin = attribute.substr_offsets[i];
        const MD_OFFSET end = attribute.substr_offsets[i + 1];
        const QString part =
            QString::fromUtf8(attribute.text + begin, static_cast<int>(end - begin));
        switch (attribute.substr_types[i]) {
        case MD_TEXT_ENTITY:
            out += MarkdownTree::decodeEntity(part);
            break;
        case MD_TEXT_NULLCHAR:
            out += QChar(0xFFFD);
            break;
        default:
            out += part;
        }
    }
    return out;
}

// Opens the element or elements for a block. The type decides what detail points to, so each cast
// must stay under its own case. Returning 0 tells md4c to go on; any other value would stop the
// parse.
int markdownEnterBlock(MD_BLOCKTYPE type, void* detail, void* userdata) {
    auto* builder = static_cast<MarkdownTreeBuilder*>(userdata);
    switch (type) {
    // The builder's root stands for the document, so nothing is opened here and nothing is closed
    // on leaving.
    case MD_BLOCK_DOC:
        break;
    case MD_BLOCK_QUOTE:
        builder->enter(QStringLiteral("blockquote"));
        break;
    case MD_BLOCK_UL:
        builder->enter(QStringLiteral("ul"));
        break;
    case MD_BLOCK_OL: {
        const auto* ol = static_cast<const MD_BLOCK_OL_DETAIL*>(detail);
        QMap<QString, QString> attributes;
        // Only an unusual start is recorded: a list beginning at 3 gets start "3", one beginning
        // at 1 gets no attribute.
        if (ol->start != 1) {
            attributes.insert(QStringLiteral("start"), QString::number(ol->start));
        }
        builder->enter(QStringLiteral("ol"), attributes);
        break;
    }
    case MD_BLOCK_LI:
        builder->enter(QStringLiteral("li"));
        break;
    case MD_BLOCK_HR:
        builder->leaf(QStringLiteral("hr"));
        break;
    case MD_BLOCK_H: {
        const auto* h = static_cast<const MD_BLOCK_H_DETAIL*>(detail);
        builder->enter(QStringLiteral("h") + QString::number(h->level));
        break;
    }
    case MD_BLOCK_CODE: {
        // A code block opens two elements, pre and code inside it. A fence marked cpp gives the
        // inner one the class "language-cpp".
        const auto* code = static_cast<const MD_BLOCK_CODE_DETAIL*>(detail);
        builder->enter(QStringLiteral("pre"));
        QMap<QString, QString> attributes;
        const QString language = markdownAttribute(code->lang);
        if (!language.isEmpty()) {
            attributes.insert(QStringLiteral("class"), QStringLiteral("language-") + language);
        }
        builder->enter(QStringLiteral("code"), attributes);
        break;
    }
    case MD_BLOCK_HTML:
        // Not reached with raw HTML off; kept as text if it were.
        builder->enter(QStringLiteral("p"));
        break;
    case MD_BLOCK_P:
        builder->enter(QStringLiteral("p"));
        break;
    case MD_BLOCK_TABLE:
        builder->enter(QStringLiteral("table"));
        break;
    case MD_BLOCK_THEAD:
        builder->enter(QStringLiteral("thead"));
        break;
    case MD_BLOCK_TBODY:
        builder->enter(QStringLiteral("tbody"));
        break;
    case MD_BLOCK_TR:
        builder->enter(QStringLiteral("tr"));
        break;
    case MD_BLOCK_TH:
        builder->enter(QStringLiteral("th"));
        break;
    case MD_BLOCK_TD:
        builder->enter(QStringLiteral("td"));
        break;
    }
    return 0;
}

// Mirrors markdownEnterBlock: the number of leave calls per type must equal the number of enter
// calls there, or all following nodes land under the wrong parent.
int markdownLeaveBlock(MD_BLOCKTYPE type, void*, void* userdata) {
    auto* builder = static_cast<MarkdownTreeBuilder*>(userdata);
    switch (type) {
    case MD_BLOCK_DOC:
    // A rule was added as a leaf and was never opened.
    case MD_BLOCK_HR:
        break;
    case MD_BLOCK_CODE:
        // Closes code, then pre.
        builder->leave();
        builder->leave();
        break;
    default:
        builder->leave();
    }
    return 0;
}

int markdownEnterSpan(MD_SPANTYPE type, void* detail, void* userdata) {
    auto* builder = static_cast<MarkdownTreeBuilder*>(userdata);
    switch (type) {
    case MD_SPAN_EM:
        builder->enter(QStringLiteral("em"));
        break;
    case MD_SPAN_STRONG:
        builder->enter(QStringLiteral("strong"));
        break;
    case MD_SPAN_A: {
        const auto* a = static_cast<const MD_SPAN_A_DETAIL*>(detail);
        builder->enter(QStringLiteral("a"), {{QStringLiteral("href"), markdownAttribute(a->href)}});
        break;
    }
    case MD_SPAN_IMG: {
        const auto* img = static_cast<const MD_SPAN_IMG_DETAIL*>(detail);
        // md4c sends the alternative text as ordinary text between enter and leave, so it becomes
        // the children of img.
        builder->enter(QStringLiteral("img"),
                       {{QStringLiteral("src"), markdownAttribute(img->src)}});
        break;
    }
    case MD_SPAN_CODE:
        builder->enter(QStringLiteral("code"));
        break;
    case MD_SPAN_DEL:
        builder->enter(QStringLiteral("del"));
        break;
    default:
        // Other spans still open an element, because markdownLeaveSpan closes one whatever the
        // type.
        builder->enter(QStringLiteral("span"));
    }
    return 0;
}

int markdownLeaveSpan(MD_SPANTYPE, void*, void* userdata) {
    static_cast<MarkdownTreeBuilder*>(userdata)->leave();
    return 0;
}

int markdownText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* userdata) {
    auto* builder = static_cast<MarkdownTreeBuilder*>(userdata);
    // The text is not null-terminated, so the size has to be passed. The bytes are copied into the
    // QString.
    const QString value = QString::fromUtf8(text, static_cast<int>(size));
    switch (type) {
    case MD_TEXT_NULLCHAR:
        builder->text(QString(QChar(0xFFFD)));
        break;
    case MD_TEXT_BR:
        builder->leaf(QStringLiteral("br"));
        break;
    case MD_TEXT_SOFTBR:
        // A soft break stays a newline inside the text, while a hard break becomes a br element.
        builder->text(QStringLiteral("\n"));
        break;
    case MD_TEXT_ENTITY:
        builder->text(MarkdownTree::decodeEntity(value));
        break;
    default:
        builder->text(value);
    }
    return 0;
}

} // namespace

// Joins the text of all descendants in document order. Elements add nothing themselves, so a br
// leaves no gap between the words around it.
QString MarkdownNode::textContent() const {
    if (kind == Kind::Text) {
        return text;
    }
    QString out;
    for (const MarkdownNode& child : children) {
        out += child.textContent();
    }
    return out;
}

MarkdownNode MarkdownNode::element(QString tag, std::vector<MarkdownNode> children) {
    MarkdownNode node;
    node.kind = Kind::Element;
    node.tag = std::move(tag);
    node.children = std::move(children);
    return node;
}

MarkdownNode MarkdownNode::textNode(QString text) {
    MarkdownNode node;
    node.kind = Kind::Text;
    node.text = std::move(text);
    return node;
}

// Everything happens inside the md_parse call, so the local buffer and builder live long enough;
// the nodes hold their own strings and do not point into the buffer.
std::vector<MarkdownNode> MarkdownTree::parse(const QString& markdown) {
    const QByteArray utf8 = markdown.toUtf8();
    MarkdownTreeBuilder builder;
    MD_PARSER parser{};
    parser.abi_version = 0;
    // GitHub's extensions such as tables and strikethrough are on; raw HTML is not recognised and
    // arrives as plain text.
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
    parser.enter_block = markdownEnterBlock;
    parser.leave_block = markdownLeaveBlock;
    parser.enter_span = markdownEnterSpan;
    parser.leave_span = markdownLeaveSpan;
    parser.text = markdownText;
    md_parse(utf8.constData(), static_cast<MD_SIZE>(utf8.size()), &parser, &builder);
    return builder.take();
}

// Decodes one whole entity, with its & and ;. Whatever it cannot read comes back unchanged, so no
// text is lost.
QString MarkdownTree::decodeEntity(const QString& entity) {
    // Three characters are the least that leave a body: "&;" has none.
    if (entity.size() < 3 || !entity.startsWith(QLatin1Char('&')) ||
        !entity.endsWith(QLatin1Char(';'))) {
        return entity;
    }
    const QString body = entity.mid(1, entity.size() - 2);
    if (body.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex =
            body.size() > 1 && (body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X'));
        // "&#x41;" has the body "#x41" and is read as hexadecimal 41, "&#65;" as decimal 65; both
        // give "A". Missing or wrong digits and numbers too large for uint clear ok.
        const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
        if (!ok) {
            return entity;
        }
        // Zero, surrogates and values past the end of Unicode are no valid characters, so the
        // replacement character stands in for them.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return QString(QChar(0xFFFD));
        }
        const char32_t point = code;
        // Code points above 0xFFFF become two QChars, which a single QChar could not hold.
        return QString::fromUcs4(&point, 1);
    }
    const auto found = markdownNamedEntities().constFind(body);
    if (found == markdownNamedEntities().constEnd()) {
        return entity;
    }
    const char32_t named = found.value();
    return QString::fromUcs4(&named, 1);
}
