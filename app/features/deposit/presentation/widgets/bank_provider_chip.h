#pragma once

#include "features/deposit/domain/entities/payment_provider.h"

#include <QAbstractButton>

// One bank to transfer to: its name (one line) and account number (wrapping) in a box
// outlined in violet with a soft glow while selected. The glow is drawn inside the chip's
// own margin, so a chip is `glow` wider on each side than the box it shows.
class BankProviderChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int glow = 3;
    static constexpr qreal padding = 13.5;

    explicit BankProviderChip(const PaymentProvider& provider, QWidget* parent = nullptr);

    const PaymentProvider& provider() const { return provider_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont nameFont() const;
    QFont accountFont() const;

    PaymentProvider provider_;
    bool selected_ = false;
};
