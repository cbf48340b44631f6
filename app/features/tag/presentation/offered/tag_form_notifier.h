#pragma once

#include "features/tag/domain/entities/tag.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <optional>

struct TagFormState {
    // A create or rename runs.
    bool isLoading = false;
    // The last failed save's message.
    std::optional<QString> error;

    // Both fields are replaced: an error not given is gone.
    TagFormState copyWith(bool loading, std::optional<QString> newError = std::nullopt) const {
        return TagFormState{.isLoading = loading, .error = std::move(newError)};
    }

    bool operator==(const TagFormState&) const = default;
};

// Creates and renames note tags. A running save holds the provider alive, so a form that
// closes meanwhile does not cut it short; a success refetches every watched tag list.
class TagFormNotifier : public Notifier<TagFormState> {
public:
    static constexpr char logName[] = "TagFormNotifier";

    // The created tag, or nothing when the save failed.
    QCoro::Task<std::optional<Tag>> createTag(QString name);
    QCoro::Task<bool> updateTag(QString id, QString name);

protected:
    TagFormState build(Ref& ref) override;
};

// Lives while a form or the mobile tag chooser watches it.
extern const NotifierProvider<TagFormNotifier> tagFormProvider;
