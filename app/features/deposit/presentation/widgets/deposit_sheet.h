#pragma once

#include <QCoroFwd>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

// The titled frame of the deposit page's secondary views: a header with the title and a
// close control, then the content filling the rest.
class DepositSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopWidth = 497;
    static constexpr double mobileHeightFactor = 0.85;

    DepositSheet(const QString& title, QWidget* content, QWidget* parent = nullptr);

    // From the right at min(497, window width) on a desktop-size window, else as a bottom
    // sheet of 85 % of the height with rounded top corners. Completes when it closes.
    static QCoro::Task<void> open(QWidget* context, DepositSheet* sheet);

    QWidget* content() const { return content_; }
    QToolButton* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void restyle();

    QLabel* title_;
    QToolButton* close_;
    QWidget* content_;
};
