#pragma once

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class RefactorMessageUseCase;

struct MessageRefactorState {
    bool isLoading = false;
    std::optional<QString> error;
    bool hasRefactoredOnce = false;

    bool operator==(const MessageRefactorState&) const = default;
};

// The AI rewrite of an editor's text; shared by the editors that observe it.
class MessageRefactorNotifier : public Notifier<MessageRefactorState> {
public:
    static constexpr char logName[] = "MessageRefactorNotifier";

    MessageRefactorNotifier() = default;
    ~MessageRefactorNotifier() override;

    // The rewritten text, or none (while another rewrite runs, or on failure: the
    // message is then the state's error).
    QCoro::Task<std::optional<QString>> refactor(QString text);
    void clearError();

protected:
    MessageRefactorState build(Ref& ref) override;

private:
    std::shared_ptr<RefactorMessageUseCase> useCase_;
};
