/*
 * Reloads the current role for the socket layer and hands back the newly loaded one.
 * refetchCurrentRole() invalidates the provider, then awaits a small awaiter that either finds a
 * settled state at once or listens until one arrives. The order matters: awaiting before the
 * invalidation could return the old role.
 */
#include "features/role_permission/presentation/role_socket_port.h"

#include "core/types/api_message_exception.h"
#include "features/role_permission/presentation/current_role_providers.h"
#include "framework/state/provider_container.h"

#include <QTimer>

#include <coroutine>

namespace {

using CurrentRoleState = AsyncValue<std::optional<RoleDetail>>;

// Resumes when the current role has finished loading. Copyable: the coroutine machinery may
// copy an awaiter, so what the listener writes lives in a shared state.
struct NextCurrentRole {
    struct Wait {
        std::optional<CurrentRoleState> settled;
        ProviderSubscription subscription;
    };
    ProviderContainer* container;
    std::shared_ptr<Wait> wait = std::make_shared<Wait>();

    bool await_ready() {
        const CurrentRoleState& state = container->read(currentRoleProvider).state();
        if (!state.isLoading()) {
            wait->settled = state;
        }
        return wait->settled.has_value();
    }
    void await_suspend(std::coroutine_handle<> handle) {
        // The listener holds only a weak pointer: the shared state owns the subscription, so a
        // strong one would form a cycle.
        wait->subscription =
            container->listen(currentRoleProvider, [wait = std::weak_ptr<Wait>(wait),
                                                    handle](const CurrentRoleState& state) {
                const std::shared_ptr<Wait> live = wait.lock();
                // Once settled is filled, later notifications are ignored, because the coroutine
                // handle may be resumed only once for this wait.
                if (!live || state.isLoading() || live->settled) {
                    return;
                }
                live->settled = state;
                // Resumed outside the notification, which must not outlive its own listener.
                QTimer::singleShot(0, [handle] { handle.resume(); });
            });
    }
    CurrentRoleState await_resume() {
        wait->subscription.close();
        // Filled on both ways in: by await_ready when nothing was loading, otherwise by the
        // listener before it schedules the resume.
        return *wait->settled;
    }
};

} // namespace

QCoro::Task<std::optional<RoleDetail>> CurrentRoleSocketPort::refetchCurrentRole() {
    container_.invalidate(currentRoleProvider);
    NextCurrentRole next{&container_};
    const CurrentRoleState state = co_await next;
    if (state.hasError()) {
        throw ApiMessageException(state.error().message);
    }
    const std::optional<RoleDetail> role = state.value();
    co_return role;
}

const Provider<std::shared_ptr<RoleSocketPort>> roleSocketPortProvider(
    [](Ref& ref) -> std::shared_ptr<RoleSocketPort> {
        // The port keeps a reference, so the container has to outlive it.
        return std::make_shared<CurrentRoleSocketPort>(ref.container());
    },
    {.name = "roleSocketPort"});
