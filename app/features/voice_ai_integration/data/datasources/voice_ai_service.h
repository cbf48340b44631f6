#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/voice_ai_integration/domain/entities/voice_provider.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

// The client of the voice AI endpoints. Every call completes with a Result and never throws;
// a member of the wrong type fails the whole call with the generic message.
class VoiceAiService : public BaseAPIRepo {
public:
    static constexpr char saveKeyFailed[] = "Failed to save API key";

    using BaseAPIRepo::BaseAPIRepo;

    QCoro::Task<Result<QList<VoiceProvider>>> getVoiceConfigs();
    QCoro::Task<Result<VoiceProvider>> testAndSaveApiKey(QString apiKey, QString provider);
    QCoro::Task<Result<bool>> disconnectProvider(QString id);

    // Throws JsonShapeError for a member of another type.
    static VoiceProvider providerFromJson(const QJsonObject& json);
};
