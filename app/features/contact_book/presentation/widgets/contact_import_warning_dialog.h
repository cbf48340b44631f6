/*
 * Shows the outcome of a refused import as a message, a text of general errors and a seven-column
 * table, from a MemberImportCheck that the dialog takes by value. The coroutine at the end takes
 * the same kind of check and finishes without a result.
 */
#pragma once

#include "features/contact_book/domain/entities/member_import.h"

#include "common_widget/dialogs/dialog_frame.h"

#include <QCoroTask>

class CommonButton;
class ContactImportDialogTitle;
class QLabel;
class QScrollArea;
class ReusableTable;

// "Warning!": why the server refused a member sheet, with the refused rows and cells.
class ContactImportWarningDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1192;
    static constexpr int kMaxHeight = 710;

    ContactImportWarningDialog(MemberImportCheck check, QSize window, QWidget* parent = nullptr);

    const QList<ContactImportRow>& rows() const { return rows_; }
    ReusableTable* table() const { return table_; }
    // The general errors as listed ("Row 4: ...").
    QStringList generalLines() const;
    CommonButton* okButton() const { return ok_; }
    QSize sizeHint() const override;

    // The widths add up to 1282, which is more than kMaxWidth, so the seven columns cannot all fit
    // at full width inside the dialog.
    static constexpr std::array<int, 7> kColumnWidths{76, 212, 234, 234, 162, 162, 202};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();

    MemberImportCheck check_;
    QList<ContactImportRow> rows_;
    int height_ = 0;
    ContactImportDialogTitle* title_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* general_ = nullptr;
    ReusableTable* table_ = nullptr;
    CommonButton* ok_ = nullptr;
};

QCoro::Task<void> showContactImportWarningDialog(QWidget* context, MemberImportCheck check);
