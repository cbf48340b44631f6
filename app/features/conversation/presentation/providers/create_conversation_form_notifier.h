#pragma once

#include "features/conversation/domain/entities/forward_target.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ProviderContainer;

struct CreateConversationFormState {
    bool isLoading = false;
    std::optional<QString> nameError;
    bool isExternalEnabled = false;
    bool addOwner = false;

    friend bool operator==(const CreateConversationFormState&,
                           const CreateConversationFormState&) = default;
};

// The three validation texts, in the current language.
struct CreateConversationFormMessages {
    QString required;
    QString tooShort;
    QString tooLong;
};

// Creates the group (members are added afterwards, so `conversationIds` is empty) and
// completes once the page has created it or shown its failure.
using CreateConversationCallback = std::function<QCoro::Task<void>(
    QString name, QStringList conversationIds, bool isExternalEnabled, bool includeCompanyOwner)>;

// The "Create Conversation" sheet's state: validates the group name and hands a valid
// form to the page's create callback.
class CreateConversationFormNotifier : public Notifier<CreateConversationFormState> {
public:
    static constexpr int maxNameLength = 50;

    void toggleAddOwner();
    void toggleExternal();
    // `name` is trimmed by the sheet. True when the sheet may close; false at once while a
    // creation runs.
    QCoro::Task<bool> submit(CreateConversationFormMessages messages, QString name,
                             CreateConversationCallback create);

protected:
    CreateConversationFormState build(Ref& ref) override;

private:
    bool resolveIncludeCompanyOwner() const;

    ProviderContainer* container_ = nullptr;
};

extern const NotifierProvider<CreateConversationFormNotifier> createConversationFormProvider;
