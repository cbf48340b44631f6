#pragma once

#include "common_widget/type_ahead/member_choice.h"
#include "framework/state/async_value.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AnchoredDropdown;
class MemberPickerMenu;
class MemberPickerTrigger;
class ProviderContainer;

// Picks several members: a 40-high trigger with a stack of up to three avatars of the
// chosen members (and a count pill for the rest), and a menu with a search box, a
// "Select All" row and a checkbox row per member. The members come from setSource(); the
// picker asks for them (onRosterRequested) only when its menu first opens, or once after
// it starts with a selection, so an untouched form loads nothing.
//
// Selected ids the source does not hold stay selected but are neither shown nor reported.
class MemberMultiPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDefaultWidth = 300;
    static constexpr int kMenuMaxHeight = 360;
    static constexpr int kShownAvatars = 3;

    // `container` gives the avatars their picture cache.
    MemberMultiPicker(ProviderContainer& container, const QStringList& selectedIds,
                      QWidget* parent = nullptr);
    ~MemberMultiPicker() override;

    // What the parent passes on a rebuild: replaces the selection only when it differs
    // (another length, or an id the current selection lacks); the same ids in another order
    // keep the picker's own selection.
    void setSelectedIds(const QStringList& ids);
    const QSet<QString>& selectedIds() const { return selected_; }

    // The rows' source: loading until the caller has something.
    void setSource(const AsyncValue<QList<MemberChoice>>& source);
    const AsyncValue<QList<MemberChoice>>& source() const { return source_; }

    // Called once, when the picker first needs its members.
    void setOnRosterRequested(std::function<void()> onRequested);
    // Every change of the selection: the source's chosen members in source order.
    void setOnChanged(std::function<void(const QList<MemberChoice>&)> onChanged);
    // Once, with the members of the starting selection, when the source first has them.
    void setOnSelectionResolved(std::function<void(const QList<MemberChoice>&)> onResolved);
    // What "Retry" of the error view runs.
    void setOnRetry(std::function<void()> onRetry);

    // Unset: fills the width it is given.
    void setFieldWidth(std::optional<qreal> width);
    void setBorderColor(const QColor& color);
    // Measure the room and open above the trigger when the menu does not fit below.
    void setAdaptivePlacement(bool adaptive);
    // Shown while nothing is chosen; empty: the avatar stack (nothing) shows instead.
    void setHint(const QString& hint);
    const QString& hint() const { return hint_; }

    bool isRosterRequested() const { return rosterRequested_; }
    bool isMenuOpen() const;
    void toggleMenu();
    void closeMenu();
    MemberPickerMenu* menu() const;
    MemberPickerTrigger* trigger() const { return trigger_; }
    AnchoredDropdown* dropdown() const { return dropdown_; }

    // The trimmed search text.
    const QString& query() const { return query_; }
    void setQuery(const QString& text);
    // The source's members matching the query (empty while the source has none).
    QList<MemberChoice> matchingMembers() const;
    // The source's chosen members in source order.
    QList<MemberChoice> chosenMembers() const;
    bool isAllMatchingSelected() const;

    // What "Retry" of the error view does.
    void retry();
    // What a tap on a member row does.
    void toggleMember(const QString& id);
    // What a tap on "Select All" does: adds every match (and closes the menu), or removes
    // them all when every match is chosen (the menu stays open).
    void selectAll();

    ProviderContainer& container() const { return container_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onMenuOpenChanged(bool open);
    // Keeps the open menu at the trigger while the page scrolls; hidden while the trigger is
    // scrolled out of sight.
    void followTrigger();
    void requestRoster();
    void commit(QSet<QString> next);
    void resolveSelection();
    void refresh();

    ProviderContainer& container_;
    AnchoredDropdown* dropdown_;
    MemberPickerTrigger* trigger_;
    QStringList startIds_;
    QSet<QString> selected_;
    AsyncValue<QList<MemberChoice>> source_;
    std::function<void()> onRosterRequested_;
    std::function<void(const QList<MemberChoice>&)> onChanged_;
    std::function<void(const QList<MemberChoice>&)> onResolved_;
    std::function<void()> onRetry_;
    QString hint_;
    QString query_;
    QList<QPointer<QWidget>> followed_;
    bool rosterRequested_ = false;
    bool resolved_ = false;
};
