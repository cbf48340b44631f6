#pragma once

#include "features/conversation/domain/entities/edit_log_entry.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class MessageRepository;

struct EditHistoryState {
    QList<EditLogEntry> entries;
    bool isLoading = false;
    std::optional<QString> error;

    bool operator==(const EditHistoryState&) const = default;
};

// A report's edit log, fetched when first shown and again only on an explicit reload: the
// provider keeps it for the session, so edits made meanwhile show after a new session.
class EditHistoryNotifier : public Notifier<EditHistoryState> {
public:
    explicit EditHistoryNotifier(QString messageId);
    ~EditHistoryNotifier() override;

    // Nothing while a load runs.
    void loadEditLogs();

protected:
    EditHistoryState build(Ref& ref) override;

private:
    static QCoro::Task<void> fetch(EditHistoryNotifier* self, LifetimeToken alive, int generation);

    QString messageId_;
    std::shared_ptr<MessageRepository> repository_;
    int generation_ = 0;
};
