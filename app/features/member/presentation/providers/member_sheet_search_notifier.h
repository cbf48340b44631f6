/*
 * Keeps a sheet's search text in two forms, one for what is typed and one for starting queries;
 * the add-member tab reloads its list only when the debounced form changes.
 */
#pragma once

#include "framework/state/notifier.h"

#include <QString>

#include <memory>

class Debouncer;

struct MemberSheetSearchState {
    // Trimmed, as typed.
    QString raw;
    // `raw` once typing has paused 400 ms.
    QString debounced;

    bool operator==(const MemberSheetSearchState&) const = default;
};

class MemberSheetSearchNotifier : public Notifier<MemberSheetSearchState> {
public:
    static constexpr std::int64_t debounceMs = 400;
    explicit MemberSheetSearchNotifier(QString slug);
    // Defined where Debouncer is complete, which the unique_ptr needs to delete it.
    ~MemberSheetSearchNotifier() override;

    void setQuery(const QString& text);

protected:
    MemberSheetSearchState build(Ref& ref) override;

private:
    std::unique_ptr<Debouncer> debouncer_;
};
