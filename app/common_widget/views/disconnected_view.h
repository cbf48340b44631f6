#pragma once

#include <QWidget>

#include <exception>
#include <functional>

struct AsyncError;
class CommonButton;
class QLabel;

// The full-area "no connection" view: illustration, title and, when a retry
// action is given, a "Retry" button.
class DisconnectedView : public QWidget {
    Q_OBJECT
public:
    explicit DisconnectedView(std::function<void()> onRetry = {}, bool isRetrying = false,
                              QWidget* parent = nullptr);

    // The one rule for "this failure means no connection": a connection fault
    // of the HTTP client (not a refused certificate), or a failure whose text
    // is exactly the no-connection message.
    static bool matches(const std::exception_ptr& error);
    static bool matches(const QString& message);
    // The exception when there is one, else the message.
    static bool matches(const AsyncError& error);

    void setOnRetry(std::function<void()> onRetry);
    void setIsRetrying(bool isRetrying);
    CommonButton* retryButton() const { return retry_; }
    QString title() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::function<void()> onRetry_;
    QLabel* title_;
    CommonButton* retry_;
};
