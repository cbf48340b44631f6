/*
 * Flattens the main part of a word package into a list of paragraphs, list items, tables and
 * pictures. The package is opened first, which may already throw; then the direct children of the
 * body are read in document order, each paragraph or table through its runs. Link targets, picture
 * names and list formats come from other parts, whose lookup tables are built at first use and
 * kept for the rest of the parse. No document part or no body ends the parse with an exception,
 * while an unknown relationship or list format only costs that detail.
 */
#include "features/document/data/parsers/docx_parser.h"

#include "core/logging/dev_log.h"
#include "features/document/data/parsers/ooxml_attributes.h"
#include "features/document/data/parsers/ooxml_package.h"

#include <QHash>

#include <functional>

namespace {

const QString kDocumentPart = QStringLiteral("word/document.xml");
const QString kNumberingPart = QStringLiteral("word/numbering.xml");

using ooxml::anyPrefix;
using ooxml::child;
using ooxml::forEachDescendant;
using ooxml::innerText;
using ooxml::isNamed;

// "val" absent, or none of "0", "false", "off".
bool isToggleOn(const pugi::xml_node& toggle) {
    // The caller checks first that the element exists: a null node has no attributes and would
    // read as on here.
    const std::optional<std::string_view> value = anyPrefix(toggle, "val");
    return !value || (*value != "0" && *value != "false" && *value != "off");
}

// Looks at the run's direct children only. A run nested deeper, as in a text box, is visited by
// readRuns in its own right, so its text is not taken twice.
QString runText(const pugi::xml_node& run) {
    QString text;
    for (const pugi::xml_node& node : run.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        const std::string_view name = ooxmlLocalName(node.name());
        if (name == "t") {
            text += innerText(node);
        } else if (name == "br" || name == "cr") {
            text += QLatin1Char('\n');
        } else if (name == "tab") {
            text += QLatin1Char('\t');
        }
    }
    return text;
}

// "heading", any run of blanks, hyphens or underscores, one digit 1 to 9, nothing else;
// levels above 6 are body text.
int headingLevelOfStyle(const QString& styleId) {
    // "Heading 2" becomes "heading 2"; the scan starts at 7, passes the blank and stops at 8, the
    // last index, so the digit gives 2.
    const QString value = styleId.trimmed().toLower();
    static const QString word = QStringLiteral("heading");
    if (!value.startsWith(word)) {
        return 0;
    }
    qsizetype at = word.size();
    while (at < value.size() && (value[at].isSpace() || value[at] == QLatin1Char('-') ||
                                 value[at] == QLatin1Char('_'))) {
        ++at;
    }
    // Exactly one character must be left. "heading10" stops at 7 while the last index is 8, and a
    // bare "heading" has nothing to read at 7; both give 0.
    if (at != value.size() - 1) {
        return 0;
    }
    const QChar digit = value[at];
    if (digit < QLatin1Char('1') || digit > QLatin1Char('9')) {
        return 0;
    }
    const int level = digit.unicode() - '0';
    return level <= 6 ? level : 0;
}

// Owns the package for one parse, since reading parts changes the package's cache and uses up its
// unpacking budget.
class DocxParser {
public:
    explicit DocxParser(OoxmlPackage package) : package_(std::move(package)) {}

    DocxDocument parse() {
        const std::unique_ptr<pugi::xml_document> document = package_.requireXml(kDocumentPart);
        pugi::xml_node body;
        // Returning false ends the walk, so the first body in document order is taken, at whatever
        // depth it stands.
        forEachDescendant(*document, [&](const pugi::xml_node& node) {
            if (isNamed(node, "body")) {
                body = node;
                return false;
            }
            return true;
        });
        if (!body) {
            throw OoxmlParseException(OoxmlFailure::missingPart);
        }
        DocxDocument result;
        for (const pugi::xml_node& node : body.children()) {
            if (node.type() != pugi::node_element) {
                continue;
            }
            // Tested before an element is read, so the cut falls between body elements and never
            // inside a paragraph or a table.
            if (result.blocks.size() >= kDocxMaxBlocks) {
                result.truncated = true;
                devLog(QStringLiteral("Document exceeded 5000 blocks; the rest was dropped"),
                       QStringLiteral("DocxParser"));
                break;
            }
            // Other children of the body, such as the section properties, give no block.
            const std::string_view name = ooxmlLocalName(node.name());
            if (name == "p") {
                readParagraph(node, result.blocks);
            } else if (name == "tbl") {
                if (std::optional<DocxTable> table = readTable(node)) {
                    result.blocks.append(std::move(*table));
                }
            }
        }
        return result;
    }

private:
    // The table is filled once and then left alone, so the reference handed out stays good while
    // the parser lives.
    const QHash<QString, OoxmlRelationship>& relationships() {
        if (!relationships_) {
            relationships_ = package_.relationships(kDocumentPart);
        }
        return *relationships_;
    }

