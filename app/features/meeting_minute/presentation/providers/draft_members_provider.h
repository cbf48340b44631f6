#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "framework/state/async_value.h"
#include "framework/state/provider_family.h"

#include <QList>
#include <QString>

// The members of a minute who have not submitted their key note (draft or no status), in
// member order, following the minute's detail: its error, loading while it has no value,
// else the list (also while it is fetched again). Disposed when nothing watches it.
extern const ProviderFamily<AsyncValue<QList<MeetingMinuteMember>>, QString> draftMembersProvider;

// The members whose note is not submitted, in order.
QList<MeetingMinuteMember> draftMembersOf(const QList<MeetingMinuteMember>& members);
