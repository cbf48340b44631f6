/*
 * Describes the call feature's widgets to assistive technology through QAccessible. A factory
 * picks an interface by class name, and for generic widgets also by object name. Some interfaces
 * wrap a real widget, two present a list view's rows as its children, and the history's rows and
 * discs, which are painted and have no widget, are computed from a view and a slot number. The
 * interfaces keep no copy of names or states: each query reads the live widget or model, and a
 * press is handed back to the widget or list it belongs to. The installer at the end registers the
 * factory and has to run before these descriptions can be found.
 */
#include "features/call/presentation/widgets/call_accessible.h"

#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/accessibility/painted_item_accessible.h"
#include "features/call/presentation/widgets/call_direction_line.h"
#include "features/call/presentation/widgets/call_history_column.h"
#include "features/call/presentation/widgets/call_log_list_model.h"
#include "features/call/presentation/widgets/call_log_tile.h"
#include "features/call/presentation/widgets/call_pad_button.h"
#include "features/call/presentation/widgets/call_window.h"
#include "features/call/presentation/widgets/phone_contact_book_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "utils/format/util_date_time_parser.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPointer>

namespace {

using TilePart = CallLogTile::Part;

// A round control of the floating window.
class ControlDiscAccessible final : public QAccessibleWidget {
public:
    explicit ControlDiscAccessible(ControlDisc* disc)
        : QAccessibleWidget(disc, QAccessible::Button) {}

    // The cast holds because the constructor accepts nothing but a ControlDisc and widget()
    // returns that same object.
    ControlDisc* disc() const { return static_cast<ControlDisc*>(widget()); }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return disc()->accessibleName();
        }
        return QAccessibleWidget::text(kind);
    }
    // A disc without an action is reported as disabled and not focusable, whatever the widget's
    // own enabled flag says. The checked states are set just for discs that toggle, so that a
    // plain button is not read out as an unchecked switch.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = disc()->hasAction();
        state.disabled = !disc()->hasAction();
        if (disc()->toggles()) {
            state.checkable = true;
            state.checked = disc()->isActive();
            state.pressed = disc()->isActive();
        }
        return state;
    }
    QStringList actionNames() const override {
        return disc()->hasAction() ? QStringList{pressAction()} : QStringList();
    }
    // The press goes through the disc's own click(), so the action takes the disc's path and the
    // next state() query reads the outcome from the disc.
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            disc()->click();
        }
    }
};

// A pad button (a dial key, a control tile) as one button without children: the box is
// what the tree shows, so a key's siblings are the other keys. Its tappable face (`face`,
// the widget that takes the keyboard) reads the same, for the focus events that name it.
class CallPadAccessible final : public QAccessibleWidget {
public:
    // `object` is the widget being described, `pad` the button that answers for it. For the box
    // both are the same object; for the face, `pad` is its parent and is null if that parent is
    // not a CallPadButton, which is why the methods test pad_ before using it.
    CallPadAccessible(QWidget* object, CallPadButton* pad)
        : QAccessibleWidget(object, QAccessible::Button), pad_(pad) {}

    QAccessibleInterface* parent() const override {
        if (widget() != pad_ && pad_) {
            return QAccessible::queryAccessibleInterface(pad_.data());
        }
        return QAccessibleWidget::parent();
    }
    // The five overrides from here on belong together: a count of zero has to agree with every way
    // of looking up a child, or a reader could still reach the face below the box and announce the
    // key twice.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !pad_) {
            return QAccessibleWidget::text(kind);
        }
        // The first name that is not empty wins: the face's accessible name, the pad's, the text
        // shown on the face, then the tooltip. Both the box and the face go through pad_, so they
        // give the same answer.
        QString name = pad_->well()->accessibleName();
        if (name.isEmpty()) {
            name = pad_->accessibleName();
        }
        if (name.isEmpty()) {
            name = accessible_controls::shownText(pad_->well());
        }
        if (name.isEmpty()) {
            name = pad_->toolTip();
        }
        return name;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (!pad_) {
            return state;
        }
        state.focusable = pad_->reacts();
        // Focus is read from the face even when the box is described, because the face is the
        // widget that holds the keyboard.
        state.focused = pad_->well()->hasFocus();
        state.disabled = !pad_->reacts();
        // The test asks whether the pad is a switch at all, the dereference whether it is on. A
        // switch that is off therefore still reports checkable, with checked false.
        if (pad_->switchState()) {
            state.checkable = true;
            state.checked = *pad_->switchState();
            state.pressed = *pad_->switchState();
        }
        return state;
    }
    QStringList actionNames() const override {
        return pad_ && pad_->reacts() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override {
        // reacts() is asked again here because the pad may have changed since the client read the
        // action names.
        if (name == pressAction() && pad_ && pad_->reacts()) {
            pad_->press();
        }
    }

private:
    // Becomes null when the pad is destroyed; the interface then falls back to the plain widget
    // answers and offers no action.
    QPointer<CallPadButton> pad_;
};

