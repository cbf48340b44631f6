#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "features/expense_approver/presentation/form/expense_approver_form_state.h"
#include "framework/state/async_value.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class AudienceMultiSelectDropdown;
class CommonButton;
class CommonTextField;
class ExpenseImpactOption;
class ExpenseSheetHeader;
class ProviderContainer;
class QVBoxLayout;
template <typename T> class CommonRadio;

// What the amount field shows and sets after an edit.
struct ExpenseAmountEdit {
    QString text;
    // None for an empty field or digits too many for a 64-bit integer.
    std::optional<qint64> amount;

    bool operator==(const ExpenseAmountEdit&) const = default;
};

// The amount field's rule: digits only, grouped by thousands.
ExpenseAmountEdit expenseAmountEdit(const QString& typed);

// The required label over the options as a multi-select; loading and failure views while the
// options are not there, the previous options kept during a reload.
class ExpensePickerField : public QWidget {
    Q_OBJECT
public:
    ExpensePickerField(const QString& label, const QString& placeholder, const QString& searchHint,
                       std::function<void(const QStringList&)> onChanged,
                       QWidget* parent = nullptr);

    void setOptions(const AsyncValue<QList<ExpenseApproverOption>>& options,
                    const QStringList& selectedIds);
    // Null while the options are not loaded.
    AudienceMultiSelectDropdown* dropdown() const { return dropdown_; }
    AsyncValueWidget* body() const { return body_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString placeholder_;
    QString searchHint_;
    std::function<void(const QStringList&)> onChanged_;
    AsyncValueWidget* body_;
    AudienceMultiSelectDropdown* dropdown_ = nullptr;
};

// The create or edit sheet of one card.
class ExpenseApproverFormSideSheet : public QWidget {
    Q_OBJECT
public:
    ExpenseApproverFormSideSheet(ProviderContainer& container,
                                 std::optional<ExpenseApproverRow> row, QWidget* parent = nullptr);
    ~ExpenseApproverFormSideSheet() override;

    ExpenseSheetHeader* header() const { return header_; }
    CommonTextField* amountField() const { return amount_; }
    ExpensePickerField* subjectPicker() const { return subjects_; }
    ExpensePickerField* departmentPicker() const { return departments_; }
    CommonRadio<ApproverSubjectType>* radio(ApproverSubjectType type) const;
    // Empty for a new card.
    QList<ExpenseImpactOption*> impactOptions() const { return impact_; }
    CommonButton* submitButton() const { return submit_; }

private:
    void onState(const ExpenseApproverFormState& state);
    void onAmountEdited(const QString& text);
    void refreshSubjects();

    ProviderContainer& container_;
    std::optional<ExpenseApproverRow> row_;
    ProviderSubscription formSub_;
    ExpenseSheetHeader* header_;
    CommonTextField* amount_;
    CommonRadio<ApproverSubjectType>* positionRadio_;
    CommonRadio<ApproverSubjectType>* personRadio_;
    // Rebuilt above the departments when the subject type changes.
    QVBoxLayout* subjectsHost_;
    ExpensePickerField* subjects_ = nullptr;
    std::optional<ApproverSubjectType> subjectsShown_;
    ExpensePickerField* departments_;
    QList<ExpenseImpactOption*> impact_;
    CommonButton* submit_;
    std::optional<QString> lastError_;
    bool closing_ = false;
    bool formatting_ = false;
};

// Opens the card form from the right: 600 wide on a desktop-sized window, else the window's
// width, over a 26 % black barrier; completes when it closes.
QCoro::Task<void> showExpenseApproverFormSideSheet(ProviderContainer& container, QWidget* context,
                                                   std::optional<ExpenseApproverRow> row);
