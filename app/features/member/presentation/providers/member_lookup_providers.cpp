/*
 * Turns the company roster into a hash by member id and answers single lookups from it. A roster
 * change rebuilds the hash once, and each watched id then costs one hash lookup instead of a walk
 * through the list.
 */
#include "features/member/presentation/providers/member_lookup_providers.h"

#include "features/member/presentation/member_providers.h"

const Provider<CompanyMemberIndex> companyMemberIndexProvider(
    [](Ref& ref) -> CompanyMemberIndex {
        const AsyncValue<QList<CompanyMember>>& roster =
            ref.watch(companySelectMembersProvider).state();
        // Each run fills a new hash, so a holder of the earlier index keeps an unchanged snapshot.
        // Without a list the index is empty, never null.
        auto index = std::make_shared<QHash<QString, MemberIdentity>>();
        if (const QList<CompanyMember>* members = roster.valueOrNull()) {
            index->reserve(members->size());
            for (const CompanyMember& member : *members) {
                index->insert(member.id, MemberIdentity{member.id, member.name, member.profile});
            }
        }
        return index;
    },
    {.name = "companyMemberIndex", .autoDispose = true});

const ProviderFamily<std::optional<MemberIdentity>, QString> companyMemberByIdProvider(
    [](Ref& ref, const QString& id) -> std::optional<MemberIdentity> {
        const CompanyMemberIndex& index = ref.watch(companyMemberIndexProvider);
        const auto found = index->constFind(id);
        if (found == index->cend()) {
            return std::nullopt;
        }
        return *found;
    },
    {.name = "companyMemberById", .autoDispose = true});
