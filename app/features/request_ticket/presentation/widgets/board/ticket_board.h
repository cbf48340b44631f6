#pragma once

#include "features/request_ticket/domain/entities/work_request.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;
class QScrollArea;
class RequestTicketAvatarImages;
class TicketBoardLaneView;

// The tickets page's column view: the five lanes side by side in lane order, 260 wide and
// 16 apart, as tall as the page gives, scrolling sideways when they do not fit. A refused
// move shows once as an error toast.
class TicketBoard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLaneWidth = 260;
    static constexpr int kLaneGap = 16;

    explicit TicketBoard(ProviderContainer& container, QWidget* parent = nullptr);
    ~TicketBoard() override;

    const QList<TicketBoardLaneView*>& lanes() const { return lanes_; }
    TicketBoardLaneView* lane(WorkRequestBoardStatus status) const;
    QScrollArea* scrollArea() const { return scroll_; }

    // What a tap on a card does; the review page unless a host says otherwise.
    void setTicketOpener(std::function<void(const WorkRequest&)> open);
    // A ticket any lane lists now.
    std::optional<WorkRequest> findTicket(const QString& id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLanes();
    void showMoveError(const std::optional<QString>& error);

    ProviderContainer& container_;
    RequestTicketAvatarImages* images_;
    QScrollArea* scroll_;
    QWidget* row_;
    QList<TicketBoardLaneView*> lanes_;
    std::function<void(const WorkRequest&)> openTicket_;
};
