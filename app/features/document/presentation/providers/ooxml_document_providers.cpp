/*
 * Loads a DOCX or XLSX from its local path into a shared, read-only model. Both notifiers work
 * alike: build hands one closure that reads and parses the file to runInBackground, then awaits
 * the result, so neither the disk access nor the parsing holds up the caller.
 */
#include "features/document/presentation/providers/ooxml_document_providers.h"

#include "features/document/data/parsers/docx_parser.h"
#include "features/document/data/parsers/xlsx_parser.h"
#include "utils/background/background_task.h"

#include <QFile>

#include <stdexcept>

namespace {

// The whole file, on the worker thread that parses it.
QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Throwing keeps an unreadable file apart from an empty one, which would reach the parser
        // as zero bytes.
        throw std::runtime_error(
            QStringLiteral("Could not read the file: %1").arg(file.errorString()).toStdString());
    }
    return file.readAll();
}

} // namespace

QCoro::Task<std::shared_ptr<const DocxDocument>> DocxDocumentNotifier::build(Ref&) {
    // The closure captures this copy instead of the notifier, so the worker does not depend on the
    // notifier still existing.
    const QString path = path_;
    std::function<std::shared_ptr<const DocxDocument>()> work = [path] {
        return std::make_shared<const DocxDocument>(parseDocxBytes(readWholeFile(path)));
    };
    QCoro::Task<std::shared_ptr<const DocxDocument>> parsing = runInBackground(std::move(work));
    std::shared_ptr<const DocxDocument> document = co_await parsing;
    co_return document;
}

QCoro::Task<std::shared_ptr<const SpreadsheetWorkbook>> SpreadsheetNotifier::build(Ref&) {
    // Copied for the same reason as in the DOCX notifier.
    const QString path = path_;
    std::function<std::shared_ptr<const SpreadsheetWorkbook>()> work = [path] {
        return std::make_shared<const SpreadsheetWorkbook>(parseXlsxBytes(readWholeFile(path)));
    };
    QCoro::Task<std::shared_ptr<const SpreadsheetWorkbook>> parsing =
        runInBackground(std::move(work));
    std::shared_ptr<const SpreadsheetWorkbook> workbook = co_await parsing;
    co_return workbook;
}

const AsyncNotifierProviderFamily<DocxDocumentNotifier, QString>
    docxDocumentProvider({.name = "docxDocument", .autoDispose = true});
const AsyncNotifierProviderFamily<SpreadsheetNotifier, QString>
    spreadsheetProvider({.name = "spreadsheet", .autoDispose = true});
const NotifierProviderFamily<ValueNotifier<int>, QString>
    activeSheetIndexProvider({.name = "activeSheetIndex", .autoDispose = true});
