/*
 * Declares the toggle widget, which holds the shown method and a callback for the one asked for;
 * the method changes through setMethod(), not through the tap itself.
 */
#pragma once

#include "features/auth/domain/auth_enums.h"

#include <QWidget>

#include <functional>

class CommonInkWell;
class CommonSvg;
class QLabel;

// Shows the identifier method in use and a button that switches to the other one.
class AuthMethodToggle : public QWidget {
    Q_OBJECT
public:
    AuthMethodToggle(AuthIdentifierMethod method,
                     std::function<void(AuthIdentifierMethod)> onChanged,
                     QWidget* parent = nullptr);

    void setMethod(AuthIdentifierMethod method);
    AuthIdentifierMethod method() const { return method_; }
    CommonInkWell* switchButton() const { return switch_; }
    QLabel* label() const { return label_; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    static AuthIdentifierMethod other(AuthIdentifierMethod method);
    static QString iconOf(AuthIdentifierMethod method);

    AuthIdentifierMethod method_;
    // May be empty; a tap then does nothing.
    std::function<void(AuthIdentifierMethod)> onChanged_;
    CommonSvg* icon_;
    QLabel* label_;
    // Must stay declared before switch_: members are initialised in this order, and switch_ is
    // built around this icon.
    CommonSvg* otherIcon_;
    CommonInkWell* switch_;
};
