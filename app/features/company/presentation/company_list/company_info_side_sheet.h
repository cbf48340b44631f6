#pragma once

#include "features/company/domain/company.h"

#include <QWidget>

#include <functional>

class ProviderContainer;
class QLabel;

// One company of the user's list: logo, name, members, owner and the user's role, and for
// a user who may edit companies the "Edit" button.
class CompanyInfoSideSheet : public QWidget {
    Q_OBJECT
public:
    CompanyInfoSideSheet(ProviderContainer& container, Company company,
                         std::function<void()> onEdit, QWidget* parent = nullptr);

    const Company& company() const { return company_; }
    QSize sizeHint() const override;

    static constexpr int kWidth = 400;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildInfoRow(QWidget* left, QWidget* right);

    Company company_;
};

// Opens the information sheet from the right edge; its edit action closes it and opens
// the edit sheet from `context` for the same company.
void showCompanyInfoSideSheet(ProviderContainer& container, QWidget* context,
                              const Company& company);
