#pragma once

#include <QWidget>

#include <functional>

class CommonButton;

// The sheets' submit button, 180 × 44, at the right of the bottom row; without an action it
// is disabled.
class MemberSheetFooter : public QWidget {
    Q_OBJECT
public:
    MemberSheetFooter(const QString& text, QWidget* parent = nullptr);

    void setAction(std::function<void()> action);
    void setLoading(bool loading);
    CommonButton* button() const { return button_; }

private:
    CommonButton* button_;
};
