#pragma once

#include "features/member/domain/entities/member_identity.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// The roster by member id: the roster's current list (or its last one while it reloads or
// after a failed reload), a later row of an id replacing an earlier one. Auto-disposed.
using CompanyMemberIndex = std::shared_ptr<const QHash<QString, MemberIdentity>>;
extern const Provider<CompanyMemberIndex> companyMemberIndexProvider;

// Auto-disposed per id: the member's identity, none for an id the roster lacks. Its watchers
// are told only when this member's identity changes, not on every roster change.
extern const ProviderFamily<std::optional<MemberIdentity>, QString> companyMemberByIdProvider;
