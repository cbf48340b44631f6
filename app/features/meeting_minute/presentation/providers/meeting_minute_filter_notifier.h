#pragma once

#include "features/ai_mention/domain/entities/mentionable_keyword.h"
#include "features/meeting_minute/domain/entities/meeting_minute_query.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// The filter the list uses (`applied`) and the one edited in the side sheet (`draft`). The
// filter never sets dates: the list adds its day itself.
struct MeetingMinuteFilterState {
    MeetingMinuteQuery applied;
    MeetingMinuteQuery draft;

    bool hasFilterChanges() const { return draft != applied; }
    bool hasDraftFilters() const { return !draft.isUnfiltered(); }

    bool operator==(const MeetingMinuteFilterState&) const = default;
};

// Every operation replaces the whole state.
class MeetingMinuteFilterNotifier : public Notifier<MeetingMinuteFilterState> {
public:
    // The sheet starts from the applied filter.
    void beginEdit();
    // The untrimmed text is kept; blanks alone clear the search.
    void setDraftSearch(const QString& text);
    void setDraftKeywordId(const std::optional<QString>& id);
    void setDraftParticipantUserIds(const QStringList& ids);
    void apply();
    // Both filters empty at once, so the list reloads unfiltered.
    void reset();

protected:
    MeetingMinuteFilterState build(Ref& ref) override;

private:
    void editDraft(const std::function<MeetingMinuteQuery(const MeetingMinuteQuery&)>& change);
};

extern const NotifierProvider<MeetingMinuteFilterNotifier> meetingMinuteFilterProvider;
// The applied filter alone: what the list rebuilds on.
extern const Provider<MeetingMinuteQuery> meetingMinuteAppliedQueryProvider;
