#pragma once

#include "features/todo/presentation/todo_section.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;
class QStackedLayout;
class TodoSectionColumn;

// The To Do List tab. Desktop size: the title bar "To Do List" over the section column and
// the shown section's page, or a covering section's page alone over the whole area (its back
// control reveals the bar and column). Narrow windows: the shown section's own narrow page.
// No visible section: "No data here" (under a "To Do List" app bar on narrow windows).
class TodoListPage : public QWidget {
    Q_OBJECT
public:
    explicit TodoListPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~TodoListPage() override;

    std::optional<TodoSection> shownSection() const { return shown_; }
    bool isNarrow() const { return narrow_; }
    // Desktop: the covering section's page hides the bar and column.
    bool isCovering() const { return covering_; }
    // Null while not shown.
    TodoSectionColumn* sectionColumn() const;
    QWidget* header() const;
    // The shown section's desktop page, or its narrow page.
    QWidget* sectionPage() const { return page_.data(); }
    // The empty view while no section is visible, else null.
    QWidget* emptyView() const { return empty_.data(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void moveSelectionOff(const QList<TodoSection>& visible);
    void follow();
    void showEmpty();
    void showDesktop(const QList<TodoSection>& visible, TodoSection shown, bool covering);
    void showNarrow(TodoSection shown);
    void clear();

    ProviderContainer& container_;
    QStackedLayout* stack_;
    QPointer<QWidget> frame_;
    QPointer<QWidget> empty_;
    QPointer<QWidget> headerBar_;
    QPointer<TodoSectionColumn> column_;
    QPointer<QWidget> page_;
    QWidget* pageHolder_ = nullptr;
    bool narrow_ = false;
    bool covering_ = false;
    std::optional<TodoSection> shown_;
    // What the page was built for: layout, section, covering, empty.
    struct Built {
        bool narrow = false;
        std::optional<TodoSection> section;
        bool covering = false;

        bool operator==(const Built&) const = default;
    };
    std::optional<Built> built_;
};
