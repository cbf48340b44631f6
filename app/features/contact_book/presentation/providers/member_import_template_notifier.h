#pragma once

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

struct MemberImportTemplateState {
    bool isBusy = false;
    // The file was just saved.
    bool isSaved = false;
    std::optional<QString> errorKey;
    bool operator==(const MemberImportTemplateState&) const = default;
};

// Fetches the member template and saves it where the user chooses.
class MemberImportTemplateNotifier : public Notifier<MemberImportTemplateState> {
public:
    static constexpr char logName[] = "MemberImportTemplateNotifier";
    static constexpr char kSuggestedName[] = "member_import_template.xlsx";

    QCoro::Task<void> download(QString dialogTitle);
    void clearFeedback();

protected:
    MemberImportTemplateState build(Ref& ref) override;
};
