#pragma once

#include "features/conversation/presentation/utils/message_list.h"

#include <QList>
#include <QWidget>

class QLabel;

// A run of join and invite events of one day: the times of the first and last event over
// one line per event.
class GroupJoinedCardWidget : public QWidget {
    Q_OBJECT
public:
    explicit GroupJoinedCardWidget(QList<MessageList::Item> messages, QWidget* parent = nullptr);

    void setMessages(QList<MessageList::Item> messages);
    QString timeRangeText() const;
    QStringList eventLines() const;

private:
    QList<MessageList::Item> messages_;
    QLabel* times_ = nullptr;
    QLabel* lines_ = nullptr;
};
