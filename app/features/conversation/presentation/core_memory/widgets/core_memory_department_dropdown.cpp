/*
 * Lets a member choose several departments from a searchable, tree-ordered menu. Departments
 * arrive from a provider, are ordered depth first and drive both the painted trigger and the menu,
 * which reads its rows back from the dropdown. A tap in the menu does not alter the selection: it
 * reports the new id list through onChanged_, and the owner is expected to pass it back through
 * setSelectedIds, which updates the ticks and the trigger. Search text is kept in a controller
 * outside the menu, and each change of it rebuilds the rows.
 */
#include "features/conversation/presentation/core_memory/widgets/core_memory_department_dropdown.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/text_controller.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <optional>

namespace {

constexpr int kDepartmentIcon = 18;
constexpr int kDepartmentPadding = 10;
const char kDepartmentIconPath[] = "assets/svgs/organization_chart.svg";

QString noParentKey() {
    // Ids are never null strings; the top level is keyed by one.
    return QString();
}

} // namespace

// Puts each department directly before its descendants, with siblings in input order. Given B
// (parent A), A, C (no parent) and D (parent B), the top group is A, C, and the result is A, B, D,
// C. Each id appears once, so a repeated id keeps only the first entry reached. The children are
// indexed up front, which avoids searching the whole list for each parent.
QList<Department> orderDepartmentsDepthFirst(const QList<Department>& departments) {
    QHash<QString, QList<qsizetype>> children;
    children.reserve(departments.size());
    for (qsizetype i = 0; i < departments.size(); ++i) {
        const std::optional<QString>& parent = departments.at(i).parentId;
        children[parent ? *parent : noParentKey()].append(i);
    }
    QList<Department> ordered;
    ordered.reserve(departments.size());
    QSet<QString> visited;
    visited.reserve(departments.size());
    // An explicit stack: a deep chain must not exhaust the call stack.
    struct Frame {
        // Points into the hash of children, which is not modified after the loop above, so the
        // pointer stays valid for the whole walk.
        const QList<qsizetype>* group;
        qsizetype next;
    };
    QList<Frame> stack;
    // Shared by all departments without children, so a frame always has a group to point at and
    // needs no null check.
    static const QList<qsizetype> kNone;
    const auto groupOf = [&](const QString& key) -> const QList<qsizetype>* {
        const auto found = children.constFind(key);
        return found == children.constEnd() ? &kNone : &found.value();
    };
    stack.append({groupOf(noParentKey()), 0});
    while (!stack.isEmpty()) {
        Frame& top = stack.last();
        if (top.next >= top.group->size()) {
            stack.removeLast();
            continue;
        }
        // The index moves on before the append below, because that append may reallocate the stack
        // and leave the reference to the top frame dangling.
        const Department& department = departments.at(top.group->at(top.next++));
        // The visited test stops repeated ids from being walked twice. A null id is passed over
        // because its children would be looked up under the top level's own key.
        if (department.id.isNull() || visited.contains(department.id)) {
            continue;
        }
        visited.insert(department.id);
        ordered.append(department);
        stack.append({groupOf(department.id), 0});
    }
    // Picks up what the walk could not reach, in input order: departments whose parent is not in
    // the list, and those in a cycle. If X names Y as parent and Y names X, neither hangs from the
    // top level, yet both are still listed.
    for (const Department& department : departments) {
        if (!visited.contains(department.id)) {
            visited.insert(department.id);
            ordered.append(department);
        }
    }
    return ordered;
}

namespace {
// Declared ahead because the trigger's constructor installs the factory, while the factory's body
// needs the accessible class defined after the trigger.
QAccessibleInterface* departmentTriggerFactory(const QString& className, QObject* object);
void describeDepartmentTrigger() {
    // A function-local static runs its initializer once, so the factory is installed with the
    // first trigger and not again with later ones.
    static const bool described = [] {
        QAccessible::installFactory(departmentTriggerFactory);
        return true;
    }();
    Q_UNUSED(described);
}
} // namespace

