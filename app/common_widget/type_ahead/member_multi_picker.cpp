/*
 * Holds the selection of a multi-member picker and ties a trigger, a dropdown and its menu to it.
 * Ticks arrive through toggleMember() or selectAll(), which build a new id set and hand it to
 * commit(); that stores it, redraws and then reports. Members arrive separately through
 * setSource(), so ids can be selected before their members are known. startIds_ keeps the ids last
 * passed in, selected_ what the user has made of them. While the menu is open, event filters on
 * the ancestors keep it beside the trigger.
 */
#include "common_widget/type_ahead/member_multi_picker.h"

#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/type_ahead/member_picker_menu.h"
#include "common_widget/type_ahead/member_picker_trigger.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>

#include <cmath>

MemberMultiPicker::MemberMultiPicker(ProviderContainer& container, const QStringList& selectedIds,
                                     QWidget* parent)
    : QWidget(parent), container_(container), dropdown_(new AnchoredDropdown(this)),
      trigger_(new MemberPickerTrigger(this)), startIds_(selectedIds),
      selected_(selectedIds.begin(), selectedIds.end()),
      source_(AsyncValue<QList<MemberChoice>>::loading()) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dropdown_);
    dropdown_->setTrigger(trigger_);
    dropdown_->setMenuWidth(AnchoredDropdownWidth::matchTrigger());
    dropdown_->setOffset({0, 4});
    dropdown_->setMenuBuilder([this](std::function<void()>) { return new MemberPickerMenu(this); });
    connect(dropdown_, &AnchoredDropdown::openChanged, trigger_, &MemberPickerTrigger::setOpen);
    connect(dropdown_, &AnchoredDropdown::openChanged, this, &MemberMultiPicker::onMenuOpenChanged);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFieldWidth(kDefaultWidth);
    // Members are initialized in declaration order, trigger_ ahead of selected_ and source_, so
    // the trigger can read the selection only once the constructor body runs.
    trigger_->refresh();
    if (!selected_.isEmpty()) {
        // After the first frame, and only while the picker still exists.
        QMetaObject::invokeMethod(
            this, [this] { requestRoster(); }, Qt::QueuedConnection);
    }
}

MemberMultiPicker::~MemberMultiPicker() = default;

// Compares with the ids last passed in, not with selected_, so a parent that repeats its old ids
// does not undo the user's ticks. Started with [a, b] and b unticked, a call with [b, a] leaves
// {a}; a call with [a, c] replaces it with {a, c}. onChanged is not called for a replacement.
void MemberMultiPicker::setSelectedIds(const QStringList& ids) {
    bool differs = ids.size() != startIds_.size();
    for (const QString& id : ids) {
        differs = differs || !startIds_.contains(id);
    }
    startIds_ = ids;
    if (!differs) {
        return;
    }
    selected_ = QSet<QString>(ids.begin(), ids.end());
    refresh();
}

void MemberMultiPicker::setSource(const AsyncValue<QList<MemberChoice>>& source) {
    source_ = source;
    // Runs before the redraw but only queues its report, so the caller's setSource() has returned
    // before onResolved runs.
    resolveSelection();
    refresh();
}

void MemberMultiPicker::setOnRosterRequested(std::function<void()> onRequested) {
    onRosterRequested_ = std::move(onRequested);
}

void MemberMultiPicker::setOnChanged(std::function<void(const QList<MemberChoice>&)> onChanged) {
    onChanged_ = std::move(onChanged);
}

void MemberMultiPicker::setOnSelectionResolved(
    std::function<void(const QList<MemberChoice>&)> onResolved) {
    onResolved_ = std::move(onResolved);
}

void MemberMultiPicker::setOnRetry(std::function<void()> onRetry) {
    onRetry_ = std::move(onRetry);
}

