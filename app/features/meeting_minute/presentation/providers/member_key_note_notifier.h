#pragma once

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// A member's key note card: the whole note, fetched once when the list carried a cut one.
struct MemberKeyNoteState {
    bool isLoading = false;
    std::optional<QString> error;
    // The whole note once fetched (an empty text counts as fetched).
    std::optional<QString> fullKeyNote;

    bool operator==(const MemberKeyNoteState&) const = default;
};

struct MemberKeyNoteKey {
    QString minuteId;
    QString userId;

    bool operator==(const MemberKeyNoteKey&) const = default;
};

size_t qHash(const MemberKeyNoteKey& key, size_t seed = 0);

class MemberKeyNoteNotifier : public Notifier<MemberKeyNoteState> {
public:
    explicit MemberKeyNoteNotifier(MemberKeyNoteKey key) : key_(std::move(key)) {}

    // Nothing while a fetch runs or once the note is fetched; completes when the fetch ends.
    QCoro::Task<void> fetch();
    void clearError();

protected:
    MemberKeyNoteState build(Ref&) override { return {}; }

private:
    MemberKeyNoteKey key_;
};
