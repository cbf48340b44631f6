#pragma once

#include <QWidget>

#include <functional>

class CommonButton;
class EmptyStateView;
class QLabel;

// A list with no rows to show: "No matching conversations" when a search found none in a
// list that has conversations, else "No conversations yet" with "Create Conversation" when
// a create action is given.
class ConversationEmptyView : public QWidget {
    Q_OBJECT
public:
    ConversationEmptyView(bool searchFoundNone, std::function<void()> create,
                          QWidget* parent = nullptr);

    bool searchFoundNone() const { return searchFoundNone_; }
    // Null without a create action.
    CommonButton* createButton() const { return create_; }

private:
    bool searchFoundNone_;
    CommonButton* create_ = nullptr;
};

// A list that failed with nothing to show: the disconnected view for a lost connection,
// else "Error loading conversations" with the message and "Retry".
class ConversationErrorView : public QWidget {
    Q_OBJECT
public:
    ConversationErrorView(const QString& message, std::function<void()> retry,
                          QWidget* parent = nullptr);

    bool showsDisconnected() const { return disconnected_; }
    CommonButton* retryButton() const { return retry_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString message_;
    bool disconnected_ = false;
    QLabel* title_ = nullptr;
    QLabel* detail_ = nullptr;
    CommonButton* retry_ = nullptr;
};

// The detail beside the lists when nothing is chosen.
class ConversationDetailEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit ConversationDetailEmptyView(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    EmptyStateView* state_ = nullptr;
};
