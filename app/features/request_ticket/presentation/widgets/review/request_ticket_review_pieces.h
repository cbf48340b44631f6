#pragma once

#include "features/request_ticket/domain/entities/work_request_detail.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

// The pieces of the ticket review page: its card column, footer buttons and create-task card.
namespace request_ticket_review {

// The cards stacked at the column's width, 16 apart. Each card is its own selection scope: its
// labels select by mouse with the default menu, so a selection stays inside one card. A widget
// whose "excludedFromSelection" property is set keeps its labels unselectable.
class CardColumn : public QWidget {
    Q_OBJECT
public:
    explicit CardColumn(QList<QWidget*> cards, QWidget* parent = nullptr);
    const QList<QWidget*>& scopes() const { return scopes_; }
    const QList<QWidget*>& cards() const { return cards_; }
    // Shows these cards in this order: a card already shown keeps its scope, one shown by
    // another column moves here, and a card no longer listed is deleted with its scope.
    void setCards(const QList<QWidget*>& cards);

    static constexpr int kGap = 16;
    static constexpr char kExcludedProperty[] = "excludedFromSelection";

private:
    QList<QWidget*> scopes_;
    QList<QWidget*> cards_;
};

// A footer button 147 × 46: outlined in the colour, or filled with it; disabled without an
// action, busy (ignoring presses) while the action runs.
QAbstractButton* makeAction(const QString& label, const QColor& color,
                            std::function<void()> onPress, bool outlined,
                            QWidget* parent = nullptr);
inline constexpr int kActionWidth = 147;
inline constexpr int kActionHeight = 46;

// "Create New Task" with one full-width button "Create Task" that runs `onCreateTask` (the
// review page passes its opener of the create-task sheet for this ticket).
class CreateTaskCard : public QWidget {
    Q_OBJECT
public:
    CreateTaskCard(const WorkRequestDetail& detail,
                   std::function<void(const WorkRequestDetail&)> onCreateTask,
                   QWidget* parent = nullptr);
    QWidget* button() const { return button_; }

private:
    WorkRequestDetail detail_;
    QWidget* button_;
};

} // namespace request_ticket_review
