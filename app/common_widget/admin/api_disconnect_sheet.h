#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class CommonButton;
class CommonCheckBox;
class ProviderContainer;

// The body of the side sheets that disconnect an external service: a red warning banner,
// the caller's consequences (scrollable), an "I understand" box and a red "Confirm" that
// runs onConfirm only while acknowledged and not loading.
class ApiDisconnectSheet : public QWidget {
    Q_OBJECT
public:
    ApiDisconnectSheet(ProviderContainer& container, QList<QWidget*> children,
                       std::function<void()> onConfirm, bool isLoading, QWidget* parent = nullptr);
    ~ApiDisconnectSheet() override;

    void setIsLoading(bool loading);
    bool isLoading() const { return loading_; }
    // What the close cross does; unset: pops the sheet's route without a result.
    void setOnClose(std::function<void()> onClose);

    bool isAcknowledged() const { return acknowledged_; }
    CommonCheckBox* acknowledgeBox() const { return ack_; }
    CommonButton* confirmButton() const { return confirm_; }
    QWidget* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void retranslate();

    ProviderContainer& container_;
    std::function<void()> onConfirm_;
    std::function<void()> onClose_;
    bool loading_;
    bool acknowledged_ = false;
    CommonCheckBox* ack_;
    CommonButton* confirm_;
    QWidget* close_;
    class QLabel* ackLabel_;
    class QLabel* warning_;
};
