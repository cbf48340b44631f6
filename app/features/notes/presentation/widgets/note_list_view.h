#pragma once

#include "common_widget/buttons/common_popup_menu.h"
#include "features/notes/domain/entities/note.h"
#include "features/notes/presentation/widgets/note_card.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QTimer;

// One row of the note list: the note and the card it shows.
struct NoteListRow {
    Note note;
    NoteCardInput card;
    // Desktop: the cards other than the selected one are drawn faded.
    bool dimmed = false;
    // Mobile: the row swipes open to a red delete action.
    bool swipeDelete = false;
};

// The note lists' painted view: one widget for any number of cards. Each card's layout
// (with its two-line preview) is made once per note and width and kept while the note's
// card stays the same; a paint only draws the layouts on screen, and a change of one card
// repaints that row alone. Presses are told apart by the card's geometry. A footer follows
// the cards while a further page loads or failed. Screen readers see the cards on screen as
// list items named by the title, with the pin, delete and lock footer entries as actions.
class NoteListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Footer { none, loading, failed };
    static constexpr int kGap = 8;
    static constexpr int kNearEnd = 200;
    static constexpr int kSwipeWidth = 70;
    static constexpr QRgb kSwipeRed = 0xFFEF4444;

    explicit NoteListView(QWidget* parent = nullptr);
    ~NoteListView() override;

    void setRows(QList<NoteListRow> rows);
    const QList<NoteListRow>& rows() const { return rows_; }
    // `message` is the resolved text of a failed page.
    void setFooter(Footer footer, const QString& message = QString());
    Footer footer() const { return footer_; }
    QString footerMessage() const { return footerMessage_; }

    void setOnAction(std::function<void(const Note&, NoteCardAction)> onAction);
    void setOnRetry(std::function<void()> onRetry);
    // Every scroll that ends within 200 px of the end.
    void setOnNearEnd(std::function<void()> onNearEnd);

    // Viewport geometry at the present scroll position.
    QRect rowRect(int row) const;
    // A part of a row's card in viewport coordinates (empty when the card has none).
    QRect partRect(int row, NoteCardHit part) const;
    QRect retryRect() const;
    std::pair<int, int> visibleRows() const;
    int contentHeight() const;
    const NoteCardLayout* layoutOf(int row) const;

    // What a press on a part of the row does.
    void press(int row, NoteCardHit part);
    // Runs a card action as a press would (the menu's entries included).
    void act(int row, NoteCardAction action);
    void retry();
    // The swipe key of a row that offers it ("delete-swipe-" and the note id), else empty.
    QString swipeKey(int row) const;
    // Opens or closes a row's swipe action; false when the row offers none.
    bool setSwipeOpen(int row, bool open);
    std::optional<int> openSwipeRow() const { return openSwipe_; }
    // The lock menu shown now, if any.
    CommonPopupMenu* lockMenu() const { return menu_; }
    // The localised names a screen reader gives the row's actions.
    QStringList actionNames(int row) const;
    QString actionName(NoteCardAction action, int row) const;

    // How many card layouts were made, and how many rows the last paint drew.
    int layoutCount() const { return layoutCount_; }
    int lastPaintedRows() const { return lastPainted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    struct Entry {
        NoteCardInput input;
        std::unique_ptr<NoteCardLayout> layout;
        // The card drawn once, for the rows near the screen (see kDrawnCards).
        QPixmap drawn;
    };
    // Cards kept drawn: a screenful and some, so a scroll mostly copies pictures.
    static constexpr int kDrawnCards = 48;

    int cardWidth() const;
    const NoteCardLayout& ensureLayout(int row) const;
    void relayout();
    void updateScroll();
    int footerHeight() const;
    int rowAtY(int contentY) const;
    void paintFooter(QPainter& painter, const QRect& rect);
    void showLockMenu(int row);
    void checkNearEnd();
    void dropLayouts();
    const QPixmap& drawnCard(const QString& id, Entry& entry) const;

    QList<NoteListRow> rows_;
    // Made lazily for the rows painted or measured; kept by note id.
    mutable std::unordered_map<QString, Entry> entries_;
    std::vector<int> tops_;
    int contentHeight_ = 0;
    int laidOutWidth_ = -1;
    Footer footer_ = Footer::none;
    QString footerMessage_;
    std::function<void(const Note&, NoteCardAction)> onAction_;
    std::function<void()> onRetry_;
    std::function<void()> onNearEnd_;
    QPointer<CommonPopupMenu> menu_;
    QTimer* spinner_;
    qreal spinAngle_ = 0;
    mutable int layoutCount_ = 0;
    // Ids of the entries holding a drawn card, oldest first.
    mutable std::vector<QString> drawnOrder_;
    int lastPainted_ = 0;
    // Pointer tracking between press and release.
    std::optional<int> pressRow_;
    QPoint pressPos_;
    bool dragging_ = false;
    int dragOffset_ = 0;
    std::optional<int> openSwipe_;
};
