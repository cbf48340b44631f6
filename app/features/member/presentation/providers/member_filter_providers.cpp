/*
 * Defines the three filter values as separate auto-disposed providers, so that changing one leaves
 * the other two as they are.
 */
#include "features/member/presentation/providers/member_filter_providers.h"

const NotifierProvider<MemberStatusFilterNotifier>
    memberStatusFilterProvider({.name = "memberStatusFilter", .autoDispose = true});
const NotifierProvider<ValueNotifier<QString>>
    memberSearchQueryProvider({.name = "memberSearchQuery", .autoDispose = true});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    memberRoleFilterProvider({.name = "memberRoleFilter", .autoDispose = true});