    // Adds the text block first and the pictures after it: text with two pictures gives three
    // blocks, a lone picture gives one, an empty paragraph none.
    void readParagraph(const pugi::xml_node& paragraph, QList<DocxBlock>& blocks) {
        QList<DocxRun> runs = readRuns(paragraph);
        if (!runs.isEmpty()) {
            const pugi::xml_node properties = child(paragraph, "pPr");
            // The list test comes before the heading test, so a numbered heading becomes a list
            // item and its heading level is not kept.
            if (const std::optional<std::pair<int, bool>> list = listLevelOf(properties)) {
                blocks.append(DocxListItem{std::move(runs), list->first, list->second});
            } else {
                blocks.append(DocxParagraph{std::move(runs), headingLevelOf(properties)});
            }
        }
        readImages(paragraph, blocks);
    }

    // Finds runs at any depth, so text inside a hyperlink is included. The visitor returns true
    // even after taking a run, which lets the walk reach runs nested in it.
    QList<DocxRun> readRuns(const pugi::xml_node& element) {
        QList<DocxRun> runs;
        forEachDescendant(element, [&](const pugi::xml_node& node) {
            if (!isNamed(node, "r")) {
                return true;
            }
            QString text = runText(node);
            // Keeps the rule that a DocxRun is never empty; a run holding just a picture is left
            // to readImages.
            if (text.isEmpty()) {
                return true;
            }
            DocxRun run;
            run.text = std::move(text);
            const pugi::xml_node properties = child(node, "rPr");
            if (properties) {
                const pugi::xml_node bold = child(properties, "b");
                const pugi::xml_node italic = child(properties, "i");
                const pugi::xml_node strike = child(properties, "strike");
                const pugi::xml_node underline = child(properties, "u");
                // The element has to exist and be on: a bare "b" is bold, "b" with val "0" is not,
                // and neither is a run without "b".
                run.bold = bold && isToggleOn(bold);
                run.italic = italic && isToggleOn(italic);
                run.strike = strike && isToggleOn(strike);
                // Here "val" names a line style instead of an on/off state, so any value but
                // "none" underlines, and so does an absent one.
                run.underline = underline && anyPrefix(underline, "val").value_or("") != "none";
            }
            run.link = linkOf(node);
            runs.append(std::move(run));
            return true;
        });
        return runs;
    }

    // Climbs from the run to the nearest enclosing hyperlink; past the document node the parent is
    // null, which ends the loop. A hyperlink without an id, such as one that only names a place in
    // the document, gives no link.
    std::optional<QString> linkOf(const pugi::xml_node& run) {
        pugi::xml_node up = run.parent();
        while (up && !isNamed(up, "hyperlink")) {
            up = up.parent();
        }
        if (!up) {
            return std::nullopt;
        }
        const std::optional<std::string_view> id = anyPrefix(up, "id");
        if (!id) {
            return std::nullopt;
        }
        // Both calls return the same cached hash, so the iterator may be compared with its end.
        const auto found = relationships().constFind(QString::fromUtf8(id->data(), id->size()));
        if (found == relationships().constEnd() || !found->isExternal) {
            return std::nullopt;
        }
        return found->target;
    }

