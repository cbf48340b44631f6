#pragma once

#include "common_widget/board/painted_lane_cards.h"
#include "features/conversation/domain/entities/core_memory.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QPainter;

// What the announcement controls read off one announcement.
struct AnnouncementValues {
    // Only "sent" is released; every other status, drafts included, counts as scheduled.
    static bool isReleased(const CoreMemory& item) { return item.status == QLatin1String("sent"); }
    // Scheduled and not yet sent.
    static bool isWaiting(const CoreMemory& item) {
        return item.scheduledAt.has_value() && !item.sentAt.has_value();
    }
    // The schedule while waiting, else the creation time.
    static QDateTime shownDate(const CoreMemory& item) {
        return isWaiting(item) ? *item.scheduledAt : item.createdAt;
    }
    static bool isEdited(const CoreMemory& item) { return item.updatedAt > item.createdAt; }
    // The body's plain text on one line.
    static QString previewText(const CoreMemory& item);
};

// A pill with "RELEASED" in green, else "SCHEDULED" in amber.
QWidget* buildAnnouncementStatusBadge(const CoreMemory& item, QWidget* parent);

// One announcement in a list, painted: the round mark, the title, the preview lines, the date
// line and the tags. The compact form (the mobile feed) keeps the "Forced To" badge on the date
// line, the full form in the lower right corner. A card is laid out once per width and drawn
// from its layout; lists hold no widget per card.
class AnnouncementCard {
public:
    enum class Forced { none, onDateLine, inCorner };

    // Fonts, colours and texts of a view's theme and language.
    struct Style {
        QFont title;
        QFont preview;
        QFont date;
        QFont dateItalic;
        QFont pill;
        QFont chipBase;
        // The date line's height and baseline as a rich-text label sets them, by whether it
        // starts with "Edited " (1) and "Scheduled for: " (2): those texts may need a script
        // of their own.
        struct DateLine {
            qreal height = 0;
            qreal baseline = 0;
        };
        DateLine dateLines[4];
        QColor ink;
        QColor muted;
        QColor primary;
        QColor markFill;
        QColor surface;
        QColor selection;
        QColor divider;
        QColor forcedInk;
        QColor forcedFill;
        QString edited;
        QString scheduledFor;
        QString forcedTo;
        QSizeF forcedSize;
    };
    static Style styleFor(const QWidget* view);

    struct Chip {
        QRectF box;
        QString name;
    };
    struct Layout : PaintedCardLayout {
        QRectF mark;
        QRectF title;
        QString titleText;
        QRectF preview;
        QString previewText;
        QRectF calendar;
        QRectF date;
        // From the top of `date`.
        qreal dateBaseline = 0;
        QString edited;
        QString dateText;
        Forced forced = Forced::none;
        QRectF forcedBox;
        QList<Chip> chips;

        // The date line as read: "Edited ", "Scheduled for: " and the shown date.
        QString dateLine() const { return edited + dateText; }
    };

    static std::shared_ptr<const Layout> lay(const CoreMemory& item, const Style& style, int width,
                                             bool compact, int previewLines);
    static void paint(QPainter& painter, const QPointF& origin, const Layout& layout,
                      const Style& style, bool selected);
};

// The cards of a list as a model: the items, which one is shown as selected and whether the
// others are faded (the desktop column).
class AnnouncementCardModel : public PaintedLaneModel {
    Q_OBJECT
public:
    using PaintedLaneModel::PaintedLaneModel;

    // A page added at the end inserts rows and keeps the cards above; anything else resets.
    void setItems(const QList<CoreMemory>& items, bool isLoadingMore, bool hasNextPage);
    const CoreMemory* itemAt(int row) const;
    void setSelectedId(std::optional<QString> id) { selectedId_ = std::move(id); }
    const std::optional<QString>& selectedId() const { return selectedId_; }
    bool isSelected(int row) const;

    int cardCount() const override { return int(rows_.size()); }
    bool isLoadingMore() const override { return loadingMore_; }
    bool hasNextPage() const override { return hasNext_; }
    const void* cardKey(int row) const override { return itemAt(row); }
    QString cardId(int row) const override;
    QString cardTitle(int row) const override;

private:
    std::vector<std::shared_ptr<const CoreMemory>> rows_;
    std::optional<QString> selectedId_;
    bool loadingMore_ = false;
    bool hasNext_ = false;
};

// Lays the cards out per record and width and paints them, fading the unselected ones when
// asked.
class AnnouncementCardDelegate : public PaintedLaneDelegate {
    Q_OBJECT
public:
    AnnouncementCardDelegate(AnnouncementCardModel* model, bool compact, int previewLines,
                             int spacing, QObject* parent = nullptr);

    const AnnouncementCard::Layout& layoutAt(int row, const QWidget* view) const;
    void setFadesUnselected(bool fades) { fades_ = fades; }
    bool fadesUnselected() const { return fades_; }
    void paintCard(QPainter& painter, const QPointF& origin, int row,
                   const PaintedCardLayout& layout, const QWidget* view,
                   bool forDrag) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    qreal measureCard(int row) const override;
    int heightFor(int row, qreal measure, int width) const override;
    std::shared_ptr<const PaintedCardLayout> layCard(int row, int width,
                                                     const QWidget* view) const override;
    void restyleCards(const QWidget* view) override;

private:
    AnnouncementCardModel* model_;
    bool compact_;
    int previewLines_;
    bool fades_ = false;
    AnnouncementCard::Style style_;
};

// A painted list of announcement cards: taps, Return and Space open a card; the title's
// tooltip shows the whole title; screen readers see the cards on screen as list items named by
// their title. In the feed it asks for the next page within 200 px of its end.
class AnnouncementCardList : public PaintedLaneCards {
    Q_OBJECT
public:
    static constexpr qreal kUnselectedOpacity = 0.7;

    // `compact`: the feed's form with `previewLines` preview lines; else the column's.
    AnnouncementCardList(bool compact, int previewLines, int spacing, QWidget* parent = nullptr);

    AnnouncementCardModel* cards() const { return model_; }
    AnnouncementCardDelegate* cardDelegate() const { return delegate_; }
    void setItems(const QList<CoreMemory>& items, bool isLoadingMore, bool hasNextPage);
    // The desktop column: the shown card selected, the others faded.
    void setSelection(std::optional<QString> id, bool fadeOthers);
    void setOnOpen(std::function<void(const CoreMemory&)> onOpen) { onOpen_ = std::move(onOpen); }
    void setOnNearEnd(std::function<void()> onNearEnd) { onNearEnd_ = std::move(onNearEnd); }
    // Room around the cards, outside the scrolled area.
    void setInsets(int left, int top, int right, int bottom) {
        setViewportMargins(left, top, right, bottom);
    }
    // Viewport geometry of a card's title, for its tooltip.
    QRect titleRect(int row) const;

protected:
    bool cardMovable(int) const override { return false; }
    void openCard(int row) override;
    void requestMore() override;
    QColor laneWash() const override { return Qt::transparent; }
    bool viewportEvent(QEvent* event) override;

private:
    AnnouncementCardModel* model_;
    AnnouncementCardDelegate* delegate_;
    std::function<void(const CoreMemory&)> onOpen_;
    std::function<void()> onNearEnd_;
};