// A row of the call window's more menu.
class MoreMenuRowAccessible final : public QAccessibleWidget {
public:
    explicit MoreMenuRowAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::MenuItem) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? widget()->accessibleName()
                                         : QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && widget()->isEnabled()) {
            // The row is handled as a plain QWidget with no click to call, so the press is
            // delivered as a Space key and relies on the row's own key handling. sendEvent runs
            // the handler before it returns, which is what allows the event to live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(widget(), &press);
        }
    }
};

// The contact book's list: its rows, not the model's empty cells.
class ContactListAccessible final : public QAccessibleWidget {
public:
    explicit ContactListAccessible(QListView* view) : QAccessibleWidget(view, QAccessible::List) {}

    QListView* view() const { return static_cast<QListView*>(widget()); }
    // Finds the row widget inside the cell set for this index. The result is null for an index out
    // of range, for a cell without a widget and for a cell that holds no contact row, so callers
    // have to check it.
    PhoneContactRow* row(int index) const {
        QAbstractItemModel* model = view()->model();
        if (!model || index < 0 || index >= model->rowCount()) {
            return nullptr;
        }
        QWidget* cell = view()->indexWidget(model->index(index, 0));
        return cell ? cell->findChild<PhoneContactRow*>() : nullptr;
    }
    // Counts model rows, not row widgets, so child() can return null for an index below this
    // count. Indexes stay equal to model rows, which focusChild() relies on.
    int childCount() const override { return view()->model() ? view()->model()->rowCount() : 0; }
    QAccessibleInterface* child(int index) const override {
        PhoneContactRow* found = row(index);
        return found ? QAccessible::queryAccessibleInterface(found) : nullptr;
    }
    // Compares the described objects, not the interface pointers, and returns the model row, or -1
    // when the child is not one of the rows.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (child && child->object() == row(i)) {
                return i;
            }
        }
        return -1;
    }
    // The keyboard focus stays on the view while the current index moves, so the focused child is
    // the current row, and there is none while the view lacks focus.
    QAccessibleInterface* focusChild() const override {
        if (!view()->hasFocus() || !view()->currentIndex().isValid()) {
            return nullptr;
        }
        return child(view()->currentIndex().row());
    }
    // The point and each item's rect() are both in screen coordinates, so they compare without
    // conversion. Rows without a widget are skipped.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* item = child(i);
            if (item && item->rect().contains(x, y)) {
                return item;
            }
        }
        return nullptr;
    }
};

// One contact: a list item named by the member and their line, around its discs.
class ContactRowAccessible final : public QAccessibleWidget {
public:
    explicit ContactRowAccessible(PhoneContactRow* row)
        : QAccessibleWidget(row, QAccessible::ListItem) {}

    PhoneContactRow* row() const { return static_cast<PhoneContactRow*>(widget()); }
    // The list is not the direct parent: the row sits in a cell, and the cell in the view's
    // viewport. Hence the walk up to the nearest QListView.
    QListView* view() const {
        for (QWidget* up = widget()->parentWidget(); up; up = up->parentWidget()) {
            if (auto* list = qobject_cast<QListView*>(up)) {
                return list;
            }
        }
        return nullptr;
    }
    // Names the list as parent, skipping the cell and viewport, so that going up from a row
    // matches going down through the list's child(). A row outside a list keeps the default
    // parent.
    QAccessibleInterface* parent() const override {
        QListView* list = view();
        return list ? QAccessible::queryAccessibleInterface(list) : QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return row()->accessibleLabel();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isCurrent();
        state.focusable = true;
        // The row counts as focused when it is current and the view has the keyboard, the same
        // condition by which the list picks its focus child.
        state.focused = row()->isCurrent() && view() && view()->hasFocus();
        state.expandable = true;
        // Expanded and collapsed are separate flags, so both are set and kept opposite.
        state.expanded = row()->isExpanded();
        state.collapsed = !row()->isExpanded();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            row()->toggleExpanded();
        }
    }
};

// Returns the nearest CallHistoryList above the view, or null if there is none. The search starts
// at the parent, so the view itself is never the answer.
CallHistoryList* historyListOf(const QWidget* view) {
    for (QWidget* up = view->parentWidget(); up; up = up->parentWidget()) {
        if (auto* list = qobject_cast<CallHistoryList*>(up)) {
            return list;
        }
    }
    return nullptr;
}

