#pragma once

#include "common_widget/common_ink_well.h"

#include <functional>

class QLabel;

// A full-width button with a dashed accent outline holding the building icon and
// "Create New Company".
class CreateCompanyDashedButton : public CommonInkWell {
    Q_OBJECT
public:
    explicit CreateCompanyDashedButton(std::function<void()> onTap, QWidget* parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* text_;
};
