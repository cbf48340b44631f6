/*
 * Describes pop-ups and painted widgets to screen readers. Qt hands an object's class name to the
 * factories here, which pick a description for it. Controls that open something share one base for
 * the open state and the press action, while lists, grids and strips with painted contents act as
 * containers that make a child object per slot. Those child objects hold a widget and a number,
 * read the widget's present state when asked and pass a press back to it. install() registers the
 * widget descriptions, the application's own is registered during static initialisation, and
 * notifyFocus() reports a moved keyboard position inside a container.
 */
#include "common_widget/dropdowns/popup_accessible.h"

#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_button_base.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/common_select_menu.h"
#include "common_widget/emoji/emoji_catalog.h"
#include "common_widget/emoji/emoji_grid_view.h"
#include "common_widget/emoji/emoji_picker_view.h"
#include "common_widget/overlays/hover_popover.h"
#include "common_widget/pickers/picker_field.h"
#include "common_widget/pickers/time_picker_dial.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"

#include <QAccessibleObject>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace {

// Pop-up windows that show: Qt's application object leaves every pop-up window out of its
// children (menu bars list their own), so a menu opened from a button was in no tree.
QList<QWidget*> shownPopups() {
    // Collected anew on each call, so nothing has to be updated when a pop-up opens or closes, but
    // two calls in a row may differ. The window type is compared for equality, which leaves out
    // tool tips and tool windows.
    QList<QWidget*> popups;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        // A combo box's list window is the combo box's own child already.
        if (w->windowType() == Qt::Popup && w->isVisible() &&
            !w->inherits("QComboBoxPrivateContainer")) {
            popups.append(w);
        }
    }
    return popups;
}

class ApplicationWithPopupsAccessible final : public QAccessibleApplication {
public:
    // The usual children are numbered first and the shown pop-ups after them. With two windows and
    // one open menu, childCount() is 3, child(2) is the menu and indexOfChild() gives 2 for it.
    // The three methods must keep this one order, or a reader moving through the tree would land
    // on the wrong element.
    int childCount() const override {
        return QAccessibleApplication::childCount() + int(shownPopups().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows) {
            return QAccessibleApplication::child(index);
        }
        // value() yields null past the end, for example when a pop-up closed after the count was
        // read, and Qt answers a null object with a null interface.
        return QAccessible::queryAccessibleInterface(shownPopups().value(index - windows));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || !child || !child->object()) {
            return index;
        }
        const int popup = int(shownPopups().indexOf(child->object()));
        return popup < 0 ? -1 : QAccessibleApplication::childCount() + popup;
    }
};

// A CommonPopupMenu: listed under the application while it shows, so its parent is the
// application too.
class PopupWindowAccessible final : public QAccessibleWidget {
public:
    explicit PopupWindowAccessible(QWidget* menu)
        : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(qApp);
    }
};

// A control that opens a pop-up: it says so, and whether the pop-up is open.
class PopupTriggerAccessible : public QAccessibleWidget {
public:
    PopupTriggerAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    // Starts from the usual widget state and adds the pop-up flags. isOpen() is asked on each
    // query, so it must answer from the widget's present state and change nothing.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = widget()->focusPolicy() != Qt::NoFocus;
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = isOpen();
        return state;
    }
    // The press action is put first in the list; a disabled control does not offer it.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled()) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& name) override {
        // The enabled check is repeated because a reader can send an action it learnt of before
        // the control was disabled. Other names go to the base class.
        if (name == pressAction() && widget()->isEnabled()) {
            press();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

protected:
    virtual bool isOpen() const = 0;
    virtual void press() = 0;
};

// The three-dots button of row menus.
class PopupMenuButtonAccessible final : public PopupTriggerAccessible {
public:
    explicit PopupMenuButtonAccessible(CommonPopupMenuButtonBase* button)
        : PopupTriggerAccessible(button, QAccessible::ButtonMenu) {}

    CommonPopupMenuButtonBase* button() const {
        return static_cast<CommonPopupMenuButtonBase*>(widget());
    }
    // An explicit accessible name wins, then the tool tip, then a translated general text, so the
    // button is not left nameless when neither is set.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty()) {
                name = widget()->toolTip();
            }
            return name.isEmpty() ? AppLocalizations::orEnglish(widget()).message_more_actions()
                                  : name;
        }
        return QAccessibleWidget::text(kind);
    }