// The slots of one painted history row: the row, then its discs.
constexpr TilePart kHistorySlots[] = {TilePart::row, TilePart::call, TilePart::chat,
                                      TilePart::video};
// Children are numbered row by row with four slots each: slot 6 is row 6 / 4 = 1 and index 6 % 4 =
// 2, the chat disc of the second row. Changing the slots above shifts this numbering for the items
// and the list alike.
constexpr int kHistorySlotCount = int(std::size(kHistorySlots));

// A painted history row (a list item) or one of its discs (a button).
class HistoryItemAccessible final : public ActionablePaintedItemAccessible {
public:
    HistoryItemAccessible(QListView* view, int slot)
        : ActionablePaintedItemAccessible(view), view_(view), row_(slot / kHistorySlotCount),
          part_(kHistorySlots[slot % kHistorySlotCount]) {}

    CallHistoryList* list() const { return view_ ? historyListOf(view_) : nullptr; }
    // An item can outlast its row. The one for row 5 turns invalid once the model has 5 rows or
    // fewer, and also when the view is gone, since list() is then null.
    bool isValid() const override {
        CallHistoryList* shown = list();
        return shown && row_ < shown->model()->rowCount();
    }
    QString text(QAccessible::Text kind) const override {
        if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Description)) {
            return {};
        }
        CallHistoryList* shown = list();
        const CallLogEntry& entry = shown->model()->entryAt(row_);
        const AppLocalizations& texts = AppLocalizations::orEnglish(view_);
        // The fallback is applied before the parts are told apart, so a disc's name also contains
        // the words for an unknown caller instead of a gap.
        QString name = shown->tile()->nameOf(entry);
        if (name.isEmpty()) {
            name = texts.unknown_caller();
        }
        if (kind == QAccessible::Name && part_ == TilePart::row) {
            return name;
        }
        // Discs have a name but no description; from here on only the row's description is left.
        if (part_ != TilePart::row) {
            return kind == QAccessible::Name ? discName(texts, name) : QString();
        }
        // The rest of the row: the direction line, the day and time.
        QStringList parts{CallDirectionLine::lookOf(entry, texts, view_).text};
        if (entry.hasStart()) {
            parts << UtilDateTimeParser::formatDateShort(entry.startedAt)
                  << UtilDateTimeParser::formatClockTimePaddedAmPm(entry.startedAt);
        }
        // Empty parts are dropped before joining, as they would leave a stray comma: an empty
        // first part followed by two filled ones gives two texts and one separator.
        parts.removeAll(QString());
        return parts.join(QStringLiteral(", "));
    }
    QString discName(const AppLocalizations& texts, const QString& name) const {
        switch (part_) {
        case TilePart::call:
            return texts.callTexts().call_contact_name(name);
        case TilePart::chat:
            return texts.callTexts().call_chat_name(name);
        case TilePart::video:
            return texts.callTexts().call_video_call_name(name);
        default:
            return {};
        }
    }
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        CallHistoryList* shown = list();
        const QRect row = shown->rowRect(row_);
        const QRect box =
            part_ == TilePart::row
                ? row
                : shown->tile()->partRect(row, part_, shown->tile()->showsChevron(row_));
        // The boxes are measured within the viewport, so it is the viewport, not the view, from
        // which they are moved to the screen.
        return onScreen(box, view_->viewport());
    }
    QAccessible::Role role() const override {
        return part_ == TilePart::row ? QAccessible::ListItem : QAccessible::Button;
    }
    QAccessible::State state() const override {
        // Starts from a blank state because there is no widget to take defaults from. An invalid
        // item returns early, as the lines below need the list and its entry.
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect visible = view_->viewport()->rect();
        state.invisible = !view_->isVisible();
        // Judged by the whole row, so a disc is offscreen exactly when its row is.
        state.offscreen = !visible.intersects(list()->rowRect(row_));
        state.disabled = !enabled();
        state.focusable = enabled();
        // Row and part must both match the list's keyboard position, so a row is not focused while
        // one of its discs is.
        state.focused =
            view_->hasFocus() && list()->keyboardRow() == row_ && list()->keyboardPart() == part_;
        if (part_ == TilePart::row) {
            state.selectable = true;
            // Does not depend on focus: the keyboard row stays selected when the view loses the
            // keyboard.
            state.selected = list()->keyboardRow() == row_;
        }
        return state;
    }
    QStringList actionNames() const override {
        return enabled() ? QStringList{pressAction()} : QStringList();
    }