// The bordered field: the icon and the joined names, or the placeholder; the chevron turns
// while the menu is open.
class CoreMemoryDepartmentTrigger : public QWidget {
public:
    // The object name is more than a label: the accessibility factory recognizes the trigger by
    // it, so the two must change together.
    explicit CoreMemoryDepartmentTrigger(CoreMemoryDepartmentDropdown* owner)
        : QWidget(owner), owner_(owner) {
        describeDepartmentTrigger();
        setObjectName(QStringLiteral("coreMemoryDepartmentTrigger"));
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Grows with the font so that large text is not cut off: a line height of 30 px asks for
        // at least 50 px.
        setFixedHeight(
            qMax(CoreMemoryDepartmentDropdown::kTriggerHeight, fontMetrics().height() + 20));
    }

    // Names that consist only of spaces count as no selection. paintEvent applies the same test,
    // so the text given here and the text drawn agree, apart from eliding.
    QString shownText() const {
        const QString text = owner_->selectionText();
        return text.trimmed().isEmpty() ? placeholder() : text;
    }
    QString placeholder() const {
        return AppLocalizations::orEnglish(this)
            .conversationTexts()
            .core_memory_select_department();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            owner_->tapTrigger();
        }
    }
    // Other keys go to the base class, so that they can still travel on to the parent widgets.
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            owner_->tapTrigger();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        const bool enabled = owner_->isEnabledTrigger();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.fillPath(path, theme.colorScheme.surface);
        p.setPen(QPen(hasFocus() ? theme.colorScheme.primary : theme.dividerColor, 0.8));
        p.drawPath(path);
        QColor dim = theme.colorScheme.onSurface;
        dim.setAlphaF(0.38);
        const QString selection = owner_->selectionText();
        const bool chosen = !selection.trimmed().isEmpty();
        qreal left = kDepartmentPadding;
        const qreal iconTop = (height() - kDepartmentIcon) / 2.0;
        // The leading icon appears only with a selection and moves the text to the right: the text
        // starts at 10 + 18 + 8 = 36 with it and at 10 without.
        if (chosen) {
            CommonSvg::paint(p, QRectF(left, iconTop, kDepartmentIcon, kDepartmentIcon),
                             QString::fromLatin1(kDepartmentIconPath),
                             enabled ? theme.colorScheme.onSurface : dim);
            left += kDepartmentIcon + 8;
        }
        const qreal chevronLeft = width() - kDepartmentPadding - kDepartmentIcon;
        // The text ends 8 px before the chevron. In a field 300 px wide the chevron starts at 272,
        // which leaves 272 - 8 - 36 = 228 px for chosen names and 254 px for the placeholder;
        // longer text is elided to that width.
        const QRectF textBox(left, 0, chevronLeft - 8 - left, height());
        QColor textColor = chosen ? theme.colorScheme.onSurface : theme.hintColor;
        if (!enabled) {
            textColor = dim;
        }
        p.setPen(textColor);
        p.setFont(font());
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(chosen ? selection : placeholder(), Qt::ElideRight,
                                            int(textBox.width())));
        const QRectF chevron(chevronLeft, iconTop, kDepartmentIcon, kDepartmentIcon);
        p.save();
        // Moving the origin to the chevron's centre and back makes it turn in place; a bare rotate
        // would swing it around the widget's top left corner.
        p.translate(chevron.center());
        p.rotate(180.0 * owner_->turnValue_);
        p.translate(-chevron.center());
        CommonSvg::paint(p, chevron, QStringLiteral("assets/svgs/chevron_down_icon.svg"),
                         enabled ? theme.colorScheme.onSurfaceVariant() : dim);
        p.restore();
    }

private:
    CoreMemoryDepartmentDropdown* owner_;
};

namespace {

// A combo box named by the placeholder, its value the joined names.
class DepartmentTriggerAccessible final : public QAccessibleWidget {
public:
    DepartmentTriggerAccessible(QWidget* trigger, CoreMemoryDepartmentDropdown* owner)
        : QAccessibleWidget(trigger, QAccessible::ComboBox), owner_(owner) {}

