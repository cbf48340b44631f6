/*
 * Carries a route from its attachment to a navigator through its transitions to its result.
 * attach() creates the view at progress 0, runTransition() moves the progress and lays the view
 * out at each step, and complete() stores the result and wakes those waiting for it. The result
 * lives in a shared Completion, which tasks hold instead of the route. Both transition and result
 * callbacks are moved out of their members before they run, because they may re-enter the route or
 * delete it.
 */
#include "framework/navigation/route.h"

#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QEasingCurve>
#include <QVariantAnimation>
#include <QWidget>

#include <coroutine>
#include <optional>
#include <utility>
#include <vector>

// Shared with every pending result() task so those never depend on the route
// object staying alive.
struct Route::Completion {
    struct Callback {
        QPointer<const QObject> context;
        // Tells a callback registered without a context, which always runs, from one whose context
        // has died; the null pointer alone looks the same in both cases.
        bool bound = false;
        ResultCallback callback;
    };

    // Suspends only while no value is stored. The handle then waits in the shared state until
    // complete() resumes it, and the awaiter's own reference keeps that state alive.
    struct Awaiter {
        std::shared_ptr<Completion> completion;

        bool await_ready() const noexcept { return completion->value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) {
            completion->waiters.push_back(handle);
        }
        QVariant await_resume() const { return *completion->value; }
    };

    std::optional<QVariant> value;
    std::vector<std::coroutine_handle<>> waiters;
    std::vector<Callback> callbacks;
};

namespace {

// Taking the guard by value puts it in the coroutine frame, so it lasts as long as the task.
QCoro::Task<bool> runSyncGuard(Route::PopGuard guard) {
    co_return guard();
}

} // namespace

Route::Route(const QString& name, const QVariant& arguments)
    : name_(name), arguments_(arguments), completion_(std::make_shared<Completion>()) {
}

// The pending transition callback is dropped, not run. Waiting code resumes only in the last step,
// after the navigator has been told and the view is gone; if a result was already delivered, that
// step does nothing.
Route::~Route() {
    transitionDone_ = nullptr;
    if (navigator_) {
        navigator_->forgetRoute(this);
    }
    delete view_.data();
    complete({});
}

Navigator* Route::navigator() const {
    return navigator_;
}

QWidget* Route::view() const {
    return view_;
}

bool Route::isCurrent() const {
    // active_ is tested first because navigator_ is null until attach().
    return active_ && navigator_->currentRoute() == this;
}

// With nested navigators the search starts at the innermost one and moves outward, so a widget
// that lies in none of the inner routes still finds the outer route around it.
Route* Route::of(const QWidget* widget) {
    for (Navigator* navigator = Navigator::of(widget); navigator;
         navigator = Navigator::of(navigator->parentWidget())) {
        if (Route* route = navigator->routeContaining(widget)) {
            return route;
        }
    }
    return nullptr;
}

bool Route::closeRouteOf(const QWidget* widget, const QVariant& result) {
    Route* route = widget ? Route::of(widget) : nullptr;
    Navigator* navigator = route ? route->navigator() : nullptr;
    return navigator && route->isActive() && navigator->removeRoute(route, result);
}

QCoro::Task<QVariant> Route::result() {
    return awaitCompletion(completion_);
}

QCoro::Task<QVariant> Route::awaitCompletion(std::shared_ptr<Completion> completion) {
    // A named awaiter: GCC 12 may destroy a temporary one twice across the suspension.
    Completion::Awaiter awaiter{std::move(completion)};
    QVariant value = co_await awaiter;
    co_return value;
}

void Route::onPopped(const QObject* context, ResultCallback callback) {
    if (!callback) {
        return;
    }
    if (completion_->value) {
        callback(*completion_->value);
        return;
    }
    completion_->callbacks.push_back({context, context != nullptr, std::move(callback)});
}

bool Route::isCompleted() const {
    return completion_->value.has_value();
}

void Route::complete(const QVariant& result) {
    // Callbacks and resumed tasks may delete this route: only the local copy
    // of the shared state is used from here on.
    const std::shared_ptr<Completion> completion = completion_;
    if (completion->value) {
        return;
    }
    // The value is set before anything runs, so a nested complete() returns early and a callback
    // registered meanwhile is called at once instead of changing the lists being walked. Callbacks
    // run before suspended tasks.
    completion->value = result;
    const auto callbacks = std::exchange(completion->callbacks, {});
    const auto waiters = std::exchange(completion->waiters, {});
    for (const auto& entry : callbacks) {
        // The context is checked just before each call, since an earlier callback may have
        // destroyed it.
        if (!entry.bound || entry.context) {
            entry.callback(*completion->value);
        }
    }
    for (const auto handle : waiters) {
        handle.resume();
    }
}

void Route::setPopGuard(PopGuard guard) {
    if (!guard) {
        guard_ = nullptr;
        return;
    }
    // Wrapping the plain guard as an asynchronous one leaves willPop() a single kind to await.
    guard_ = [guard = std::move(guard)] { return runSyncGuard(guard); };
}

void Route::setAsyncPopGuard(AsyncPopGuard guard) {
    guard_ = std::move(guard);
}

QCoro::Task<bool> Route::willPop() {
    if (!guard_) {
        co_return true;
    }
    // The copy keeps the callable (and a coroutine lambda's captures) alive
    // even if the route or its guard goes away while the guard is pending.
    const AsyncPopGuard guard = guard_;
    co_return co_await guard();
}

void Route::relayout() {
    if (view_ && view_->parentWidget()) {
        layoutView(view_->parentWidget()->rect(), progress_);
    }
}

void Route::attach(Navigator* navigator, QWidget* stage) {
    navigator_ = navigator;
    setParent(navigator);
    view_ = createView();
    view_->setParent(stage);
    // The view is laid out at progress 0 before it is shown, so it does not flash at its final
    // position.
    progress_ = 0;
    relayout();
    view_->show();
}

void Route::setProgress(qreal progress) {
    progress_ = progress;
    relayout();
}

void Route::stopTransition() {
    if (animation_) {
        animation_->disconnect(this);
        animation_->stop();
        animation_->deleteLater();
        animation_ = nullptr;
    }
    // Emptying the slot before the call keeps the callback from running twice if it starts or
    // stops a transition itself. The progress stays where the animation left it.
    if (auto superseded = std::exchange(transitionDone_, nullptr)) {
        superseded();
    }
}

void Route::runTransition(qreal target, std::function<void()> done) {
    stopTransition();

    const int fullDuration = Navigator::animationsEnabled() ? transitionDurationMs_ : 0;
    // The duration shrinks with the distance left: with 220 ms, turning back to 0 from a progress
    // of 0.25 takes 55 ms. At the target already, it is 0 and done runs before this call returns.
    const int duration = qRound(fullDuration * qAbs(target - progress_));
    if (duration <= 0) {
        setProgress(target);
        if (done) {
            done();
        }
        return;
    }

    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(progress_);
    animation_->setEndValue(target);
    animation_->setDuration(duration);
    animation_->setEasingCurve(target > progress_ ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    transitionDone_ = std::move(done);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toReal()); });
    connect(animation_, &QVariantAnimation::finished, this, [this, target] {
        // The animation is still emitting this signal, so it can only be deleted later. The
        // pointer is cleared before the callback, which may start another transition, and nothing
        // touches the route after the callback, which may delete it.
        animation_->deleteLater();
        animation_ = nullptr;
        setProgress(target);
        if (auto finished = std::exchange(transitionDone_, nullptr)) {
            finished();
        }
    });
    animation_->start();
}
