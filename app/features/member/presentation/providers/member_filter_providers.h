#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

#include <optional>

// The status shown by the member administration page, "active" at first.
class MemberStatusFilterNotifier : public Notifier<QString> {
public:
    void set(const QString& status) { setState(status); }

protected:
    QString build(Ref&) override { return QStringLiteral("active"); }
};

// Read by the member administration page only, and gone with it, so the page always opens
// on active members without a search or a position.
extern const NotifierProvider<MemberStatusFilterNotifier> memberStatusFilterProvider;
extern const NotifierProvider<ValueNotifier<QString>> memberSearchQueryProvider;
// The chosen position's role id.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> memberRoleFilterProvider;
