#pragma once

#include "features/company/domain/company.h"

#include "common_widget/common_ink_well.h"

#include <functional>

class ProviderContainer;

// A company of the sidebar's company menu: glyph and name; the current company's name is
// emphasised on a tinted background.
class CompanyCompactRow : public CommonInkWell {
    Q_OBJECT
public:
    CompanyCompactRow(ProviderContainer& container, const Company& company, bool isCurrent,
                      std::function<void()> onTap, QWidget* parent = nullptr);
};
