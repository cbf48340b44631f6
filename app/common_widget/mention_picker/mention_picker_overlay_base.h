#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QListView;
class QPainter;
class QResizeEvent;
class QShowEvent;
class TimeSource;
struct AppThemeData;

// What a row painter is told besides its candidate.
struct MentionPickerRowContext {
    const AppThemeData* theme = nullptr;
    bool highlighted = false;
    // The colour row text is drawn in on this row's background.
    QColor textColor;
};

// The candidate-independent half of MentionPickerOverlay<T>: the bordered box, its
// loading, empty and error states, the painted list (only visible rows are drawn, no
// widget per row) and keeping the highlighted row in view. It only draws and reports:
// the host owns the candidates, the highlight and what a pick does.
class MentionPickerOverlayBase : public QWidget {
public:
    static constexpr int kDefaultMaxHeight = 220;
    static constexpr int kDefaultItemExtent = 48;
    static constexpr int kScrollMs = 120;
    static constexpr int kHighlightMs = 200;
    static constexpr int kListPadding = 4;
    static constexpr int kMessagePadding = 16;
    static constexpr QRgb kBorderColor = 0xFF979DD6;
    static constexpr QRgb kErrorColor = 0xFFB00020;
    static constexpr QRgb kHighlightLight = 0xFFDFE2FF;
    static constexpr QRgb kHighlightDark = 0xFF1D2AA6;
    static constexpr QRgb kDividerLight = 0xFFEBEDFF;

    enum class Content { nothing, error, empty, list };

    ~MentionPickerOverlayBase() override;

    void setLoading(bool loading);
    bool isLoading() const { return loading_; }
    // Shown only while no candidate is listed.
    void setError(const std::optional<QString>& error);
    const std::optional<QString>& error() const { return error_; }
    // A different index scrolls that row just into view once the change has been drawn.
    void setSelectedIndex(int index);
    int selectedIndex() const { return selectedIndex_; }
    // Zero or less: unbounded.
    void setMaxWidth(int width);
    void setMaxHeight(int height);
    // Row height; the scroll into view assumes every row is this tall.
    void setItemExtent(int extent);
    int itemExtent() const { return itemExtent_; }

    Content content() const;
    // The error or "No matches" while one of them is shown, else empty.
    QString messageText() const;
    int scrollOffset() const;
    // The list's visible height (0 unless the list is shown).
    int visibleListHeight() const;
    // The row's rectangle in the overlay's coordinates (scroll applied); null when
    // the list is not shown or the index is outside it.
    QRect rowRect(int index) const;
    QListView* listView() const { return list_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Draws `text` as a plain candidate row: 14-unit text, 12 units in from the start.
    static void paintTextRow(QPainter& painter, const QRect& rect, const QString& text,
                             const MentionPickerRowContext& context);

protected:
    // Null `timeSource`: the real clock.
    MentionPickerOverlayBase(QWidget* parent, TimeSource* timeSource);

    // To be called after the candidates changed.
    void itemsChanged();
    // The virtual item functions below may be called only between these two: the subclass
    // attaches at the end of its constructor and detaches at the start of its destructor.
    void attachItems();
    void detachItems();

    virtual int itemCount() const = 0;
    // The row's accessible name.
    virtual QString itemText(int index) const = 0;
    virtual void paintItem(QPainter& painter, const QRect& rect, int index,
                           const MentionPickerRowContext& context) const = 0;
    virtual void reportSelected(int index) = 0;

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class MentionPickerRowDelegate;
    friend class MentionPickerRowModel;

    int count() const { return itemsAttached_ ? itemCount() : 0; }
    void refresh();
    void layoutChildren();
    void applyTheme();
    void scheduleScrollIntoView();
    void scrollIntoView();
    void animateScrollTo(int target);
    void stepScroll();
    void stepHighlight();
    // How far the highlight fade has come for `row`: 1 fully highlighted, 0 not at all.
    qreal highlightAmount(int row) const;
    TimeSource& time() const;

    TimeSource* timeSource_ = nullptr;
    class MentionPickerRowModel* model_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* message_ = nullptr;
    bool itemsAttached_ = false;
    bool loading_ = false;
    std::optional<QString> error_;
    int selectedIndex_ = 0;
    int previousIndex_ = -1;
    int maxWidth_ = 0;
    int maxHeight_ = kDefaultMaxHeight;
    int itemExtent_ = kDefaultItemExtent;
    std::int64_t highlightStartMs_ = 0;
    std::uint64_t highlightTimer_ = 0;
    std::uint64_t scrollCheck_ = 0;
    std::uint64_t scrollTimer_ = 0;
    int scrollFrom_ = 0;
    int scrollTo_ = 0;
    std::int64_t scrollStartMs_ = 0;
};
