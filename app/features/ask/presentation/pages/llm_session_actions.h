#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ProviderContainer;
struct CommonConfirmDialogOptions;

namespace ask {

// What the personal chat's history views do with sessions: open, start anew, delete one,
// clear all. `page` is the screen that asked; once it is gone a flow stops silently, and
// nothing after an await touches the container without it.
class LlmSessionActions {
public:
    static constexpr char logName[] = "AskPage";

    // The config id of the first listed provider with that key, or none.
    static std::optional<QString> resolveLlmConfigId(ProviderContainer& container,
                                                     const QString& providerKey);

    // Drops the open session and starts an empty chat of the selected provider.
    static void handleNewChat(ProviderContainer& container);

    // A row tap: selects the session and opens it in the provider's chat. True when the
    // chat loaded it (false without a configuration or when the page went away).
    static QCoro::Task<bool> openSession(ProviderContainer& container, QPointer<QWidget> page,
                                         QString sessionId, QString title);

    // The server calls; on success a chat that showed the deleted (or any cleared) session
    // starts anew.
    static QCoro::Task<Result<bool>> deleteLlmSession(ProviderContainer& container,
                                                      QPointer<QWidget> page, QString providerKey,
                                                      QString sessionId);
    static QCoro::Task<Result<bool>> clearLlmSessions(ProviderContainer& container,
                                                      QPointer<QWidget> page, QString providerKey);

    // The confirmations of the sidebar, then the call and its information toast.
    static QCoro::Task<void> confirmDeleteSession(ProviderContainer& container,
                                                  QPointer<QWidget> page, QString sessionId);
    static QCoro::Task<void> handleClearSession(ProviderContainer& container,
                                                QPointer<QWidget> page);

    // The two confirmation dialogs, in the language of `context`.
    static CommonConfirmDialogOptions deleteSessionDialog(const QWidget* context);
    static CommonConfirmDialogOptions clearSessionsDialog(const QWidget* context);
};

} // namespace ask
