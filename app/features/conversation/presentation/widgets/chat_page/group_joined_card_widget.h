#pragma once

#include "features/conversation/presentation/utils/message_list.h"

#include <QList>
#include <QWidget>

class ProviderContainer;
class QLabel;
class QVBoxLayout;

// A run of join and invite events: the times of the first and last event over one event
// row per event, oldest first whatever order the run came in.
class GroupJoinedCardWidget : public QWidget {
    Q_OBJECT
public:
    GroupJoinedCardWidget(ProviderContainer& container, QList<MessageList::Item> messages,
                          QWidget* parent = nullptr);

    void setMessages(QList<MessageList::Item> messages);
    // The run in chronological order.
    const QList<MessageList::Item>& sorted() const { return sorted_; }
    QString timeRangeText() const;
    QStringList eventLines() const;

private:
    ProviderContainer& container_;
    QList<MessageList::Item> sorted_;
    QLabel* times_ = nullptr;
    QVBoxLayout* events_ = nullptr;
};
