/*
 * Builds Word and Excel files in memory by joining XML fragments into parts and packing the parts
 * with devZip. On the Word side, runs go into paragraphs, paragraphs into a body, and wordPackage
 * adds the relationships, numbering and pictures. On the Excel side, cells go into rows, rows into
 * sheets, and workbookPackage ties the sheets together. The sheets of one workbook share one
 * StringTable, which must hold every text before workbookPackage writes it out. Helpers escape
 * plain text, but fragments passed as QByteArray go in as they are and must already be valid XML.
 */
#include "dev_office.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

const QByteArray kWordNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
const QByteArray kSheetNamespaces =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Double quotes are escaped as well, so the result also fits inside a double-quoted attribute, as
// the sheet names need.
QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

// `properties` is raw XML and has to come before the text inside the run. The preserve attribute
// keeps spaces at the ends of a run, which separate it from its neighbour when a sentence is split
// over several runs.
QByteArray run(const QString& text, const QByteArray& properties = {}) {
    return "<w:r>" + (properties.isEmpty() ? QByteArray() : "<w:rPr>" + properties + "</w:rPr>") +
           "<w:t xml:space=\"preserve\">" + escaped(text) + "</w:t></w:r>";
}

// `runs` may be any inline XML, not only the result of run(): the stock notes pass a drawing and
// hyperlinks through here.
QByteArray paragraph(const QByteArray& runs, const QByteArray& properties = {}) {
    return "<w:p>" + (properties.isEmpty() ? QByteArray() : "<w:pPr>" + properties + "</w:pPr>") +
           runs + "</w:p>";
}

// The package has no styles part, so the style id, "Heading1" for level 1, is all that marks the
// paragraph as a heading.
QByteArray heading(int level, const QString& text) {
    return paragraph(run(text), "<w:pStyle w:val=\"Heading" + QByteArray::number(level) + "\"/>");
}

// `numId` picks a list from kNumbering: 1 is numbered, 2 is bulleted. `level` starts at 0, and
// only levels 0 and 1 are defined there.
QByteArray listItem(int numId, int level, const QString& text) {
    return paragraph(run(text), "<w:numPr><w:ilvl w:val=\"" + QByteArray::number(level) +
                                    "\"/><w:numId w:val=\"" + QByteArray::number(numId) +
                                    "\"/></w:numPr>");
}

// The text sits in a paragraph because a Word table cell must contain at least one.
QByteArray cellParagraph(const QString& text, bool bold = false) {
    return "<w:tc>" + paragraph(run(text, bold ? "<w:b/>" : QByteArray())) + "</w:tc>";
}

QByteArray wordDocument(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " +
           kWordNamespaces + "><w:body>" + body + "<w:sectPr/></w:body></w:document>";
}

// Each entry is a complete Relationship element. With no entries the part is still written, with
// an empty list.
QByteArray relationships(const QList<QByteArray>& entries) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const QByteArray& entry : entries) {
        xml += entry;
    }
    return xml + "</Relationships>";
}

// Paragraphs refer to a w:num, which in turn refers to a w:abstractNum: numId 1 leads to abstract
// list 0 (decimal, then letters) and numId 2 to abstract list 1 (bullets). This constant must stay
// below kWordNamespaces, since globals of one source file are initialised from top to bottom.
const QByteArray kNumbering =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<w:numbering " + kWordNamespaces +
    "><w:abstractNum w:abstractNumId=\"0\">"
    "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/></w:lvl>"
    "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"lowerLetter\"/></w:lvl></w:abstractNum>"
    "<w:abstractNum w:abstractNumId=\"1\">"
    "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/></w:lvl>"
    "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"bullet\"/></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num></w:numbering>";

// `media` names are full paths in the zip, while the targets in `rels` are relative to "word/":
// the target "media/chart.png" needs an entry named "word/media/chart.png".
QByteArray wordPackage(const QByteArray& body, const QList<QByteArray>& rels,
                       QList<std::pair<QString, QByteArray>> media = {}) {
    QList<std::pair<QString, QByteArray>> entries = {
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\"?>\n<Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Default Extension=\"png\" ContentType=\"image/png\"/></Types>"},
        {QStringLiteral("word/document.xml"), wordDocument(body)},
        {QStringLiteral("word/_rels/document.xml.rels"), relationships(rels)},
        {QStringLiteral("word/numbering.xml"), kNumbering},
    };
    entries.append(media);
    return devZip(entries);
}

