#pragma once

#include "features/deposit/presentation/offered/deposit_panel.h"

#include <QList>

class AsyncValueWidget;
class BankProviderChip;
class ProviderContainer;

// "Choose Bank": the bank-transfer providers as chips (200 px on a desktop-size window, else
// full width). Every list that arrives chooses its first bank when none is chosen yet.
class DepositBankPicker : public DepositPanel {
    Q_OBJECT
public:
    static constexpr int desktopChipWidth = 200;
    static constexpr int spacing = 10;

    explicit DepositBankPicker(ProviderContainer& container, QWidget* parent = nullptr);

    AsyncValueWidget* body() const { return body_; }
    // The chips shown now (none while loading, on an error or for an empty list).
    QList<BankProviderChip*> chips() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void markChosen();

    ProviderContainer& container_;
    AsyncValueWidget* body_;
};
