#pragma once

#include "features/ai_mention/domain/entities/ai_mention.h"

#include <QCoroTask>
#include <QWidget>

class AiMentionChipFlow;
class PermissionGate;
class ProviderContainer;
class QLabel;

// One keyword, read only: its name, its words as chips, and "Edit" for holders of
// edit_ai_mention (it closes this sheet and opens the form).
class AiMentionDetailSideSheet : public QWidget {
    Q_OBJECT
public:
    AiMentionDetailSideSheet(ProviderContainer& container, AiMention keyword,
                             QWidget* parent = nullptr);

    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  AiMention keyword);

    QLabel* nameLabel() const { return name_; }
    AiMentionChipFlow* chips() const { return chips_; }
    PermissionGate* editGate() const { return editGate_; }

private:
    void onEdit();

    ProviderContainer& container_;
    AiMention keyword_;
    QLabel* name_;
    AiMentionChipFlow* chips_;
    PermissionGate* editGate_;
};
