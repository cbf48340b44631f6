// The word document and spreadsheet readers and their views, on one core (taskset -c 14):
// parseDocxBytes of a 5 MB document of 5,000 blocks (goal under 250 ms), parseXlsxBytes of
// 5,000 × 100 cells with 50,000 shared strings (goal under 500 ms), a scroll frame of the
// sheet grid with about 40 × 20 cells on screen (goal under 3 ms) and a scroll frame of the
// document over its 5,000 blocks (goal under 4 ms).
#include "dev_office.h"
#include "features/document/data/parsers/docx_parser.h"
#include "features/document/data/parsers/xlsx_parser.h"
#include "features/document/presentation/widgets/docx_document_view.h"
#include "features/document/presentation/widgets/spreadsheet_document_view.h"

#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 5,000 paragraphs of about 1 KB of text in three runs each: about 5 MB of document part.
QByteArray bigDocx() {
    QByteArray body;
    const QByteArray words(300, 'x');
    for (int i = 0; i < 5000; ++i) {
        body += "<w:p><w:pPr><w:pStyle w:val=\"" + QByteArray(i % 40 == 0 ? "Heading2" : "Normal") +
                "\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>Paragraph " + QByteArray::number(i) +
                " " + words + "</w:t></w:r><w:r><w:t xml:space=\"preserve\"> " + words +
                "</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>" + words + "</w:t></w:r></w:p>";
    }
    return devZip({{QStringLiteral("word/document.xml"),
                    "<w:document xmlns:w=\"w\"><w:body>" + body + "</w:body></w:document>"}});
}

QByteArray bigXlsx() {
    QByteArray strings = "<sst>";
    for (int i = 0; i < 50000; ++i) {
        strings += "<si><t>Text " + QByteArray::number(i) + "</t></si>";
    }
    strings += "</sst>";
    QByteArray rows;
    for (int r = 0; r < 5000; ++r) {
        rows += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < 100; ++c) {
            if (c % 2 == 0) {
                rows += "<c t=\"s\"><v>" + QByteArray::number((r * 100 + c) % 50000) + "</v></c>";
            } else {
                rows += "<c><v>" + QByteArray::number((r + 1) * 1.25 + c) + "</v></c>";
            }
        }
        rows += "</row>";
    }
    return devZip(
        {{QStringLiteral("xl/workbook.xml"),
          "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          "<Relationships><Relationship Id=\"rId1\" Target=\"s.xml\"/></Relationships>"},
         {QStringLiteral("xl/s.xml"), "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
         {QStringLiteral("xl/sharedStrings.xml"), strings}});
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class F> double timeMs(F&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // BENCH_ONLY=parse or =views runs one half, for a profiler.
    const QByteArray only = qgetenv("BENCH_ONLY");
    const QByteArray docx = bigDocx();
    const QByteArray xlsx = bigXlsx();

    std::vector<double> docxTimes;
    DocxDocument document;
    for (int run = 0; run < 5; ++run) {
        docxTimes.push_back(timeMs([&] { document = parseDocxBytes(docx); }));
    }
    std::printf("parseDocxBytes, %d blocks, %.1f MB unpacked: median %.1f ms (goal 250)\n",
                int(document.blocks.size()), 5000 * 0.95 / 1000.0, median(docxTimes));

    std::vector<double> xlsxTimes;
    SpreadsheetWorkbook workbook;
    for (int run = 0; run < 5; ++run) {
        xlsxTimes.push_back(timeMs([&] { workbook = parseXlsxBytes(xlsx); }));
    }
    std::printf("parseXlsxBytes, %d × %d cells, 50,000 shared strings: median %.1f ms (goal 500)\n",
                int(workbook.sheets[0].rows.size()), workbook.sheets[0].columnCount,
                median(xlsxTimes));

    if (only == "parse") {
        return 0;
    }
    if (only != "document") {
        ProviderContainer container;
        SpreadsheetDocumentView view(container,
                                     std::make_shared<const SpreadsheetWorkbook>(workbook),
                                     QStringLiteral("/bench.xlsx"), std::nullopt);
        // About 40 rows of 34 and 20 columns of 140 on screen.
        view.resize(20 * 140 + 56 + 20, 40 * 34 + 140);
        view.show();
        QApplication::processEvents();
        SheetGrid* grid = view.grid();
        // A frame as the screen gets it: the scroll moves what was drawn and paints what came
        // into view, then the window is flushed. Down a row and a half, then right a column.
        std::vector<double> frames;
        for (int i = 0; i < 300; ++i) {
            frames.push_back(timeMs([&] {
                if (i < 200) {
                    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 51);
                } else {
                    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->value() +
                                                          70);
                }
                QApplication::processEvents();
            }));
        }
        std::printf("sheet grid scroll frame, %d × %d cells on screen: median %.2f ms, worst %.2f "
                    "ms (goal 3)\n",
                    grid->rowAt(grid->viewport()->height() - 1) - grid->rowAt(0) + 1,
                    grid->columnAt(grid->viewport()->width() - 1) - grid->columnAt(0) + 1,
                    median(frames), *std::max_element(frames.begin(), frames.end()));
    }

    {
        ProviderContainer container;
        DocxDocumentView view(container, std::make_shared<const DocxDocument>(document),
                              std::nullopt);
        view.resize(1280, 800);
        view.show();
        QApplication::processEvents();
        std::vector<double> frames;
        QWidget* list = view.blockList();
        for (int i = 0; i < 300; ++i) {
            QWheelEvent wheel(QPointF(400, 400), list->mapToGlobal(QPointF(400, 400)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            frames.push_back(timeMs([&] {
                QApplication::sendEvent(list, &wheel);
                QApplication::processEvents();
            }));
        }
        std::printf("document scroll frame over %d blocks: median %.2f ms, worst %.2f ms "
                    "(goal 4)\n",
                    int(document.blocks.size()), median(frames),
                    *std::max_element(frames.begin(), frames.end()));
    }
    return 0;
}
