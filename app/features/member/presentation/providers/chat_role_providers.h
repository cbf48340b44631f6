#pragma once

#include "features/member/domain/entities/chat_role.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QString>

#include <optional>

// The conversation roles the server offers (GET "/chat-roles/list"); fails with an
// ApiMessageException carrying the repository's text.
class ChatRoleListNotifier : public AsyncNotifier<QList<ChatRole>> {
protected:
    QCoro::Task<QList<ChatRole>> build(Ref& ref) override;
};
// Auto-disposed: fetched again by every dialog opened after the last one closed.
extern const AsyncNotifierProvider<ChatRoleListNotifier> chatRoleListProvider;

// The role picker's choice, starting at the key it is keyed by.
class RolePickerSelectionNotifier : public Notifier<std::optional<QString>> {
public:
    explicit RolePickerSelectionNotifier(std::optional<QString> initial)
        : initial_(std::move(initial)) {}
    void set(std::optional<QString> role) { setState(std::move(role)); }

protected:
    std::optional<QString> build(Ref&) override { return initial_; }

private:
    std::optional<QString> initial_;
};
// Auto-disposed: dropped when the dialog closes.
extern const NotifierProviderFamily<RolePickerSelectionNotifier, std::optional<QString>>
    rolePickerSelectionProvider;
