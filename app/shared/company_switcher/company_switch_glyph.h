#pragma once

#include "features/company/domain/company.h"

#include <QWidget>

class ProviderContainer;

// A company's badge in the company menu: the logo when it has one; otherwise a 28 x 28
// circle on the tint colour holding, for the current company, the name's first character
// in an accent ring, and for any other company the switch icon.
class CompanySwitchGlyph : public QWidget {
    Q_OBJECT
public:
    CompanySwitchGlyph(ProviderContainer& container, const Company& company, bool isCurrent,
                       QWidget* parent = nullptr);

    bool showsLogo() const { return showsLogo_; }
    // The letter drawn (the name's first character, "-" without a name); empty for the
    // switch icon.
    QString letter() const { return letter_; }

    // The first character of a company's name (its first code unit), "-" without one.
    static QString firstLetter(const std::optional<QString>& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsLogo_ = false;
    bool isCurrent_ = false;
    QString letter_;
};