protected:
    bool isOpen() const override { return button()->openMenu() != nullptr; }
    void press() override { button()->open(); }
};

// The select dropdown's field: named by what it shows (the chosen option, else the hint).
class SelectTriggerAccessible final : public PopupTriggerAccessible {
public:
    explicit SelectTriggerAccessible(QWidget* trigger)
        : PopupTriggerAccessible(trigger, QAccessible::ComboBox) {}

    // The anchored dropdown between them holds the trigger.
    CommonSelectDropdown* owner() const {
        // Climbs through however many parents lie in between. Null means the trigger sits outside
        // a dropdown; then text() falls back to the plain widget's, isOpen() is false and press()
        // does nothing.
        for (QWidget* up = widget()->parentWidget(); up; up = up->parentWidget()) {
            if (auto* dropdown = qobject_cast<CommonSelectDropdown*>(up)) {
                return dropdown;
            }
        }
        return nullptr;
    }
    // The hint comes before the shown text: with a hint of Status and Open chosen, the name is
    // Status and the value is Open. The shown text serves as the name when there is no hint, and
    // an accessible name set on the dropdown beats both.
    QString text(QAccessible::Text kind) const override {
        CommonSelectDropdown* dropdown = owner();
        if (dropdown && kind == QAccessible::Name) {
            if (!dropdown->accessibleName().isEmpty()) {
                return dropdown->accessibleName();
            }
            return dropdown->hint().isEmpty() ? dropdown->shownText() : dropdown->hint();
        }
        if (dropdown && kind == QAccessible::Value) {
            return dropdown->value();
        }
        return QAccessibleWidget::text(kind);
    }

protected:
    bool isOpen() const override { return owner() && owner()->dropdown()->isOpen(); }
    void press() override {
        if (owner()) {
            owner()->dropdown()->toggle();
        }
    }
};

// A card's target reached by Tab: named by what it wraps.
class HoverPopoverAccessible final : public PopupTriggerAccessible {
public:
    explicit HoverPopoverAccessible(HoverPopover* popover)
        : PopupTriggerAccessible(popover, QAccessible::ButtonMenu) {}

    HoverPopover* popover() const { return static_cast<HoverPopover*>(widget()); }
    // Tries sources for the name in turn and stops at the first that is not empty: the popover's
    // own accessible name, the name from the wrapped widget's description, that widget's tool tip,
    // the text it shows, and last a translated phrase. Without a wrapped widget it goes straight
    // from the first to the last.
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) {
            return QAccessibleWidget::text(kind);
        }
        QString name = widget()->accessibleName();
        QWidget* target = popover()->child();
        if (name.isEmpty() && target) {
            if (QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(target)) {
                name = inner->text(QAccessible::Name);
            }
        }
        if (name.isEmpty() && target) {
            name = target->toolTip();
        }
        if (name.isEmpty() && target) {
            name = accessible_controls::shownText(target);
        }
        // A painted target says nothing itself: what its press does.
        return name.isEmpty() ? AppLocalizations::orEnglish(widget()).org_view_details() : name;
    }

protected:
    bool isOpen() const override { return popover()->isShown(); }
    void press() override { popover()->toggleTap(); }
};

// One painted option of the open select menu.
class SelectOptionAccessible final : public ActionablePaintedItemAccessible {
public:
    // Bound to a row number, not to an option: after a search changes the rows, the same object
    // speaks for whatever option now stands there. The methods therefore look the option up again
    // on each call.
    SelectOptionAccessible(QListView* list, int row)
        : ActionablePaintedItemAccessible(list), list_(list), row_(row) {}

