#pragma once

#include "core/types/result.h"
#include "features/member/domain/entities/company_member.h"
#include "features/member/domain/entities/company_member_list_response.h"
#include "features/member/domain/entities/member_summary.h"
#include "features/member/presentation/providers/company_members_list_notifier.h"
#include "features/member/presentation/providers/company_members_page_notifier.h"
#include "features/member/presentation/providers/member_summary_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class MemberRemoteDatasource;
class ProviderContainer;

// Kept until invalidated, so a page seen once shows again at once; a refresh keeps the
// previous page on screen until the new one arrives.
extern const AsyncNotifierProviderFamily<CompanyMembersPageNotifier, CompanyMembersQuery>
    companyMembersProvider;

// Auto-disposed: the company's member counts.
extern const AsyncNotifierProvider<MemberSummaryNotifier> memberSummaryProvider;

// Auto-disposed: a new key starts from page 1; the old key's pages go with its notifier.
extern const NotifierProviderFamily<CompanyMembersListNotifier, CompanyMembersListKey>
    companyMembersListProvider;

// After a change of the company's membership: the member table pages, the growing lists and
// the counts are read again where they are shown.
void invalidateCompanyMemberLists(ProviderContainer& container);
