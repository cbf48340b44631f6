#pragma once

#include "core/types/message_expiry.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ChatPageHost;
class ProviderContainer;
class QWidget;
struct ConversationPermissionPolicy;

// What the composer hands to the page's send hook.
struct MessageInputSend {
    QString text;
    MessageType messageType = MessageType::text;
    QList<UploadedFile> attachmentPreviews;
    MessageExpiry expiry;
    QStringList spotlightUploadIds;
    QStringList uploadIds;
};

// Facts about the list around one bubble that the page watches once for all rows.
struct ChatBubbleRowContext {
    QString viewerId;
    QString slug;
    std::optional<QString> conversationId;
    bool isExternalEnabled = false;
    bool isDirectChat = false;
    bool allowsCopy = true;
    bool allowsForward = true;
    bool selectionActive = false;
    QSet<QString> selectedIds;
    QSet<QString> highlightedIds; // buzzed by or to the viewer
};

// The chat page's message actions: which handlers each bubble gets and what they do,
// the send hook behind the composer, the header buttons and the side sheets.
class ChatMessageActions {
public:
    ChatMessageActions(ProviderContainer& container, ChatPageHost& host);
    ~ChatMessageActions();

    ChatReportMessageBubble::Params bubbleParamsFor(const ChatMessage& message, bool showAvatar,
                                                    const ChatBubbleRowContext& context);

    // The composer's send: a new message (with its reply target), or the save of an edit.
    void onComposerSend(MessageInputSend send);

    // The header's buttons for this conversation (search, calls, invite, more).
    QWidget* buildHeaderActions(const Conversation& conversation, QWidget* parent);
    // The bottom bar while multi-selection is active.
    QWidget* buildSelectionBar(QWidget* parent);

    void showPinnedSideSheet();
    void showSearchSideSheet();

    // Not temporary, not deleted, not a system event.
    static bool isSelectableMessage(const ChatMessage& message);
    // A text, or an image with a caption.
    static bool isCaptionEditable(const ChatMessage& message);
    // Confirmed by the server and holding readable text.
    static bool isTranslatable(const ChatMessage& message);
    // An optimistic send that failed: only retry and discard apply.
    static bool isFailedUnsent(const ChatMessage& message);

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};
