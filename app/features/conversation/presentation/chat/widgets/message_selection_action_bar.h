#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class AppLoadingIndicator;

// The bar that replaces the composer while messages are selected: "<n> selected",
// Delete, Copy, Forward and a close cross. An absent action shows dimmed and inert; while
// busy a small progress indicator takes the actions' place and the cross is inert.
class MessageSelectionActionBar : public QWidget {
    Q_OBJECT
public:
    struct Config {
        int selectedCount = 0;
        std::function<void()> onDelete;
        std::function<void()> onCopy;
        std::function<void()> onForward;
        std::function<void()> onClose;
        bool isBusy = false;
    };

    explicit MessageSelectionActionBar(Config config, QWidget* parent = nullptr);
    void setConfig(Config config);

    QLabel* countLabel() const { return count_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* forwardButton() const { return forward_; }
    QPushButton* closeButton() const { return close_; }
    AppLoadingIndicator* busyIndicator() const { return busy_; }
    // Drawn at 40 % opacity: an absent action, or the cross while busy.
    static bool isDimmed(const QWidget* control);

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply();

    Config config_;
    QLabel* count_;
    QPushButton* delete_;
    QPushButton* copy_;
    QPushButton* forward_;
    QPushButton* close_;
    AppLoadingIndicator* busy_;
};
