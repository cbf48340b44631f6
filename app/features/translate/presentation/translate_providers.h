#pragma once

#include "features/translate/domain/entities/translation_language.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>

#include <memory>

class GetTranslationLanguagesUseCase;
class TranslateRemoteDatasource;
class TranslateRepository;
class TranslateTextUseCase;

extern const Provider<std::shared_ptr<TranslateRemoteDatasource>> translateRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<TranslateRepository>> translateRepositoryProvider;
extern const Provider<std::shared_ptr<GetTranslationLanguagesUseCase>>
    getTranslationLanguagesUseCaseProvider;
extern const Provider<std::shared_ptr<TranslateTextUseCase>> translateTextUseCaseProvider;

// The languages the backend translates into; a failure is an error carrying its message.
class TranslationLanguagesNotifier : public AsyncNotifier<QList<TranslationLanguage>> {
protected:
    QCoro::Task<QList<TranslationLanguage>> build(Ref& ref) override;
};

// Fetched again whenever a watcher comes back after the last one left.
extern const AsyncNotifierProvider<TranslationLanguagesNotifier> translationLanguagesProvider;
