/*
 * Adapts a general member picker to company members: records go in as id, name and photo, and the
 * picker's choices come back out as full records. The records come from the company roster or from
 * a list the caller supplies, and both pass through useSource(), which keeps them in members_ for
 * recordsOf() to look up. Once a caller has supplied a list, it wins over the roster for good.
 */
#include "features/member/presentation/offered/company_member_type_ahead.h"

#include "common_widget/type_ahead/member_choice.h"
#include "common_widget/type_ahead/member_multi_picker.h"
#include "features/member/presentation/member_providers.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QHash>

namespace {

AsyncValue<QList<MemberChoice>> choicesOf(const AsyncValue<QList<CompanyMember>>& source) {
    QList<MemberChoice> choices;
    if (source.hasValue()) {
        choices.reserve(source.value().size());
        for (const CompanyMember& member : source.value()) {
            choices.append({member.id, member.name, member.profile.value_or(QString())});
        }
    }
    // The base state is data or loading, and an error or a running load is then put on top. An
    // error is tested first, so a source with both an error and a load in progress is passed on as
    // an error.
    AsyncValue<QList<MemberChoice>> out = source.hasValue()
                                              ? AsyncValue<QList<MemberChoice>>::data(choices)
                                              : AsyncValue<QList<MemberChoice>>::loading();
    if (source.hasError()) {
        out = out.toError(source.error().message, source.error().exception);
    } else if (source.isLoading()) {
        out = out.toLoading();
    }
    return out;
}

} // namespace

CompanyMemberTypeAhead::CompanyMemberTypeAhead(ProviderContainer& container,
                                               const QStringList& selectedIds, OnMembers onChanged,
                                               Options options, QWidget* parent)
    : QWidget(parent), container_(container),
      picker_(new MemberMultiPicker(container, selectedIds, this)),
      onChanged_(std::move(onChanged)), onResolved_(std::move(options.onSelectionResolved)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picker_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    picker_->setFieldWidth(options.width);
    // Read after setFieldWidth(), so this widget takes the width the picker settled on.
    if (options.width) {
        setFixedWidth(picker_->width());
    }
    picker_->setBorderColor(options.borderColor);
    picker_->setAdaptivePlacement(options.adaptivePlacement);
    picker_->setHint(options.hint);
    picker_->setOnChanged([this](const QList<MemberChoice>& chosen) {
        if (onChanged_) {
            onChanged_(recordsOf(chosen));
        }
    });
    if (onResolved_) {
        picker_->setOnSelectionResolved([this](const QList<MemberChoice>& chosen) {
            if (onResolved_) {
                onResolved_(recordsOf(chosen));
            }
        });
    }
    picker_->setOnRetry(options.onRetry ? options.onRetry : [this] {
        container_.invalidate(companySelectMembersProvider);
    });
    picker_->setOnRosterRequested([this] { watchRoster(); });
    // Last, so that the callbacks are in place for whatever the picker reports on receiving its
    // source.
    if (options.members) {
        setMembers(*options.members);
    }
}

void CompanyMemberTypeAhead::setSelectedIds(const QStringList& ids) {
    picker_->setSelectedIds(ids);
}

void CompanyMemberTypeAhead::setMembers(const AsyncValue<QList<CompanyMember>>& members) {
    callerSource_ = true;
    useSource(members);
}

void CompanyMemberTypeAhead::watchRoster() {
    // Picker requests can repeat; watching_ keeps them from adding a second listener.
    if (callerSource_ || watching_) {
        return;
    }
    watching_ = true;
    container_.listen(
        companySelectMembersProvider, this,
        [this](const AsyncValue<QList<CompanyMember>>& roster) {
            // Tested again on each delivery, as setMembers() may be called after the listening
            // began.
            if (!callerSource_) {
                useSource(roster);
            }
        },
        true);
}

void CompanyMemberTypeAhead::useSource(const AsyncValue<QList<CompanyMember>>& source) {
    // Without a value the previous records stay, so choices can still be resolved during a reload
    // or after an error.
    if (source.hasValue()) {
        members_ = source.value();
    }
    picker_->setSource(choicesOf(source));
}

QList<CompanyMember> CompanyMemberTypeAhead::recordsOf(const QList<MemberChoice>& chosen) const {
    QHash<QString, const CompanyMember*> byId;
    for (const CompanyMember& member : members_) {
        byId.insert(member.id, &member);
    }
    QList<CompanyMember> out;
    out.reserve(chosen.size());
    for (const MemberChoice& choice : chosen) {
        // The result keeps the order of chosen, and ids without a record are dropped: a and x
        // chosen from records a and b give a alone.
        if (const CompanyMember* member = byId.value(choice.id)) {
            out.append(*member);
        }
    }
    return out;
}
