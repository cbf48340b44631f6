/*
 * Parses Word files, some stored as fixtures and some zipped in memory, and compares the result
 * with expected text. The helpers turn a block into one line, so order, kind and content are
 * checked by a single list comparison; details that line leaves out, such as bold or links, are
 * read from the runs. Two tests use runs.docx, and the second picks blocks by their position in
 * the first one's list, so a block added to that fixture shifts both. Refusals are compared as
 * failure values through readerFailureOf.
 */
#include "features/document/data/parsers/docx_parser.h"

#include "dev_log_capture.h"
#include "reader_fixture.h"
#include "zip_builder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// "text" of a block's runs joined, with its kind, level and flags written out, so a table of
// expectations reads as the document does.
QString describe(const DocxBlock& block) {
    // Runs are joined without a separator, so the description does not show where one run ends and
    // the next begins.
    const auto runsText = [](const QList<DocxRun>& runs) {
        QString text;
        for (const DocxRun& run : runs) {
            text += run.text;
        }
        return text;
    };
    if (const auto* paragraph = std::get_if<DocxParagraph>(&block)) {
        // Level 0 is body text, so a second-level heading reads "p2 h2". The text goes in last, so
        // a percent sign in it cannot be taken for a placeholder.
        return QStringLiteral("p%1 %2").arg(paragraph->headingLevel).arg(runsText(paragraph->runs));
    }
    if (const auto* item = std::get_if<DocxListItem>(&block)) {
        return QStringLiteral("%1%2 %3")
            .arg(item->ordered ? QStringLiteral("ol") : QStringLiteral("ul"))
            .arg(item->level)
            .arg(runsText(item->runs));
    }
    if (const auto* table = std::get_if<DocxTable>(&block)) {
        QStringList rows;
        for (const DocxTableRow& row : table->rows) {
            QStringList cells;
            for (const DocxTableCell& cell : row.cells) {
                cells << runsText(cell.runs);
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return QStringLiteral("table ") + rows.join(QStringLiteral(" / "));
    }
    // The one kind left. std::get throws for any other, so a new block kind would fail here
    // instead of being described wrongly. The size comes from decoding the bytes.
    const QImage image = QImage::fromData(std::get<DocxImage>(block).bytes);
    return image.isNull() ? QStringLiteral("image (not decodable)")
                          : QStringLiteral("image %1x%2").arg(image.width()).arg(image.height());
}

QStringList describeAll(const DocxDocument& document) {
    QStringList lines;
    for (const DocxBlock& block : document.blocks) {
        lines << describe(block);
    }
    return lines;
}

// The reference points into the block, so the document must outlive it. EXPECT is used because
// ASSERT works only in functions returning void.
const DocxRun& onlyRun(const DocxBlock& block) {
    const QList<DocxRun>& runs = std::get<DocxParagraph>(block).runs;
    EXPECT_EQ(runs.size(), 1);
    return runs.first();
}

TEST(DocxReader, ReadsTheBlocksOfADocumentInOrder) {
    // Created before parsing, so that it catches what the parser logs.
    DevLogCapture log;
    const DocxDocument document = parseDocxBytes(readerFixture("runs.docx"));
    const QStringList expected = {
        "p0 bold off", "p0 bold bare", "p0 bold true", "p0 italic strike", "p0 underline none",
        "p0 underline bare", "p0 a\tb\n", "p0 webinsidenoneanchor",
        // Headings by style id; Title, Heading7 and Heading10 are body text.
        "p2 h2", "p3 h3", "p4 h4", "p0 title", "p0 h7", "p0 h10",
        // A numbered heading is a list item (no numbering part: a bullet).
        "ul0 numbered heading",
        // A picture alone; a caption then its fallback shape's picture; the missing part,
        // the external picture and the unknown reference give nothing; the metafile is kept
        // as stored (the view leaves it out).
        "image 40x20", "p0 caption", "image 40x20", "image (not decodable)",
        // Rows of 3, 1 and 2 cells filled to 3; a cell's paragraphs joined by a line break.
        "table a1|b1|c1 / a2\nsecond|| / a3||", "p0 deep insert"};
    EXPECT_EQ(describeAll(document), expected);
    EXPECT_FALSE(document.truncated);
    EXPECT_TRUE(log.lines.filter(QStringLiteral("exceeded")).isEmpty());
}

TEST(DocxReader, ReadsTogglesUnderlinesAndExternalLinksOnly) {
    const DocxDocument document = parseDocxBytes(readerFixture("runs.docx"));
    struct Case {
        int block;
        bool bold, italic, underline, strike;
    };
    // The texts of these blocks name their cases: "bold bare" (1) and "underline bare" (5) are on,
    // "bold off" (0) and "underline none" (4) are off, and block 3 is both italic and struck
    // through.
    const Case cases[] = {
        {0, false, false, false, false}, {1, true, false, false, false},
        {2, true, false, false, false},  {3, false, true, false, true},
        {4, false, false, false, false}, {5, false, false, true, false},
    };
    for (const Case& c : cases) {
        const DocxRun& run = onlyRun(document.blocks[c.block]);
        EXPECT_EQ(run.bold, c.bold) << c.block;
        EXPECT_EQ(run.italic, c.italic) << c.block;
        EXPECT_EQ(run.underline, c.underline) << c.block;
        EXPECT_EQ(run.strike, c.strike) << c.block;
    }
    // Block 7 reads "webinsidenoneanchor", four runs of which the first alone has a link. The
    // others lose their target but keep their text.
    const QList<DocxRun>& links = std::get<DocxParagraph>(document.blocks[7]).runs;
    ASSERT_EQ(links.size(), 4);
    EXPECT_EQ(links[0].link, QStringLiteral("https://example.com/page"));
    EXPECT_EQ(links[1].link, std::nullopt) << "internal relationship";
    EXPECT_EQ(links[2].link, std::nullopt) << "missing relationship";
    EXPECT_EQ(links[3].link, std::nullopt) << "bookmark anchor";

    // Block 19 is the table, and this cell reads "a2", a line break, "second". The break is a
    // plain run of its own, and the bold of the second paragraph survives the join.
    const DocxTable& table = std::get<DocxTable>(document.blocks[19]);
    const QList<DocxRun>& cell = table.rows[1].cells[0].runs;
    ASSERT_EQ(cell.size(), 3);
    EXPECT_EQ(cell[1], DocxRun{QStringLiteral("\n")});
    EXPECT_TRUE(cell[2].bold);
}

TEST(DocxReader, NumbersListLevelsThroughTheirAbstractFormats) {
    // A missing or bad level counts as level 0. An unknown number or a missing format falls back
    // to a bullet, as in "ul1 no format", which still keeps its level.
    const QStringList withNumbering = describeAll(parseDocxBytes(readerFixture("lists.docx")));
    EXPECT_EQ(withNumbering,
              QStringList({"ol0 one", "ul1 dot", "ol2 letter", "ol0 no level", "ul0 plain none",
                           "ul1 no format", "ul0 unknown num", "ol0 bad level"}));
    const QStringList without =
        describeAll(parseDocxBytes(readerFixture("lists_without_numbering.docx")));
    for (const QString& line : without) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("ul"))) << line.toStdString();
    }
}

