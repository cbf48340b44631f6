#pragma once

#include "features/conversation/domain/entities/message_draft.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PendingListSideSheet;
class ProviderContainer;
struct MessageDraftListState;

// The server drafts and scheduled reports of one report conversation, in the common pending
// list: each can be reopened in the report editor (with "edit_message_draft") or deleted.
class SubReportPendingListSideSheet : public QWidget {
    Q_OBJECT
public:
    using OnEdit = std::function<void(const MessageDraft&)>;

    SubReportPendingListSideSheet(ProviderContainer& container, QString slug, OnEdit onEdit,
                                  QWidget* parent = nullptr);
    ~SubReportPendingListSideSheet() override;

    // From the right: 45 % of the window on desktop sizes, else the full width.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container, QString slug,
                                  OnEdit onEdit);

    PendingListSideSheet* list() const { return sheet_; }
    // The card of the draft at `index` (null when not built).
    QWidget* card(int index) const;

private:
    void onState(const MessageDraftListState& state);
    QWidget* buildItem(QWidget* context, int index);
    QWidget* buildContent(const MessageDraft& draft, QWidget* parent);
    void onEditPressed(const MessageDraft& draft);
    QCoro::Task<void> confirmDelete(MessageDraft draft);

    ProviderContainer& container_;
    QString slug_;
    OnEdit onEdit_;
    PendingListSideSheet* sheet_ = nullptr;
    std::optional<QString> lastError_;
    std::optional<QString> lastSuccess_;
};
