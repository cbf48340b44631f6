#pragma once

#include "features/conversation/presentation/providers/create_conversation_form_notifier.h"

#include <QCoroTask>
#include <QWidget>

class ProviderContainer;

// The "Create Conversation" side sheet: a group's name, the external and "Add Owner"
// choices; its create callback is the page's.
class CreateConversationSideSheet : public QWidget {
    Q_OBJECT
public:
    // Completes when the sheet closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  CreateConversationCallback create);
};
