/*
 * Wires the feature together as a chain of providers: the remote datasource feeds the repository,
 * which feeds both use cases. Each link watches the one before it, so replacing a lower provider
 * rebuilds what stands on it. The languages notifier sits at the end and turns the use case's
 * Result into a value or a thrown error.
 */
#include "features/translate/presentation/translate_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/types/api_message_exception.h"
#include "features/translate/data/datasources/translate_remote_datasource.h"
#include "features/translate/data/repositories/translate_repository_impl.h"
#include "features/translate/domain/usecases/get_translation_languages_use_case.h"
#include "features/translate/domain/usecases/translate_text_use_case.h"

const Provider<std::shared_ptr<TranslateRemoteDatasource>> translateRemoteDatasourceProvider(
    [](Ref&) { return std::make_shared<TranslateRemoteDatasource>(BaseAPIService::shared()); },
    {.name = "translateRemoteDatasource"});

// The return type is spelled out because the lambda would otherwise yield a pointer to
// TranslateRepositoryImpl instead of the interface the provider is declared with.
const Provider<std::shared_ptr<TranslateRepository>> translateRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<TranslateRepository> {
        return std::make_shared<TranslateRepositoryImpl>(
            ref.watch(translateRemoteDatasourceProvider));
    },
    {.name = "translateRepository"});

const Provider<std::shared_ptr<GetTranslationLanguagesUseCase>>
    getTranslationLanguagesUseCaseProvider(
        [](Ref& ref) {
            return std::make_shared<GetTranslationLanguagesUseCase>(
                ref.watch(translateRepositoryProvider));
        },
        {.name = "getTranslationLanguagesUseCase"});

const Provider<std::shared_ptr<TranslateTextUseCase>> translateTextUseCaseProvider(
    [](Ref& ref) {
        // A translation already under way holds its own repository pointer, so a rebuild here
        // affects only later calls.
        return std::make_shared<TranslateTextUseCase>(ref.watch(translateRepositoryProvider));
    },
    {.name = "translateTextUseCase"});

QCoro::Task<QList<TranslationLanguage>> TranslationLanguagesNotifier::build(Ref& ref) {
    // This local pointer keeps the use case alive through the wait, even if its provider is
    // rebuilt.
    const std::shared_ptr<GetTranslationLanguagesUseCase> useCase =
        ref.watch(getTranslationLanguagesUseCaseProvider);
    QCoro::Task<Result<QList<TranslationLanguage>>> loading = useCase->call();
    const Result<QList<TranslationLanguage>> result = co_await loading;
    if (const Failure* failure = result.failure()) {
        // The layers below report a failure as a value, while an async notifier signals it by
        // throwing, so this is where the message changes form.
        throw ApiMessageException(failure->message);
    }
    // Reached only when there is no failure, which is why success() is read without a check.
    co_return result.success()->data;
}

const AsyncNotifierProvider<TranslationLanguagesNotifier>
    translationLanguagesProvider({.name = "translationLanguages", .autoDispose = true});
