/*
 * Lets the user tick several audience options in a searchable menu and shows the ticked ones as
 * chips in the field. The dropdown owns the options, the selected ids and the search text; the
 * trigger and the menu read them through a pointer back to it. A tick or a chip removal doesn't
 * change the selection here: it hands a new id list to onChanged_, and the display follows once
 * setSelectedIds() is called. The menu filters the options and passes the rows to a list that
 * paints them itself, so separate accessibility classes describe each row to screen readers.
 */
#include "features/ticket_template/presentation/offered/audience_multi_select_dropdown.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"
#include "features/ticket_template/presentation/widgets/ticket_template_entry_chip.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr int kAudienceTriggerMinHeight = 40;
constexpr int kAudienceChevron = 18;
constexpr int kAudienceTriggerPadding = 10;

} // namespace

namespace {
// Declared ahead because the installer below needs it, while the classes it creates come later and
// need the widgets to be complete.
QAccessibleInterface* audienceFactory(const QString& className, QObject* object);

// Before the field or its options are first described.
void describeAudienceControls() {
    // A static local is initialised once, so the factory is installed a single time however many
    // fields and lists call this.
    static const bool described = [] {
        QAccessible::installFactory(audienceFactory);
        return true;
    }();
    Q_UNUSED(described);
}
} // namespace

