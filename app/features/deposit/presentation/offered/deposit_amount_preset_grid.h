#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonTextField;
class ProviderContainer;
class QLabel;

// The draft whose amount the grid edits: the deposit top-up's, or another checkout's of the
// same shape (the token wallet's, which has no range message).
struct DepositAmountSource {
    struct View {
        std::optional<qint64> selectedPreset;
        QString customAmountText;
        // An error key for the range message, or none.
        std::optional<QString> amountError;
    };
    std::function<View()> read;
    // Calls `changed` while `owner` lives, after every change of the draft.
    std::function<void(QWidget* owner, std::function<void()> changed)> listen;
    std::function<void(qint64)> selectPreset;
    std::function<void(const QString&)> editCustomAmount;
};

// The preset amounts (4 columns on a desktop-size window, else 2) and the custom amount with
// its range message, over the top-up draft.
class DepositAmountPresetGrid : public QWidget {
    Q_OBJECT
public:
    static const QList<qint64>& presets();
    static constexpr int gap = 12;
    static constexpr int chipHeight = 52;

    explicit DepositAmountPresetGrid(ProviderContainer& container, QWidget* parent = nullptr);
    explicit DepositAmountPresetGrid(DepositAmountSource source, QWidget* parent = nullptr);

    QList<QAbstractButton*> chips() const { return chips_; }
    CommonTextField* customField() const { return custom_; }
    // Shown while the typed amount is out of range.
    QLabel* errorText() const { return error_; }
    int columns() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void present(const DepositAmountSource::View& state);
    void retranslate();

    DepositAmountSource source_;
    QList<QAbstractButton*> chips_;
    QLabel* customLabel_ = nullptr;
    CommonTextField* custom_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* error_ = nullptr;
    std::optional<QString> errorKey_;
};
