#pragma once

#include "features/ticket_template/presentation/widgets/audience_option.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class AnchoredDropdown;
class AudienceOptionList;
class CommonSearchField;
class QLabel;
class QVariantAnimation;
class TextController;
class TicketTemplateEntryChip;

// A searchable drop-down with a check box per option that picks several ids. It shows the
// ids its owner passes in and reports every change; it keeps only the search text, which
// survives closing and reopening the menu. By keyboard: Space, Enter or Down on the field
// opens it with the focus in the search box; Down and Up there move a highlight through the
// options, Space ticks or clears the highlighted one, Enter does so and closes, Escape
// closes; the focus goes back to the field.
class AudienceMultiSelectDropdown : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QStringList&)>;

    struct Options {
        QString placeholder;
        QString searchHint;
        // Lets the menu open above the trigger when there is more room there.
        bool adaptivePlacement = false;
    };

    AudienceMultiSelectDropdown(QList<AudienceOption> options, QStringList selectedIds,
                                OnChanged onChanged, Options look, QWidget* parent = nullptr);
    ~AudienceMultiSelectDropdown() override;

    void setOptions(QList<AudienceOption> options);
    void setSelectedIds(QStringList selectedIds);
    const QList<AudienceOption>& options() const { return options_; }
    const QStringList& selectedIds() const { return selectedIds_; }
    const QString& placeholder() const { return look_.placeholder; }

    bool isOpen() const;
    // A tap on the trigger: opens or closes the menu, nothing when there are no options.
    void tapTrigger();
    bool isTriggerEnabled() const { return !options_.isEmpty(); }
    bool isChevronTurned() const { return turned_; }
    QWidget* trigger() const { return trigger_; }
    // The chips of the shown selection, in order.
    QList<TicketTemplateEntryChip*> chips() const { return chips_; }
    // The placeholder, or null while chips show.
    QLabel* placeholderLabel() const;

    // While open: the menu's search field, its option list (null when nothing matches) and its
    // "No results found" text (null while something matches).
    CommonSearchField* searchField() const;
    AudienceOptionList* optionList() const;
    QLabel* noResultsLabel() const;

    static constexpr int kMaxListHeight = 260;

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class AudienceMultiSelectMenu;
    friend class AudienceMultiSelectTrigger;

    void rebuildTrigger();
    void toggle(const QString& id);
    void remove(const QString& id);
    void onOpenChanged(bool open);
    class AudienceMultiSelectMenu* menu() const;

    QList<AudienceOption> options_;
    QStringList selectedIds_;
    OnChanged onChanged_;
    Options look_;
    TextController* searchCtrl_;
    AnchoredDropdown* dropdown_;
    QWidget* trigger_;
    QWidget* chipRow_ = nullptr;
    QLabel* placeholder_ = nullptr;
    QList<TicketTemplateEntryChip*> chips_;
    QVariantAnimation* turn_;
    qreal turnValue_ = 0;
    bool turned_ = false;
};

// The painted, scrolling rows of the open menu: only the rows in view are drawn.
class AudienceOptionList : public QWidget {
    Q_OBJECT
public:
    AudienceOptionList(std::function<void(const QString&)> onToggle, QWidget* parent = nullptr);

    void setRows(QList<AudienceOption> rows, const QStringList& selectedIds);
    void setSelectedIds(const QStringList& selectedIds);
    const QList<AudienceOption>& rows() const { return rows_; }
    bool isTicked(int row) const;
    // The keyboard's row, -1 for none.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    // Ticks or clears the row's option, as a tap does.
    void toggleRow(int row);
    // The row's box in this widget's coordinates.
    QRect rowRect(int row) const;
    int contentHeight() const { return offsets_.isEmpty() ? 0 : offsets_.last(); }
    // Rows drawn by the last paint.
    int lastPaintedRows() const { return lastPainted_; }

    static constexpr int kRowHeight = 40;
    static constexpr int kRowWithSubtitleHeight = 56;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int rowAt(int y) const;

    std::function<void(const QString&)> onToggle_;
    QList<AudienceOption> rows_;
    QSet<QString> selected_;
    // offsets_[i] is the top of row i; the last entry is the total height.
    QList<int> offsets_;
    int lastPainted_ = 0;
    int current_ = -1;
};
