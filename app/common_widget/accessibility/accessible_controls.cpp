/*
 * Tells Qt's accessibility layer how to read controls that paint themselves. Qt calls the factory
 * with a widget's class name, then with the names of its base classes, until a call returns a
 * description. Single controls get an interface around the real widget, while a painted tab strip
 * or table gets a parent interface that makes items for its tabs or cells from slot numbers.
 * Names, states and positions are read from the live widget when a reader asks, through shared
 * helpers for naming and visibility. The factory has to be installed before widgets are first
 * described.
 */
#include "common_widget/accessibility/accessible_controls.h"

#include "common_widget/accessibility/item_view_accessible.h"
#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_radio_base.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/table_rows_model.h"
#include "l10n/app_localizations.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace {

// The classes (or a base of theirs) that paint a tappable control themselves.
const QHash<QString, QAccessible::Role>& controlRoles() {
    // Keys are class names as the meta-object spells them, namespace included, so a class renamed
    // elsewhere must be renamed here too or it loses its role. A subclass without an entry of its
    // own is matched when Qt asks again with its base class's name.
    static const QHash<QString, QAccessible::Role> roles = {
        // Paints its text itself, or shows a child of labels instead of a text.
        {QStringLiteral("CommonButton"), QAccessible::Button},
        {QStringLiteral("CommonOutlinedButton"), QAccessible::Button},
        {QStringLiteral("CommonFloatingActionButton"), QAccessible::Button},
        {QStringLiteral("InkIconButton"), QAccessible::Button},
        {QStringLiteral("CommonInkWell"), QAccessible::Button},
        {QStringLiteral("CompanyPill"), QAccessible::Button},
        {QStringLiteral("SidebarCoreMemoryPin"), QAccessible::Button},
        {QStringLiteral("SidebarLogoHeader"), QAccessible::Button},
        {QStringLiteral("NavigationItem"), QAccessible::PageTab},
        {QStringLiteral("HoverableTableIcon"), QAccessible::Button},
        {QStringLiteral("CommonSelectTrigger"), QAccessible::ComboBox},
        {QStringLiteral("PickerField"), QAccessible::ComboBox},
        {QStringLiteral("CommonPopupMenuButtonBase"), QAccessible::ButtonMenu},
        {QStringLiteral("CommonPopupMenuItem"), QAccessible::MenuItem},
        {QStringLiteral("CommonSplitOutlinedButton"), QAccessible::Button},
        {QStringLiteral("CheckUpdateVersionWidget"), QAccessible::Button},
        {QStringLiteral("CommonColorPicker"), QAccessible::Button},
        {QStringLiteral("ComposerImageTile"), QAccessible::Button},
        {QStringLiteral("ComposerAddTile"), QAccessible::Button},
        {QStringLiteral("EmojiCategoryTab"), QAccessible::PageTab},
        {QStringLiteral("MemberPickerTrigger"), QAccessible::ComboBox},
        {QStringLiteral("StorageActionButton"), QAccessible::Button},
        {QStringLiteral("StorageMemberTypeTab"), QAccessible::PageTab},
        {QStringLiteral("AiBehaviorTab"), QAccessible::PageTab},
        {QStringLiteral("SheetTab"), QAccessible::PageTab},
        {QStringLiteral("PbxTabMenuItem"), QAccessible::PageTab},
        {QStringLiteral("TypeAheadSuggestionRow"), QAccessible::MenuItem},
        {QStringLiteral("QuillBodyPlaceholderTap"), QAccessible::Button},
        {QStringLiteral("LinkCopyMenuItemBody"), QAccessible::MenuItem},
        {QStringLiteral("MessageSearchResultRow"), QAccessible::Button},
        {QStringLiteral("MessageTickBadge"), QAccessible::Button},
        {QStringLiteral("BehaviorChip"), QAccessible::Button},
        {QStringLiteral("CircleActionButton"), QAccessible::Button},
        {QStringLiteral("SecretPill"), QAccessible::Button},
        {QStringLiteral("ask::ScanTypeChip"), QAccessible::ComboBox},
        {QStringLiteral("ask::ModelMenuTapBox"), QAccessible::Button},
        {QStringLiteral("ask::ModelMenuRow"), QAccessible::MenuItem},
    };
    return roles;
}

