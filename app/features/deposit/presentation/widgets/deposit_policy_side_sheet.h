#pragma once

#include <QCoroFwd>
#include <QWidget>

class QScrollArea;
class QToolButton;

// What the deposit balance pays for and what the company bears: fixed texts under a close
// row and the dotted title box, the body scrolling beneath them.
class DepositPolicySideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopWidth = 497;
    static constexpr double mobileHeightFactor = 0.8;

    explicit DepositPolicySideSheet(QWidget* parent = nullptr);

    static QCoro::Task<void> open(QWidget* context);

    QToolButton* closeButton() const { return close_; }
    QScrollArea* body() const { return body_; }

private:
    QToolButton* close_;
    QScrollArea* body_;
};