// The bordered field: chips or the placeholder, and the chevron drawn at its end.
class AudienceMultiSelectTrigger : public QWidget {
public:
    // Runs inside the owner's initialiser list, when the owner is only partly built. The
    // constructor may store the pointer but must not read the owner's state; painting and input do
    // that later.
    explicit AudienceMultiSelectTrigger(AudienceMultiSelectDropdown* owner)
        : QWidget(owner), owner_(owner) {
        describeAudienceControls();
        setObjectName(QStringLiteral("audienceMultiSelectTrigger"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(kAudienceTriggerMinHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* row = new QHBoxLayout(this);
        // The right margin keeps chips clear of the chevron: 10 * 2 + 18 = 38 px, of which the
        // chevron takes 18, with 10 px free on each side of it.
        row->setContentsMargins(kAudienceTriggerPadding, 6,
                                kAudienceTriggerPadding * 2 + kAudienceChevron, 6);
        row->setSpacing(0);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            owner_->tapTrigger();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
            key == Qt::Key_Down) {
            // tapTrigger() toggles, so without this check a key press on an open field would close
            // it. The key is consumed either way.
            if (!owner_->isOpen()) {
                owner_->tapTrigger();
            }
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // The border depends on the focus, so both focus events ask for a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset centres a 1 px stroke on whole pixels, which keeps the straight
        // edges sharp under antialiasing.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(path, theme.colorScheme.surface);
        if (hasFocus()) {
            p.setPen(QPen(theme.colorScheme.primary, 2));
            p.drawPath(path);
        } else {
            p.setPen(QPen(ticket_template_colors::fieldBorder(this), 1));
            p.drawPath(path);
        }
        QColor chevron = theme.colorScheme.onSurfaceVariant();
        if (!owner_->isTriggerEnabled()) {
            chevron.setAlphaF(0.38);
        }
        const QRectF box(width() - kAudienceTriggerPadding - kAudienceChevron,
                         (height() - kAudienceChevron) / 2.0, kAudienceChevron, kAudienceChevron);
        p.save();
        // Moves the origin to the chevron's centre and back so that it turns in place. A
        // turnValue_ of 0 leaves it pointing down, 0.5 turns it by 90 degrees and 1 points it up.
        p.translate(box.center());
        p.rotate(180.0 * owner_->turnValue_);
        p.translate(-box.center());
        CommonSvg::paint(p, box, QStringLiteral("assets/svgs/chevron_down_icon.svg"), chevron);
        p.restore();
    }

private:
    AudienceMultiSelectDropdown* owner_;
};

// The open menu: the search field and the matching rows, or "No results found".
class AudienceMultiSelectMenu : public QWidget {
public:
    // Builds the widgets from the owner's present state. The list gets no parent here because the
    // scroll area takes ownership of it in setWidget().
    explicit AudienceMultiSelectMenu(AudienceMultiSelectDropdown* owner)
        : owner_(owner), search_(new CommonSearchField(this)), scroll_(new QScrollArea(this)),
          list_(new AudienceOptionList([owner](const QString& id) { owner->toggle(id); })),
          empty_(new QLabel(this)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(8);
        search_->setHintText(owner->look_.searchHint);
        // The query lives in the owner's controller, so a newly built menu starts with the text
        // already held there.
        search_->setText(owner->searchCtrl_->text());
        // Typing only writes to the controller; its changed signal then filters the rows, so a
        // change made from elsewhere takes the same path.
        search_->setOnChanged([this](const QString& text) { owner_->searchCtrl_->setText(text); });
        search_->setOnClear([this] {
            search_->setText(QString());
            owner_->searchCtrl_->clear();
        });
        search_->setAutofocus(true);
        // The line edit holds the keyboard focus, so its key presses have to be caught here before
        // it handles them.
        search_->lineEdit()->installEventFilter(this);
        column->addWidget(search_);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setWidget(list_);
        column->addWidget(scroll_);
        empty_->setText(AppLocalizations::orEnglish(owner).storage_no_results());
        empty_->setAlignment(Qt::AlignCenter);
        empty_->setMinimumHeight(48);
        column->addWidget(empty_);
        // The menu is the context object, so the connection ends with it even though the
        // controller belongs to the longer-lived dropdown. The text is written back only when it
        // differs, which stops field and controller from setting each other in turn.
        QObject::connect(owner->searchCtrl_, &TextController::changed, this,
                         [this](const QString& text) {
                             if (search_->text() != text) {
                                 search_->setText(text);
                             }
                             refresh();
                         });
        refresh();
    }

    // Filters the options again and fits the menu's height to the result. Needed when the options
    // or the query change; for ticks alone showSelection() is enough.
    void refresh() {
        const QList<AudienceOption> rows =
            audience_selection::matching(owner_->options_, owner_->searchCtrl_->text());
        // The highlight stays on its option while the rows are built again (after a tick).
        const int was = list_->currentRow();
        // The id is remembered instead of the index, since filtering moves rows: an option
        // highlighted at row 3 may come back at row 1. It must be read before setRows() replaces
        // the rows.
        const QString currentId = was >= 0 ? list_->rows().at(was).id : QString();
        list_->setRows(rows, owner_->selectedIds_);
        int again = -1;
        for (int i = 0; i < rows.size() && !currentId.isEmpty(); ++i) {
            if (rows.at(i).id == currentId) {
                again = i;
                break;
            }
        }
        // setRows() leaves the list's current index untouched, so it has to be set again here. If
        // the option is no longer among the rows, -1 removes the highlight.
        list_->setCurrentRow(again);
        scroll_->setVisible(!rows.isEmpty());
        empty_->setVisible(rows.isEmpty());
        // The scroll area is as tall as its rows up to the limit; beyond that the rows scroll.
        scroll_->setFixedHeight(
            std::min(list_->contentHeight(), AudienceMultiSelectDropdown::kMaxListHeight));
        // Showing, hiding and resizing the children outdates the layout, so it is activated before
        // its size hint is read for the menu's own height.
        layout()->activate();
        setFixedHeight(layout()->sizeHint().height());
        // An open menu that changed height has to be placed again relative to the field.
        if (owner_->dropdown_->isOpen()) {
            owner_->dropdown_->reposition();
        }
    }
    void showSelection() { list_->setSelectedIds(owner_->selectedIds_); }

    // The search box keeps the focus (typing goes on filtering); the keys below work the
    // highlighted option.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != search_->lineEdit() || event->type() != QEvent::KeyPress) {
            return QWidget::eventFilter(watched, event);
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int count = int(list_->rows().size());
        const int current = list_->currentRow();
        switch (key) {
        case Qt::Key_Down:
            if (count > 0) {
                // With no highlight current is -1, so the first Down gives min(0, count - 1) = 0,
                // the top row. On the last row the highlight stays where it is.
                moveTo(std::min(current + 1, count - 1));
            }
            return true;
        case Qt::Key_Up:
            if (current >= 0) {
                // Up from row 0 gives -1, which removes the highlight, and Space then types into
                // the search box again.
                moveTo(current - 1);
            }
            return true;
        case Qt::Key_Space:
            // Space ticks only while a row is highlighted; otherwise it goes on to the line edit
            // so that a query can contain spaces.
            if (current >= 0) {
                list_->toggleRow(current);
                return true;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter ticks the highlighted option and closes the menu, whereas Space leaves it open
            // for further ticks.
            if (current >= 0) {
                list_->toggleRow(current);
                owner_->dropdown_->close();
                return true;
            }
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    CommonSearchField* search() const { return search_; }
    // Null unless the rows are on screen; empty() follows the same rule, so callers have to check
    // both for null.
    AudienceOptionList* list() const { return scroll_->isVisible() ? list_ : nullptr; }
    QLabel* empty() const { return empty_->isVisible() ? empty_ : nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(path, theme.colorScheme.surface);
        p.setPen(QPen(theme.dividerColor, 1));
        p.drawPath(path);
    }

private:
    void moveTo(int row) {
        list_->setCurrentRow(row);
        if (row >= 0) {
            const QRect box = list_->rowRect(row);
            // Aims at the row's centre with half its height as margin, so the whole row scrolls
            // into view and not just its middle. For a row 40 px high the margin is 40 / 2 + 1 =
            // 21.
            scroll_->ensureVisible(box.center().x(), box.center().y(), 0, box.height() / 2 + 1);
        }
    }

    AudienceMultiSelectDropdown* owner_;
    CommonSearchField* search_;
    QScrollArea* scroll_;
    AudienceOptionList* list_;
    QLabel* empty_;
};

namespace {

// One painted option as screen readers see it: a check box named by its title.
class AudienceOptionAccessible final : public ActionablePaintedItemAccessible {
public:
    AudienceOptionAccessible(AudienceOptionList* list, int row)
        : ActionablePaintedItemAccessible(list), list_(list), row_(row) {}

    // A screen reader may keep this object after the list was filtered down or destroyed. The
    // QPointer covers the second case and the row check the first, so the other methods ask here
    // before using the row.
    bool isValid() const override { return list_ && row_ < list_->rows().size(); }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        const AudienceOption& option = list_->rows().at(row_);
        if (kind == QAccessible::Name) {
            return option.title;
        }
        if (kind == QAccessible::Description && option.subtitle) {
            return *option.subtitle;
        }
        return {};
    }
    QRect rect() const override { return isValid() ? onScreen(list_->rowRect(row_)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !list_->isVisible();
        // visibleRegion() leaves out what the scroll area clips, so a row scrolled out of view is
        // reported as offscreen while still being a child of the list.
        state.offscreen = list_->visibleRegion().intersected(list_->rowRect(row_)).isEmpty();
        state.checkable = true;
        state.checked = list_->isTicked(row_);
        state.selectable = true;
        state.selected = list_->currentRow() == row_;
        return state;
    }
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override {
        // Press and toggle do the same thing, and both take the path of a mouse click through
        // toggleRow().
        if ((name == pressAction() || name == toggleAction()) && isValid()) {
            list_->toggleRow(row_);
        }
    }

private:
    QPointer<AudienceOptionList> list_;
    int row_;
};

// Presents the painted rows as children of a list. The child index equals the row index, which
// setCurrentRow() relies on when it reports the highlighted child.
class AudienceOptionListAccessible final : public PaintedItemsAccessible {
public:
    explicit AudienceOptionListAccessible(AudienceOptionList* list)
        : PaintedItemsAccessible(list, QAccessible::List) {}

    AudienceOptionList* list() const { return static_cast<AudienceOptionList*>(widget()); }
    int childCount() const override { return int(list()->rows().size()); }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new AudienceOptionAccessible(list(), slot);
    }
};

// The field: a combo box named by its placeholder, the ticked titles as its value.
class AudienceTriggerAccessible final : public QAccessibleWidget {
public:
    AudienceTriggerAccessible(QWidget* trigger, AudienceMultiSelectDropdown* owner)
        : QAccessibleWidget(trigger, QAccessible::ComboBox), owner_(owner) {}

    QString text(QAccessible::Text kind) const override {
        if (owner_ && kind == QAccessible::Name) {
            // An accessible name set on the dropdown wins over the placeholder.
            return owner_->accessibleName().isEmpty() ? owner_->placeholder()
                                                      : owner_->accessibleName();
        }
        // The ticked titles are joined in the order selectedOptions() gives them: "Staff" and
        // "Guests" read as "Staff, Guests".
        if (owner_ && kind == QAccessible::Value) {
            QStringList titles;
            for (const AudienceOption& option :
                 audience_selection::selectedOptions(owner_->options(), owner_->selectedIds())) {
                titles.append(option.title);
            }
            return titles.join(QStringLiteral(", "));
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = owner_ && owner_->isOpen();
        // The field may count as disabled through its owner while the widget itself is still
        // enabled, so both are taken into account.
        state.disabled = state.disabled || (owner_ && !owner_->isTriggerEnabled());
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && owner_) {
            // Goes through tapTrigger(), so it does nothing on a disabled field and closes a menu
            // that is open.
            owner_->tapTrigger();
        }
    }

private:
    QPointer<AudienceMultiSelectDropdown> owner_;
};

// Qt tries the factory with an object's class name and those of its base classes. A null result
// means the object isn't handled here, leaving it to other factories or Qt's own description.
QAccessibleInterface* audienceFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("AudienceOptionList")) {
        return new AudienceOptionListAccessible(static_cast<AudienceOptionList*>(object));
    }
    auto* widget = static_cast<QWidget*>(object);
    // The trigger class has no Q_OBJECT, so its meta-object gives the name "QWidget". The object
    // name is what tells it apart from other widgets, so it must match the one set in the
    // trigger's constructor.
    if (className == QLatin1String("QWidget") &&
        widget->objectName() == QLatin1String("audienceMultiSelectTrigger")) {
        // The anchored dropdown between them holds the trigger.
        AudienceMultiSelectDropdown* owner = nullptr;
        for (QWidget* up = widget->parentWidget(); up && !owner; up = up->parentWidget()) {
            owner = qobject_cast<AudienceMultiSelectDropdown*>(up);
        }
        return new AudienceTriggerAccessible(widget, owner);
    }
    return nullptr;
}
} // namespace

AudienceMultiSelectDropdown::AudienceMultiSelectDropdown(QList<AudienceOption> options,
                                                         QStringList selectedIds,
                                                         OnChanged onChanged, Options look,
                                                         QWidget* parent)
    : QWidget(parent), options_(std::move(options)), selectedIds_(std::move(selectedIds)),
      onChanged_(std::move(onChanged)), look_(std::move(look)),
      searchCtrl_(new TextController(this)), dropdown_(new AnchoredDropdown(this)),
      trigger_(new AudienceMultiSelectTrigger(this)), turn_(new QVariantAnimation(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dropdown_);
    dropdown_->setTrigger(trigger_);
    dropdown_->setMenuWidth(AnchoredDropdownWidth::matchTrigger());
    dropdown_->setOffset({0, 4});
    dropdown_->setAutoFlip(look_.adaptivePlacement);
    // The builder makes a menu bound to this dropdown, which then reads the options, selection and
    // query from it directly.
    dropdown_->setMenuBuilder(
        [this](std::function<void()>) { return new AudienceMultiSelectMenu(this); });
    connect(dropdown_, &AnchoredDropdown::openChanged, this,
            &AudienceMultiSelectDropdown::onOpenChanged);
    turn_->setDuration(150);
    // Each animation step stores the turn and repaints the trigger, whose paintEvent() reads
    // turnValue_.
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        turnValue_ = value.toReal();
        trigger_->update();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFocusProxy(dropdown_);
    // Comes last because it fills the layout of the finished trigger from the options, selection
    // and look stored above.
    rebuildTrigger();
}

AudienceMultiSelectDropdown::~AudienceMultiSelectDropdown() {
    // The menu refers back to this control; it goes first.
    dropdown_->close();
}

// Replaces the options but leaves the selected ids as they are, even those the new options lack.
// With no options left there is nothing to pick, so the menu is closed before the field is
// redrawn.
void AudienceMultiSelectDropdown::setOptions(QList<AudienceOption> options) {
    options_ = std::move(options);
    if (options_.isEmpty()) {
        dropdown_->close();
    }
    rebuildTrigger();
    if (AudienceMultiSelectMenu* open = menu()) {
        open->refresh();
    }
}

void AudienceMultiSelectDropdown::setSelectedIds(QStringList selectedIds) {
    // The comparison takes order into account: the same ids in another order still rebuild the
    // chips.
    if (selectedIds == selectedIds_) {
        return;
    }
    selectedIds_ = std::move(selectedIds);
    rebuildTrigger();
    if (AudienceMultiSelectMenu* open = menu()) {
        // Only the ticks are updated, so the rows, the highlight and the scroll position stay put
        // while the user goes on ticking.
        open->showSelection();
    }
}

bool AudienceMultiSelectDropdown::isOpen() const {
    return dropdown_->isOpen();
}

void AudienceMultiSelectDropdown::tapTrigger() {
    // Mouse, keyboard and screen reader actions all arrive here, so this one check covers them.
    if (!isTriggerEnabled()) {
        return;
    }
    dropdown_->toggle();
}

QLabel* AudienceMultiSelectDropdown::placeholderLabel() const {
    return placeholder_;
}

// Finds the open menu, or returns null if there is none. The menu box may be the menu itself or
// hold it at some depth, so both are tried.
AudienceMultiSelectMenu* AudienceMultiSelectDropdown::menu() const {
    QWidget* box = dropdown_->menuBox();
    if (!box) {
        return nullptr;
    }
    if (auto* own = dynamic_cast<AudienceMultiSelectMenu*>(box)) {
        return own;
    }
    // The menu class has no Q_OBJECT, so Qt can't search for it by type. All child widgets are
    // listed and tested with dynamic_cast instead.
    const QList<QWidget*> children = box->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (auto* own = dynamic_cast<AudienceMultiSelectMenu*>(child)) {
            return own;
        }
    }
    return nullptr;
}

CommonSearchField* AudienceMultiSelectDropdown::searchField() const {
    AudienceMultiSelectMenu* open = menu();
    return open ? open->search() : nullptr;
}

AudienceOptionList* AudienceMultiSelectDropdown::optionList() const {
    AudienceMultiSelectMenu* open = menu();
    return open ? open->list() : nullptr;
}

QLabel* AudienceMultiSelectDropdown::noResultsLabel() const {
    AudienceMultiSelectMenu* open = menu();
    return open ? open->empty() : nullptr;
}

// Throws away the field's content and builds it anew from options_ and selectedIds_. It has to run
// after any change to either, since nothing else updates the chips or the placeholder.
void AudienceMultiSelectDropdown::rebuildTrigger() {
    if (chipRow_) {
        // A chip's own tap may have led here: its row goes once that tap is over.
        chipRow_->hide();
        // The old row stays in the trigger's layout until the deferred delete; being hidden, it
        // takes no space next to the new one.
        chipRow_->deleteLater();
        chipRow_ = nullptr;
    }
    // The label and the chips belonged to the old row, so these pointers are dropped before that
    // row is deleted.
    placeholder_ = nullptr;
    chips_.clear();
    auto* row = static_cast<QHBoxLayout*>(trigger_->layout());
    const QList<AudienceOption> shown = audience_selection::selectedOptions(options_, selectedIds_);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    chipRow_ = new QWidget(trigger_);
    if (shown.isEmpty()) {
        auto* line = new QHBoxLayout(chipRow_);
        line->setContentsMargins(0, 0, 0, 0);
        // Elided at the width the row gives it, which is known only once laid out.
        auto* placeholder = new ElidedLabel(look_.placeholder, chipRow_);
        placeholder->setFullTextTooltip(false);
        placeholder_ = placeholder;
        // Lets clicks on the text reach the trigger, which opens the menu.
        placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
        applyTextStyle(placeholder_, appTextTheme(placeholder_).bodyMedium);
        QPalette palette = placeholder_->palette();
        QColor hint = ThemeController::themeOf(this).colorScheme.onSurfaceVariant();
        if (!isTriggerEnabled()) {
            hint.setAlphaF(0.38);
        }
        palette.setColor(QPalette::WindowText, hint);
        placeholder_->setPalette(palette);
        line->addWidget(placeholder_);
    } else {
        auto* flow = new QuillToolbarFlow(chipRow_, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const AudienceOption& option : shown) {
            // The id is captured by value because the option belongs to a local list that is gone
            // by the time the chip is tapped.
            auto* chip = new TicketTemplateEntryChip(
                option.title, texts.delete_item(), [this, id = option.id] { remove(id); },
                chipRow_);
            flow->addWidget(chip);
            chips_.append(chip);
        }
    }
    // With only a placeholder the whole row lets the mouse through. With chips it must not, since
    // the attribute also covers child widgets and the chips could no longer be tapped.
    chipRow_->setAttribute(Qt::WA_TransparentForMouseEvents, shown.isEmpty());
    row->addWidget(chipRow_, 1);
    trigger_->update();
}

// Reports the list as it would be after the tick and leaves selectedIds_ alone. The tick shows
// only once the receiver passes the new list to setSelectedIds().
void AudienceMultiSelectDropdown::toggle(const QString& id) {
    if (onChanged_) {
        onChanged_(audience_selection::toggled(selectedIds_, id));
    }
}

void AudienceMultiSelectDropdown::remove(const QString& id) {
    if (onChanged_) {
        onChanged_(audience_selection::without(selectedIds_, id));
    }
}

void AudienceMultiSelectDropdown::onOpenChanged(bool open) {
    turned_ = open;
    turn_->stop();
    // Starts from the present angle, so closing halfway through opening turns back from, say, 0.4
    // to 0 without a jump.
    turn_->setStartValue(turnValue_);
    turn_->setEndValue(open ? 1.0 : 0.0);
    turn_->start();
}

void AudienceMultiSelectDropdown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The chips carry a translated delete text that was fixed when they were built, so a
        // language change builds them again.
        rebuildTrigger();
    }
    QWidget::changeEvent(event);
}

