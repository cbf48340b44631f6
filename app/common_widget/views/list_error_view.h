#pragma once

#include <QWidget>

#include <functional>

class CommonButton;
class QLabel;

// An inline failure of a list: the message (a failure text or a server error
// key) and a "Retry" button. The full form shows an error icon and becomes
// the disconnected view for a connection failure; the compact form never does.
class ListErrorView : public QWidget {
    Q_OBJECT
public:
    ListErrorView(const QString& message, std::function<void()> onRetry, bool compact = false,
                  QWidget* parent = nullptr);

    bool showsDisconnected() const { return disconnected_; }
    // The text shown (empty when the disconnected view is shown).
    QString text() const;
    CommonButton* retryButton() const { return retry_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString message_;
    bool compact_;
    bool disconnected_ = false;
    QLabel* label_ = nullptr;
    CommonButton* retry_ = nullptr;
};
