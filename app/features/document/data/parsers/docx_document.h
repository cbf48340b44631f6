#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// A styled stretch of text; never empty, may hold "\n" and "\t".
struct DocxRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // The address of an external hyperlink around the run.
    std::optional<QString> link;

    bool operator==(const DocxRun&) const = default;
};

struct DocxParagraph {
    QList<DocxRun> runs;
    // 0 is body text, 1 to 6 a heading.
    int headingLevel = 0;

    bool operator==(const DocxParagraph&) const = default;
};

struct DocxListItem {
    QList<DocxRun> runs;
    // 0 is the outermost list; any level the file gives.
    int level = 0;
    bool ordered = false;

    bool operator==(const DocxListItem&) const = default;
};

struct DocxTableCell {
    QList<DocxRun> runs;

    bool operator==(const DocxTableCell&) const = default;
};

struct DocxTableRow {
    // Every row of a table has as many cells as its widest.
    QList<DocxTableCell> cells;

    bool operator==(const DocxTableRow&) const = default;
};

struct DocxTable {
    QList<DocxTableRow> rows;

    bool operator==(const DocxTable&) const = default;
};

// The picture's bytes as the package stores them, whatever the format.
struct DocxImage {
    QByteArray bytes;

    bool operator==(const DocxImage&) const = default;
};

using DocxBlock = std::variant<DocxParagraph, DocxListItem, DocxTable, DocxImage>;

// A word document reduced to a flat list of simple blocks. Plain values only: made on a
// worker thread and handed whole to the UI thread.
struct DocxDocument {
    QList<DocxBlock> blocks;
    // Blocks were dropped at the cap.
    bool truncated = false;
};
