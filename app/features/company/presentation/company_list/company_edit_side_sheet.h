#pragma once

#include "features/company/domain/company.h"

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class CommonTextField;
class ProviderContainer;

// Renames a company; its e-mail and the user's role are shown read-only. Results are
// reported as snack bars inside the sheet.
class CompanyEditSideSheet : public QWidget {
    Q_OBJECT
public:
    CompanyEditSideSheet(ProviderContainer& container, Company company, QWidget* parent = nullptr);
    ~CompanyEditSideSheet() override;

    // Opens the sheet from the right edge (400 wide) and completes when it closes.
    static QCoro::Task<void> show(ProviderContainer& container, QWidget* context, Company company);

    CommonTextField* nameField() const { return name_; }
    CommonTextField* emailField() const { return email_; }
    CommonTextField* roleField() const { return role_; }
    CommonButton* updateButton() const { return update_; }

    static constexpr int kWidth = 400;
    static constexpr char kUpdateFailedMessage[] = "Failed to update company";

private:
    QCoro::Task<void> handleUpdate();
    void showMessage(const QString& message);
    void applyState();

    ProviderContainer& container_;
    Company company_;
    CommonTextField* name_;
    CommonTextField* email_;
    CommonTextField* role_;
    CommonButton* update_;
};
