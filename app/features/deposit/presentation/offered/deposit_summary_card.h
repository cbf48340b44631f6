#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class CommonOutlinedButton;
class DepositDetailLine;
class ProviderContainer;
class QLabel;

// The draft the card sums up: the deposit top-up's, or another checkout's of the same shape
// (the token wallet's, paid from a wallet and confirmed with its own words).
struct DepositSummarySource {
    struct View {
        QDateTime transactionDate;
        // The bank or wallet, or none yet.
        std::optional<QString> paidBy;
        std::optional<qint64> amount;
        bool canConfirm = false;
        bool isSubmitting = false;
    };
    std::function<View()> read;
    // Calls `changed` while `owner` lives, after every change of what `read` gives.
    std::function<void(QWidget* owner, std::function<void()> changed)> listen;
    // The confirm button's label in the language of `context`.
    std::function<QString(const QWidget* context)> confirmLabel;
};

// "Summary": when, to which bank and how much, the total, "Confirm Top-up" (only while the
// draft may be confirmed) and "Back".
class DepositSummaryCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonWidth = 265;
    static constexpr int buttonHeight = 48;

    DepositSummaryCard(ProviderContainer& container, std::function<void()> onConfirm,
                       std::function<void()> onBack, QWidget* parent = nullptr);
    DepositSummaryCard(DepositSummarySource source, std::function<void()> onConfirm,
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

    DepositSummarySource source_;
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
