#pragma once

#include "api_harness.h"
#include "recording_toasts.h"
#include "task_state_fixture.h"

#include "features/auth/presentation/session_notifier.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QSet>
#include <QString>

#include <memory>

// The signed-in "u1" in the vendor company, switched by the test to one that is not.
class PagesSession final : public SessionNotifier {
public:
    void setVendor(bool vendor);

protected:
    SessionState build(Ref&) override;
};

// The task, ticket, template and client worlds on loopback, a permission set the test
// changes, toasts recorded on the virtual clock and a navigator of the given width.
struct PagesScreen {
    explicit PagesScreen(int width = 1280, QSet<QString> slugs = allSlugs());
    ~PagesScreen();

    static QSet<QString> allSlugs();
    void setPermissions(QSet<QString> slugs);
    void setVendor(bool vendor);
    void resize(int width);
    bool settle(const std::function<bool()>& done);
    // Lets timers due now run (frames scheduled after the current one).
    void idle();
    template <class W> W* shown() const { return navigator->findChild<W*>(); }
    template <class W> QList<W*> allShown() const { return navigator->findChildren<W*>(); }

    ApiHarness h;
    TaskWorld world{h.backend};
    QSet<QString> permissions;
    ProviderContainer container;
    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    QWidget* home = nullptr;
};
