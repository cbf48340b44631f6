#pragma once

#include <QWidget>

class CommonButton;
class QLabel;

// An empty list that still looks like a list: the message (and an optional
// action) above eight faded ghost rows.
class EmptyListPlaceholder : public QWidget {
    Q_OBJECT
public:
    // The action, when given, is taken over.
    explicit EmptyListPlaceholder(const QString& message, CommonButton* action = nullptr,
                                  QWidget* parent = nullptr);

    QString message() const;
    CommonButton* action() const { return action_; }

    static constexpr int kGhostRowCount = 8;

private:
    QLabel* message_;
    CommonButton* action_;
};
