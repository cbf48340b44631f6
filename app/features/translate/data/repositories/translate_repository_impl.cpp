/*
 * Forwards translation requests to the remote datasource and maps its models to domain entities. A
 * failure is passed on as it came; a success is unpacked, converted and wrapped again.
 */
#include "features/translate/data/repositories/translate_repository_impl.h"

#include "features/translate/data/datasources/translate_remote_datasource.h"

TranslateRepositoryImpl::TranslateRepositoryImpl(std::shared_ptr<TranslateRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<TranslationLanguage>>> TranslateRepositoryImpl::getLanguages() {
    // The local copy keeps the datasource alive while this coroutine is suspended, even if the
    // repository is destroyed meanwhile. The datasource's own lambdas hold a bare this and depend
    // on it.
    const std::shared_ptr<TranslateRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<TranslationLanguageModel>>> loading = remote->getLanguages();
    const Result<QList<TranslationLanguageModel>> result = co_await loading;
    if (const Failure* failure = result.failure()) {
        co_return *failure;
    }
    QList<TranslationLanguage> languages;
    // success() is dereferenced only after the failure branch has returned.
    for (const TranslationLanguageModel& model : result.success()->data) {
        languages.append(model.toEntity());
    }
    co_return Success<QList<TranslationLanguage>>{std::move(languages)};
}

QCoro::Task<Result<TextTranslation>> TranslateRepositoryImpl::translateText(QString languageCode,
                                                                            QString text) {
    const std::shared_ptr<TranslateRemoteDatasource> remote = remote_;
    // The code is copied because toEntity needs it after the await, as the fallback for a reply
    // without a locale; the text is not used again and can be moved.
    QCoro::Task<Result<TextTranslationModel>> translating =
        remote->translateText(languageCode, std::move(text));
    const Result<TextTranslationModel> result = co_await translating;
    if (const Failure* failure = result.failure()) {
        co_return *failure;
    }
    co_return Success<TextTranslation>{result.success()->data.toEntity(languageCode)};
}
