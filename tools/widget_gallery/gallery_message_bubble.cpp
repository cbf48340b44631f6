/*
 * Builds a single gallery page that stacks nine chat bubbles, each in a different state, from a
 * mention with a link to a highlighted message. galleryMessage makes a plain message, the page
 * changes the fields its state needs, and galleryParams wraps it with actions and empty callbacks.
 * Changes to the message must come before galleryParams, which takes it by value; later ones would
 * not reach the bubble.
 */
#include "gallery_section.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "framework/state/provider_container.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {

// Lives for the run.
ProviderContainer& bubbleGalleryContainer() {
    // Allocated on the first call and not deleted, so bubbles can hold the reference without a
    // destructor running at exit. The override makes secureStoreProvider give a store kept in
    // memory.
    static ProviderContainer* container = new ProviderContainer(
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())});
    return *container;
}

ChatMessage galleryMessage(const QString& id, bool isMe, const QString& content) {
    ChatMessage message;
    message.id = id;
    message.isMe = isMe;
    message.senderId = isMe ? QStringLiteral("u-ann-1") : QStringLiteral("u-kyaw-2");
    message.senderName = isMe ? QStringLiteral("Ann Lee") : QStringLiteral("Kyaw Zin");
    message.content = content;
    message.status = isMe ? MessageStatus::sent : MessageStatus::delivered;
    // A fixed local time, so the bubbles carry the same time on each run.
    message.createdAt = QDateTime(QDate(2026, 12, 17), QTime(9, 41));
    message.timestamp = message.createdAt;
    return message;
}

ChatReportMessageBubble::Params galleryParams(ChatMessage message) {
    ChatReportMessageBubble::Params params;
    params.message = std::move(message);
    params.showReplyAction = true;
    params.showForward = true;
    params.showEdit = true;
    params.showDelete = true;
    params.showPin = true;
    params.onReply = [] {};
    params.onDelete = [] {};
    params.onForward = [] {};
    // The quick tick is set for other people's messages only; for own messages the callback stays
    // unset.
    if (!params.message.isMe) {
        params.onQuickTick = [] {};
    }
    return params;
}

QWidget* bubblePage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(4);
    const auto add = [column](ChatReportMessageBubble::Params params) {
        column->addWidget(new ChatReportMessageBubble(bubbleGalleryContainer(), std::move(params)));
    };

    add(galleryParams(galleryMessage(
        "g1", false,
        QStringLiteral("Morning @[Ann Lee](u-ann-1), the draft is at https://example.com/plan"))));
    // In this Quill-style delta a list attribute sits on the newline that ends a line, not on its
    // text: the newline after Agenda has none, so it stays plain, while Budget and Hiring become
    // bullets. The compact JSON goes into the same content field as plain text.
    const QJsonArray listDelta{
        QJsonObject{{"insert", "Agenda"}},
        QJsonObject{{"insert", "\n"}},
        QJsonObject{{"insert", "Budget"}},
        QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}},
        QJsonObject{{"insert", "Hiring"}},
        QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}}};
    add(galleryParams(galleryMessage(
        "g2", true, QString::fromUtf8(QJsonDocument(listDelta).toJson(QJsonDocument::Compact)))));

    ChatMessage forwarded = galleryMessage("g3", false, QStringLiteral("Forwarding this one"));
    forwarded.wasForwarded = true;
    forwarded.replyTo = std::make_shared<ChatMessage>(
        galleryMessage("g0", true, QStringLiteral("Can we move the review to Friday?")));
    add(galleryParams(forwarded));

    ChatMessage reacted = galleryMessage("g4", false, QStringLiteral("Shipped to staging"));
    ChatReportMessageBubble::Params reactedParams = galleryParams(reacted);
    reactedParams.reactionCounts = {{QStringLiteral("👍"), 3}, {QStringLiteral("✅"), 1}};
    // The user's own reaction is already part of the counts above: the tick's total of 1 is this
    // one.
    reactedParams.myReactions = {QStringLiteral("✅")};
    add(reactedParams);

    ChatMessage seen = galleryMessage("g5", true, QStringLiteral("Thanks, all read?"));
    // Replaces the sent status that galleryMessage gives to own messages.
    seen.status = MessageStatus::read;
    seen.seenCount = 3;
    seen.seenBy = {
        SeenBy{QStringLiteral("u-kyaw-2"), QStringLiteral("Kyaw Zin"), std::nullopt, std::nullopt}};
    seen.wasEdited = true;
    add(galleryParams(seen));

    ChatMessage deleted = galleryMessage("g6", false, QString());
    deleted.isDeleted = true;
    deleted.autoDeleteSeconds = 1;
    add(galleryParams(deleted));

    ChatMessage failed = galleryMessage("temp_g7", true, QStringLiteral("This did not go out"));
    failed.status = MessageStatus::failed;
    add(galleryParams(failed));

    ChatMessage system = galleryMessage("g8", false, QStringLiteral("Kyaw Zin joined the group"));
    system.messageType = MessageType::system;
    add(galleryParams(system));

    ChatMessage highlighted = galleryMessage("g9", true, QStringLiteral("Buzzed message"));
    ChatReportMessageBubble::Params highlightedParams = galleryParams(highlighted);
    highlightedParams.isHighlighted = true;
    highlightedParams.commentTotal = 2;
    add(highlightedParams);
    column->addStretch(1);
    return page;
}

} // namespace

QList<GallerySection> messageBubbleGallerySections() {
    // Hands over the function, not a widget, so the page is built only when it is called.
    return {{QStringLiteral("message_bubble"), QStringLiteral("Message bubble"), bubblePage}};
}