QString plainText(const QLabel* label) {
    QString text = label->text();
    // Tags are stripped only where Qt would render them; otherwise a plain text holding angle
    // brackets would lose what stands between them. Runs of white space collapse to one space, so
    // a label broken over two lines reads as one.
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        text.remove(tags);
    }
    return text.simplified();
}

// The icon a bare icon button shows: its own, else the picture inside an ink well.
QString iconPathOf(const QWidget* w) {
    if (const auto* button = qobject_cast<const InkIconButton*>(w)) {
        return button->iconPath();
    }
    // Only a CommonSvg set as the well's child counts. Other content yields an empty path, for
    // which iconName() returns an empty name.
    if (const auto* well = qobject_cast<const CommonInkWell*>(w)) {
        if (const auto* svg = qobject_cast<const CommonSvg*>(well->child())) {
            return svg->iconPath();
        }
    }
    return {};
}

// The state Qt gives a widget, told right: a widget whose focus proxy holds the focus is
// not focused itself (only the focus widget is), and one that cannot be seen is not shown.
QAccessible::State correctedState(const QWidget* w, QAccessible::State state) {
    // QWidget::hasFocus() follows focus proxies, so a control and its proxy could both claim the
    // focus. Comparing with the application's focus widget leaves one of them.
    if (state.focused && QApplication::focusWidget() != w) {
        state.focused = false;
    }
    if (accessible_controls::hiddenFromView(w)) {
        state.invisible = true;
        state.focused = false;
    }
    return state;
}

// What the focusable common control `w` is called: its accessible name, its text, the
// labels it shows, its tooltip, else the name of the icon it shows.
QString controlName(const QWidget* w) {
    // The first source that is not empty wins. Without an accessible name or button text, a
    // control showing the label "Send" with the tooltip "Send now" is called "Send", and the
    // tooltip is left over for the description.
    QString name = w->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && name.isEmpty()) {
        name = button->text();
    }
    if (name.isEmpty()) {
        name = accessible_controls::shownText(w);
    }
    if (name.isEmpty()) {
        name = w->toolTip();
    }
    if (name.isEmpty()) {
        name = accessible_controls::iconName(iconPathOf(w), w);
    }
    return name;
}

// Describes a control whose whole area is one tap target. The role comes from the factory, the
// name from controlName(), and Press is turned into mouse events, so the widget's own handlers run
// as they do for a real click.
class TappableControlAccessible : public QAccessibleWidget {
public:
    TappableControlAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        const QWidget* w = widget();
        if (kind == QAccessible::Name) {
            return controlName(w);
        }
        // The tooltip serves as the description unless it already served as the name, which would
        // make a reader say it twice. An explicit accessible description is left to the base
        // class.
        if (kind == QAccessible::Description && w->accessibleDescription().isEmpty() &&
            w->toolTip() != text(QAccessible::Name)) {
            return w->toolTip();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = widget()->focusPolicy() != Qt::NoFocus;
        // A tab drawn by a checkable button reads as selected while it is the shown one.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget());
            button && button->isCheckable()) {
            state.checkable = true;
            state.checked = button->isChecked();
            state.selected = button->isChecked();
        }
        return correctedState(widget(), state);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Press is withheld while the widget is disabled. Otherwise it goes first, ahead of what
        // Qt adds, such as setting the focus.
        if (widget()->isEnabled()) {
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // A click in the middle: every control here taps on press and release.
        QPointer<QWidget> target = widget();
        // The point is given in both widget and screen coordinates because handlers may read
        // either. For a control of 100 by 40 the local point is (50, 20).
        const QPointF local = QRectF(target->rect()).center();
        const QPointF global = target->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        // The press handler may delete the widget, for instance by closing the menu it sits in.
        // The QPointer is then null and there is nothing left to send a release to.
        if (!target) {
            return;
        }
        // As with a real release, the left button is named as the cause but no button is reported
        // as still held.
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }
};