QByteArray stockPicture() {
    QImage image(480, 220, QImage::Format_RGB32);
    image.fill(QColor(0xEB, 0xED, 0xFF));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    const QColor bars[] = {QColor(0x1D, 0x2A, 0xA6), QColor(0x4C, 0xAF, 0x50),
                           QColor(0xFF, 0x98, 0x00), QColor(0xE5, 0x39, 0x35)};
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(bars[i]);
        // The bars are 60, 95, 130 and 165 high and all stand on y = 200; the last one ends at x =
        // 440, inside the 480 wide picture.
        const int height = 60 + i * 35;
        painter.drawRect(40 + i * 110, 200 - height, 70, height);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray sheetPart(const QByteArray& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet " + kSheetNamespaces +
           "><sheetData>" + rows + "</sheetData></worksheet>";
}

QByteArray columnLetters(int column) {
    QByteArray letters;
    // The letters have no zero digit, hence the minus 1 at each step. Column 25 gives "Z"; column
    // 26 gives "A", then 26 / 26 - 1 = 0 gives another "A", so "AA".
    for (int j = column; j >= 0; j = j / 26 - 1) {
        letters.prepend(char('A' + j % 26));
    }
    return letters;
}

// `row` and `column` count from 0, the written reference from 1: cell(1, 2, ...) is "C2". `value`
// is not escaped. Its meaning follows `type`: "s" is an index into the shared strings, "b" a 0 or
// 1, "e" an error text, and empty a number. `style` is a position in the cellXfs list of kStyles.
QByteArray cell(int row, int column, const QByteArray& value, const QByteArray& type = {},
                int style = 0) {
    QByteArray xml = "<c r=\"" + columnLetters(column) + QByteArray::number(row + 1) + "\"";
    if (!type.isEmpty()) {
        xml += " t=\"" + type + "\"";
    }
    if (style > 0) {
        xml += " s=\"" + QByteArray::number(style) + "\"";
    }
    return xml + "><v>" + value + "</v></c>";
}

// Shared strings, with the index of each text.
class StringTable {
public:
    // Returns the text's index as the value for an "s" cell; a text seen before gets its first
    // index again.
    QByteArray at(const QString& text) {
        auto found = index_.constFind(text);
        if (found == index_.cend()) {
            // The size is read before the append, so it is the position the new text is about to
            // take.
            found = index_.insert(text, int(texts_.size()));
            texts_.append(text);
        }
        return QByteArray::number(*found);
    }
    // Written in the order of texts_, since cells find a text by its position alone. A text added
    // after this call would leave its cell pointing past the list.
    QByteArray part() const {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst " + kSheetNamespaces +
                         " count=\"" + QByteArray::number(texts_.size()) + "\">";
        for (const QString& text : texts_) {
            xml += "<si><t xml:space=\"preserve\">" + escaped(text) + "</t></si>";
        }
        return xml + "</sst>";
    }

private:
    QHash<QString, int> index_;
    QStringList texts_;
};

// Styles: 0 plain, 1 date, 2 time, 3 date-time, 4 a custom "yyyy-mm-dd", 5 "[h]:mm".
const QByteArray kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<styleSheet " + kSheetNamespaces +
    "><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/></numFmts>"
    "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"18\"/>"
    "<xf numFmtId=\"22\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>";

// `uses1904` makes the workbook count its date serials from 1904 instead of 1900; the cells
// themselves don't change.
QByteArray workbookPackage(const QList<std::pair<QString, QByteArray>>& sheets,
                           const StringTable& strings, bool uses1904 = false) {
    QByteArray list;
    QList<QByteArray> rels;
    QList<std::pair<QString, QByteArray>> entries;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // One number links the four places that name a sheet. For the first sheet, the id "rId1"
        // in the workbook matches the relationship "rId1", whose target is
        // "worksheets/sheet1.xml", stored as "xl/worksheets/sheet1.xml".
        const QByteArray n = QByteArray::number(i + 1);
        list += "<sheet name=\"" + escaped(sheets[i].first) + "\" sheetId=\"" + n +
                "\" r:id=\"rId" + n + "\"/>";
        rels.append("<Relationship Id=\"rId" + n +
                    "\" Type=\"worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>");
        entries.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), sheets[i].second});
    }
    entries.prepend({QStringLiteral("xl/_rels/workbook.xml.rels"), relationships(rels)});
    entries.prepend({QStringLiteral("xl/workbook.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook " + kSheetNamespaces +
                         ">" + (uses1904 ? "<workbookPr date1904=\"1\"/>" : "") + "<sheets>" +
                         list + "</sheets></workbook>"});
    entries.append({QStringLiteral("xl/sharedStrings.xml"), strings.part()});
    entries.append({QStringLiteral("xl/styles.xml"), kStyles});
    return devZip(entries);
}

} // namespace

