#pragma once

#include "common_widget/board/painted_lane_cards.h"
#include "common_widget/board/painted_pill.h"
#include "common_widget/painted_text_line.h"
#include "features/request_ticket/domain/entities/work_request.h"

#include <QList>

#include <functional>
#include <memory>

class AppLocalizations;
class ProviderContainer;
class RequestTicketAvatarImages;
struct AppThemeData;

// One ticket of the list view, painted. Desktop: the title (two lines at most), a wrapping
// line of chips (reference, priority, due pill when due, status), a wrapping meta line (the
// requester, position, department and client when present, the creation time) and at the
// right end the open affordance, a 40-px tinted square with a chevron. Compact (small
// screens): the title, the chips without the status, the requester's disc and the creation
// time.
class TicketListRow {
public:
    static constexpr int kPadding = 16;
    static constexpr int kGap = 8;
    static constexpr int kRadius = 8;
    static constexpr int kAffordance = 40;
    static constexpr int kTitleLineHeight = 22;
    static constexpr int kSpacing = 12;

    struct Meta {
        QString icon;
        QRectF iconBox;
        PaintedTextLine text;
        QRectF textBox;
    };
    struct Layout : PaintedCardLayout {
        bool compact = false;
        PaintedTextLine titleLines[2];
        QRectF titleBoxes[2];
        QList<painted_pill::LaidPill> chips;
        // The status chip's index among the chips, or -1.
        int statusChip = -1;
        QRectF avatar;
        QList<Meta> meta;
        QRectF affordance;
    };
    struct Style {
        QFont chip;
        QFont title;
        QFont meta;
    };
    static Style styleFor(const AppThemeData& theme);

    // The meta items after the requester: each only when present and not empty.
    static QList<std::pair<QString, QString>> metaItems(const WorkRequest& ticket);

    static std::shared_ptr<const Layout> lay(const WorkRequest& ticket, int width, bool compact,
                                             const Style& style, const AppThemeData& theme,
                                             const AppLocalizations& texts, const QDateTime& now);
    static void paint(QPainter& painter, const QPointF& origin, const WorkRequest& ticket,
                      const Layout& layout, const AppThemeData& theme,
                      RequestTicketAvatarImages* images);
};

// One page of tickets as a painted list of rows (no widget per row); a tap, Return or Space
// opens the ticket. Screen readers see the rows on screen as list items named by title.
class TicketListView : public PaintedLaneCards {
    Q_OBJECT
public:
    TicketListView(ProviderContainer& container, QWidget* parent = nullptr);
    ~TicketListView() override;

    void setTickets(QList<WorkRequest> tickets);
    const QList<WorkRequest>& tickets() const;
    void setCompact(bool compact);
    bool isCompact() const;
    // Free space kept under the last row (room for a floating button).
    void setBottomRoom(int room);
    int bottomRoom() const { return bottomRoom_; }
    const TicketListRow::Layout& layoutAt(int row) const;

    void setOnOpen(std::function<void(const WorkRequest&)> onOpen) { onOpen_ = std::move(onOpen); }

protected:
    bool cardMovable(int) const override { return false; }
    void openCard(int row) override;
    void requestMore() override {}
    QColor laneWash() const override;

private:
    class Model;
    class Delegate;
    ProviderContainer& container_;
    Model* model_;
    Delegate* delegate_;
    RequestTicketAvatarImages* images_;
    int bottomRoom_ = 0;
    std::function<void(const WorkRequest&)> onOpen_;
};