    // Works as long as the list is a direct child of its CommonSelectMenu, which is how that class
    // creates it. With another widget in between, the cast fails and the options report themselves
    // invalid.
    CommonSelectMenu* menu() const {
        return list_ ? qobject_cast<CommonSelectMenu*>(list_->parentWidget()) : nullptr;
    }
    // A reader may hold this object after the list got shorter or the menu was destroyed. Row 4,
    // for instance, is invalid once three rows remain. menu() is tested first because list_ turns
    // null when the list is destroyed.
    bool isValid() const override { return menu() && row_ < list_->model()->rowCount(); }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? menu()->shownOptions().at(row_).label
                                                      : QString();
    }
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // visualRect() answers in viewport coordinates, so the viewport goes along with it.
        return onScreen(list_->visualRect(list_->model()->index(row_, 0)), list_->viewport());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect cell = list_->visualRect(list_->model()->index(row_, 0));
        state.invisible = !list_->isVisible();
        state.offscreen = !list_->viewport()->rect().intersects(cell);
        // Two marks are kept apart: checked is the dropdown's chosen option, selected is the
        // keyboard's row. Without a current index, row() is -1 and matches no item. While the
        // focus is in the search box, the keyboard's row is selected but not focused.
        state.checkable = true;
        state.checked = menu()->isRowSelected(row_);
        state.selectable = true;
        state.selected = list_->currentIndex().row() == row_;
        state.focusable = true;
        state.focused = state.selected && list_->hasFocus();
        return state;
    }

private:
    void press() override { menu()->chooseRow(row_); }

    QPointer<QListView> list_;
    int row_;
};

class SelectOptionsAccessible final : public PaintedItemsAccessible {
public:
    explicit SelectOptionsAccessible(QListView* list)
        : PaintedItemsAccessible(list, QAccessible::List) {}

    QListView* list() const { return static_cast<QListView*>(widget()); }
    // Follows the filtered model, so the count changes as the user types. Slot n is row n, the
    // same number the menu passes to notifyFocus().
    int childCount() const override { return list()->model() ? list()->model()->rowCount() : 0; }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new SelectOptionAccessible(list(), slot);
    }
};

// What an emoji is called: its name in the catalogue, else the emoji itself.
QString emojiName(const QString& emoji) {
    // Built on the first call and kept for the rest of the run. Toned variants map to the name of
    // their base emoji, so they share one name. If an emoji occurs twice in the catalogue, the
    // later name replaces the earlier.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> byEmoji;
        for (const EmojiGroup& group : EmojiCatalog::groups()) {
            for (const EmojiEntry& entry : group.emoji) {
                byEmoji.insert(entry.emoji, entry.name);
                for (const QString& tone : entry.skinTones) {
                    byEmoji.insert(tone, entry.name);
                }
            }
        }
        return byEmoji;
    }();
    // An unknown emoji gives an empty name here and comes back unchanged; SkinToneAccessible
    // relies on that to tell that there is no name.
    const QString name = names.value(emoji);
    return name.isEmpty() ? emoji : name;
}

// One painted emoji of a grid.
class EmojiCellAccessible final : public ActionablePaintedItemAccessible {
public:
    EmojiCellAccessible(EmojiGridView* grid, int index)
        : ActionablePaintedItemAccessible(grid), grid_(grid), index_(index) {}

    // A cell is bound to an index, so it turns invalid when the grid is destroyed or shows fewer
    // emoji.
    bool isValid() const override { return grid_ && index_ < grid_->count(); }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        if (kind == QAccessible::Name) {
            return emojiName(grid_->emojiAt(index_));
        }
        if (kind == QAccessible::Value) {
            return grid_->emojiAt(index_);
        }
        return {};
    }
    QRect rect() const override {
        return isValid() ? onScreen(grid_->cellRect(index_), grid_->viewport()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !grid_->isVisible();
        // A cell scrolled out of view still exists for the reader and is marked offscreen. Being
        // focused takes both the current index and the focus in the grid.
        state.offscreen = !grid_->viewport()->rect().intersects(grid_->cellRect(index_));
        state.selectable = true;
        state.selected = grid_->currentIndex() == index_;
        state.focusable = true;
        state.focused = state.selected && grid_->hasFocus();
        return state;
    }

private:
    void press() override { grid_->pick(index_); }

    QPointer<EmojiGridView> grid_;
    int index_;
};

class EmojiGridAccessible final : public PaintedItemsAccessible {
public:
    explicit EmojiGridAccessible(EmojiGridView* grid)
        : PaintedItemsAccessible(grid, QAccessible::Table) {}

    EmojiGridView* grid() const { return static_cast<EmojiGridView*>(widget()); }
    int childCount() const override { return grid()->count(); }
    // Leads a reader from the grid to the cell under the keyboard. The focus belongs to the grid,
    // since cells are not widgets, and a current index below 0 means there is no such cell.
    QAccessibleInterface* focusChild() const override {
        return grid()->hasFocus() && grid()->currentIndex() >= 0 ? child(grid()->currentIndex())
                                                                 : nullptr;
    }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new EmojiCellAccessible(grid(), slot);
    }
};