// Stores the entries in the order given. Returns an empty array when the archive or one of its
// entries can't be opened, so a caller never gets the entries written before such a failure.
QByteArray devZip(const QList<std::pair<QString, QByteArray>>& entries) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate)) {
        return {};
    }
    for (const auto& [name, data] : entries) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name))) {
            return {};
        }
        file.write(data);
        file.close();
    }
    // Closing writes the zip's central directory, so `bytes` is a complete archive only after this
    // line.
    zip.close();
    return bytes;
}

// One short document with a case of each feature: headings, bold text, a table, nested lists, a
// picture, a web link and a link with a script target.
QByteArray devStockNotesDocx() {
    QByteArray body;
    body += heading(1, QStringLiteral("Stock notes"));
    body += paragraph(run(QStringLiteral("Counted on Monday by the morning shift. ")) +
                      run(QStringLiteral("Check the cold room first."), "<w:b/>"));
    body += heading(2, QStringLiteral("Counts by shelf"));
    body += "<w:tbl><w:tr>" + cellParagraph(QStringLiteral("Shelf"), true) +
            cellParagraph(QStringLiteral("Item"), true) +
            cellParagraph(QStringLiteral("Count"), true) + "</w:tr><w:tr>" +
            cellParagraph(QStringLiteral("A1")) + cellParagraph(QStringLiteral("Rice, 25 kg")) +
            cellParagraph(QStringLiteral("48")) + "</w:tr><w:tr>" +
            cellParagraph(QStringLiteral("A2")) + cellParagraph(QStringLiteral("Cooking oil")) +
            cellParagraph(QStringLiteral("120")) + "</w:tr><w:tr>" +
            cellParagraph(QStringLiteral("B4")) +
            cellParagraph(QStringLiteral("Palm sugar, the last crates from the old supplier")) +
            cellParagraph(QStringLiteral("7")) + "</w:tr></w:tbl>";
    body += heading(2, QStringLiteral("Steps"));
    // Shown as 1, a, b, 2; the two items after that belong to the other list and get bullets.
    body += listItem(1, 0, QStringLiteral("Open the cold room"));
    body += listItem(1, 1, QStringLiteral("Read the thermometer"));
    body += listItem(1, 1, QStringLiteral("Write it on the door sheet"));
    body += listItem(1, 0, QStringLiteral("Count the pallets"));
    body += listItem(2, 0, QStringLiteral("Broken pallets go to the yard"));
    body += listItem(2, 1, QStringLiteral("Photograph them first"));
    body += heading(2, QStringLiteral("Shelf chart"));
    // The picture is found by id: "rIdChart" leads through the relationships below to the PNG in
    // "word/media/". The hyperlinks work the same way, but their targets are marked External and
    // have no entry in the zip.
    body += paragraph("<w:r><w:drawing><a:graphic><a:graphicData><a:blip r:embed=\"rIdChart\"/>"
                      "</a:graphicData></a:graphic></w:drawing></w:r>");
    body += paragraph(run(QStringLiteral("Supplier prices: ")) + "<w:hyperlink r:id=\"rIdWeb\">" +
                      run(QStringLiteral("price list")) + "</w:hyperlink>" +
                      run(QStringLiteral(" and an old ")) + "<w:hyperlink r:id=\"rIdScript\">" +
                      run(QStringLiteral("macro link")) + "</w:hyperlink>" +
                      run(QStringLiteral(" that must not run.")));
    return wordPackage(
        body,
        {"<Relationship Id=\"rIdChart\" Type=\"image\" Target=\"media/chart.png\"/>",
         "<Relationship Id=\"rIdWeb\" Type=\"hyperlink\" Target=\"https://example.com/prices\" "
         "TargetMode=\"External\"/>",
         "<Relationship Id=\"rIdScript\" Type=\"hyperlink\" Target=\"javascript:alert(1)\" "
         "TargetMode=\"External\"/>"},
        {{QStringLiteral("word/media/chart.png"), stockPicture()}});
}

