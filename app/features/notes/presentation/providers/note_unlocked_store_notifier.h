#pragma once

#include "features/notes/domain/entities/note_draft.h"
#include "framework/async/time_source.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QMap>
#include <QString>

#include <map>

// The readable bodies of the PIN-locked notes the user unlocked, in memory only. Each is
// forgotten 15 minutes after its latest put; every change publishes a new map.
class NoteUnlockedStoreNotifier : public Notifier<QMap<QString, UnlockedNote>> {
public:
    static constexpr char logName[] = "NoteUnlockedStore";
    static constexpr std::int64_t relockMs = 900'000;

    ~NoteUnlockedStoreNotifier() override;

    // Stores the body and restarts the note's 15 minutes.
    void put(const QString& context, const QString& noteId);
    // Forgets the body now; nothing for a note that is not unlocked.
    void remove(const QString& noteId);
    bool contains(const QString& noteId) const { return state().contains(noteId); }

protected:
    QMap<QString, UnlockedNote> build(Ref& ref) override;

private:
    void cancelTimer(const QString& noteId);

    TimeSource* time_ = nullptr;
    std::map<QString, TimeSource::TimerId> timers_;
};

// Kept for the session's container: the bodies survive leaving the notes page.
extern const NotifierProvider<NoteUnlockedStoreNotifier> noteUnlockedStoreProvider;