    // Name and value are separate, so a screen reader can say what the field is for even when
    // names are chosen. The owner is held in a QPointer and tested on each use; without it the
    // base class answers.
    QString text(QAccessible::Text kind) const override {
        if (owner_ && kind == QAccessible::Name) {
            return AppLocalizations::orEnglish(owner_)
                .conversationTexts()
                .core_memory_select_department();
        }
        if (owner_ && kind == QAccessible::Value) {
            return owner_->selectionText();
        }
        return QAccessibleWidget::text(kind);
    }
    // Expanded and disabled are read from the dropdown at each query, so there is no second copy
    // of that state to keep in step.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = owner_ && owner_->isOpen();
        state.disabled = state.disabled || (owner_ && !owner_->isEnabledTrigger());
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Takes the same path as mouse and keyboard, so a press through accessibility is also ignored
    // while there are no departments.
    void doAction(const QString& name) override {
        if (name == pressAction() && owner_) {
            owner_->tapTrigger();
        }
    }

private:
    QPointer<CoreMemoryDepartmentDropdown> owner_;
};

// Qt offers factories the class names known to the meta-object system. The trigger has no
// Q_OBJECT, so it is reported as QWidget, and only the object name tells it from other plain
// widgets. A null result leaves the object to other factories.
QAccessibleInterface* departmentTriggerFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType() || className != QLatin1String("QWidget") ||
        object->objectName() != QLatin1String("coreMemoryDepartmentTrigger")) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    CoreMemoryDepartmentDropdown* owner = nullptr;
    // Searches the whole parent chain, since the trigger is handed to the anchored dropdown and
    // its direct parent need not be the owner. If none is found, the accessible works with a null
    // owner.
    for (QWidget* up = widget->parentWidget(); up && !owner; up = up->parentWidget()) {
        owner = qobject_cast<CoreMemoryDepartmentDropdown*>(up);
    }
    return new DepartmentTriggerAccessible(widget, owner);
}

} // namespace

// The open menu, rebuilt when the search text or the selection changes.
class CoreMemoryDepartmentMenu : public QWidget {
public:
    // Lays out the optional search field, the optional select-all box, the no-results text and the
    // scrolling list. The rows come from refresh() at the end, which needs those widgets to exist
    // already.
    explicit CoreMemoryDepartmentMenu(CoreMemoryDepartmentDropdown* owner) : owner_(owner) {
        setObjectName(QStringLiteral("coreMemoryDepartmentMenu"));
        setAttribute(Qt::WA_StyledBackground, false);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(12);
        shadow->setOffset(0, 2);
        shadow->setColor(QColor(0, 0, 0, 40));
        setGraphicsEffect(shadow);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(6);
        const AppLocalizations& texts = AppLocalizations::orEnglish(owner);
        if (owner->options_.showSearch) {
            search_ = new CommonSearchField(this);
            search_->setHintText(texts.conversationTexts().core_memory_search_department());
            // Starts from the text still held by the controller. It is set before the change
            // handler is attached, so that filling the field is not reported as typing.
            search_->setText(owner->searchCtrl_->text());
            // Typing reaches the rows by a detour: the controller's changed signal makes the
            // dropdown call refresh(), which asks matching() for the new list.
            search_->setOnChanged(
                [this](const QString& text) { owner_->searchCtrl_->setText(text); });
            search_->setOnClear([this] {
                // The field and the controller each hold the text, so both are emptied; clearing
                // only the field could leave the list filtered by the old query.
                search_->setText(QString());
                owner_->searchCtrl_->clear();
            });
            search_->setAutofocus(true);
            column->addWidget(search_);
        }
        if (owner->options_.showSelectAll) {
            auto* label = new QLabel(texts.select_all());
            // The matching list is fetched at the moment of the tap, so select all covers what the
            // current search shows and not the whole list.
            selectAll_ = new CommonCheckBox(
                false, [this] { owner_->toggleAll(owner_->matching()); }, label, this);
            selectAll_->setObjectName(QStringLiteral("coreMemoryDepartmentSelectAll"));
            column->addWidget(selectAll_);
        }
        empty_ = new QLabel(texts.conversationTexts().core_memory_no_results(), this);
        empty_->setAlignment(Qt::AlignCenter);
        empty_->setMinimumHeight(40);
        column->addWidget(empty_);
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column->addWidget(scroll_);
        refresh();
    }

