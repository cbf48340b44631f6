#pragma once

#include "features/company/domain/company.h"

#include "common_widget/common_ink_well.h"

#include <functional>

class ProviderContainer;

// A company of the company menu: its glyph and name. The current company's row is tinted
// and its name bold in the accent colour.
class CompanyRow : public CommonInkWell {
    Q_OBJECT
public:
    CompanyRow(ProviderContainer& container, const Company& company, bool isCurrent,
               std::function<void()> onTap, QWidget* parent = nullptr);

    bool isCurrent() const { return isCurrent_; }
    QString companyId() const { return companyId_; }
    QString name() const;

private:
    bool isCurrent_;
    QString companyId_;
};
