#pragma once

#include "common_widget/mention_picker_state/mention_picker_notifier.h"
#include "features/ai_mention/domain/entities/mentionable_keyword.h"
#include "features/task/domain/entities/task_enums.h"

// The "#" picker of a scope's quick-create description, over the company's AI mention
// keywords.
class QuickCreateKeywordMentionNotifier : public MentionPickerNotifier<MentionableKeyword> {
public:
    static constexpr char logName[] = "QuickCreateKeywordMention";

    explicit QuickCreateKeywordMentionNotifier(TaskScope scope);

    // The name, lower-cased, holds the lower-cased query.
    static bool matches(const MentionableKeyword& keyword, const QString& lowerQuery);

private:
    QCoro::Task<Result<QList<MentionableKeyword>>> loadCandidates();
};
