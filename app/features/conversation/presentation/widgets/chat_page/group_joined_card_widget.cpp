/*
 * Shows a run of messages as one time range above a column of event rows. The constructor builds
 * an empty label and an empty rows layout, then leaves the filling to setMessages, which also
 * serves later updates. There the list is sorted and stored first, because the rows, the time
 * range and the card's visibility are all derived from the stored order.
 */
#include "features/conversation/presentation/widgets/chat_page/group_joined_card_widget.h"

#include "features/conversation/presentation/utils/message_merge.h"
#include "features/conversation/presentation/widgets/bubble/chat_system_event_widget.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

GroupJoinedCardWidget::GroupJoinedCardWidget(ProviderContainer& container,
                                             QList<MessageList::Item> messages, QWidget* parent)
    : QWidget(parent), container_(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    times_ = new QLabel(this);
    times_->setObjectName(QStringLiteral("joinRunTimes"));
    times_->setAlignment(Qt::AlignCenter);
    applyTextStyle(times_, appTextTheme(times_).caption);
    applyTextColor(times_, AppTextColorRole::hint);
    column->addWidget(times_);
    events_ = new QVBoxLayout;
    events_->setContentsMargins(0, 0, 0, 0);
    events_->setSpacing(0);
    column->addLayout(events_);
    setMessages(std::move(messages));
}

void GroupJoinedCardWidget::setMessages(QList<MessageList::Item> messages) {
    // The sort is stable, so messages that compare as equal keep the order they came in.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const MessageList::Item& a, const MessageList::Item& b) {
                         return compareMessagesChronologically(*a, *b) < 0;
                     });
    sorted_ = std::move(messages);
    // takeAt only detaches an item from the layout. The row widget is still a child of this card
    // and would stay on screen, so both the widget and its item are deleted here.
    while (QLayoutItem* item = events_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const MessageList::Item& message : sorted_) {
        events_->addWidget(new ChatSystemEventWidget(container_, *message, this));
    }
    times_->setText(timeRangeText());
    setVisible(!sorted_.isEmpty());
}

QString GroupJoinedCardWidget::timeRangeText() const {
    if (sorted_.isEmpty()) {
        return {};
    }
    const auto timeOf = [](const MessageList::Item& m) {
        return ChatSystemEventWidget::formatTime(m->createdAt.toLocalTime().time());
    };
    // A run of one message shows the same time on both sides of the dash.
    return timeOf(sorted_.first()) + QStringLiteral(" - ") + timeOf(sorted_.last());
}

QStringList GroupJoinedCardWidget::eventLines() const {
    QStringList lines;
    for (int i = 0; i < events_->count(); ++i) {
        if (auto* row = qobject_cast<ChatSystemEventWidget*>(events_->itemAt(i)->widget())) {
            lines.append(row->text());
        }
    }
    return lines;
}