// What the row a bare check box, radio or switch heads calls it: the row's accessible name,
// else the first label the row shows beside the control.
QString rowName(const QWidget* control) {
    // Only the direct parent is taken as the row. A top-level parent is refused, since the first
    // label of a whole window says nothing about this control.
    const QWidget* row = control->parentWidget();
    if (!row || row->isWindow()) {
        return {};
    }
    if (!row->accessibleName().isEmpty()) {
        return row->accessibleName();
    }
    const QList<QLabel*> labels = row->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        // isVisibleTo() asks whether the label would show if the row did, so the name stays the
        // same while the page is hidden. Labels inside the control are passed over because the
        // caller has already asked the control for its own text.
        if (label->isVisibleTo(row) && !control->isAncestorOf(label)) {
            if (QString text = plainText(label); !text.isEmpty()) {
                return text;
            }
        }
    }
    return {};
}

// The ink well of a check box or radio row, or the track of a switch: the focusable part
// of a control that reads as one, named by the control (its name, its label, its
// tooltip, else the row it heads) and checked as it is.
class CheckableControlAccessible final : public TappableControlAccessible {
public:
    // The interface belongs to the part, which supplies the rectangle, focus and press, while name
    // and value come from the control. The control is held by QPointer because it is not the
    // widget Qt ties this interface to.
    CheckableControlAccessible(QWidget* part, QWidget* control, QAccessible::Role role)
        : TappableControlAccessible(part, role), control_(control) {}

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !control_) {
            return TappableControlAccessible::text(kind);
        }
        QString name = control_->accessibleName();
        if (name.isEmpty()) {
            // A switch is asked for its own label, while a check box or radio is read through its
            // visible labels. The two tooltips come before the row, so a box with no text or
            // tooltip in a row labelled "Mute" is called "Mute".
            if (const auto* toggle = qobject_cast<const CommonSwitch*>(control_.data())) {
                name = toggle->shownLabel();
            } else {
                name = accessible_controls::shownText(control_);
            }
        }
        if (name.isEmpty()) {
            name = control_->toolTip();
        }
        if (name.isEmpty()) {
            name = widget()->toolTip();
        }
        if (name.isEmpty()) {
            name = rowName(control_);
        }
        return name;
    }

    QAccessible::State state() const override {
        QAccessible::State state = TappableControlAccessible::state();
        // Set after the base state, which knows checkable buttons only. The value is read from the
        // control at each query, so no copy has to be kept in step.
        state.checkable = true;
        if (const auto* box = qobject_cast<const CommonCheckBox*>(control_.data())) {
            state.checked = box->value();
        } else if (const auto* radio = qobject_cast<const CommonRadioBase*>(control_.data())) {
            state.checked = radio->isSelected();
        } else if (const auto* toggle = qobject_cast<const CommonSwitch*>(control_.data())) {
            state.checked = toggle->value();
            // A switch can be enabled as a widget and still refuse input; either reason marks it
            // disabled.
            state.disabled = state.disabled || !toggle->isInteractive();
        }
        return state;
    }

private:
    QPointer<QWidget> control_;
};

// Any other plain widget: as Qt describes it, with the state told right.
class PlainWidgetAccessible final : public QAccessibleWidget {
public:
    explicit PlainWidgetAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::State state() const override {
        return correctedState(widget(), QAccessibleWidget::state());
    }
};

// One painted tab of a CommonTabBar.
class TabBarTabAccessible final : public ActionablePaintedItemAccessible {
public:
    TabBarTabAccessible(CommonTabBar* bar, int index)
        : ActionablePaintedItemAccessible(bar), bar_(bar), index_(index) {}

    // A reader can hold this item after its tab is gone, so the index is compared with the current
    // labels: with 3 labels, index 3 is invalid.
    bool isValid() const override { return bar_ && index_ < bar_->labels().size(); }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? bar_->labels().at(index_) : QString();
    }
    QRect rect() const override {
        return isValid() ? onScreen(bar_->tabRect(index_).toAlignedRect()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = hostHidden();
        state.selectable = true;
        state.focusable = bar_->focusPolicy() != Qt::NoFocus;
        // Without a controller no tab counts as selected or focused, and press() does nothing.
        state.selected = bar_->controller() && bar_->controller()->index() == index_;
        // The strip passes its focus to the selected tab, which is what a reader announces.
        state.focused = state.selected && !state.invisible && bar_->hasFocus();
        return state;
    }

private:
    void press() override {
        if (bar_->controller()) {
            bar_->controller()->setIndex(index_);
        }
    }

    QPointer<CommonTabBar> bar_;
    int index_;
};

