#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"

#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/widgets/chat_page/date_separator.h"

#include "framework/state/provider_container.h"

#include <QPainter>

FloatingDatePill::FloatingDatePill(ProviderContainer& container, const QString& slug,
                                   QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const ChatScrollState& state = container.read(chatScrollProvider(slug)).state();
    apply(state.topVisibleDay, state.isFloatingDayVisible);
    container.listen(chatScrollProvider(slug), this, [this](const ChatScrollState& next) {
        apply(next.topVisibleDay, next.isFloatingDayVisible);
    });
}

std::optional<int> FloatingDatePill::topVisibleIndex(const QList<ItemPosition>& positions,
                                                     int count) {
    std::optional<int> top;
    for (const ItemPosition& position : positions) {
        if (position.itemLeadingEdge < 1.0 && position.itemTrailingEdge > 0.0 &&
            position.index < count && (!top || position.index > *top)) {
            top = position.index;
        }
    }
    return top;
}

bool FloatingDatePill::isUserDriven(const ListScrollNotification& notification) {
    return notification.kind == ListScrollNotification::Kind::update && notification.depth == 0 &&
           notification.userDriven;
}

void FloatingDatePill::apply(const std::optional<QDate>& day, bool visible) {
    text_ = day ? DateSeparator::dayLabel(*day) : QString();
    setAccessibleName(text_);
    setVisible(day.has_value() && visible);
    updateGeometry();
    update();
}

QSize FloatingDatePill::sizeHint() const {
    return DateSeparator::dayPillSize(fontMetrics(), text_);
}

void FloatingDatePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DateSeparator::paintDayPill(painter, rect().adjusted(0, 0, -1, -1), text_, palette());
}