    // Rebuilds the rows from the current matches, then fits the height. Use it when the set of
    // rows may change; if only the ticks change, showSelection() does the job without replacing
    // any row.
    void refresh() {
        const QList<Department> visible = owner_->matching();
        // Both lists are filled anew along with the rows; the box pointers would otherwise refer
        // to rows deleted further down.
        visibleIds_.clear();
        boxes_.clear();
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        const QSet<QString> selected(owner_->selectedIds_.begin(), owner_->selectedIds_.end());
        const AppThemeData& theme = ThemeController::themeOf(owner_);
        for (const Department& department : visible) {
            auto* label = new QWidget;
            auto* line = new QHBoxLayout(label);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            line->addWidget(new CommonSvg(QString::fromLatin1(kDepartmentIconPath), kDepartmentIcon,
                                          kDepartmentIcon, theme.colorScheme.onSurface));
            auto* name = new ElidedLabel(department.name);
            name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            line->addWidget(name, 1);
            // The id is copied into the handler because the department belongs to a local list
            // that is gone when this method returns.
            auto* box = new CommonCheckBox(
                selected.contains(department.id),
                [owner = owner_, id = department.id] { owner->toggle(id); }, label, list);
            box->setObjectName(QStringLiteral("coreMemoryDepartmentRow"));
            box->setAccessibleName(department.name);
            box->setMinimumHeight(40);
            rows->addWidget(box);
            boxes_.append(box);
            // Appended together with the box, so index i means the same department in both lists.
            // showSelection() depends on that.
            visibleIds_.append(department.id);
        }
        rows->addStretch();
        // QScrollArea deletes its previous widget here, with all the old rows. Called from a row's
        // own click, this would destroy the box while it is still handling it.
        scroll_->setWidget(list);
        const bool none = visible.isEmpty();
        scroll_->setVisible(!none);
        // The text answers a search, so it is shown only when the menu has a search field.
        empty_->setVisible(none && search_);
        if (selectAll_) {
            // The extra test is needed because std::all_of is true for an empty range, which would
            // tick the box with no rows on show.
            selectAll_->setValue(!none && std::all_of(visible.begin(), visible.end(),
                                                      [&](const Department& department) {
                                                          return selected.contains(department.id);
                                                      }));
        }
        list->adjustSize();
        // The list is as high as its rows up to the limit, beyond which it scrolls: three rows at
        // their minimum of 40 px need 120 px.
        scroll_->setFixedHeight(
            std::min(list->sizeHint().height(), CoreMemoryDepartmentDropdown::kMaxListHeight));
        // Showing, hiding and resizing the parts has just outdated the layout; activating it first
        // makes the size hint match what is shown now.
        layout()->activate();
        setFixedHeight(layout()->sizeHint().height());
    }

    // Ticks follow the selection in place: a row's own tap may have led here.
    void showSelection() {
        const QSet<QString> selected(owner_->selectedIds_.begin(), owner_->selectedIds_.end());
        // Starts as false without rows, in line with refresh(): select all is never ticked over an
        // empty list.
        bool all = !boxes_.isEmpty();
        for (qsizetype i = 0; i < boxes_.size(); ++i) {
            const bool ticked = selected.contains(visibleIds_.at(i));
            boxes_.at(i)->setValue(ticked);
            all = all && ticked;
        }
        if (selectAll_) {
            selectAll_->setValue(all);
        }
    }

    CommonSearchField* search() const { return search_; }
    CommonCheckBox* selectAll() const { return selectAll_; }
    QList<CommonCheckBox*> boxes() const { return boxes_; }
    QStringList visibleIds() const { return visibleIds_; }
    // isVisible() also requires the ancestors to be shown, so this is null before the menu is on
    // screen and not only when there are matches.
    QLabel* empty() const { return empty_->isVisible() ? empty_ : nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        p.fillPath(path, ThemeController::themeOf(owner_).colorScheme.surface);
    }

private:
    CoreMemoryDepartmentDropdown* owner_;
    CommonSearchField* search_ = nullptr;
    CommonCheckBox* selectAll_ = nullptr;
    QLabel* empty_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QList<CommonCheckBox*> boxes_;
    QStringList visibleIds_;
};