AudienceOptionList::AudienceOptionList(std::function<void(const QString&)> onToggle,
                                       QWidget* parent)
    : QWidget(parent), onToggle_(std::move(onToggle)) {
    describeAudienceControls();
    setCursor(Qt::PointingHandCursor);
}

// Works out where each row starts, as rows with a subtitle are taller. It doesn't adjust the
// current row; the caller sets that again afterwards.
void AudienceOptionList::setRows(QList<AudienceOption> rows, const QStringList& selectedIds) {
    rows_ = std::move(rows);
    offsets_.clear();
    offsets_.reserve(rows_.size() + 1);
    int top = 0;
    for (const AudienceOption& option : rows_) {
        offsets_.append(top);
        top += option.subtitle ? kRowWithSubtitleHeight : kRowHeight;
    }
    // One more entry than there are rows, holding the total height, so rowRect() can subtract
    // neighbours even for the last row. Rows of 40 and 54 px would give 0, 40, 94.
    offsets_.append(top);
    setFixedHeight(top);
    setSelectedIds(selectedIds);
}

void AudienceOptionList::setSelectedIds(const QStringList& selectedIds) {
    // A set makes the lookup for each painted row quick; the order of the ids doesn't matter for
    // ticks.
    selected_ = QSet<QString>(selectedIds.begin(), selectedIds.end());
    update();
}