    // Pictures are named in two ways: a "blip" by its "embed" attribute, an "imagedata" by its
    // "id". Either value is a relationship id, which leads to the name of the part with the bytes.
    void readImages(const pugi::xml_node& paragraph, QList<DocxBlock>& blocks) {
        forEachDescendant(paragraph, [&](const pugi::xml_node& node) {
            std::optional<std::string_view> reference;
            if (isNamed(node, "blip")) {
                reference = anyPrefix(node, "embed");
            } else if (isNamed(node, "imagedata")) {
                reference = anyPrefix(node, "id");
            }
            if (!reference) {
                return true;
            }
            const auto found =
                relationships().constFind(QString::fromUtf8(reference->data(), reference->size()));
            // An external target lies outside the package, so there are no bytes to read for it.
            if (found == relationships().constEnd() || found->isExternal) {
                return true;
            }
            // An absent part only skips this picture, but one that is damaged or passes the
            // unpacking budget throws and ends the whole parse. A picture used twice gives two
            // blocks from one unpacking.
            std::optional<QByteArray> bytes = package_.partAsBytes(found->target);
            if (bytes && !bytes->isEmpty()) {
                blocks.append(DocxImage{std::move(*bytes)});
            }
            return true;
        });
    }

    // Judges by the style id alone; the style's definition is not looked up. Without properties or
    // style the null nodes pass through child and anyPrefix, and the result is 0.
    static int headingLevelOf(const pugi::xml_node& properties) {
        const pugi::xml_node style = child(properties, "pStyle");
        const std::optional<std::string_view> value = anyPrefix(style, "val");
        if (!value) {
            return 0;
        }
        return headingLevelOfStyle(QString::fromUtf8(value->data(), value->size()));
    }

    // The level and whether it is numbered; none when the paragraph is not a list item.
    std::optional<std::pair<int, bool>> listLevelOf(const pugi::xml_node& properties) {
        const pugi::xml_node numbering = child(properties, "numPr");
        const std::optional<std::string_view> numId = anyPrefix(child(numbering, "numId"), "val");
        if (!numId) {
            return std::nullopt;
        }
        // A missing or non-numeric level counts as the outermost, 0.
        int level = 0;
        if (const std::optional<std::string_view> ilvl =
                anyPrefix(child(numbering, "ilvl"), "val")) {
            bool ok = false;
            const int read = QString::fromUtf8(ilvl->data(), ilvl->size()).toInt(&ok);
            level = ok ? read : 0;
        }
        // List 7 at level 1 asks for "7:1". A key the numbering part does not define gives false,
        // so the item is shown as unordered.
        const QString key = QString::fromUtf8(numId->data(), numId->size()) + QLatin1Char(':') +
                            QString::number(level);
        return std::pair{level, orderedByListLevel().value(key, false)};
    }

    const QHash<QString, bool>& orderedByListLevel() {
        if (!orderedByListLevel_) {
            orderedByListLevel_ = readListFormats();
        }
        return *orderedByListLevel_;
    }

