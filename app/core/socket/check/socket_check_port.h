#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class ProviderContainer;

// What a check coordinator needs of its list's feature: the cached cursor, the check
// whisper and the HTTP recheck. The feature's repository and list implement it; until a
// feature exists its coordinator gets UnavailableSocketCheckPort.
class SocketCheckPort {
public:
    virtual ~SocketCheckPort() = default;

    // The cached cursor text (`since`) of the company's list, or nothing. `listKind` names a
    // sub-list where the feature keeps several ("feed", "pending"); empty otherwise.
    virtual QCoro::Task<std::optional<QString>> cachedSince(QString companyId,
                                                            QString listKind) = 0;
    // Sends the check whisper on the user's private channel; Failure when it was not sent.
    virtual QCoro::Task<Result<bool>> sendCheck(QString since, QString companyId,
                                                QString userId) = 0;
    // The list's HTTP recheck, only where the list exists in `container`; a list nobody
    // shows is not created for a check.
    virtual void recheck(ProviderContainer& container) = 0;
};

// A feature that is not built yet: no cursor, nothing sent, nothing to recheck.
class UnavailableSocketCheckPort final : public SocketCheckPort {
public:
    explicit UnavailableSocketCheckPort(QString feature) : feature_(std::move(feature)) {}

    QCoro::Task<std::optional<QString>> cachedSince(QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<Result<bool>> sendCheck(QString, QString, QString) override {
        co_return Failure{feature_ + QStringLiteral(" check not sent — not available")};
    }
    void recheck(ProviderContainer&) override {}

private:
    QString feature_;
};
