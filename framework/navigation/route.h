#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QCoroFwd>

#include <functional>
#include <memory>

class Navigator;
class QRect;
class QVariantAnimation;
class QWidget;

// One entry of a Navigator's stack: the widgets it shows plus the result it
// completes when it leaves the stack. A Navigator owns the routes pushed on it
// and deletes a route (and its widgets) once its exit transition has finished.
//
// The result is delivered exactly once: the value given to pop(), or a null
// QVariant when the route is removed, replaced without a value, popped by
// popUntilFirst() or destroyed with its navigator.
class Route : public QObject {
    Q_OBJECT
public:
    using PopGuard = std::function<bool()>;
    using AsyncPopGuard = std::function<QCoro::Task<bool>()>;
    using ResultCallback = std::function<void(const QVariant&)>;

    explicit Route(const QString& name = {}, const QVariant& arguments = {});
    ~Route() override;

    const QString& name() const { return name_; }
    const QVariant& arguments() const { return arguments_; }

    // Modal routes keep the routes below visible; the others cover them once shown.
    virtual bool isModal() const { return false; }

    Navigator* navigator() const;
    // True while the route is on its navigator's stack.
    bool isActive() const { return active_; }
    bool isCurrent() const;
    // The widget this route placed on the navigator; null before the push.
    QWidget* view() const;
    // The active route whose widgets contain `widget`.
    static Route* of(const QWidget* widget);
    // Takes the route that shows `widget` off its navigator with `result` (no guard is
    // asked); false when no route on a navigator shows it.
    static bool closeRouteOf(const QWidget* widget, const QVariant& result = {});

    // Length of the push and pop transitions; 0 switches them off for this route.
    void setTransitionDuration(int ms) { transitionDurationMs_ = ms; }
    int transitionDuration() const { return transitionDurationMs_; }
    // 0 = fully off screen, 1 = fully shown.
    qreal transitionProgress() const { return progress_; }

    // Awaitable result; resolves immediately when the route is already done.
    // The task does not depend on the route staying alive.
    QCoro::Task<QVariant> result();
    // Runs `callback` once with the result (at once when already done). Skipped
    // when `context` is given and destroyed before the result arrives.
    void onPopped(const QObject* context, ResultCallback callback);
    bool isCompleted() const;

    // A guard is asked by the Navigator's maybe* calls, Escape and barrier
    // clicks; pop(), removeRoute() and popUntilFirst() never ask. Setting one
    // kind replaces the other. An async guard may e.g. push a confirm dialog
    // and await its result; its callable is kept alive while it runs.
    void setPopGuard(PopGuard guard);
    void setAsyncPopGuard(AsyncPopGuard guard);
    bool hasPopGuard() const { return static_cast<bool>(guard_); }
    // Asks the guard; true when there is none.
    QCoro::Task<bool> willPop();

protected:
    // Builds the widget placed on the navigator's stage; called once, on push.
    virtual QWidget* createView() = 0;
    // Places the view inside `area` (the navigator's rectangle) for a
    // transition `progress` between 0 (hidden) and 1 (shown).
    virtual void layoutView(const QRect& area, qreal progress) = 0;
    // Lays the view out again, e.g. when the content asks for a new size.
    void relayout();

private:
    friend class Navigator;
    struct Completion;

    void attach(Navigator* navigator, QWidget* stage);
    void setProgress(qreal progress);
    // Animates the progress to `target`; `done` runs when it arrives or when a
    // later transition supersedes this one, so it always runs exactly once.
    void runTransition(qreal target, std::function<void()> done);
    // Stops a running transition where it is and runs its `done`.
    void stopTransition();
    void complete(const QVariant& result);
    static QCoro::Task<QVariant> awaitCompletion(std::shared_ptr<Completion> completion);

    QString name_;
    QVariant arguments_;
    QPointer<Navigator> navigator_;
    QPointer<QWidget> view_;
    QPointer<QWidget> savedFocus_;
    std::shared_ptr<Completion> completion_;
    AsyncPopGuard guard_;
    bool active_ = false;
    bool guardRunning_ = false;
    bool entered_ = false;
    qreal progress_ = 0;
    int transitionDurationMs_ = 220;
    QVariantAnimation* animation_ = nullptr;
    std::function<void()> transitionDone_;
};