private:
    // A row can always be pressed. A disc follows the actions worked out from the entry, its
    // status and whether dialling is possible, so the same call or video disc can differ from row
    // to row.
    bool enabled() const {
        if (part_ == TilePart::row) {
            return true;
        }
        CallHistoryList* shown = list();
        const CallLogEntry& entry = shown->model()->entryAt(row_);
        const CallLogTile::Actions actions = CallLogTile::actionsOf(
            entry, shown->tile()->statusOf(entry), shown->tile()->context().canDial);
        return part_ == TilePart::call   ? actions.call
               : part_ == TilePart::chat ? actions.chat
                                         : actions.video;
    }
    // Passes the row and part to the list's callback, the part as an int. Nothing happens when no
    // callback is set or the disc is disabled.
    void press() override {
        CallHistoryList* shown = list();
        if (shown && shown->onActivate && enabled()) {
            shown->onActivate(row_, int(part_));
        }
    }

    // Turns null with the view, after which list() is null and the item reports itself invalid.
    QPointer<QListView> view_;
    int row_;
    TilePart part_;
};

// The discs are direct children of the list, next to their rows and not below them, so one flat
// index reaches each painted item.
class HistoryListAccessible final : public PaintedItemsAccessible {
public:
    explicit HistoryListAccessible(QListView* view)
        : PaintedItemsAccessible(view, QAccessible::List) {}

    int childCount() const override {
        CallHistoryList* list = historyListOf(widget());
        // Three rows give 12 children. Disabled discs are counted too; leaving them out would
        // break the fixed step of four between rows.
        return list ? list->model()->rowCount() * kHistorySlotCount : 0;
    }
    // While a row or disc holds the keyboard, it is the one focused object, not the list.
    QAccessible::State state() const override {
        QAccessible::State state = PaintedItemsAccessible::state();
        CallHistoryList* list = historyListOf(widget());
        if (list && list->keyboardRow() >= 0 && list->keyboardRow() < list->model()->rowCount()) {
            state.focused = false;
        }
        return state;
    }
    QAccessibleInterface* focusChild() const override {
        CallHistoryList* list = historyListOf(widget());
        if (!list || !widget()->hasFocus() || list->keyboardRow() < 0 ||
            list->keyboardRow() >= list->model()->rowCount()) {
            return nullptr;
        }
        // Turns the keyboard position back into a child index: row 2 with the chat disc is 2 * 4 +
        // 2 = 10. A part that has no slot gives no focus child.
        for (int part = 0; part < kHistorySlotCount; ++part) {
            if (kHistorySlots[part] == list->keyboardPart()) {
                return child(list->keyboardRow() * kHistorySlotCount + part);
            }
        }
        return nullptr;
    }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new HistoryItemAccessible(static_cast<QListView*>(widget()), slot);
    }
};

// QAccessible asks with the object's class name first and then with those of its base classes,
// until a factory answers. Null therefore means "not mine" and leaves the object to other
// factories. The casts rest on the name match: an object that reports the name is of that class or
// derived from it.
QAccessibleInterface* callFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("ControlDisc")) {
        return new ControlDiscAccessible(static_cast<ControlDisc*>(object));
    }
    if (className == QLatin1String("CallPadButton")) {
        return new CallPadAccessible(static_cast<QWidget*>(object),
                                     static_cast<CallPadButton*>(object));
    }
    if (className == QLatin1String("CallPadWell")) {
        // The face has no link of its own here, so its pad is taken from the parent widget; the
        // checked cast gives null if the parent is something else.
        return new CallPadAccessible(
            static_cast<QWidget*>(object),
            qobject_cast<CallPadButton*>(static_cast<QWidget*>(object)->parentWidget()));
    }
    if (className == QLatin1String("PhoneContactRow")) {
        return new ContactRowAccessible(static_cast<PhoneContactRow*>(object));
    }
    // Since the lookup climbs through base classes, "QWidget" can come up for widgets of many
    // kinds. The object name is what singles out the menu rows, so renaming them would drop this
    // description.
    if (className == QLatin1String("QWidget") &&
        object->objectName() == QLatin1String("callMoreRow")) {
        return new MoreMenuRowAccessible(static_cast<QWidget*>(object));
    }
    // Both lists are told apart by object name alone; a list view with another name falls through
    // to the null below.
    if (className == QLatin1String("QListView")) {
        if (object->objectName() == QLatin1String("phoneContactList")) {
            return new ContactListAccessible(static_cast<QListView*>(object));
        }
        if (object->objectName() == QLatin1String("callHistoryRows")) {
            return new HistoryListAccessible(static_cast<QListView*>(object));
        }
    }
    return nullptr;
}

} // namespace

void installCallAccessible() {
    // The static's initialiser runs on the first call only, so calling this function again
    // registers nothing twice. The value itself is not needed.
    static const bool installed = [] {
        // Asked before the general descriptions (last installed first), which describe
        // every other list view.
        accessible_controls::install();
        QAccessible::installFactory(callFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