void AudienceOptionList::setCurrentRow(int row) {
    // Any index outside the rows becomes -1, meaning no highlight.
    row = row >= 0 && row < rows_.size() ? row : -1;
    if (row == current_) {
        return;
    }
    current_ = row;
    update();
    // The keyboard focus stays in the search box, so the move is announced as focus on the child
    // with this row's index; otherwise a screen reader wouldn't learn of it.
    if (row >= 0 && QAccessible::isActive()) {
        QAccessibleEvent moved(this, QAccessible::Focus);
        moved.setChild(row);
        QAccessible::updateAccessibility(&moved);
    }
}

void AudienceOptionList::toggleRow(int row) {
    if (row >= 0 && row < rows_.size() && onToggle_) {
        // The id is passed as a reference into rows_, so a handler has to finish with it before
        // anything replaces the rows. The dropdown's toggle() does so by building the new list
        // before it calls onChanged_.
        onToggle_(rows_.at(row).id);
    }
}

bool AudienceOptionList::isTicked(int row) const {
    return row >= 0 && row < rows_.size() && selected_.contains(rows_.at(row).id);
}

QRect AudienceOptionList::rowRect(int row) const {
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    return QRect(0, offsets_.at(row), width(), offsets_.at(row + 1) - offsets_.at(row));
}

