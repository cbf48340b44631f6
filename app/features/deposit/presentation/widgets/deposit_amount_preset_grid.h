#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class CommonTextField;
class ProviderContainer;
class QLabel;
struct DepositCheckoutState;

// The preset amounts (4 columns on a desktop-size window, else 2) and the custom amount with
// its range message, over the top-up draft.
class DepositAmountPresetGrid : public QWidget {
    Q_OBJECT
public:
    static const QList<qint64>& presets();
    static constexpr int gap = 12;
    static constexpr int chipHeight = 52;

    explicit DepositAmountPresetGrid(ProviderContainer& container, QWidget* parent = nullptr);

    QList<QAbstractButton*> chips() const { return chips_; }
    CommonTextField* customField() const { return custom_; }
    // Shown while the typed amount is out of range.
    QLabel* errorText() const { return error_; }
    int columns() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void present(const DepositCheckoutState& state);
    void retranslate();

    ProviderContainer& container_;
    QList<QAbstractButton*> chips_;
    QLabel* customLabel_ = nullptr;
    CommonTextField* custom_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* error_ = nullptr;
    std::optional<QString> errorKey_;
};