// A NaN or infinite width counts as unset. Resetting both limits is what undoes an earlier
// setFixedWidth().
void MemberMultiPicker::setFieldWidth(std::optional<qreal> width) {
    if (width && std::isfinite(*width)) {
        setFixedWidth(int(std::lround(*width)));
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void MemberMultiPicker::setBorderColor(const QColor& color) {
    trigger_->setBorderColor(color);
}

void MemberMultiPicker::setAdaptivePlacement(bool adaptive) {
    dropdown_->setAutoFlip(adaptive);
}

void MemberMultiPicker::setHint(const QString& hint) {
    hint_ = hint;
    trigger_->refresh();
}

bool MemberMultiPicker::isMenuOpen() const {
    return dropdown_->isOpen();
}

void MemberMultiPicker::toggleMenu() {
    if (dropdown_->isOpen()) {
        dropdown_->close();
        return;
    }
    // Asked for before opening, so a callback that calls setSource() at once has its members in
    // place when the menu is built.
    requestRoster();
    dropdown_->open();
}

void MemberMultiPicker::closeMenu() {
    dropdown_->close();
}

// Null while the dropdown has no menu box, which is why callers test the result before refreshing.
MemberPickerMenu* MemberMultiPicker::menu() const {
    QWidget* box = dropdown_->menuBox();
    return box ? box->findChild<MemberPickerMenu*>() : nullptr;
}

void MemberMultiPicker::setQuery(const QString& text) {
    const QString trimmed = text.trimmed();
    // Compared after trimming, so typing a space after "an" neither filters nor redraws again. The
    // query lives here and not in the menu, so a newly built menu starts with the same text.
    if (trimmed == query_) {
        return;
    }
    query_ = trimmed;
    if (MemberPickerMenu* open = menu()) {
        open->refresh();
    }
}

QList<MemberChoice> MemberMultiPicker::matchingMembers() const {
    if (!source_.hasValue()) {
        return {};
    }
    return filterCompanyMembersByName(source_.value(), query_);
}

QList<MemberChoice> MemberMultiPicker::chosenMembers() const {
    QList<MemberChoice> out;
    if (!source_.hasValue()) {
        return out;
    }
    // Walks the source rather than the id set, because a QSet has no order and holds ids only;
    // this gives source order and drops ids the source lacks.
    for (const MemberChoice& member : source_.value()) {
        if (selected_.contains(member.id)) {
            out.append(member);
        }
    }
    return out;
}

bool MemberMultiPicker::isAllMatchingSelected() const {
    const QList<MemberChoice> matching = matchingMembers();
    // std::all_of is true for an empty range, so without this test "Select All" would count as
    // ticked when nothing matches.
    if (matching.isEmpty()) {
        return false;
    }
    return std::all_of(matching.begin(), matching.end(),
                       [this](const MemberChoice& m) { return selected_.contains(m.id); });
}

void MemberMultiPicker::retry() {
    if (onRetry_) {
        onRetry_();
    }
}

void MemberMultiPicker::toggleMember(const QString& id) {
    QSet<QString> next = selected_;
    // QSet::remove() returns false when the id was not there, which makes this one call both the
    // test and the untick.
    if (!next.remove(id)) {
        next.insert(id);
    }
    commit(std::move(next));
}

void MemberMultiPicker::selectAll() {
    const QList<MemberChoice> matching = matchingMembers();
    if (matching.isEmpty()) {
        return;
    }
    // Starts from the whole selection, so members hidden by the query keep their state. With {a,
    // x} chosen and a, b matching, the first call gives {a, b, x}; a second one removes a and b
    // and leaves {x}.
    QSet<QString> next = selected_;
    if (isAllMatchingSelected()) {
        for (const MemberChoice& member : matching) {
            next.remove(member.id);
        }
        commit(std::move(next));
        return;
    }
    for (const MemberChoice& member : matching) {
        next.insert(member.id);
    }
    dropdown_->close();
    commit(std::move(next));
}

void MemberMultiPicker::onMenuOpenChanged(bool open) {
    // Filters from the previous opening come off first, so repeated openings do not pile them up.
    // The QPointers cover ancestors destroyed in the meantime.
    for (const QPointer<QWidget>& ancestor : std::as_const(followed_)) {
        if (ancestor) {
            ancestor->removeEventFilter(this);
        }
    }
    followed_.clear();
    if (!open) {
        return;
    }
    // A scrolling page moves one of these; the trigger itself stays where it is in them.
    for (QWidget* ancestor = parentWidget(); ancestor && !ancestor->isWindow();
         ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        followed_.append(ancestor);
    }
}

bool MemberMultiPicker::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isMenuOpen()) {
        followTrigger();
    }
    // The event is only observed; the ancestor still gets it.
    return QWidget::eventFilter(watched, event);
}

void MemberMultiPicker::followTrigger() {
    QWidget* box = dropdown_->menuBox();
    if (!box) {
        return;
    }
    // The visible region is empty once ancestors clip the trigger away completely. The box is then
    // hidden rather than closed, so it returns when the trigger scrolls back.
    const bool onScreen = !trigger_->visibleRegion().isEmpty();
    box->setVisible(onScreen);
    if (onScreen) {
        dropdown_->reposition();
    }
}

void MemberMultiPicker::requestRoster() {
    if (rosterRequested_) {
        return;
    }
    // Set before the call, so a callback that leads back here does not ask twice. It is also set
    // when no callback is installed, so the callback has to be in place before the first request.
    rosterRequested_ = true;
    if (onRosterRequested_) {
        onRosterRequested_();
    }
}

void MemberMultiPicker::commit(QSet<QString> next) {
    selected_ = std::move(next);
    // State and display are updated before the report, so a callback that reads selectedIds() sees
    // the new set. While the source has no value the reported list is empty, even if ids are
    // selected.
    refresh();
    if (onChanged_) {
        onChanged_(chosenMembers());
    }
}

void MemberMultiPicker::resolveSelection() {
    if (resolved_ || !source_.hasValue()) {
        return;
    }
    // The first source with a value settles this for good, even if it holds none of the ids or no
    // callback is set.
    resolved_ = true;
    if (!onResolved_ || startIds_.isEmpty()) {
        return;
    }
    QList<MemberChoice> found;
    // Matches startIds_ and not selected_, so ticks the user made while the members were loading
    // do not change what is reported.
    for (const MemberChoice& member : source_.value()) {
        if (startIds_.contains(member.id)) {
            found.append(member);
        }
    }
    if (found.isEmpty()) {
        return;
    }
    QPointer<MemberMultiPicker> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, found] {
            if (self && self->onResolved_) {
                self->onResolved_(found);
            }
        },
        Qt::QueuedConnection);
}

void MemberMultiPicker::refresh() {
    trigger_->refresh();
    if (MemberPickerMenu* open = menu()) {
        open->refresh();
    }
}