QByteArray devLongDocx(int paragraphs) {
    QByteArray body;
    // Only a capacity hint to save reallocations; the body still grows past it when needed.
    body.reserve(paragraphs * 140);
    for (int i = 0; i < paragraphs; ++i) {
        // A heading comes before every 50th paragraph, starting with the first: 120 paragraphs get
        // sections 1, 2 and 3, the last with 20 paragraphs.
        if (i % 50 == 0) {
            body += heading(2, QStringLiteral("Section %1").arg(i / 50 + 1));
        }
        body += paragraph(run(QStringLiteral("Paragraph %1: every rule of the handbook in plain "
                                             "words, so the reader has something to scroll.")
                                  .arg(i + 1)));
    }
    return wordPackage(body, {});
}

// Three sheets, one for each kind of difficulty: cell types, dates and number precision. They are
// filled in turn from the same string table.
QByteArray devStockCountXlsx() {
    StringTable strings;
    QByteArray counts;
    const QStringList items = {QStringLiteral("Rice, 25 kg"), QStringLiteral("Cooking oil"),
                               QStringLiteral("Palm sugar"), QStringLiteral("Green tea")};
    counts += "<row r=\"1\">" + cell(0, 0, strings.at(QStringLiteral("Item")), "s") +
              cell(0, 1, strings.at(QStringLiteral("Count")), "s") +
              cell(0, 2, strings.at(QStringLiteral("Checked")), "s") +
              cell(0, 3, strings.at(QStringLiteral("Value")), "s") + "</row>";
    for (int i = 0; i < items.size(); ++i) {
        counts += "<row r=\"" + QByteArray::number(i + 2) + "\">" +
                  cell(i + 1, 0, strings.at(items[i]), "s") +
                  cell(i + 1, 1, QByteArray::number(12 * (i + 1) + 1)) +
                  cell(i + 1, 2, i % 2 ? "1" : "0", "b") +
                  cell(i + 1, 3, i == 3 ? "#DIV/0!" : QByteArray::number(1234.5 * (i + 1)),
                       i == 3 ? "e" : QByteArray()) +
                  "</row>";
    }
    QByteArray dates;
    dates += "<row r=\"1\">" + cell(0, 0, strings.at(QStringLiteral("Delivery")), "s") +
             cell(0, 1, strings.at(QStringLiteral("Date")), "s") +
             cell(0, 2, strings.at(QStringLiteral("Time")), "s") +
             cell(0, 3, strings.at(QStringLiteral("Arrived")), "s") +
             cell(0, 4, strings.at(QStringLiteral("Logged")), "s") + "</row>";
    const double serials[] = {45292, 45474.979166666664, 45600.375};
    for (int i = 0; i < 3; ++i) {
        // The fraction of a serial is the time of day: .375 is 9:00 and .979166667 is 23:30. The
        // format needs its nine decimals, as the default six significant digits would turn
        // 45474.979166666664 into 45475 and lose the time.
        const QByteArray serial = QByteArray::number(serials[i], 'f', 9);
        dates += "<row r=\"" + QByteArray::number(i + 2) + "\">" +
                 cell(i + 1, 0, strings.at(QStringLiteral("Truck %1").arg(i + 1)), "s") +
                 cell(i + 1, 1, serial, {}, 1) + cell(i + 1, 2, serial, {}, 2) +
                 cell(i + 1, 3, serial, {}, 3) + cell(i + 1, 4, serial, {}, 4) + "</row>";
    }
    QByteArray totals;
    totals += "<row r=\"1\">" + cell(0, 0, strings.at(QStringLiteral("Warehouse")), "s") +
              cell(0, 1, strings.at(QStringLiteral("Stock value (kyat)")), "s") +
              cell(0, 2, strings.at(QStringLiteral("Hours")), "s") + "</row>";
    totals += "<row r=\"2\">" + cell(1, 0, strings.at(QStringLiteral("Yangon main")), "s") +
              cell(1, 1, "123456789012345678") + cell(1, 2, "1.75", {}, 5) + "</row>";
    totals += "<row r=\"3\">" + cell(2, 0, strings.at(QStringLiteral("Mandalay")), "s") +
              cell(2, 1, "0.30000000000000004") + cell(2, 2, "0.5", {}, 5) + "</row>";
    return workbookPackage({{QStringLiteral("Counts"), sheetPart(counts)},
                            {QStringLiteral("Deliveries"), sheetPart(dates)},
                            {QStringLiteral("Totals"), sheetPart(totals)}},
                           strings);
}

