/*
 * Parses spreadsheets, stored or zipped in memory, and compares the cells with the text a reader
 * would see. Cells of cells.xlsx are addressed by fixed row and column, and two tests share the
 * date row, so moving a cell there affects both. Tests that depend on local time pin the zone
 * before parsing. The number rules are pinned with literal results on xlsx::plainNumber, and the
 * last test then checks that parsed cells agree with that function.
 */
#include "features/document/data/parsers/xlsx_parser.h"

#include "dev_log_capture.h"
#include "pinned_local_zone.h"
#include "reader_fixture.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

namespace {

TEST(XlsxReader, ShowsEveryKindOfCellAsItsText) {
    // A zone with daylight saving: a summer serial must keep its wall-clock time.
    PinnedLocalZone zone("Europe/Berlin");
    DevLogCapture log;
    const SpreadsheetWorkbook workbook = parseXlsxBytes(readerFixture("cells.xlsx"));
    // Positions in the result count the kept sheets, while the log lines below use numbers from
    // the workbook's own list, so the two can differ.
    ASSERT_EQ(workbook.sheets.size(), 2) << "the unresolvable and absent sheets are left out";
    const SpreadsheetSheet& sheet = workbook.sheets[0];
    EXPECT_EQ(sheet.name, QStringLiteral("Cells"));
    EXPECT_EQ(sheet.columnCount, 100);
    EXPECT_TRUE(sheet.truncated);
    ASSERT_EQ(sheet.rows.size(), 10);
    // Short rows are filled to the sheet's width, which makes an index such as rows[9][99] valid.
    for (const QStringList& row : sheet.rows) {
        ASSERT_EQ(row.size(), 100);
    }
    EXPECT_EQ(sheet.rows[0], QStringList(100)) << "rows before the first stay, empty";
    EXPECT_EQ(sheet.rows[1], QStringList(100));

    const QStringList strings = {"plain",  "rich text", " spaced ", "",        "",
                                 "inline", "TRUE",      "FALSE",    "#DIV/0!", "formula"};
    EXPECT_EQ(sheet.rows[2].mid(0, 10), strings);
    // Text in a numeric cell that does not parse is shown as it stands.
    const QStringList numbers = {"1",   "1.5",        "1.000000000e+20", "0.3",
                                 "-42", "1234.56789", "not a number",    "7"};
    EXPECT_EQ(sheet.rows[3].mid(0, 8), numbers);
    // Date and time are separated by two spaces. Entries 6 and 10 are the summer serials that the
    // zone test reads again.
    const QStringList dates = {
        "01 Jan 2024", "01 Jan 2024  12:00", "12:00 PM", "3",           "6:00 PM",
        "01 Jan 2024", "01 Jul 2024  23:30", "5",        "05 Mar 2024", "soon",
        "01 Jul 2024"};
    EXPECT_EQ(sheet.rows[4].mid(0, 11), dates);
    // Columns without a value stay as empty strings, so "8" keeps its column instead of moving
    // left.
    EXPECT_EQ(sheet.rows[5].mid(0, 6), QStringList({"6", "7", "", "", "8", "9"}));
    EXPECT_EQ(sheet.rows[9][99], QStringLiteral("last column"));

    EXPECT_EQ(workbook.sheets[1].name, QString());
    // One cell wide: rows are filled to their own sheet's width, not to the limit of 100.
    EXPECT_EQ(workbook.sheets[1].rows, QList<QStringList>({{"third"}}));
    EXPECT_EQ(log.lines.filter(QStringLiteral("has no resolvable part; skipped")),
              QStringList({"XlsxParser: Sheet 1 has no resolvable part; skipped",
                           "XlsxParser: Sheet 4 has no resolvable part; skipped"}));
    EXPECT_EQ(log.lines.filter(QStringLiteral("Sheet 0 exceeded 5000 rows or 100 columns")).size(),
              1);
}

TEST(XlsxReader, SerialDatesAreCalendarDaysAndWallClockTimesInEveryZone) {
    // The zones lie on both sides of UTC, with and without daylight saving. A midnight taken as
    // UTC but shown in local time would fall on the previous day in New York.
    for (const char* zone : {"UTC", "Europe/Berlin", "Asia/Yangon", "America/New_York"}) {
        PinnedLocalZone pinned(zone);
        // Copied by value, since the workbook is a temporary that is gone after this statement.
        const SpreadsheetSheet sheet = parseXlsxBytes(readerFixture("cells.xlsx")).sheets[0];
        EXPECT_EQ(sheet.rows[4][0], QStringLiteral("01 Jan 2024")) << zone;
        EXPECT_EQ(sheet.rows[4][6], QStringLiteral("01 Jul 2024  23:30")) << zone;
        EXPECT_EQ(sheet.rows[4][10], QStringLiteral("01 Jul 2024")) << zone;
        const SpreadsheetSheet old = parseXlsxBytes(readerFixture("date1904.xlsx")).sheets[0];
        // The 1904 calendar runs 1462 days ahead of the 1900 one, so the serial for 01 Jan 2024 in
        // one is 02 Jan 2028 in the other.
        EXPECT_EQ(old.rows[0], QStringList({"01 Jan 1904", "02 Jan 2028"})) << zone;
    }
}

TEST(XlsxReader, PlainNumbersAndColumnLetters) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers print in full below 1e15. Fractions keep ten significant digits:
    // 1234.5678901234 rounds to 1234.567890 and loses its last zero, while 12345678901.5 has
    // eleven digits before the point and switches to an exponent. Small values switch between
    // 0.000001 and 0.0000001.
    const Case numbers[] = {
        {0, "0"},
        {7, "7"},
        {-42, "-42"},
        {1.5, "1.5"},
        {3.5, "3.5"},
        {0.30000000000000004, "0.3"},
        {1e20, "1.000000000e+20"},
        {1e15, "1.000000000e+15"},
        {999999999999999, "999999999999999"},
        {1234.5678901234, "1234.56789"},
        {0.000001, "0.000001"},
        {0.0000001, "1.000000000e-7"},
        {-0.5, "-0.5"},
        {12345678901.5, "1.234567890e+10"},
        {123456789.25, "123456789.3"},
    };
    for (const Case& c : numbers) {
        EXPECT_EQ(xlsx::plainNumber(c.value), QLatin1String(c.text)) << c.value;
    }
    struct Column {
        const char* reference;
        int index;
    };
    // Letters count in base 26 from A = 1, less one at the end: CV is 3 * 26 + 22 - 1 = 99, the
    // last column kept. Lower case or missing letters give -1.
    const Column columns[] = {{"A1", 0},   {"Z9", 25},   {"AA1", 26}, {"AZ3", 51}, {"BA3", 52},
                              {"CV1", 99}, {"CW1", 100}, {"a1", -1},  {"12", -1},  {"", -1}};
    for (const Column& c : columns) {
        EXPECT_EQ(xlsx::columnIndexOf(QLatin1String(c.reference)), c.index) << c.reference;
    }
}

