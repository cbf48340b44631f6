#include "features/conversation/presentation/widgets/chat_page/group_joined_card_widget.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

GroupJoinedCardWidget::GroupJoinedCardWidget(QList<MessageList::Item> messages, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 6, 0, 6);
    auto* card = new QFrame(this);
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 8, 14, 8);
    times_ = new QLabel(card);
    times_->setAlignment(Qt::AlignCenter);
    lines_ = new QLabel(card);
    lines_->setAlignment(Qt::AlignCenter);
    lines_->setWordWrap(true);
    column->addWidget(times_);
    column->addWidget(lines_);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    setMessages(std::move(messages));
}

void GroupJoinedCardWidget::setMessages(QList<MessageList::Item> messages) {
    messages_ = std::move(messages);
    times_->setText(timeRangeText());
    lines_->setText(eventLines().join(QLatin1Char('\n')));
    setVisible(!messages_.isEmpty());
}

QString GroupJoinedCardWidget::timeRangeText() const {
    if (messages_.isEmpty()) {
        return {};
    }
    const QLocale locale;
    const auto timeOf = [&locale](const MessageList::Item& m) {
        return locale.toString(m->createdAt.toLocalTime().time(), QLocale::ShortFormat);
    };
    return timeOf(messages_.first()) + QStringLiteral(" - ") + timeOf(messages_.last());
}

QStringList GroupJoinedCardWidget::eventLines() const {
    QStringList lines;
    for (const MessageList::Item& message : messages_) {
        lines.append(message->content);
    }
    return lines;
}
