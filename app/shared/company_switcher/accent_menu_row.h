#pragma once

#include "common_widget/common_ink_well.h"

#include <functional>

class QLabel;

// A menu row in the accent colour, at least 48 high: an icon, a text and a right chevron.
class AccentMenuRow : public CommonInkWell {
    Q_OBJECT
public:
    QString text() const;

protected:
    AccentMenuRow(const QString& iconPath, std::function<void()> onTap, QWidget* parent);

    void changeEvent(QEvent* event) override;
    // Sets the row's text in the current language.
    virtual void retranslate() = 0;
    void setText(const QString& text);

private:
    QLabel* text_;
};
