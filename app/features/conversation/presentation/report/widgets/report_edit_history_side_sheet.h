#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class ProviderContainer;
class QVBoxLayout;
struct EditHistoryState;

// Who edited a report, when, and what it said before each edit. The entries are kept for
// the session, so reopening the sheet asks the server nothing.
class ReportEditHistorySideSheet : public QWidget {
    Q_OBJECT
public:
    ReportEditHistorySideSheet(ProviderContainer& container, ChatMessage report,
                               std::function<void()> onClose, QWidget* parent = nullptr);
    ~ReportEditHistorySideSheet() override;

    // 35 % of the window from the right on desktop sizes, a bottom sheet elsewhere.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  ChatMessage report);

    // The body now shown: "loading", "error", "empty" or "list".
    QString bodyKind() const { return bodyKind_; }

private:
    void onState(const EditHistoryState& state);

    ProviderContainer& container_;
    ChatMessage report_;
    std::function<void()> onClose_;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyColumn_ = nullptr;
    QString bodyKind_;
};
