#pragma once

#include "features/document/data/parsers/docx_document.h"
#include "features/document/data/parsers/spreadsheet_workbook.h"

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

#include <memory>

// A word document read and parsed off the UI thread, for as long as a viewer shows it.
class DocxDocumentNotifier : public AsyncNotifier<std::shared_ptr<const DocxDocument>> {
public:
    explicit DocxDocumentNotifier(QString path) : path_(std::move(path)) {}

protected:
    QCoro::Task<std::shared_ptr<const DocxDocument>> build(Ref& ref) override;

private:
    QString path_;
};

class SpreadsheetNotifier : public AsyncNotifier<std::shared_ptr<const SpreadsheetWorkbook>> {
public:
    explicit SpreadsheetNotifier(QString path) : path_(std::move(path)) {}

protected:
    QCoro::Task<std::shared_ptr<const SpreadsheetWorkbook>> build(Ref& ref) override;

private:
    QString path_;
};

// Keyed by the local path; dropped when nothing watches it, so reopening reads again.
extern const AsyncNotifierProviderFamily<DocxDocumentNotifier, QString> docxDocumentProvider;
extern const AsyncNotifierProviderFamily<SpreadsheetNotifier, QString> spreadsheetProvider;
// The sheet the spreadsheet view shows; 0 when it opens.
extern const NotifierProviderFamily<ValueNotifier<int>, QString> activeSheetIndexProvider;
