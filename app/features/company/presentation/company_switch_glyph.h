#pragma once

#include "features/company/domain/company.h"

#include <QWidget>

class ProviderContainer;

// The round company glyph of the sidebar's company menu: the logo when there is one,
// otherwise the initial in an accent ring for the current company and a switch icon for
// the others.
class CompanySwitchGlyph : public QWidget {
    Q_OBJECT
public:
    CompanySwitchGlyph(ProviderContainer& container, const Company& company, bool isCurrent,
                       QWidget* parent = nullptr);

    bool showsLogo() const { return showsLogo_; }
    // The letter drawn (the name's first, "-" for an empty name); empty for the switch icon.
    QString letter() const { return letter_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsLogo_ = false;
    bool isCurrent_ = false;
    QString letter_;
};
