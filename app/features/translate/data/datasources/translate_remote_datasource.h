#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/translate/data/models/translate_models.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>

// "/message/translatable-locales" and "/message/translate". Never throws.
class TranslateRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "TranslateRemoteDatasource";
    static constexpr char languagesFailed[] = "Failed to fetch translation languages";
    static constexpr char translateFailed[] = "Failed to translate";
    static constexpr char noContent[] = "Translation returned no content";
    // The backend's model may take a while; only this request waits longer than the default.
    static constexpr std::int64_t translateReceiveTimeoutMs = 30000;

    explicit TranslateRemoteDatasource(BaseAPIService& service);

    virtual QCoro::Task<Result<QList<TranslationLanguageModel>>> getLanguages();
    virtual QCoro::Task<Result<TextTranslationModel>> translateText(QString locale, QString text);
};
