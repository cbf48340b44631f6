/*
 * Sets up what the note and tag screens need to run as real widgets: a signed-in session, a
 * repository over the fake backend, a draft store, and a window with a navigator. SetUp builds the
 * container before the window, and TearDown takes the window away before it disposes of the
 * container. Tests open a screen on the navigator, find it with onTop or prompt, type through key
 * events, and call settle to let queued work run. Toasts and their clock are registered in static
 * state, so TearDown has to unregister them.
 */
#pragma once

#include "notes_test_support.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/fields/common_text_field.h"
#include "features/auth/presentation/session_providers.h"
#include "features/notes/data/services/note_draft_persistence_service.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "features/tag/data/datasources/tag_remote_datasource.h"
#include "features/tag/presentation/providers/tag_providers.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"

#include "framework/async/coro.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// A session with a company, for the note and tag screens.
class NoteScreenSession final : public SessionNotifier {
public:
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.hasCompany = true;
        return state;
    }
};

inline QJsonObject tagRow(const QString& id, const QString& name,
                          const QString& creator = QStringLiteral("Aye")) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"created_by", creator},
                       {"created_at", "2026-03-02T09:00:00Z"}};
}

// The note and tag screens in a session container over the fake backend, a real database
// file and preferences store, virtual time, a desktop-sized window with a navigator and a
// recording toast service. "/note-tags" answers `tagRows`.
class NoteScreenFixture : public NotesFixture {
public:
    void SetUp() override {
        NotesFixture::SetUp();
        drafts = std::make_shared<NoteDraftPersistenceService>(prefs);
        // The handler reads failTags and tagRows when a request arrives, so a test can change
        // either after SetUp. The query is noted before the failure check, so failed requests are
        // recorded as well.
        h.backend.on("GET", QStringLiteral("/note-tags"), [this](const FakeHttpRequest& request) {
            tagQueries << request.query.toString();
            if (failTags) {
                return FakeHttpReply::json(500, QJsonObject{{"message", "tags are down"}});
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", tagRows}});
        });
        // Gives list loads that the screens set off an answer, an empty page, in tests that script
        // none.
        h.backend.onJson("GET", QStringLiteral("/notes"), 200, notePage(QJsonArray(), 1, 1));
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        Navigator::setAnimationsEnabled(false);
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                sessionProvider.overrideWith([] { return std::make_unique<NoteScreenSession>(); }),
                noteCompanyIdProvider.overrideWithValue(QString::fromLatin1(company)),
                noteRepositoryProvider.overrideWithValue(
                    std::static_pointer_cast<NoteRepository>(repository)),
                noteDraftServiceProvider.overrideWithValue(drafts),
                tagRemoteDatasourceProvider.overrideWithValue(
                    std::make_shared<TagRemoteDatasource>(*h.service)),
            },
            &h.time);
        window = std::make_unique<QWidget>();
        window->resize(windowWidth(), 900);
        // The navigator is a child of the window and is deleted with it, so the raw pointer must
        // not be used after window.reset().
        navigator = new Navigator(window.get());
        navigator->resize(windowWidth(), 900);
        home = new QWidget;
        navigator->setHome(home);
        window->show();
    }
    void TearDown() override {
        // The widgets go first, since the screens use the container. The container may be null
        // when SetUp stopped early.
        window.reset();
        if (container) {
            container->dispose();
        }
        // The service is a member of this fixture, so a pointer left behind would dangle in the
        // next test.
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    // A subclass can override this for a narrower window. The call comes from SetUp and not from a
    // constructor, so the override takes effect.
    virtual int windowWidth() const { return 1400; }

    // Looks at the current route alone. While a prompt lies over a sheet, asking for the sheet
    // gives null.
    template <class T> T* onTop() const {
        Route* route = navigator->currentRoute();
        if (!route || !route->view()) {
            return nullptr;
        }
        if (T* itself = qobject_cast<T*>(route->view())) {
            return itself;
        }
        return route->view()->findChild<T*>();
    }
    int routeCount() const { return int(navigator->routes().size()); }
    CommonConfirmDialog* prompt() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        // Null also when the top route is a modal with other content, so a test can use this to
        // check that no prompt is up.
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    // Lets queued work (first frames, replies already in) run.
    void settle(int ms = 60) {
        // The condition is never true, so the event loop runs for the full time. These are real
        // milliseconds; timers on h.time are moved with advance instead.
        spinUntil([] { return false; }, ms);
    }
    static void typeInto(CommonTextField* field, const QString& text) {
        QTest::keyClicks(field->lineEdit(), text);
    }
    static void replaceText(CommonTextField* field, const QString& text) {
        QLineEdit* line = field->lineEdit();
        // Selecting and deleting come before typing because the new text may be empty, and then no
        // key is sent that would replace the selection.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }

    std::shared_ptr<NoteDraftPersistenceService> drafts;
    std::unique_ptr<ProviderContainer> container;
    QJsonArray tagRows{tagRow("t1", "Work"), tagRow("t2", "Home")};
    bool failTags = false;
    QStringList tagQueries;
    // AppToast holds the address of this object between SetUp and TearDown.
    RecordingToasts toasts;
    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
};
