#pragma once

#include "core/types/result.h"
#include "features/contact_book/domain/entities/member_import.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

struct ContactExcelImportState {
    std::optional<QString> filePath;
    std::optional<QString> fileName;
    // Upload progress, 0 to 1.
    double progress = 0;
    bool isBusy = false;
    // The check the warning dialog shows.
    std::optional<MemberImportCheck> rejectedCheck;
    std::optional<MemberImportSummary> importedSummary;
    // An error key or message to show.
    std::optional<QString> errorKey;

    bool hasFile() const { return filePath.has_value(); }
    bool operator==(const ContactExcelImportState&) const = default;
};

// The import of one chosen spreadsheet: upload, check, then import. Single-flight: picking,
// dropping and importing are refused while one runs.
class ContactExcelImportNotifier : public Notifier<ContactExcelImportState> {
public:
    static constexpr char logName[] = "ContactExcelImportNotifier";

    QCoro::Task<void> pickFile();
    void acceptDroppedFile(const QString& fileName, const QString& filePath);
    QCoro::Task<void> importData();
    void dismissRejection();
    void clearError();

    // "xlsx" or "xls" after the last ".", in any case.
    static bool isExcelFile(const QString& fileName);
    // An upload's failure as the user sees it: a key or the no-connection sentence stays,
    // anything else is "upload_not_completed".
    static QString uploadErrorKey(const QString& message);

protected:
    ContactExcelImportState build(Ref& ref) override;

private:
    void selectFile(const QString& path, const QString& name);
    void setError(const QString& key);
    // True when accepted; a rejection or a failure is put in the state.
    QCoro::Task<bool> acceptOrReject(Result<MemberImportCheck> result);
};