    // Joins two kinds of entry: "abstractNum" holds the formats by level, and "num" maps the id
    // that paragraphs use to one of them. With abstract list 4 numbered at level 0 and num 7
    // pointing to 4, the result holds "7:0" as true. Using two walks makes the order of the
    // entries in the part irrelevant.
    QHash<QString, bool> readListFormats() {
        QHash<QString, bool> result;
        const std::unique_ptr<pugi::xml_document> numbering = package_.partAsXml(kNumberingPart);
        if (!numbering) {
            return result;
        }
        // abstractNumId:ilvl → numbered, in file order (a later key replaces an earlier one).
        QList<std::pair<QString, bool>> formats;
        // Where each key stands in formats, so a repeated key overwrites its entry in place
        // instead of adding another.
        QHash<QString, qsizetype> formatAt;
        forEachDescendant(*numbering, [&](const pugi::xml_node& node) {
            if (!isNamed(node, "abstractNum")) {
                return true;
            }
            const std::optional<std::string_view> abstractId = anyPrefix(node, "abstractNumId");
            if (!abstractId) {
                return true;
            }
            for (const pugi::xml_node& level : node.children()) {
                if (!isNamed(level, "lvl")) {
                    continue;
                }
                const std::string_view ilvl = anyPrefix(level, "ilvl").value_or("0");
                const QString key = QString::fromUtf8(abstractId->data(), abstractId->size()) +
                                    QLatin1Char(':') + QString::fromUtf8(ilvl.data(), ilvl.size());
                const std::optional<std::string_view> format =
                    anyPrefix(child(level, "numFmt"), "val");
                // A level without a format counts as unnumbered, like "bullet" and "none"; every
                // other format, such as "decimal", is numbered.
                const bool numbered = format && *format != "bullet" && *format != "none";
                const auto at = formatAt.constFind(key);
                if (at != formatAt.constEnd()) {
                    formats[*at].second = numbered;
                } else {
                    formatAt.insert(key, formats.size());
                    formats.append({key, numbered});
                }
            }
            return true;
        });
        forEachDescendant(*numbering, [&](const pugi::xml_node& node) {
            if (!isNamed(node, "num")) {
                return true;
            }
            const std::optional<std::string_view> numId = anyPrefix(node, "numId");
            // Here the abstract id is the "val" of a child element, whereas "abstractNum" carries
            // it as an attribute of its own.
            const std::optional<std::string_view> abstractId =
                anyPrefix(child(node, "abstractNumId"), "val");
            if (!numId || !abstractId) {
                return true;
            }
            const QString wanted = QString::fromUtf8(abstractId->data(), abstractId->size());
            const QString prefix = QString::fromUtf8(numId->data(), numId->size());
            for (const auto& [key, numbered] : formats) {
                // Compares the whole id before the colon, so "1" does not match "12:0"; the part
                // after the colon is the level and is carried over.
                const qsizetype colon = key.indexOf(QLatin1Char(':'));
                if (key.left(colon) == wanted) {
                    result.insert(prefix + QLatin1Char(':') + key.mid(colon + 1), numbered);
                }
            }
            return true;
        });
        return result;
    }

    // Takes direct rows and cells only, so the rows of a table nested in a cell do not mix with
    // the outer ones. Rows without cells are dropped, and a table left without rows gives no
    // block.
    std::optional<DocxTable> readTable(const pugi::xml_node& table) {
        DocxTable result;
        qsizetype widest = 0;
        for (const pugi::xml_node& row : table.children()) {
            if (!isNamed(row, "tr")) {
                continue;
            }
            DocxTableRow cells;
            for (const pugi::xml_node& cell : row.children()) {
                if (isNamed(cell, "tc")) {
                    cells.cells.append(DocxTableCell{readCellRuns(cell)});
                }
            }
            if (cells.cells.isEmpty()) {
                continue;
            }
            widest = std::max(widest, cells.cells.size());
            result.rows.append(std::move(cells));
        }
        if (result.rows.isEmpty() || widest == 0) {
            return std::nullopt;
        }
        // Pads short rows with empty cells to make the table rectangular: rows of 3 and 2 cells
        // both end with 3.
        for (DocxTableRow& row : result.rows) {
            row.cells.resize(widest);
        }
        return result;
    }

    // Joins the cell's paragraphs into one list with an unstyled "\n" run between them. Paragraphs
    // without text are passed over and add no break: "A", an empty one and "B" give "A", "\n",
    // "B".
    QList<DocxRun> readCellRuns(const pugi::xml_node& cell) {
        QList<DocxRun> runs;
        for (const pugi::xml_node& paragraph : cell.children()) {
            if (!isNamed(paragraph, "p")) {
                continue;
            }
            QList<DocxRun> more = readRuns(paragraph);
            if (more.isEmpty()) {
                continue;
            }
            if (!runs.isEmpty()) {
                runs.append(DocxRun{QStringLiteral("\n")});
            }
            runs.append(std::move(more));
        }
        return runs;
    }

    OoxmlPackage package_;
    // Unset means not read yet; an empty hash means read with nothing found, so an absent part is
    // not looked for again.
    std::optional<QHash<QString, OoxmlRelationship>> relationships_;
    std::optional<QHash<QString, bool>> orderedByListLevel_;
};

} // namespace

// The parser and its package live only for this call, and exceptions from opening or parsing pass
// straight to the caller.
DocxDocument parseDocxBytes(const QByteArray& bytes) {
    DocxParser parser(OoxmlPackage::open(bytes));
    return parser.parse();
}
