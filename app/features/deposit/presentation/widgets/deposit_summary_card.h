#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class CommonOutlinedButton;
class DepositDetailLine;
class ProviderContainer;
class QLabel;

// "Summary": when, to which bank and how much, the total, "Confirm Top-up" (only while the
// draft may be confirmed) and "Back".
class DepositSummaryCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonWidth = 265;
    static constexpr int buttonHeight = 48;

    DepositSummaryCard(ProviderContainer& container, std::function<void()> onConfirm,
                       std::function<void()> onBack, QWidget* parent = nullptr);

    // "12,000 Ks", or "-" without an amount.
    static QString amountText(const std::optional<qint64>& amount, const QString& unit);

    DepositDetailLine* dateLine() const { return date_; }
    DepositDetailLine* bankLine() const { return bank_; }
    DepositDetailLine* amountLine() const { return amount_; }
    QLabel* totalText() const { return total_; }
    CommonButton* confirmButton() const { return confirm_; }
    CommonOutlinedButton* backButton() const { return back_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    // The chosen bank's name while the bank list has data, else nothing.
    std::optional<QString> bankName() const;

    ProviderContainer& container_;
    std::function<void()> onConfirm_;
    QLabel* title_;
    DepositDetailLine* date_;
    DepositDetailLine* bank_;
    DepositDetailLine* amount_;
    QLabel* totalLabel_;
    QLabel* total_;
    CommonButton* confirm_;
    CommonOutlinedButton* back_;
};
