#pragma once

#include <QWidget>

#include <optional>

// A token balance: "Unlimited" beside an infinity mark when there is no quota, else the
// remaining count (the quota when none is given) in compact form followed by " Tk".
class BalanceAmountLabel : public QWidget {
    Q_OBJECT
public:
    struct Style {
        int amountSize = 14;
        int suffixSize = 11;
        int amountWeight = 600;
        int suffixWeight = 500;
    };

    BalanceAmountLabel(std::optional<qint64> quota, std::optional<qint64> remaining,
                       QWidget* parent = nullptr);
    BalanceAmountLabel(std::optional<qint64> quota, std::optional<qint64> remaining, Style style,
                       QWidget* parent = nullptr);

    void setBalance(std::optional<qint64> quota, std::optional<qint64> remaining);
    bool isUnlimited() const { return !quota_.has_value(); }
    // What is written: "Unlimited" (translated) or e.g. "1.5K Tk".
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString amountText() const;
    QFont amountFont() const;
    QFont suffixFont() const;

    std::optional<qint64> quota_;
    std::optional<qint64> remaining_;
    Style style_;
};
