/*
 * Draws a permission catalogue as one custom-painted widget of check box rows and turns clicks,
 * keys and screen reader actions into callbacks. setCatalogue() and relayout() flatten the groups
 * into rows_, and the index into that list is what painting, hit testing, focus and accessibility
 * share, so it holds only until the rows are replaced. A tap does not change a tick itself:
 * tapRow() calls the matching callback, and applyTicks() brings the ticks in line with the form's
 * state. Group and sub-group ticks are worked out there from their permissions.
 */
#include "features/role_permission/presentation/widgets/permission_tree_view.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/brand_accent.h"
#include "common_widget/buttons/common_check_box.h"
#include "features/role_permission/presentation/role_form_notifier.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int kPermissionTreeBox = 20;
constexpr int kPermissionTreeLabelGap = 8;
constexpr int kPermissionTreeRowHeight = 30;
constexpr int kPermissionTreeHeadingHeight = 30;
constexpr int kPermissionTreeAllX = 100;
constexpr int kPermissionTreeSubX = 250;
// Equal to box plus label gap (20 + 8), so a permission's box lines up under its sub-group's label
// at x = 278; change the three together.
constexpr int kPermissionTreeItemIndent = 28;
constexpr int kPermissionTreeSubGap = 8;
constexpr int kPermissionTreeGroupGap = 16;

// The prefix keeps the kinds apart, so a group and a sub-group of the same name get separate
// entries in rowByKey_.
QString permissionTreeKey(PermissionTreeView::Kind kind, const QString& key) {
    switch (kind) {
    case PermissionTreeView::Kind::group:
        return QStringLiteral("group:") + key;
    case PermissionTreeView::Kind::subGroup:
        return QStringLiteral("sub:") + key;
    case PermissionTreeView::Kind::permission:
        break;
    }
    return QStringLiteral("permission:") + key;
}

QFont permissionTreeHeadingFont(const QFont& base) {
    QFont font = withTextStyle(base, appTextTheme().subtitle);
    font.setFamilies(AppFonts::families());
    return font;
}

// One row of the tree for screen readers: a check box named by its label.
class PermissionRowAccessible final : public ActionablePaintedItemAccessible {
public:
    PermissionRowAccessible(PermissionTreeView* view, int row)
        : ActionablePaintedItemAccessible(view), view_(view), row_(row) {}

    // An interface may be held after the view is deleted or laid out with fewer rows. The QPointer
    // and the bounds check cover both, and the methods that read the row ask this first.
    bool isValid() const override { return view_ && row_ < int(view_->rows().size()); }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? view_->rows()[row_].label : QString();
    }
    QRect rect() const override {
        return isValid() ? onScreen(view_->rows()[row_].hitRect) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.checkable = true;
        state.checked = view_->rows()[row_].ticked;
        state.focusable = true;
        state.focused = view_->hasFocus() && view_->focusedRow() == row_;
        state.invisible = !view_->isVisible();
        state.disabled = !view_->isEnabled();
        return state;
    }
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override {
        if (isValid() && view_->isEnabled() && (name == pressAction() || name == toggleAction())) {
            view_->tapRow(row_);
        }
    }

private:
    QPointer<PermissionTreeView> view_;
    int row_;
};

class PermissionTreeAccessible final : public PaintedItemsAccessible {
public:
    explicit PermissionTreeAccessible(QWidget* widget)
        : PaintedItemsAccessible(widget, QAccessible::List) {}

    PermissionTreeView* view() const { return static_cast<PermissionTreeView*>(widget()); }

    int childCount() const override { return int(view()->rows().size()); }
    // Only the row under the point gets an interface (a tree can hold a thousand rows).
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = view()->mapFromGlobal(QPoint(x, y));
        const auto& rows = view()->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].hitRect.contains(local)) {
                return child(int(i));
            }
        }
        return nullptr;
    }
    // The rows were laid out anew: their interfaces describe rows that are gone.
    void forgetRows() { forgetItems(); }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new PermissionRowAccessible(view(), slot);
    }
};