// The tab strip as a list of page tabs, each pressable.
class TabBarAccessible final : public PaintedItemsAccessible {
public:
    explicit TabBarAccessible(CommonTabBar* bar)
        : PaintedItemsAccessible(bar, QAccessible::PageTabList) {}

    // The cast holds because the constructor accepts nothing but a CommonTabBar.
    CommonTabBar* bar() const { return static_cast<CommonTabBar*>(widget()); }
    int childCount() const override { return int(bar()->labels().size()); }

    QAccessible::State state() const override {
        QAccessible::State state = correctedState(bar(), PaintedItemsAccessible::state());
        // The strip gives up the focus flag even when it has the keyboard: focusChild() leads to
        // the selected tab, which carries it. With two focused objects a reader could announce the
        // strip instead of the tab.
        state.focused = false;
        return state;
    }

    QAccessibleInterface* focusChild() const override {
        const TabController* controller = bar()->controller();
        if (!bar()->hasFocus() || !controller) {
            return nullptr;
        }
        return child(controller->index());
    }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new TabBarTabAccessible(bar(), slot);
    }
};

// A header cell or a painted cell of a PaintedTableView: the column's title, the cell's
// text (a cell of icon buttons reads as what they do, and offers each as an action).
class PaintedTableItemAccessible final : public ActionablePaintedItemAccessible {
public:
    PaintedTableItemAccessible(PaintedTableView* view, int row, int column)
        : ActionablePaintedItemAccessible(view), view_(view), row_(row), column_(column) {}

    bool isValid() const override {
        // Row -1 stands for the header. It passes the row test even when the table has no rows, as
        // -1 is below 0, so the headers of an empty table stay readable.
        return view_ && row_ < view_->rows()->rowCount() && column_ < view_->rows()->columnCount();
    }
    QAccessible::Role role() const override {
        return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QString text(QAccessible::Text kind) const override {
        if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Description)) {
            return {};
        }
        if (row_ < 0) {
            return kind == QAccessible::Name
                       ? view_->rows()
                             ->headerData(column_, Qt::Horizontal, Qt::DisplayRole)
                             .toString()
                       : QString();
        }
        // A cell's description says what its tooltip says (why a value is refused).
        return view_->rows()
            ->data(view_->rows()->index(row_, column_), kind == QAccessible::Name
                                                            ? Qt::AccessibleTextRole
                                                            : Qt::AccessibleDescriptionRole)
            .toString();
    }
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // Headers take their place from section positions within the header's viewport, which
        // already include horizontal scrolling. onScreen() must get the viewport the rectangle
        // belongs to, and that differs between headers and cells.
        if (row_ < 0) {
            const QHeaderView* header = view_->horizontalHeader();
            return onScreen(QRect(header->sectionViewportPosition(column_), 0,
                                  header->sectionSize(column_), header->height()),
                            header->viewport());
        }
        return onScreen(view_->visualRect(view_->rows()->index(row_, column_)), view_->viewport());
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QWidget* area = row_ < 0 ? view_->horizontalHeader()->viewport() : view_->viewport();
        // A header keeps an empty rectangle here, because only cells are tested against the
        // visible area. A header counts as invisible with its host or when the whole header row is
        // hidden.
        const QRect local =
            row_ < 0 ? QRect() : view_->visualRect(view_->rows()->index(row_, column_));
        // Hidden with its page, or scrolled out of the table.
        state.invisible = hostHidden() || (row_ >= 0 && !area->rect().intersects(local)) ||
                          (row_ < 0 && view_->horizontalHeader()->isHidden());
        if (row_ >= 0) {
            state.selectable = true;
            // Selection is by row, so the cells of the selected row all report it, while the focus
            // below goes to just one of them.
            state.selected = row_ == view_->selectedRow();
            // The table passes its focus to the selected row, read from its first cell.
            state.focused = state.selected && column_ == 0 && view_->hasFocus() && !state.invisible;
        }
        return state;
    }
    QStringList actionNames() const override {
        QStringList names;
        // A cell offers one action per icon: with the tooltips "Edit" and "Delete" a reader is
        // given those two names. doAction() builds the names in the same way, and the two must
        // stay alike or an offered action would find no match.
        for (const TableIconAction& action : actions()) {
            names << (action.tooltip.isEmpty() ? pressAction() : action.tooltip);
        }
        return names;
    }
    void doAction(const QString& name) override {
        const QList<TableIconAction> all = actions();
        for (const TableIconAction& action : all) {
            const QString named = action.tooltip.isEmpty() ? pressAction() : action.tooltip;
            // The first icon with this name that has a handler and is not loading wins. An unknown
            // name does nothing.
            if (named == name && !action.isLoading && action.onTap) {
                // A copy: the tap may rebuild the rows.
                const auto tap = action.onTap;
                tap();
                return;
            }
        }
    }

