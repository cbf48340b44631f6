#pragma once

#include "features/conversation/domain/entities/conversation.h"

#include <QCoroTask>
#include <QWidget>

class ProviderContainer;

// Confirms archiving (or restoring) one conversation.
class ArchiveConfirmSideSheet : public QWidget {
    Q_OBJECT
public:
    // true after a successful archive or restore; false when closed without one.
    static QCoro::Task<bool> show(QWidget* context, ProviderContainer& container,
                                  Conversation conversation, bool isRestore = false);
};
