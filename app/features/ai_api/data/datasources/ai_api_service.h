#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/ai_api/domain/entities/ai_avatar.h"
#include "features/ai_api/domain/entities/ai_behavior.h"
#include "features/ai_api/domain/entities/ai_behavior_option.h"
#include "features/ai_api/domain/entities/ai_behavior_provider_payload.h"
#include "features/ai_api/domain/entities/ai_provider.h"
#include "features/ai_api/domain/entities/bot_behavior.h"
#include "features/ai_api/domain/entities/chat_history_session.h"
#include "features/ai_api/domain/entities/quota_option.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class LlmAnswerStream;

// The values of a behaviour's create and update body.
struct AiBehaviorBody {
    QString name;
    std::optional<QString> instruction;
    QStringList tone;
    std::optional<QString> workingStyle;
    std::optional<qint64> quota;
    QList<AiBehaviorProviderPayload> providers;

    // Members in the server's order; `description` and `extra` are always null.
    QJsonObject toJson() const;
};

// The fields of the assistant's behaviour form; empty ones are not sent.
struct BotBehaviorForm {
    std::optional<QString> gender;
    std::optional<QString> name;
    std::optional<QString> profileId;
    std::optional<BotProfileType> profileType;
    std::optional<QStringList> tones;
    std::optional<QString> workingStyle;
};

// The client of the backend's AI endpoints. It holds nothing but its HTTP service; every
// call completes with a Result and never throws. Ids and keys reach paths only through
// ApiConstants, so an empty one fails before any request.
class AiApiService : public BaseAPIRepo {
public:
    static constexpr char logName[] = "AiApiService";
    static constexpr char saveKeyFailed[] = "Failed to save API key";
    static constexpr char emptyResponseStream[] = "Empty response stream";

    using BaseAPIRepo::BaseAPIRepo;

    // Provider keys.
    QCoro::Task<Result<QList<AiProvider>>> getLlmConfigs();
    QCoro::Task<Result<AiProvider>> testApiKey(QString apiKey, QString provider);
    QCoro::Task<Result<AiProvider>> testIndividualApiKey(QString apiKey, QString provider);
    QCoro::Task<Result<bool>> disconnectProvider(QString id);
    QCoro::Task<Result<bool>> disconnectIndividualProvider(QString id);

    // Models and quota options.
    QCoro::Task<Result<QStringList>> getLlmModels(QString provider);
    QCoro::Task<Result<QList<QuotaOption>>> getQuotaOptions();

    // AI behaviours.
    QCoro::Task<Result<AiBehaviorsPage>> getAiBehaviors(int page, bool active);
    QCoro::Task<Result<AiBehavior>> getAiBehaviorDetail(QString id);
    QCoro::Task<Result<AiBehavior>> createAiBehavior(AiBehaviorBody body);
    QCoro::Task<Result<AiBehavior>> updateAiBehavior(QString id, AiBehaviorBody body);
    QCoro::Task<Result<bool>> deleteAiBehavior(QString id);
    // GET "/gems/options" with `status` "active": elements that are not objects and options
    // without an id are dropped (and counted in the log).
    QCoro::Task<Result<QList<AiBehaviorOption>>> getAiBehaviorOptions();
    QCoro::Task<Result<bool>> assignAiBehaviorUsers(QString id, QStringList userIds);
    QCoro::Task<Result<bool>> detachAiBehaviorUser(QString id, QString userId);

    // Avatars and the assistant's own behaviour.
    QCoro::Task<Result<QList<AiAvatar>>> getAvatars();
    QCoro::Task<Result<BotBehaviorResponse>> getBotBehavior();
    QCoro::Task<Result<BotBehavior>> saveBotBehavior(BotBehaviorForm form);
    QCoro::Task<Result<BotBehaviorOptionsResponse>> getBotBehaviorOptions();

    // Personal AI chat histories and their check-then-sync.
    QCoro::Task<Result<ChatHistoryPage>> getChatHistories(int page, QString provider);
    QCoro::Task<Result<QJsonObject>> getChatHistoryDetail(QString sessionId);
    QCoro::Task<Result<QJsonObject>> getChatMessage(QString messageId);
    QCoro::Task<Result<bool>> deleteSession(QString sessionId);
    QCoro::Task<Result<bool>> deleteSessionsByProvider(QString provider);
    QCoro::Task<Result<QJsonObject>> checkLlmSessions(QString provider,
                                                      std::optional<QDateTime> since);
    QCoro::Task<Result<QJsonObject>> checkLlmMessages(QString sessionId,
                                                      std::optional<QDateTime> since);
    // `since` is sent as given (a cursor or the server's next_since).
    QCoro::Task<Result<QJsonObject>> syncLlmMessages(QString sessionId,
                                                     std::optional<QString> since);

    // The streamed answer of a personal AI chat. Nothing is sent until the stream is first
    // read; dropping the stream aborts its request.
    std::shared_ptr<LlmAnswerStream> askLlmStream(QString llmConfigId, std::optional<QString> model,
                                                  QString prompt, std::optional<QString> sessionId,
                                                  std::optional<QStringList> uploadIds);

    // A non-negative whole number from a number or numeric text (fractions cut off).
    static std::optional<qint64> parseLimit(const QJsonValue& value);
    // Trimmed, lower-case, leading dots stripped, empty ones dropped; none when none remain.
    static std::optional<QStringList> parseAllowedExtensions(const QJsonValue& value);
    // An object as is, an array as {"data": array}, anything else as {}.
    static QJsonObject asMap(const QJsonValue& value);
    // One configuration object of "/llm/configs".
    static AiProvider providerFromJson(const QJsonObject& json);
};
