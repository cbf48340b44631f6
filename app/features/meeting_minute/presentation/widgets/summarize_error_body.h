#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// "Couldn't summarize" with a Retry link that runs the given action.
class SummarizeErrorBody : public QWidget {
    Q_OBJECT
public:
    explicit SummarizeErrorBody(std::function<void()> onRetry, QWidget* parent = nullptr);

    QLabel* messageLabel() const { return message_; }
    QPushButton* retryButton() const { return retry_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* message_;
    QPushButton* retry_;
};