private:
    QList<TableIconAction> actions() const {
        // Headers and outdated positions have no actions, and neither does a position for which
        // the model gives no cell.
        if (!isValid() || row_ < 0) {
            return {};
        }
        const TableCell* cell = view_->rows()->cell(row_, column_);
        return cell ? cell->actions : QList<TableIconAction>();
    }

    QPointer<PaintedTableView> view_;
    int row_;
    int column_;
};

// The painted grid as screen readers see it: the column headers, then the cells row by
// row, one child each.
class PaintedTableAccessible final : public PaintedItemsAccessible {
public:
    // columns() reads the view through the base class, which is already constructed when this
    // member is initialised.
    explicit PaintedTableAccessible(PaintedTableView* view)
        : PaintedItemsAccessible(view, QAccessible::Table), laidOutColumns_(columns()) {}

    QAccessibleInterface* child(int index) const override {
        // Items read their row and column live; only a new column count moves the slots.
        if (columns() != laidOutColumns_) {
            // Existing items took their row and column from the old count: slot 9 is row 1, column
            // 1 with 4 columns, but row 0, column 4 with 5. Storing the new count means the items
            // are dropped once per change and not at each call.
            laidOutColumns_ = columns();
            const_cast<PaintedTableAccessible*>(this)->forgetItems();
        }
        return PaintedItemsAccessible::child(index);
    }

    PaintedTableView* view() const { return static_cast<PaintedTableView*>(widget()); }
    int columns() const { return view()->rows()->columnCount(); }
    // One header row plus the data rows: 4 columns and 10 rows give 44 children.
    int childCount() const override { return columns() * (1 + view()->rows()->rowCount()); }
    QAccessible::State state() const override {
        QAccessible::State state = correctedState(view(), PaintedItemsAccessible::state());
        // With a selected row the focus is reported by that row's first cell. Without one the
        // table keeps the flag, or nothing would hold the focus.
        if (state.focused && view()->selectedRow() >= 0) {
            state.focused = false;
        }
        return state;
    }
    QAccessibleInterface* focusChild() const override {
        const int row = view()->selectedRow();
        // This is the slot of the selected row's first cell. With 4 columns and row 2 it is 4 * (1
        // + 2) = 12, which createItem() turns back into row 2, column 0.
        return view()->hasFocus() && row >= 0 ? child(columns() * (1 + row)) : nullptr;
    }

protected:
    // Mutable because child() is const in Qt's interface but has to record the count its items
    // were made for.
    mutable int laidOutColumns_;

    QAccessibleInterface* createItem(int slot) const override {
        // The minimum of 1 guards the division when the model has no columns. With 4 columns, slot
        // 3 is a header (3 / 4 - 1 = -1) and slot 4 is the first cell of row 0.
        const int cols = std::max(1, columns());
        return new PaintedTableItemAccessible(view(), slot / cols - 1, slot % cols);
    }
};

