#pragma once

#include "common_widget/dialogs/dialog_frame.h"

#include <QCoroTask>

class ProviderContainer;

// What the unsaved-changes dialog answered; a dismissal is `stay`.
enum class BusinessInfraLeaveChoice { exportMarkdown, discard, stay };

// "Unsaved changes": 420 wide, "Discard" and "Export .md".
class BusinessInfraUnsavedDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    explicit BusinessInfraUnsavedDialog(QWidget* parent = nullptr);
};

QCoro::Task<BusinessInfraLeaveChoice> showBusinessInfraUnsavedDialog(QWidget* context);

// True when the canvas may be left: at once without unsaved edits; otherwise by the dialog's
// answer ("Discard" keeps the edits in memory; "Export .md" leaves only when the file was
// written, with its toast either way).
QCoro::Task<bool> confirmLeaveBusinessInfra(QWidget* context, ProviderContainer& container);
