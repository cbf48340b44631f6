#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/presentation/widgets/bubble/message_selection_slot.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class ProviderContainer;

// One message of a conversation: a chat message, a report, or a message of an archived
// conversation. Hosts switch features through the parameters; an absent callback hides
// its control. The bubble changes no data itself.
class ChatReportMessageBubble : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    using PointCallback = std::function<void(QPoint globalPoint)>;

    struct Params {
        ChatMessage message;
        QString slug;
        std::optional<QString> conversationId;
        bool isExternalEnabled = false;
        // Emoji and count in the order each emoji first occurs.
        QList<std::pair<QString, int>> reactionCounts;
        QSet<QString> myReactions;

        // Global top-left point and size of the bubble box.
        std::function<void(QPoint topLeft, QSize size)> onLongPress;
        std::function<void(QString emoji)> onReact;
        Callback onQuickTick;
        PointCallback onShowReactors;
        Callback onReplyQuoteTap;

        bool isEditing = false;
        Callback onCancelEdit;
        std::function<void(QString rawText)> onSubmitEdit;
        bool isSavingEdit = false;
        Callback onSeeMore;

        bool showReplyAction = false;
        bool showForward = false;
        bool showEdit = false;
        bool showEditHistory = false;
        bool allowImageEditing = false;
        bool isReport = false;
        bool allowCopy = true;
        bool showExportMarkdown = false;
        bool showDelete = false;
        bool showShareInfo = false;
        bool showPin = false;
        bool isPinned = false;

        Callback onReply;
        Callback onComment;
        PointCallback onPickReaction;
        Callback onExportMarkdown;
        Callback onEdit;
        Callback onForward;
        Callback onDelete;
        Callback onShareInfo;
        Callback onTogglePin;
        PointCallback onBuzz;
        bool isHighlighted = false;
        Callback onSelect;
        Callback onTranslate;
        Callback onChangeTranslationLanguage;
        int commentTotal = 0;
        Callback onOpenComments;
        Callback onEditHistory;
        Callback onRetry;
        bool showAvatar = true;
        bool enableProfilePreview = false;
        std::optional<MessageSelectionSlot> selection;
    };

    ChatReportMessageBubble(ProviderContainer& container, Params params, QWidget* parent = nullptr);
    ~ChatReportMessageBubble() override;

    // A new message or new flags for this bubble (a recycled row, or the row's message
    // changed): the bubble updates in place as its state rules say.
    void setParams(Params params);
    const Params& params() const { return params_; }

    // Readable text that is not the voice-message placeholder.
    static bool hasTranslatableText(const QString& content);

private:
    ProviderContainer& container_;
    Params params_;
};
