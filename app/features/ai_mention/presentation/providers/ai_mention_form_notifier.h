#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

struct AiMentionFormState {
    bool isSubmitting = false;
    std::optional<QString> error;

    bool operator==(const AiMentionFormState&) const = default;
};

// The create and edit form of one keyword sheet. A successful save refreshes the
// administration list before it answers; a sheet closed meanwhile drops the answer.
class AiMentionFormNotifier : public Notifier<AiMentionFormState> {
public:
    static constexpr char logName[] = "AiMentionFormNotifier";

    // No id creates; an id updates that keyword. True on success.
    QCoro::Task<bool> submit(QStringList relativeWords, std::optional<QString> keywordId,
                             QString name);
    void clearError();

protected:
    AiMentionFormState build(Ref& ref) override;
};

// Lives while a form sheet watches it.
extern const NotifierProvider<AiMentionFormNotifier> aiMentionFormProvider;
