#pragma once

#include "features/role_permission/domain/entities/permission_group.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

struct RoleFormState;

// The role form's tree of permission groups, sub-groups and permissions as one painted
// widget: a catalogue of a thousand permissions is a thousand rows here, not two thousand
// widgets that every repaint walks. Each row is a box and its label; a group's "All" box
// sits beside its sub-groups. A change of ticks repaints only the rows whose box changed.
// Screen readers see every row as a check box.
class PermissionTreeView : public QWidget {
    Q_OBJECT
public:
    enum class Kind { group, subGroup, permission };
    struct Row {
        Kind kind;
        int group;
        int subGroup;
        QString permissionId;
        QString label;
        // The box and its label; a click anywhere in it taps the box.
        QRect hitRect;
        bool ticked = false;
    };

    explicit PermissionTreeView(QWidget* parent = nullptr);

    // Lays the rows out again; every box starts clear until the next applyTicks.
    void setCatalogue(const QList<PermissionGroup>& catalogue, const QString& allLabel);
    const QList<PermissionGroup>& catalogue() const { return catalogue_; }

    std::function<void(int group)> onGroupTapped;
    std::function<void(int group, int subGroup)> onSubGroupTapped;
    std::function<void(const QString& permissionId)> onPermissionTapped;

    // Derives every box from the ticked permissions (group and sub-group boxes from counts)
    // and repaints the rows that changed; answers how many did.
    int applyTicks(const RoleFormState& state);

    const std::vector<Row>& rows() const { return rows_; }
    // The row of a group or sub-group by name, or of a permission by id; -1 when none.
    int rowOf(Kind kind, const QString& key) const;
    // Taps a row as a click would.
    void tapRow(int row);
    // The row under the keyboard focus, -1 before one was focused.
    int focusedRow() const { return focused_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    int rowAt(const QPoint& point) const;
    void setFocusedRow(int row);
    QRect rowPaintRect(int row) const;

    QList<PermissionGroup> catalogue_;
    QString allLabel_;
    std::vector<Row> rows_;
    QHash<QString, int> rowByKey_;
    // The separator lines between groups and the group headings, laid out with the rows.
    QList<int> separators_;
    struct Heading {
        QString text;
        QRect rect;
    };
    QList<Heading> headings_;
    QSize contentSize_;
    int pressedRow_ = -1;
    int focused_ = -1;
};