// One tone of the skin-tone strip: the toned emoji itself (speech reads its tone), the
// catalogue's name as its description.
class SkinToneAccessible final : public ActionablePaintedItemAccessible {
public:
    SkinToneAccessible(EmojiSkinTonePopup* strip, int index)
        : ActionablePaintedItemAccessible(strip), strip_(strip), index_(index) {}

    // Checked again on each call, because the strip may be gone or offer fewer choices than when
    // this object was made.
    bool isValid() const override { return strip_ && index_ < strip_->choices().size(); }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        const QString emoji = strip_->choices().at(index_);
        if (kind == QAccessible::Name) {
            return emoji;
        }
        if (kind == QAccessible::Description) {
            // emojiName() returns the emoji itself when it has no name. The description is then
            // left empty, so the reader does not get the same text twice.
            const QString name = emojiName(emoji);
            return name == emoji ? QString() : name;
        }
        return {};
    }
    QRect rect() const override {
        return isValid() ? onScreen(strip_->choiceRect(index_)) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !strip_->isVisible();
        state.focusable = true;
        state.focused = strip_->hasFocus() && strip_->currentIndex() == index_;
        return state;
    }

private:
    // Emits the strip's own signal with the toned emoji, so listeners connected to it get the
    // choice without a mouse or key event.
    void press() override { emit strip_->chosen(strip_->choices().at(index_)); }

    QPointer<EmojiSkinTonePopup> strip_;
    int index_;
};

class SkinToneStripAccessible final : public PaintedItemsAccessible {
public:
    explicit SkinToneStripAccessible(EmojiSkinTonePopup* strip)
        : PaintedItemsAccessible(strip, QAccessible::PopupMenu) {}

    EmojiSkinTonePopup* strip() const { return static_cast<EmojiSkinTonePopup*>(widget()); }
    // One child per choice, in the order of choices(); the items use their slot as an index into
    // that list.
    int childCount() const override { return int(strip()->choices().size()); }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new SkinToneAccessible(strip(), slot);
    }
};

// A date or time field: it paints its value, so it is named by its hint and the value is
// its value; pressed as Enter presses it.
class PickerFieldAccessible final : public PopupTriggerAccessible {
public:
    explicit PickerFieldAccessible(PickerField* field)
        : PopupTriggerAccessible(field, QAccessible::ComboBox) {}

    PickerField* field() const { return static_cast<PickerField*>(widget()); }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return widget()->accessibleName().isEmpty() ? field()->hintText()
                                                        : widget()->accessibleName();
        }
        if (kind == QAccessible::Value) {
            // When the shown text equals the hint, the value is reported as empty: a field showing
            // its hint of Start date has the name Start date and no value, rather than the hint
            // twice.
            const QString shown = field()->shownText();
            return shown == field()->hintText() ? QString() : shown;
        }
        return QAccessibleWidget::text(kind);
    }

protected:
    // Its picker is a dialog of its own, which takes the focus.
    bool isOpen() const override { return false; }
    void press() override {
        // Goes through the field's own key handling, so the keyboard and the reader take one path.
        // sendEvent() returns after the event is handled, so an event on the stack is enough.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &press);
    }
};

// The clock face: a dial whose value the arrows change.
class TimeDialAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TimeDialAccessible(TimePickerDial* dial)
        : QAccessibleWidget(dial, QAccessible::Dial) {}

    TimePickerDial* dial() const { return static_cast<TimePickerDial*>(widget()); }
    // Readers reach the value methods through this call; without it the dial would appear to have
    // no range. The cast matters because there are two base classes: the returned pointer must
    // address the value interface part of the object.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        // Without an accessible name the dial is called after what it sets at the moment, hour or
        // minute, so the name changes with the mode.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const AppLocalizations& texts = AppLocalizations::orEnglish(widget());
            return dial()->mode() == TimePickerDial::Mode::hours ? texts.widgetTexts().hour()
                                                                 : texts.widgetTexts().minute();
        }
        if (kind == QAccessible::Value) {
            return QString::number(dial()->value());
        }
        return QAccessibleWidget::text(kind);
    }
    QVariant currentValue() const override { return dial()->value(); }
    // The dial is set first and its value read back for the signal, so listeners hear what the
    // dial holds and not what was asked for. Something that is not a number arrives as 0 from
    // toInt().
    void setCurrentValue(const QVariant& value) override {
        dial()->setValue(value.toInt());
        emit dial()->valuePicked(dial()->value(), true);
    }
    // The upper end depends on the mode, so a maximum read in hours mode no longer holds after the
    // switch to minutes.
    QVariant maximumValue() const override {
        return dial()->mode() == TimePickerDial::Mode::hours ? 23 : 59;
    }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

