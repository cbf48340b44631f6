#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"

#include "framework/state/ref.h"

QCoro::Task<Result<QList<MentionableKeyword>>> EmptyMentionableKeywordSource::load() {
    co_return Success<QList<MentionableKeyword>>{{}};
}

KeywordMentionInputNotifier::KeywordMentionInputNotifier(const MentionPickerKey&)
    : MentionPickerNotifier<MentionableKeyword>(
          [this] { return loadCandidates(); }, QString::fromUtf8(logName),
          &KeywordMentionInputNotifier::matches, QStringLiteral("#")) {
}

bool KeywordMentionInputNotifier::matches(const MentionableKeyword& keyword,
                                          const QString& lowerQuery) {
    return keyword.name.toLower().contains(lowerQuery);
}

QCoro::Task<Result<QList<MentionableKeyword>>> KeywordMentionInputNotifier::loadCandidates() {
    const std::shared_ptr<MentionableKeywordSource> source =
        ref().read(mentionableKeywordSourceProvider);
    QCoro::Task<Result<QList<MentionableKeyword>>> loading = source->load();
    Result<QList<MentionableKeyword>> loaded = co_await loading;
    co_return loaded;
}

const Provider<std::shared_ptr<MentionableKeywordSource>> mentionableKeywordSourceProvider(
    [](Ref&) -> std::shared_ptr<MentionableKeywordSource> {
        return std::make_shared<EmptyMentionableKeywordSource>();
    },
    {.name = "mentionableKeywordSource"});

const NotifierProviderFamily<KeywordMentionInputNotifier, MentionPickerKey>
    keywordMentionInputNotifierProvider({.name = "keywordMentionInputNotifier",
                                         .autoDispose = true});