QAccessibleInterface* controlFactory(const QString& className, QObject* object) {
    // Qt can ask about any QObject, while the casts below need a widget.
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    // Lists and standard tab bars are answered by their own factory, which returns null for other
    // class names and lets this one go on.
    if (QAccessibleInterface* view = item_view_accessible::create(className, object)) {
        return view;
    }
    // The name may be that of a base class, but the object then derives from it, so the static
    // cast holds.
    if (className == QLatin1String("CommonTabBar")) {
        return new TabBarAccessible(static_cast<CommonTabBar*>(object));
    }
    if (className == QLatin1String("PaintedTableView")) {
        return new PaintedTableAccessible(static_cast<PaintedTableView*>(object));
    }
    auto* widget = static_cast<QWidget*>(object);
    QWidget* parent = widget->parentWidget();
    // Must come before the role table, where CommonInkWell is a plain button: inside a check box
    // or radio the well stands for the whole control.
    if (className == QLatin1String("CommonInkWell") && parent) {
        if (auto* box = qobject_cast<CommonCheckBox*>(parent)) {
            return new CheckableControlAccessible(widget, box, QAccessible::CheckBox);
        }
        if (auto* radio = qobject_cast<CommonRadioBase*>(parent)) {
            return new CheckableControlAccessible(widget, radio, QAccessible::RadioButton);
        }
    }
    // Qt gets to this name after those of the more derived classes. A switch's track is recognised
    // by identity, so another plain widget under the switch is not taken for it. Windows return
    // null, which leaves them to Qt's own description.
    if (className == QLatin1String("QWidget")) {
        if (auto* toggle = qobject_cast<CommonSwitch*>(parent);
            toggle && toggle->track() == widget) {
            return new CheckableControlAccessible(widget, toggle, QAccessible::CheckBox);
        }
        return widget->isWindow() ? nullptr : new PlainWidgetAccessible(widget);
    }
    const auto role = controlRoles().constFind(className);
    // Null means not handled: Qt then tries other factories and after them the base class's name.
    if (role == controlRoles().constEnd()) {
        return nullptr;
    }
    return new TappableControlAccessible(widget, *role);
}

} // namespace

namespace accessible_controls {

void install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        // Qt asks the factory installed last first, so these descriptions come before its own for
        // the same class name.
        QAccessible::installFactory(controlFactory);
    }
}

QString shownText(const QWidget* widget) {
    QStringList parts;
    // The search covers the whole subtree, so texts in nested containers count as well. Visibility
    // is judged relative to the widget, so a control on a hidden page keeps its name.
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (const QWidget* child : children) {
        if (!child->isVisibleTo(widget)) {
            continue;
        }
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            text = plainText(label);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            text = button->text();
        }
        // Skipping empty texts avoids doubled spaces: "Save", an empty label and "Draft" give
        // "Save Draft".
        if (!text.isEmpty()) {
            parts << text;
        }
    }
    return parts.join(QLatin1Char(' '));
}

QString iconName(const QString& iconPath, const QWidget* context) {
    if (iconPath.isEmpty()) {
        return {};
    }
    // Drops the folder and the last suffix: "icons/copy_link.svg" gives "copy_link", which the
    // prefix test accepts. The tests are case-sensitive and run in order, so a name holding
    // "close" wins over later matches. "search" has to match in full, so "search_off" gets no
    // name.
    const QString icon = QFileInfo(iconPath).completeBaseName();
    const AppLocalizations& l10n = AppLocalizations::orEnglish(context);
    if (icon.contains(QLatin1String("cross")) || icon.contains(QLatin1String("close"))) {
        return l10n.close();
    }
    if (icon.contains(QLatin1String("chevron_left")) ||
        icon.contains(QLatin1String("arrow_back"))) {
        return l10n.go_back();
    }
    if (icon.startsWith(QLatin1String("copy"))) {
        return l10n.copy();
    }
    if (icon == QLatin1String("search")) {
        return l10n.search();
    }
    return {};
}

bool hiddenFromView(const QWidget* widget) {
    // A null widget counts as hidden. isVisible() is also false when an ancestor is hidden, so the
    // contents of a page not on show end here.
    if (!widget || !widget->isVisible()) {
        return true;
    }
    const QWidget* window = widget->window();
    bool scrolled = false;
    // Effects are checked up to and including the window, since a faded ancestor fades what it
    // contains. The climb stops there, so an effect on the widget that owns a dialog does not
    // count against the dialog.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Faded out to nothing: still laid out, but nobody sees it.
        if (const auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect());
            fade && fade->isEnabled() && fade->opacity() <= 0.01) {
            return true;
        }
        if (w == window) {
            break;
        }
        // The parent is tested, so a scroll area counts for what it contains but not for itself.
        scrolled = scrolled || qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    }
    if (scrolled) {
        // Content scrolled away is still there for a reader to reach.
        return false;
    }
    // Moved out of its window (pages kept aside for pictures or transitions).
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // Both rectangles are in window coordinates. A page 800 wide moved to x = -800 ends at -1 and
    // counts as hidden, while at x = -799 one column still shows. A widget without a size is not
    // judged by its place, as an empty rectangle intersects nothing.
    return !widget->size().isEmpty() && !inWindow.intersects(window->rect());
}

} // namespace accessible_controls
