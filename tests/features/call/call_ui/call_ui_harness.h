#pragma once

#include "call_state_harness.h"

#include "features/call/presentation/call_video_providers.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/member/presentation/providers/member_lookup_providers.h"
#include "features/notes/data/datasources/note_remote_datasource.h"
#include "features/notes/data/repositories/note_repository_impl.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"

#include <QCoroSignal>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

// A renderer whose start waits for release() (or fails), records each source set and takes
// frames from the test.
class FakeCallVideoRenderer final : public CallVideoRenderer {
    Q_OBJECT
public:
    QCoro::Task<void> initialize() override {
        if (holdStart) {
            co_await qCoro(this, &FakeCallVideoRenderer::released);
        }
        if (failStart) {
            throw std::runtime_error("no texture");
        }
    }
    void setSource(MediaStreamPtr stream) override {
        sources.push_back(stream);
        source_ = std::move(stream);
    }
    MediaStreamPtr source() const override { return source_; }
    FrameInfo frameInfo() const override { return info_; }
    QImage frame() const override { return frame_; }
    void dispose() override {
        ++disposals;
        source_.reset();
    }

    void release() { emit released(); }
    void deliver(int width, int height) {
        info_ = {width, height, 0};
        frame_ = width > 0 && height > 0 ? QImage(width, height, QImage::Format_RGB32) : QImage();
        frame_.fill(Qt::darkGreen);
        emit frameArrived();
    }

    bool holdStart = false;
    bool failStart = false;
    QList<MediaStreamPtr> sources;
    int disposals = 0;

signals:
    void released();

private:
    MediaStreamPtr source_;
    FrameInfo info_;
    QImage frame_;
};

// The call state on a scripted phone with the phone panel watched, and a host window with its
// own language scope for the widgets under test.
struct CallUiHarness : CallStateHarness {
    CallUiHarness()
        : CallStateHarness(
              {callVideoRendererFactoryProvider.overrideWithValue(
                   CallVideoRendererFactory([this]() -> std::shared_ptr<CallVideoRenderer> {
                       auto renderer = std::make_shared<FakeCallVideoRenderer>();
                       renderer->holdStart = holdRendererStarts;
                       renderer->failStart = failRendererStarts;
                       renderers.push_back(renderer);
                       return renderer;
                   })),
               // The cache and the socket play no part in a call note.
               noteRepositoryProvider.overrideWith([this](Ref&) -> std::shared_ptr<NoteRepository> {
                   return std::make_shared<NoteRepositoryImpl>(
                       std::make_shared<NoteRemoteDatasource>(*api.service), nullptr, nullptr,
                       api.time);
               }),
               requestTicketRepositoryProvider.overrideWith(
                   [this](Ref&) -> std::shared_ptr<RequestTicketRepository> {
                       return std::make_shared<RequestTicketRepositoryImpl>(
                           std::make_shared<RequestTicketRemoteDatasource>(*api.service));
                   })}) {
        keep = container.listen(phonePanelProvider, [] {});
        host->resize(800, 900);
        scope = new AppLocalizationsScope(host.get());
    }
    ~CallUiHarness() { host.reset(); }

    PhonePanelNotifier& panel() { return container.read(phonePanelProvider); }
    const PhonePanelState& view() { return panel().state(); }

    void useMyanmar() { scope->setLocale(AppLocale::myanmar()); }
    // Lets posted events (deferred deletes, resumed waits) and due timers (the disposal of
    // providers nobody watches) run.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            api.time.advance(0);
        }
    }
    // Settles until `done` holds (real time, bounded): a reply on the loopback takes as many
    // event-loop turns as the machine's load makes it take, so no fixed number of turns waits
    // for it.
    bool settleUntil(const std::function<bool()>& done, int maxWaitMs = 5000) {
        const bool reached = spinUntil(
            [&] {
                settle();
                return done();
            },
            maxWaitMs);
        settle();
        return reached;
    }

    // Puts the widget into the host and shows it.
    template <class W> W* place(W* widget) {
        widget->setParent(host.get());
        widget->move(0, 0);
        widget->show();
        host->show();
        return widget;
    }

    // An incoming call "s1" (PBX call "srv-3") answered and connected.
    void connectIncoming(bool video = false, const QString& name = QStringLiteral("Caller")) {
        registered();
        ring("s1", "srv-3", video, name);
        runTask(notifier().answer());
        phone->emitEvent(SipCallConnected{"s1"});
        phone->take();
    }

    bool holdRendererStarts = false;
    bool failRendererStarts = false;
    std::vector<std::shared_ptr<FakeCallVideoRenderer>> renderers;
    ProviderSubscription keep;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    AppLocalizationsScope* scope = nullptr;
};
