#pragma once

#include "common_widget/mention_picker_state/mention_picker_key.h"
#include "common_widget/mention_picker_state/mention_picker_notifier.h"
#include "core/types/result.h"
#include "features/ai_mention/domain/entities/mentionable_keyword.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QList>

#include <memory>

// Where the keywords offered after "#" come from.
class MentionableKeywordSource {
public:
    virtual ~MentionableKeywordSource() = default;
    virtual QCoro::Task<Result<QList<MentionableKeyword>>> load() = 0;
    // The company's mentionable keywords, as the meeting-minute filter asks for them.
    QCoro::Task<Result<QList<MentionableKeyword>>> getMentionableKeywords() { return load(); }
};

// Offers no keywords until the workspace's keyword list is served.
class EmptyMentionableKeywordSource : public MentionableKeywordSource {
public:
    QCoro::Task<Result<QList<MentionableKeyword>>> load() override;
};

// The "#" picker of one conversation's composer.
class KeywordMentionInputNotifier : public MentionPickerNotifier<MentionableKeyword> {
public:
    static constexpr char logName[] = "KeywordMentionInputNotifier";

    explicit KeywordMentionInputNotifier(const MentionPickerKey& key);

    // Case-insensitive substring of the name.
    static bool matches(const MentionableKeyword& keyword, const QString& lowerQuery);

private:
    QCoro::Task<Result<QList<MentionableKeyword>>> loadCandidates();
};

extern const Provider<std::shared_ptr<MentionableKeywordSource>> mentionableKeywordSourceProvider;
// Auto-disposed: the picker lives while a composer watches it.
extern const NotifierProviderFamily<KeywordMentionInputNotifier, MentionPickerKey>
    keywordMentionInputNotifierProvider;