// Qt asks with the object's own class name first and then with those of its base classes, so a
// class derived from CommonPopupMenuButtonBase is still found here. A matching name also proves
// the type, which is what the static casts below rest on. Null passes the object on to the next
// factory; a returned interface belongs to Qt, which deletes it later.
QAccessibleInterface* popupFactory(const QString& className, QObject* object) {
    if (!object) {
        return nullptr;
    }
    // Has to come before the cast to QWidget, as Qt also asks about objects that are not widgets.
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("CommonPopupMenu")) {
        return new PopupWindowAccessible(widget);
    }
    if (className == QLatin1String("CommonPopupMenuButtonBase")) {
        return new PopupMenuButtonAccessible(static_cast<CommonPopupMenuButtonBase*>(widget));
    }
    if (className == QLatin1String("CommonSelectTrigger")) {
        return new SelectTriggerAccessible(widget);
    }
    if (className == QLatin1String("PickerField")) {
        return new PickerFieldAccessible(static_cast<PickerField*>(widget));
    }
    if (className == QLatin1String("TimePickerDial")) {
        return new TimeDialAccessible(static_cast<TimePickerDial*>(widget));
    }
    if (className == QLatin1String("EmojiSkinTonePopup")) {
        return new SkinToneStripAccessible(static_cast<EmojiSkinTonePopup*>(widget));
    }
    if (className == QLatin1String("EmojiGridView")) {
        return new EmojiGridAccessible(static_cast<EmojiGridView*>(widget));
    }
    // Only cards that do something make their target a control; hints stay plain containers.
    if (className == QLatin1String("HoverPopover") &&
        (static_cast<HoverPopover*>(widget)->isActionable() ||
         widget->focusPolicy() != Qt::NoFocus)) {
        return new HoverPopoverAccessible(static_cast<HoverPopover*>(widget));
    }
    // CommonSelectOptionView adds nothing to QListView but its class name, which keeps this
    // description from being applied to other lists.
    if (className == QLatin1String("CommonSelectOptionView")) {
        return new SelectOptionsAccessible(static_cast<QListView*>(widget));
    }
    if (className == QLatin1String("AnchoredMenuBox")) {
        return new QAccessibleWidget(widget, QAccessible::PopupMenu);
    }
    return nullptr;
}

QAccessibleInterface* applicationFactory(const QString& className, QObject* object) {
    // An application class derived from QApplication gets here too, once Qt has climbed to that
    // name.
    if (object && object == qApp && className == QLatin1String("QApplication")) {
        return new ApplicationWithPopupsAccessible;
    }
    return nullptr;
}

// The application's description is made once, when the accessibility bridge first asks for
// it, so it is registered before the application exists; no other factory describes it.
void installApplicationFactory() {
    QAccessible::installFactory(applicationFactory);
}

} // namespace

// Runs the function above during static initialisation, before main() starts.
Q_CONSTRUCTOR_FUNCTION(installApplicationFactory)

namespace popup_accessible {

// Later calls do nothing. The first must come after the QApplication is constructed, or the
// factory order described below does not hold.
void install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        // Factories are asked last-installed first: ours after Qt's widget factory (made with
        // the application) and the general control descriptions.
        accessible_controls::install();
        QAccessible::installFactory(popupFactory);
    }
}

// Tells the reader which painted child has the keyboard, since no widget focus changes when it
// moves. The child number is the one the host's description uses: row 3 of the select list is
// child 3. Negative numbers, as from an invalid index, are dropped, and no event is built while
// accessibility is inactive.
void notifyFocus(QWidget* host, int child) {
    if (!host || child < 0 || !QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent event(host, QAccessible::Focus);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

} // namespace popup_accessible