TEST(DocxReader, RefusesDocumentsWithoutTheirBody) {
    // A document part without a body and a package without a document part give the same failure.
    EXPECT_EQ(readerFailureOf([] { parseDocxBytes(readerFixture("no_body.docx")); }),
              OoxmlFailure::missingPart);
    EXPECT_EQ(readerFailureOf([] { parseDocxBytes(readerFixture("no_document.docx")); }),
              OoxmlFailure::missingPart);
    // Malformed XML is reported as notAZip, the same value as bytes that are no zip at all, so the
    // value does not tell the two apart.
    EXPECT_EQ(readerFailureOf([] { parseDocxBytes(readerFixture("broken_xml.docx")); }),
              OoxmlFailure::notAZip);
    EXPECT_EQ(readerFailureOf([] { parseDocxBytes(QByteArray("not a zip")); }),
              OoxmlFailure::notAZip);
}

TEST(DocxReader, StopsAtTheBlockCapOnlyWhenSomethingFollows) {
    QByteArray paragraphs;
    // Exactly as many paragraphs as the cap, so the limit is reached but not passed.
    for (int i = 0; i < kDocxMaxBlocks; ++i) {
        paragraphs += "<w:p><w:r><w:t>line " + QByteArray::number(i) + "</w:t></w:r></w:p>";
    }
    // The package holds the document part alone; these paragraphs need no relationships, styles or
    // numbering.
    const auto document = [](const QByteArray& body) {
        return buildZip({{"word/document.xml",
                          "<w:document xmlns:w=\"w\"><w:body>" + body + "</w:body></w:document>"}});
    };
    DevLogCapture log;
    const DocxDocument exact = parseDocxBytes(document(paragraphs));
    EXPECT_EQ(exact.blocks.size(), kDocxMaxBlocks);
    EXPECT_FALSE(exact.truncated);
    // Also shows that the line counted at the end comes from the second parse.
    EXPECT_TRUE(log.lines.isEmpty());

    // What follows is not a paragraph, yet it is enough to mark the document as truncated.
    const DocxDocument followed = parseDocxBytes(document(paragraphs + "<w:sectPr/>"));
    EXPECT_EQ(followed.blocks.size(), kDocxMaxBlocks);
    EXPECT_TRUE(followed.truncated);
    // The text spells out 5000, so a change to kDocxMaxBlocks must be made here too.
    EXPECT_EQ(
        log.lines.filter(QStringLiteral("Document exceeded 5000 blocks; the rest was dropped"))
            .size(),
        1);
}

} // namespace