// Wires three sources of change: the dropdown's open state drives the chevron, the search text
// rebuilds an open menu, and the provider supplies the departments. The selection passed in is
// stored as it is, even if its ids are not known yet.
CoreMemoryDepartmentDropdown::CoreMemoryDepartmentDropdown(ProviderContainer& container,
                                                           QStringList selectedIds,
                                                           OnChanged onChanged, Options options,
                                                           QWidget* parent)
    : QWidget(parent), selectedIds_(std::move(selectedIds)), onChanged_(std::move(onChanged)),
      options_(options), searchCtrl_(new TextController(this)),
      dropdown_(new AnchoredDropdown(this)), turn_(new QVariantAnimation(this)) {
    trigger_ = new CoreMemoryDepartmentTrigger(this);
    dropdown_->setTrigger(trigger_);
    dropdown_->setMenuWidth(AnchoredDropdownWidth::matchTrigger());
    dropdown_->setOffset({0, 4});
    dropdown_->setAutoFlip(options_.adaptivePlacement);
    // The menu is built on demand and reads all its data from this object, so it needs no state
    // handed over.
    dropdown_->setMenuBuilder(
        [this](std::function<void()>) -> QWidget* { return new CoreMemoryDepartmentMenu(this); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dropdown_);
    turn_->setDuration(150);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        turnValue_ = value.toReal();
        trigger_->update();
    });
    connect(dropdown_, &AnchoredDropdown::openChanged, this, [this](bool open) {
        turned_ = open;
        // The animation starts from the value reached so far, so a menu closed halfway through
        // opening turns the chevron back without a jump.
        turn_->stop();
        turn_->setStartValue(turnValue_);
        turn_->setEndValue(open ? 0.5 : 0.0);
        turn_->start();
    });
    connect(searchCtrl_, &TextController::changed, this, [this] { refreshOpenMenu(); });
    container.listen(
        activeDepartmentsProvider, this,
        [this](const AsyncValue<QList<Department>>& value) {
            // A value that is loading or failed counts as an empty list, even if it still carries
            // data. The trigger is then disabled until a settled value arrives.
            setDepartments(value.hasValue() && !value.isLoading() && !value.hasError()
                               ? value.value()
                               : QList<Department>());
        },
        true);
}

CoreMemoryDepartmentDropdown::~CoreMemoryDepartmentDropdown() = default;