// Serial 0 is a valid date here, the first day of the 1904 system. That system runs 1462 days
// behind the 1900 one, so 43830.5 is noon of the day that devStockCountXlsx writes as 45292.
QByteArray devMacExportXlsx() {
    StringTable strings;
    QByteArray rows = "<row r=\"1\">" + cell(0, 0, strings.at(QStringLiteral("Exported")), "s") +
                      cell(0, 1, "0", {}, 1) + cell(0, 2, "43830.5", {}, 3) + "</row>";
    return workbookPackage({{QStringLiteral("Export"), sheetPart(rows)}}, strings, true);
}

QByteArray devLedgerXlsx(int rows, int columns) {
    StringTable strings;
    QByteArray xml;
    // The cast comes first so that the product is computed in qsizetype; 100000 rows of 1000
    // columns would overflow an int.
    xml.reserve(qsizetype(rows) * columns * 22);
    for (int r = 0; r < rows; ++r) {
        xml += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < columns; ++c) {
            // Every fourth column, from the first, holds text. The remainder keeps it to at most
            // 500 different strings however many rows there are, so the shared string part stays
            // small while the sheet grows.
            if (c % 4 == 0) {
                xml += cell(r, c, strings.at(QStringLiteral("Lot %1").arg((r * 7 + c) % 500)), "s");
            } else {
                xml += cell(r, c, QByteArray::number((r + 1) * (c + 3) % 9973));
            }
        }
        xml += "</row>";
    }
    return workbookPackage({{QStringLiteral("Ledger"), sheetPart(xml)}}, strings);
}

QByteArray devTextRowsXlsx(const QString& sheetName, const QList<QStringList>& rows) {
    StringTable strings;
    QByteArray xml;
    for (int r = 0; r < rows.size(); ++r) {
        xml += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < rows[r].size(); ++c) {
            // Empty texts get no cell at all. The others keep their column through the cell
            // reference: "a", "", "c" in the first row become A1 and C1.
            if (!rows[r][c].isEmpty()) {
                xml += cell(r, c, strings.at(rows[r][c]), "s");
            }
        }
        xml += "</row>";
    }
    return workbookPackage({{sheetName, sheetPart(xml)}}, strings);
}

// Unlike the other builders this makes no zip. Eight leading bytes and 504 zeros fill 512 bytes,
// the two names follow as plain ASCII from offset 512, and zeros pad the rest to 16384 bytes.
// There is no workbook content inside.
QByteArray devLockedWorkbook() {
    QByteArray bytes = QByteArray::fromHex("d0cf11e0a1b11ae1");
    bytes.append(QByteArray(504, '\0'));
    bytes.append("EncryptionInfo EncryptedPackage");
    return bytes.leftJustified(16 * 1024, '\0');
}