// Turns a height within the list into a row, or -1 outside the rows.
int AudienceOptionList::rowAt(int y) const {
    if (rows_.isEmpty() || y < 0 || y >= contentHeight()) {
        return -1;
    }
    // Finds the first row start beyond y and steps back one. With starts 0, 40, 94, y = 39 stops
    // at 40 and gives row 0, while y = 40 stops at 94 and gives row 1.
    const auto after = std::upper_bound(offsets_.begin(), offsets_.end(), y);
    return int(after - offsets_.begin()) - 1;
}

void AudienceOptionList::paintEvent(QPaintEvent* event) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont titleFont = AppTheme::font(theme, AppTextStyle{14, 400, 1.0});
    const QFont subtitleFont = AppTheme::font(theme, AppTextStyle{12, 400, 1.0});
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const QRect dirty = event->rect();
    // Painting starts at the row under the top of the dirty area and ends past its bottom, so a
    // long list costs only its exposed rows. A top outside the rows gives -1, which is raised to
    // 0.
    const int first = std::max(0, rowAt(dirty.top()));
    lastPainted_ = 0;
    for (int row = first; row < rows_.size() && offsets_.at(row) <= dirty.bottom(); ++row) {
        ++lastPainted_;
        const AudienceOption& option = rows_.at(row);
        const QRect box = rowRect(row);
        if (row == current_) {
            QColor wash = theme.colorScheme.primary;
            wash.setAlphaF(0.1);
            p.fillRect(box, wash);
        }
        CommonCheckBox::paintMark(p, QRectF(box.left() + 8, box.center().y() - 9, 18, 18),
                                  selected_.contains(option.id), theme.colorScheme.primary,
                                  theme.colorScheme.outline());
        // The tick box covers 8 to 26, so the text starts 10 px after it. At a width of 300 it
        // gets 300 - 36 - 8 = 256 px; the lower bound of 0 keeps a very narrow list from giving a
        // negative width.
        const qreal textLeft = box.left() + 36;
        const qreal textWidth = std::max<qreal>(0, box.width() - textLeft - 8);
        p.setPen(theme.colorScheme.onSurface);
        p.setFont(titleFont);
        const QString title = titleMetrics.elidedText(option.title, Qt::ElideRight, textWidth);
        // Without a subtitle the title is centred over the full row height. With one, the title
        // takes 8 to 28 px from the row's top and the subtitle 28 to 46.
        if (!option.subtitle) {
            p.drawText(QRectF(textLeft, box.top(), textWidth, box.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
            continue;
        }
        p.drawText(QRectF(textLeft, box.top() + 8, textWidth, 20),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        p.setPen(theme.colorScheme.onSurfaceVariant());
        p.setFont(subtitleFont);
        p.drawText(QRectF(textLeft, box.top() + 28, textWidth, 18),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   subtitleMetrics.elidedText(*option.subtitle, Qt::ElideRight, textWidth));
    }
}

void AudienceOptionList::mousePressEvent(QMouseEvent* event) {
    // Only the height counts, so a click anywhere across the row ticks it, not just on the box.
    // The keyboard highlight is not moved.
    const int row = rowAt(int(event->position().y()));
    if (event->button() != Qt::LeftButton || row < 0) {
        return;
    }
    toggleRow(row);
}
