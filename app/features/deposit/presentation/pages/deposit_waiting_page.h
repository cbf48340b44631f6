#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class DepositFlowTopBar;
class ProviderContainer;

// "Waiting for your Deposit...": keeps the filed request's 10 s poll running while shown and
// gives way to the result page on the first settlement.
class DepositWaitingPage : public QWidget {
    Q_OBJECT
public:
    DepositWaitingPage(ProviderContainer& container, QString requestId, QWidget* parent = nullptr);

    const QString& requestId() const { return requestId_; }
    DepositFlowTopBar* topBar() const { return topBar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void fitTexts();

    ProviderContainer& container_;
    QString requestId_;
    DepositFlowTopBar* topBar_;
    QWidget* backdrop_;
    bool leaving_ = false;
    QWidget* body_ = nullptr;
    std::optional<bool> desktop_;
};