// An empty list closes the menu and disables the trigger. The selected ids are left alone, so
// their names show again once the departments return.
void CoreMemoryDepartmentDropdown::setDepartments(QList<Department> departments) {
    departments_ = orderDepartmentsDepthFirst(departments);
    if (departments_.isEmpty() && isOpen()) {
        dropdown_->close();
    }
    trigger_->setCursor(departments_.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    trigger_->update();
    refreshOpenMenu();
}

// The owner's way to confirm a selection, typically after onChanged_. An equal list is ignored;
// the comparison respects order, so the same ids in another order pass through. An open menu only
// gets new ticks and keeps its rows, because this may run inside a row's click.
void CoreMemoryDepartmentDropdown::setSelectedIds(const QStringList& ids) {
    if (ids == selectedIds_) {
        return;
    }
    selectedIds_ = ids;
    trigger_->update();
    if (CoreMemoryDepartmentMenu* open = menu()) {
        open->showSelection();
    }
}

bool CoreMemoryDepartmentDropdown::isEnabledTrigger() const {
    return !departments_.isEmpty();
}

// Walks the departments and not the ids, so the names come in tree order whatever the order of
// picking. Ids without a known department add no name, which can leave the text empty although
// something is selected.
QString CoreMemoryDepartmentDropdown::selectionText() const {
    QStringList names;
    const QSet<QString> selected(selectedIds_.begin(), selectedIds_.end());
    for (const Department& department : departments_) {
        if (selected.contains(department.id)) {
            names.append(department.name);
        }
    }
    return names.join(QStringLiteral(", "));
}

void CoreMemoryDepartmentDropdown::tapTrigger() {
    if (isEnabledTrigger()) {
        dropdown_->toggle();
    }
}

bool CoreMemoryDepartmentDropdown::isOpen() const {
    return dropdown_->isOpen();
}

// Null when the dropdown has no menu box, which is how the callers tell that there is nothing to
// refresh or to read.
CoreMemoryDepartmentMenu* CoreMemoryDepartmentDropdown::menu() const {
    QWidget* box = dropdown_->menuBox();
    if (!box) {
        return nullptr;
    }
    // The menu class has no Q_OBJECT, which qobject_cast would need, so the test uses C++ type
    // information.
    if (auto* self = dynamic_cast<CoreMemoryDepartmentMenu*>(box)) {
        return self;
    }
    return box->findChild<CoreMemoryDepartmentMenu*>();
}

// Like the getters after it, this reads from the menu that exists now; without one the result is
// null or an empty list. A rebuild replaces the row boxes, so don't hold on to them.
CommonSearchField* CoreMemoryDepartmentDropdown::searchField() const {
    return menu() ? menu()->search() : nullptr;
}

CommonCheckBox* CoreMemoryDepartmentDropdown::selectAllBox() const {
    return menu() ? menu()->selectAll() : nullptr;
}

QList<CommonCheckBox*> CoreMemoryDepartmentDropdown::rowBoxes() const {
    return menu() ? menu()->boxes() : QList<CommonCheckBox*>();
}

QStringList CoreMemoryDepartmentDropdown::visibleIds() const {
    return menu() ? menu()->visibleIds() : QStringList();
}

QLabel* CoreMemoryDepartmentDropdown::noResultsLabel() const {
    return menu() ? menu()->empty() : nullptr;
}

// Matches the trimmed query anywhere in the name, ignoring case: " Sal " finds both Sales and
// Wholesale. Tree order is kept, and a match does not bring its parent along.
QList<Department> CoreMemoryDepartmentDropdown::matching() const {
    const QString query = searchCtrl_->text().trimmed().toLower();
    if (query.isEmpty()) {
        return departments_;
    }
    QList<Department> found;
    for (const Department& department : departments_) {
        if (department.name.toLower().contains(query)) {
            found.append(department);
        }
    }
    return found;
}

// Works on a copy and only reports it; the stored selection stays as it is until setSelectedIds is
// called. A new id goes to the end, and removal takes out repeats of the id as well.
void CoreMemoryDepartmentDropdown::toggle(const QString& id) {
    QStringList next = selectedIds_;
    if (next.contains(id)) {
        next.removeAll(id);
    } else {
        next.append(id);
    }
    if (onChanged_) {
        onChanged_(next);
    }
}

// Selects all visible departments, or clears them if all are selected already; ids outside the
// visible list are kept in both cases. With A and X selected and A and B visible, the first call
// reports A, X, B. Once that is stored, the next call reports just X. An empty visible list
// reports the selection unchanged.
void CoreMemoryDepartmentDropdown::toggleAll(const QList<Department>& visible) {
    QSet<QString> ids;
    for (const Department& department : visible) {
        ids.insert(department.id);
    }
    const QSet<QString> selected(selectedIds_.begin(), selectedIds_.end());
    const bool allIn = std::all_of(ids.begin(), ids.end(),
                                   [&](const QString& id) { return selected.contains(id); });
    QStringList next;
    if (allIn) {
        for (const QString& id : selectedIds_) {
            if (!ids.contains(id)) {
                next.append(id);
            }
        }
    } else {
        next = selectedIds_;
        for (const Department& department : visible) {
            // The second test guards against an id that occurs twice in the visible list.
            if (!selected.contains(department.id) && !next.contains(department.id)) {
                next.append(department.id);
            }
        }
    }
    if (onChanged_) {
        onChanged_(next);
    }
}

// Does nothing while the menu is closed. The new rows can change the menu's height, so it is
// placed again afterwards.
void CoreMemoryDepartmentDropdown::refreshOpenMenu() {
    if (CoreMemoryDepartmentMenu* open = menu()) {
        open->refresh();
        dropdown_->reposition();
    }
}

void CoreMemoryDepartmentDropdown::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        // The trigger looks up its placeholder and theme colours while painting, so a repaint is
        // enough to bring in a new language or palette.
        trigger_->update();
    }
}
