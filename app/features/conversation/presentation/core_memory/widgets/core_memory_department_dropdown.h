#pragma once

#include "features/organization_chart/domain/entities/department.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class AnchoredDropdown;
class CommonCheckBox;
class CommonSearchField;
class ProviderContainer;
class QLabel;
class QVariantAnimation;
class TextController;

// Tree order: pre-order from the top-level departments (a parent is the last of its
// parent_ids), siblings in input order; departments whose parent is not listed (and their
// children, and cycles) follow flat in input order; a repeated id is dropped.
QList<Department> orderDepartmentsDepthFirst(const QList<Department>& departments);

// A multi-select of the company's active departments in tree order. It keeps no selection:
// every change goes to onChanged and the owner passes the list back. Selected ids of
// departments that are not active are kept in what it reports but not shown.
class CoreMemoryDepartmentDropdown : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QStringList&)>;

    struct Options {
        bool showSearch = false;
        bool showSelectAll = false;
        // The menu may open above the trigger when it does not fit below.
        bool adaptivePlacement = false;
    };

    CoreMemoryDepartmentDropdown(ProviderContainer& container, QStringList selectedIds,
                                 OnChanged onChanged, Options options, QWidget* parent = nullptr);
    ~CoreMemoryDepartmentDropdown() override;

    void setSelectedIds(const QStringList& ids);
    const QStringList& selectedIds() const { return selectedIds_; }
    // The active departments in tree order.
    const QList<Department>& departments() const { return departments_; }

    bool isEnabledTrigger() const;
    // The names of the selected active departments, joined in tree order.
    QString selectionText() const;
    // A tap on the trigger: opens or closes the menu; nothing without departments.
    void tapTrigger();
    bool isOpen() const;
    bool isChevronTurned() const { return turned_; }
    QWidget* trigger() const { return trigger_; }
    TextController* searchController() const { return searchCtrl_; }

    // While open.
    CommonSearchField* searchField() const;
    CommonCheckBox* selectAllBox() const;
    // The visible rows' boxes, in order, and the department of each.
    QList<CommonCheckBox*> rowBoxes() const;
    QStringList visibleIds() const;
    // "No results found" while shown, else null.
    QLabel* noResultsLabel() const;

    // Visible departments: all for a blank search, else those whose name holds it in any case.
    QList<Department> matching() const;
    void toggle(const QString& id);
    void toggleAll(const QList<Department>& visible);

    static constexpr int kTriggerHeight = 40;
    static constexpr int kMaxListHeight = 260;

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class CoreMemoryDepartmentTrigger;
    friend class CoreMemoryDepartmentMenu;

    void setDepartments(QList<Department> departments);
    void refreshOpenMenu();
    class CoreMemoryDepartmentMenu* menu() const;

    QStringList selectedIds_;
    OnChanged onChanged_;
    Options options_;
    TextController* searchCtrl_;
    AnchoredDropdown* dropdown_;
    QWidget* trigger_;
    QVariantAnimation* turn_;
    qreal turnValue_ = 0;
    bool turned_ = false;
    QList<Department> departments_;
};
