#pragma once

#include "features/knowledge/domain/entities/knowledge.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class PendingListSideSheet;
class ProviderContainer;
struct KnowledgeDraftsState;

// The member's drafts in the pending-items sheet: a card per draft with its channel, title
// and two preview lines; the edit action closes the sheet and hands the draft over, the
// delete action asks first.
class KnowledgeDraftsSheet : public QWidget {
    Q_OBJECT
public:
    using OnResume = std::function<void(const Knowledge&)>;

    KnowledgeDraftsSheet(ProviderContainer& container, OnResume onResume,
                         QWidget* parent = nullptr);
    ~KnowledgeDraftsSheet() override;

    // Opens the sheet beside `context`'s window; completes when it closes.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  OnResume onResume);

    PendingListSideSheet* sheet() const { return sheet_; }
    // The built card of the draft at `index` (null when not built).
    QWidget* card(int index) const;

private:
    void onState(const KnowledgeDraftsState& state);
    QWidget* buildItem(QWidget* context, int index);
    void resume(const Knowledge& draft);
    QCoro::Task<void> confirmDelete(Knowledge draft);

    ProviderContainer& container_;
    OnResume onResume_;
    PendingListSideSheet* sheet_ = nullptr;
    std::optional<QString> lastSuccess_;
    std::optional<QString> lastError_;
};
