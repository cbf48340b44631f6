/*
 * Declares the translation repository that answers from a remote datasource.
 */
#pragma once

#include "features/translate/domain/repositories/translate_repository.h"

#include <memory>

class TranslateRemoteDatasource;

class TranslateRepositoryImpl final : public TranslateRepository {
public:
    explicit TranslateRepositoryImpl(std::shared_ptr<TranslateRemoteDatasource> remote);

    QCoro::Task<Result<QList<TranslationLanguage>>> getLanguages() override;
    QCoro::Task<Result<TextTranslation>> translateText(QString languageCode, QString text) override;

private:
    /* Shared ownership lets each running call hold its own reference across its suspension. */
    std::shared_ptr<TranslateRemoteDatasource> remote_;
};