TEST(XlsxReader, WorkbooksWithoutSheetsOrWithoutTheirPart) {
    // An empty sheet list is a valid, empty workbook; a missing workbook part is a failure.
    EXPECT_TRUE(parseXlsxBytes(readerFixture("no_sheets.xlsx")).sheets.isEmpty());
    EXPECT_EQ(readerFailureOf([] { parseXlsxBytes(readerFixture("no_workbook.xlsx")); }),
              OoxmlFailure::missingPart);
    // Serials far outside the calendar show as numbers, never as a broken date.
    const QByteArray workbook = buildZip({
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets>"
                            "</workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"s.xml\"/></Relationships>"},
        {"xl/s.xml", "<worksheet><sheetData><row><c s=\"1\"><v>1e300</v></c>"
                     "<c s=\"1\"><v>-1e9</v></c><c s=\"1\"><v>2958465</v></c></row></sheetData>"
                     "</worksheet>"},
        {"xl/styles.xml", "<styleSheet><cellXfs><xf/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
    });
    const SpreadsheetSheet sheet = parseXlsxBytes(workbook).sheets[0];
    // 2958465 is the last day of year 9999 and still shows as a date.
    EXPECT_EQ(sheet.rows[0], QStringList({"1.000000000e+300", "-1000000000", "31 Dec 9999"}));
}

} // namespace

namespace {

// The cells' texts agree with plainNumber of their value, whichever way the reader took.
TEST(XlsxReader, StoredDecimalsReadAsTheirPlainNumber) {
    // Includes spellings whose digits cannot be copied as they stand: leading zeros, trailing
    // zeros as in "-7.000", and more than ten significant digits.
    const QStringList values = {"6.25",         "-0.5",         "00012.3400",
                                "0.000001",     "0.0000001",    "12345678901.5",
                                "1234567890.5", "123456789.25", "0.1",
                                "-0.000012345", "99999.99999",  "0.30000000000000004",
                                "3.0",          "-7.000",       "123.4567890123"};
    QByteArray row;
    for (const QString& value : values) {
        row += "<c><v>" + value.toUtf8() + "</v></c>";
    }
    const QByteArray workbook = buildZip({
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets>"
                            "</workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"s.xml\"/></Relationships>"},
        {"xl/s.xml", "<worksheet><sheetData><row>" + row + "</row></sheetData></worksheet>"},
    });
    const QStringList cells = parseXlsxBytes(workbook).sheets[0].rows[0];
    ASSERT_EQ(cells.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        // The expected text is computed, so this checks agreement between the two; the literal
        // results are pinned in PlainNumbersAndColumnLetters.
        EXPECT_EQ(cells[i], xlsx::plainNumber(values[i].toDouble())) << values[i].toStdString();
    }
}

} // namespace
