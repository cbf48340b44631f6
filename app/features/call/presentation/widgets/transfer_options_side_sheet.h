#pragma once

#include "features/call/domain/entities/call_transfer.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

class CallerInitial;
class InkIconButton;
class ProviderContainer;
class QLabel;
class TransferActions;

// One selectable mode: a radio, the mode's title, "Selected" on the chosen card and the hint.
class TransferModeOption : public QWidget {
    Q_OBJECT
public:
    TransferModeOption(CallTransferMode mode, bool selected, std::function<void()> onTap,
                       bool compact, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    CallTransferMode mode() const { return mode_; }
    QWidget* radio() const { return radio_; }
    QLabel* pill() const { return pill_; }
    QLabel* title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    CallTransferMode mode_;
    bool selected_;
    std::function<void()> onTap_;
    bool compact_;
    QWidget* radio_;
    QLabel* title_;
    QLabel* pill_;
    QLabel* hint_;
};

// The transfer options for one recipient: the mode to use, then Transfer or Cancel Transfer.
class TransferOptionsSheet : public QWidget {
    Q_OBJECT
public:
    TransferOptionsSheet(ProviderContainer& container, TransferTarget target,
                         QWidget* parent = nullptr);

    InkIconButton* closeButton() const { return close_; }
    const QList<TransferModeOption*>& options() const { return options_; }
    TransferActions* actions() const { return actions_; }
    QLabel* targetName() const { return name_; }
    // Hidden when the phone is empty or equals the shown name.
    QLabel* targetPhone() const { return phone_; }

private:
    QCoro::Task<void> transfer();
    QCoro::Task<void> cancel();
    void close();

    ProviderContainer& container_;
    TransferTarget target_;
    ProviderSubscription choice_;
    InkIconButton* close_;
    QLabel* name_;
    QLabel* phone_;
    QList<TransferModeOption*> options_;
    TransferActions* actions_;
};

// Opens the options sheet from the right (480 wide on a desktop-sized window, else as wide as
// the window); completes when it closes.
QCoro::Task<void> showTransferOptionsSideSheet(ProviderContainer& container, QWidget* context,
                                               TransferTarget target);
