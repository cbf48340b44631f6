#include "features/conversation/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/repositories/message_repository.h"

#include <QObject>

namespace {

void logUnavailable(const QString& what, const QString& slug) {
    devLog(what + QStringLiteral(" not served — chat state not available: ") + slug,
           QString::fromLatin1(MessageNotifier::logName));
}

} // namespace

MessageNotifier::MessageNotifier(Dependencies dependencies) : deps_(std::move(dependencies)) {
    if (deps_.repository) {
        directorySubscription_ = QObject::connect(
            &deps_.repository->directoryRefreshes(), &MemberDirectoryRefreshes::refreshed,
            [slug = deps_.slug](const QString& refreshed) {
                if (refreshed == slug) {
                    logUnavailable(QStringLiteral("Directory refresh"), slug);
                }
            });
    }
    loadMessages();
}

MessageNotifier::~MessageNotifier() {
    QObject::disconnect(directorySubscription_);
}

void MessageNotifier::applySocketCheckResult(const MessageCheckResult&) {
    logUnavailable(QStringLiteral("Socket check result"), deps_.slug);
}

void MessageNotifier::loadMessages(std::optional<int>, bool, bool) {
    logUnavailable(QStringLiteral("Load"), deps_.slug);
}

void MessageNotifier::reloadAfterCacheClear() {
    logUnavailable(QStringLiteral("Reload after cache clear"), deps_.slug);
}

bool MessageNotifier::knowsMessage(const QString& id) const {
    for (const ChatMessage& message : state_.messages) {
        if (message.id == id) {
            return true;
        }
    }
    return false;
}

void MessageNotifier::setState(MessageState next) {
    state_ = std::move(next);
    if (stateListener_) {
        stateListener_(state_);
    }
}
