#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/domain/entities/message_draft.h"

#include <QString>
#include <QWidget>

#include <optional>

class MessageListView;
class PositionedList;
class ProviderContainer;
struct SubReportSideSheetParams;

// One report conversation: the header (avatar, name, the reporter's position, search,
// invite, pending drafts), the reports grouped by local day around the first unread one,
// and the "Write your report..." bar that opens the report editor. The conversation's
// MessageNotifier holds the reports; the page holds only list and anchoring state.
class ReportDetailPage : public QWidget {
    Q_OBJECT
public:
    ReportDetailPage(ProviderContainer& container, QString slug, bool isChatRoleParticipant,
                     std::optional<Conversation> conversation, QWidget* parent = nullptr);
    ~ReportDetailPage() override;

    // Shows another report conversation in place (the desktop pane): the old channel is let
    // go at once, the new one taken once the new reports have loaded. The same slug changes
    // nothing.
    void setArgs(QString slug, bool isChatRoleParticipant,
                 std::optional<Conversation> conversation);

    const QString& slug() const;
    bool isChatRoleParticipant() const;

    // For tests and benches: the report list (none before the first reports), the rows
    // filled with a report since the page started, and the list's rows (oldest first).
    PositionedList* reportList() const;
    MessageListView* messageListView() const;
    int rowFillCount() const;
    int displayItemCount() const;

    // What the report editor gets from the page: for a new report or a server draft, and
    // for a sent report being edited.
    SubReportSideSheetParams newReportEditorParams(std::optional<MessageDraft> draft = {}) const;
    SubReportSideSheetParams editReportEditorParams(const ChatMessage& report) const;

protected:
    // A pushed page learns that it has a route to go back from once it is shown.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class State;
    State* state_;
};
