#pragma once

#include <QObject>
#include <QPointer>

class ComposerCloseMixin;
class Route;

// Wires an editor's route to its close guard: the route no longer pops by
// itself (Escape, a barrier click, a default back button, maybePop()); each
// refused pop starts the guard's handleClose() instead, without awaiting it.
// The route then closes only through closeWithoutSaving() or the editor's save
// path. Follows the host onto whichever route it is placed on.
class ComposerRouteGuard : public QObject {
    Q_OBJECT
public:
    // A child of the guard's host; install() once per editor.
    static ComposerRouteGuard* install(ComposerCloseMixin& guard);

    // The route the pop guard is set on, once the host is on one.
    Route* route() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ComposerRouteGuard(ComposerCloseMixin& guard, QWidget* host);
    void attach();

    ComposerCloseMixin& guard_;
    QPointer<QWidget> host_;
    QPointer<Route> route_;
};
