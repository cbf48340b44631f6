#pragma once

#include "core/socket/check/socket_check_port.h"

#include <memory>

class NoteRepository;

// The check coordinator's side of the notes: the company's cached cursor, the
// "client-note-check" whisper and the list's HTTP recheck.
class NoteCheckPortImpl final : public SocketCheckPort {
public:
    explicit NoteCheckPortImpl(std::shared_ptr<NoteRepository> repository);

    QCoro::Task<std::optional<QString>> cachedSince(QString companyId, QString listKind) override;
    QCoro::Task<Result<bool>> sendCheck(QString since, QString companyId, QString userId) override;
    // Only a list someone shows is rechecked; none is created for a check.
    void recheck(ProviderContainer& container) override;

private:
    std::shared_ptr<NoteRepository> repository_;
};