QAccessibleInterface* permissionTreeAccessibleFactory(const QString& className, QObject* object) {
    // Qt asks the factories with the object's class name and, if none answers, with its base
    // classes' names. The text has to match the class name exactly, and the cast in view() relies
    // on this check.
    if (className == QLatin1String("PermissionTreeView") && object && object->isWidgetType()) {
        return new PermissionTreeAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

PermissionTreeView::PermissionTreeView(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(permissionTreeAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("permissionTree"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PermissionTreeView::setCatalogue(const QList<PermissionGroup>& catalogue,
                                      const QString& allLabel) {
    catalogue_ = catalogue;
    allLabel_ = allLabel;
    // Both are indexes into the rows about to be replaced, so they would point at unrelated rows.
    // relayout() does not reset them, since a font change keeps the same rows in the same order.
    // New rows start clear, so applyTicks() has to follow.
    pressedRow_ = -1;
    focused_ = -1;
    relayout();
}

void PermissionTreeView::relayout() {
    // Asking for the interface would create one, so this is done only while accessibility is in
    // use.
    if (QAccessible::isActive()) {
        if (auto* tree = dynamic_cast<PermissionTreeAccessible*>(
                QAccessible::queryAccessibleInterface(this))) {
            tree->forgetRows();
        }
    }
    rows_.clear();
    rowByKey_.clear();
    separators_.clear();
    headings_.clear();
    const QFontMetrics metrics(font());
    const QFontMetrics headingMetrics(permissionTreeHeadingFont(font()));
    int right = 0;
    const auto addRow = [&](Row row, int x, int y, const QString& key) {
        const int width =
            kPermissionTreeBox + kPermissionTreeLabelGap + metrics.horizontalAdvance(row.label);
        row.hitRect = QRect(x, y, width, kPermissionTreeRowHeight);
        right = std::max(right, row.hitRect.right());
        // The key is entered before the push, while the list's size still equals the index the row
        // will get, and row.kind is read before the row is moved from.
        rowByKey_.insert(permissionTreeKey(row.kind, key), int(rows_.size()));
        rows_.push_back(std::move(row));
    };
    // Each group has its heading on top, the "all" row below it at the left, and the sub-groups in
    // a right-hand column that starts level with that row. For one group with one sub-group of two
    // permissions: heading at 0, "all" and sub-group at 30, permissions at 60 and 90, then 120
    // plus the gap of 8 ends the group at 128. A following group has its line at 136 and its
    // heading at 144.
    int y = 0;
    for (int g = 0; g < catalogue_.size(); ++g) {
        const PermissionGroup& group = catalogue_[g];
        if (g > 0) {
            separators_.append(y + kPermissionTreeGroupGap / 2);
            y += kPermissionTreeGroupGap;
        }
        headings_.append({group.name, QRect(0, y, headingMetrics.horizontalAdvance(group.name),
                                            kPermissionTreeHeadingHeight)});
        right = std::max(right, headings_.last().rect.right());
        y += kPermissionTreeHeadingHeight;
        addRow({Kind::group, g, -1, {}, allLabel_, {}, false}, kPermissionTreeAllX, y, group.name);
        int subY = y;
        for (int s = 0; s < group.subGroups.size(); ++s) {
            const PermissionSubGroup& sub = group.subGroups[s];
            addRow({Kind::subGroup, g, s, {}, sub.name, {}, false}, kPermissionTreeSubX, subY,
                   sub.name);
            subY += kPermissionTreeRowHeight;
            for (const PermissionItem& item : sub.permissions) {
                addRow({Kind::permission, g, s, item.id, item.name, {}, false},
                       kPermissionTreeSubX + kPermissionTreeItemIndent, subY, item.id);
                subY += kPermissionTreeRowHeight;
            }
            subY += kPermissionTreeSubGap;
        }
        // The taller column decides: in a first group without sub-groups, subY is still 30, but
        // the "all" row needs room, so y becomes 60.
        y = std::max(y + kPermissionTreeRowHeight, subY);
    }
    contentSize_ = QSize(right + 1, y);
    setFixedHeight(contentSize_.height());
    updateGeometry();
    update();
}

QSize PermissionTreeView::sizeHint() const {
    return contentSize_;
}

QSize PermissionTreeView::minimumSizeHint() const {
    // Lets a layout narrow the view to 250 pixels, where the sub-group column begins; the height
    // cannot shrink.
    return QSize(std::min(contentSize_.width(), kPermissionTreeSubX), contentSize_.height());
}

// Returns how many rows changed. Ticking the last clear permission of a sub-group, while another
// sub-group of the same group is incomplete, gives 2: the permission and its sub-group. Rows that
// keep their value cause no repaint and no event.
int PermissionTreeView::applyTicks(const RoleFormState& state) {
    // One pass over the permissions gives every sub-group's and group's count.
    QList<QList<int>> subTicked(catalogue_.size());
    QList<int> groupTicked(catalogue_.size(), 0);
    QList<int> groupTotal(catalogue_.size(), 0);
    for (int g = 0; g < catalogue_.size(); ++g) {
        subTicked[g].fill(0, catalogue_[g].subGroups.size());
        for (int s = 0; s < catalogue_[g].subGroups.size(); ++s) {
            for (const PermissionItem& item : catalogue_[g].subGroups[s].permissions) {
                const int on = state.isTicked(item.id) ? 1 : 0;
                subTicked[g][s] += on;
                groupTicked[g] += on;
                ++groupTotal[g];
            }
        }
    }
    int changed = 0;
    QRect dirty;
    const bool announce = QAccessible::isActive();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        bool value = false;
        switch (row.kind) {
        case Kind::permission:
            value = state.isTicked(row.permissionId);
            break;
        case Kind::subGroup: {
            const auto size = catalogue_[row.group].subGroups[row.subGroup].permissions.size();
            // The box is ticked only when all its permissions are: 2 of 3 leaves it clear. The
            // size check is for an empty sub-group, where 0 == 0 would otherwise show a tick.
            value = size > 0 && subTicked[row.group][row.subGroup] == size;
            break;
        }
        case Kind::group:
            value = groupTotal[row.group] > 0 && groupTicked[row.group] == groupTotal[row.group];
            break;
        }
        if (row.ticked == value) {
            continue;
        }
        row.ticked = value;
        ++changed;
        dirty = dirty.united(rowPaintRect(int(i)));
        if (announce) {
            // The event names which state bits changed, not their new value; a reader gets that
            // from state(), so row.ticked has to be written first.
            QAccessible::State checked;
            checked.checked = true;
            if (QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(this)) {
                if (QAccessibleInterface* child = tree->child(int(i))) {
                    QAccessibleStateChangeEvent event(child, checked);
                    QAccessible::updateAccessibility(&event);
                }
            }
        }
    }
    if (!dirty.isEmpty()) {
        // One region: Qt clips the paint to it and the rows outside it are skipped.
        update(dirty);
    }
    return changed;
}

// Gives -1 for an unknown key. The key is the one relayout() used: the name for a group or
// sub-group, the id for a permission. If two rows share a kind and key, the later one is found.
int PermissionTreeView::rowOf(Kind kind, const QString& key) const {
    return rowByKey_.value(permissionTreeKey(kind, key), -1);
}

// Entry point for mouse, keyboard and accessibility alike. An index outside the rows or an unset
// callback does nothing. Groups and sub-groups are reported by their position in the catalogue,
// permissions by id.
void PermissionTreeView::tapRow(int index) {
    if (index < 0 || index >= int(rows_.size())) {
        return;
    }
    // The callbacks may rebuild the form; copy what they need first.
    const Row row = rows_[index];
    switch (row.kind) {
    case Kind::group:
        if (onGroupTapped) {
            onGroupTapped(row.group);
        }
        break;
    case Kind::subGroup:
        if (onSubGroupTapped) {
            onSubGroupTapped(row.group, row.subGroup);
        }
        break;
    case Kind::permission:
        if (onPermissionTapped) {
            onPermissionTapped(row.permissionId);
        }
        break;
    }
}

// Used both to ask for repaints and to skip rows while painting, so the two agree and no trace of
// the ring is left behind. The index must be valid.
QRect PermissionTreeView::rowPaintRect(int row) const {
    // The focus ring is drawn a little outside the row.
    return rows_[row].hitRect.adjusted(-3, -1, 3, 1);
}

int PermissionTreeView::rowAt(const QPoint& point) const {
    // Rows are laid out top to bottom within each group; a scan of a thousand rectangles is
    // far cheaper than a click.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].hitRect.contains(point)) {
            return int(i);
        }
    }
    return -1;
}

void PermissionTreeView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor text = theme.colorScheme.onSurface;
    const QColor outline = theme.colorScheme.outline();
    const QColor active = QColor::fromRgba(kBrandColor);
    const QRect clip = event->rect();

    painter.setPen(QPen(theme.colorScheme.outlineVariant(), 1));
    for (int y : separators_) {
        if (y >= clip.top() - 1 && y <= clip.bottom() + 1) {
            painter.drawLine(QPoint(0, y), QPoint(width(), y));
        }
    }
    painter.setFont(permissionTreeHeadingFont(font()));
    painter.setPen(text);
    for (const Heading& heading : headings_) {
        if (heading.rect.intersects(clip)) {
            painter.drawText(heading.rect, Qt::AlignLeft | Qt::AlignVCenter, heading.text);
        }
    }
    painter.setFont(font());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (!rowPaintRect(int(i)).intersects(clip)) {
            continue;
        }
        // A clear box and its label are dimmed, as the form's other boxes are.
        painter.setOpacity(row.ticked ? 1.0 : 0.5);
        const QRectF box(row.hitRect.left(),
                         row.hitRect.top() + (row.hitRect.height() - kPermissionTreeBox) / 2.0,
                         kPermissionTreeBox, kPermissionTreeBox);
        CommonCheckBox::paintMark(painter, box, row.ticked, active, outline);
        painter.setPen(text);
        const QRect label =
            row.hitRect.adjusted(kPermissionTreeBox + kPermissionTreeLabelGap, 0, 0, 0);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, row.label);
        // Back to full opacity before the ring, so that focus on a clear row is not dimmed.
        painter.setOpacity(1.0);
        if (hasFocus() && int(i) == focused_) {
            painter.setPen(QPen(active, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            // The half-pixel inset keeps the one-pixel stroke inside the rectangle that gets
            // repainted.
            painter.drawRoundedRect(QRectF(rowPaintRect(int(i))).adjusted(0.5, 0.5, -0.5, -0.5), 4,
                                    4);
        }
    }
}

void PermissionTreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressedRow_ = rowAt(event->position().toPoint());
    if (pressedRow_ >= 0) {
        setFocusedRow(pressedRow_);
    }
    event->accept();
}

void PermissionTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int row = rowAt(event->position().toPoint());
    const int pressed = pressedRow_;
    // Cleared before the tap, since a callback may replace the catalogue while it runs. A press on
    // one row and a release on another does nothing.
    pressedRow_ = -1;
    event->accept();
    if (row >= 0 && row == pressed) {
        tapRow(row);
    }
}

void PermissionTreeView::keyPressEvent(QKeyEvent* event) {
    if (rows_.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        // With no focused row (-1), Down goes to 0 and Up is held at 0 too. Both stop at the ends
        // instead of wrapping.
        setFocusedRow(std::min(int(rows_.size()) - 1, focused_ + 1));
        break;
    case Qt::Key_Up:
        setFocusedRow(std::max(0, focused_ - 1));
        break;
    case Qt::Key_Home:
        setFocusedRow(0);
        break;
    case Qt::Key_End:
        setFocusedRow(int(rows_.size()) - 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focused_ >= 0) {
            tapRow(focused_);
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Takes -1 for none or the index of an existing row; the callers clamp it, as the bounds check
// covers only the old index. The old row is repainted to erase the ring, the new one to draw it.
void PermissionTreeView::setFocusedRow(int row) {
    if (row == focused_) {
        return;
    }
    if (focused_ >= 0 && focused_ < int(rows_.size())) {
        update(rowPaintRect(focused_));
    }
    focused_ = row;
    if (focused_ >= 0) {
        update(rowPaintRect(focused_));
        if (QAccessible::isActive()) {
            if (QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(this)) {
                if (QAccessibleInterface* child = tree->child(focused_)) {
                    QAccessibleEvent focusEvent(child, QAccessible::Focus);
                    QAccessible::updateAccessibility(&focusEvent);
                }
            }
        }
    }
}

void PermissionTreeView::focusInEvent(QFocusEvent* event) {
    // A click gives the focus before the press event arrives, so starting at row 0 would make the
    // focus jump; mousePressEvent() picks the row instead.
    if (focused_ < 0 && !rows_.empty() && event->reason() != Qt::MouseFocusReason) {
        setFocusedRow(0);
    } else if (focused_ >= 0) {
        update(rowPaintRect(focused_));
    }
    QWidget::focusInEvent(event);
}

// focused_ is kept, so returning by keyboard goes on from the same row; only the ring is erased.
void PermissionTreeView::focusOutEvent(QFocusEvent* event) {
    if (focused_ >= 0) {
        update(rowPaintRect(focused_));
    }
    QWidget::focusOutEvent(event);
}

void PermissionTreeView::changeEvent(QEvent* event) {
    // Row and heading widths are measured from the font, so without a new layout the hit areas
    // would no longer match the text.
    if (event->type() == QEvent::FontChange) {
        relayout();
    }
    QWidget::changeEvent(event);
}
