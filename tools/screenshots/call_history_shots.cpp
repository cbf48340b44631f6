/*
 * Photographs the call history column, the contact book sheet and the call detail sheet against
 * canned replies and fake phone, audio and presence objects. For each scene the backend is given
 * its replies first, then every look gets a new container and page, which load from those replies.
 * The code waits for the widgets that prove the scene is up, brings it to its final state, saves
 * it and tears the page down before the container goes. A scene that does not appear in time is
 * not saved and makes the result false.
 */
#include "call_history_shots.h"

#include "fake_sip_phone.h"
#include "shot_settle.h"
#include "silent_report_scope.h"
#include "still_backend.h"
#include "still_call_repository.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/views/async_value_widget.h"
#include "core/audio/audio_clip.h"
#include "core/audio/audio_gateway.h"
#include "core/audio/audio_player_notifier.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "core/session/app_keys.h"
#include "features/auth/data/error_report_scope.h"
#include "features/call/presentation/call_log_providers.h"
#include "features/call/presentation/call_permission_provider.h"
#include "features/call/presentation/call_tone_providers.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "features/call/presentation/voice_call_providers.h"
#include "features/call/presentation/widgets/call_detail_sheet.h"
#include "features/call/presentation/widgets/call_history_column.h"
#include "features/call/presentation/widgets/call_log_list_model.h"
#include "features/call/presentation/widgets/call_log_tile.h"
#include "features/call/presentation/widgets/phone_contact_book_sheet.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QListView>
#include <QMouseEvent>

#include <memory>

namespace {

// A player that loads at once, knows a 90-s length and stands still where it is told.
class StillAudioGateway final : public AudioGateway {
public:
    // The playback calls finish without suspending, so a caller awaiting them carries on at once
    // and no sound device or network is involved.
    QCoro::Task<void> setUrl(QString) override { co_return; }
    QCoro::Task<void> setFilePath(QString) override { co_return; }
    QCoro::Task<void> resume() override { co_return; }
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<std::optional<std::chrono::milliseconds>> duration() override {
        // 90,000 ms is one and a half minutes, the length against which a position given to
        // playedTo is shown.
        co_return std::chrono::milliseconds(90'000);
    }
    void dispose() override {}
    // No position is reported unless this is called, so the progress stays the same however long
    // the picture takes to settle.
    void playedTo(qint64 ms) { emit positionChanged(ms); }
};

// Presence of the colleagues in the history: one free, one on a call.
class StillPeerStatusNotifier final : public CallLogPeerStatusNotifier {
protected:
    // The keys are the peer ids used in the history rows. Ids 305, 306 and 307 are left out on
    // purpose of the map, so their rows have no presence entry to draw from.
    QCoro::Task<QMap<QString, CallPeerStatus>> build(Ref&) override {
        co_return QMap<QString, CallPeerStatus>{{"302", CallPeerStatus::busy},
                                                {"301", CallPeerStatus::available},
                                                {"304", CallPeerStatus::available}};
    }
};

// Times are counted back from now, so the rows keep their ages on whatever day this runs: 60 * 26
// gives a moment 26 hours ago, written in UTC to the second.
QString stillHistoryIso(int minutesAgo) {
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo).toString(Qt::ISODate);
}

// Builds one history row and leaves out what is unknown instead of sending it empty. An id and a
// name give a full peer, a name alone such as "Yangon Office" gives a peer without an id, and
// neither gives a row with no peer at all, only its number.
QJsonObject stillHistoryCall(int id, const QString& peerId, const QString& name,
                             const QString& number, const char* direction, bool answered,
                             int duration, int minutesAgo) {
    QJsonObject row{{"id", id},
                    {"direction", direction},
                    {"answered", answered},
                    {"duration", duration},
                    {"start", stillHistoryIso(minutesAgo)}};
    if (!number.isEmpty()) {
        row.insert("peer_number", number);
    }
    if (!peerId.isEmpty() || !name.isEmpty()) {
        QJsonObject peer{{"name", name}};
        if (!peerId.isEmpty()) {
            peer.insert("id", peerId);
        }
        row.insert("peer", peer);
    }
    return row;
}

// Newest first, with ids falling as the age grows from 12 minutes to 98 hours, so the list spans
// several days. Answered and unanswered calls appear in both directions, and the unanswered ones
// have a duration of 0. The 3725-second call is 1 hour, 2 minutes and 5 seconds, which exercises
// the hour part of a duration.
QJsonArray stillHistoryRows() {
    return {stillHistoryCall(41, "301", "Kyaw Zin Htet", "1301", "outbound", true, 204, 12),
            stillHistoryCall(40, "302", "Mya Thandar", "1302", "inbound", true, 75, 48),
            stillHistoryCall(39, "", "", "09420011223", "inbound", false, 0, 95),
            stillHistoryCall(38, "304", "Htet Htet Aung", "1304", "inbound", false, 0, 180),
            stillHistoryCall(37, "301", "Kyaw Zin Htet", "1301", "inbound", true, 3725, 60 * 26),
            stillHistoryCall(36, "305", "Nilar Win", "1305", "outbound", true, 42, 60 * 30),
            stillHistoryCall(35, "", "Yangon Office", "012345678", "outbound", true, 618, 60 * 49),
            stillHistoryCall(34, "302", "Mya Thandar", "1302", "outbound", false, 0, 60 * 50),
            stillHistoryCall(33, "306", "Thiha Soe", "1306", "inbound", true, 12, 60 * 75),
            stillHistoryCall(32, "307", "Zarni Oo", "1307", "outbound", true, 388, 60 * 98)};
}

// An empty role drops the whole role object, while an empty phone or email is still sent as an
// empty string.
QJsonObject stillBookMember(const QString& id, const QString& name, const QString& role,
                            const QString& phone, const QString& email) {
    QJsonObject member{{"id", id}, {"name", name}, {"phone", phone}, {"email", email}};
    if (!role.isEmpty()) {
        member.insert("role", QJsonObject{{"name", role}, {"system_type", "staff"}});
    }
    return member;
}

struct StillHistoryPhone {
    StillHistoryPhone()
        : container(
              {voiceCallRepositoryProvider.overrideWithValue(
                   std::shared_ptr<VoiceCallRepository>(std::make_shared<StillCallRepository>())),
               sipPhoneServiceProvider.overrideWithValue(phone),
               callPermissionProvider.overrideWithValue(permission),
               callTonePlayerProvider.overrideWithValue(
                   std::shared_ptr<CallTonePlayer>(std::make_shared<SilentCallTonePlayer>())),
               secureStoreProvider.overrideWithValue(
                   std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>())),
               errorReportScopeProvider.overrideWithValue(
                   std::shared_ptr<ErrorReportScope>(std::make_shared<SilentReportScope>())),
               currentPermissionsProvider.overrideWithValue(QSet<QString>{"view_contact"}),
               callLogPeerStatusProvider.overrideWith(
                   [] { return std::make_unique<StillPeerStatusNotifier>(); }),
               audioPlayerProvider.overrideWith(
                   [this] { return std::make_unique<AudioPlayerNotifier>(audio); })}) {
        // The subscription is kept as a member so that the panel's provider has a listener for as
        // long as this object lives; the callback itself has nothing to do.
        keep = container.listen(phonePanelProvider, [] {});
        // Read before the registration is emitted, so that the provider has been built by the time
        // the fake phone reports that it is registered.
        container.read(sipPhoneProvider);
        phone->emitRegistration(SipRegistrationStatus::registered);
    }
    ~StillHistoryPhone() { container.dispose(); }

    // The three fakes are declared ahead of the container because members are initialised in
    // declaration order and the container's overrides take these pointers. Moving them below it
    // would pass on pointers that are not yet set.
    std::shared_ptr<FakeSipPhone> phone = std::make_shared<FakeSipPhone>();
    std::shared_ptr<ScriptedCallPermission> permission = std::make_shared<ScriptedCallPermission>();
    std::shared_ptr<StillAudioGateway> audio = std::make_shared<StillAudioGateway>();
    ProviderContainer container;
    ProviderSubscription keep;
};

// The column at its desktop width on the left of the page, the rest left to the panel.
QWidget* historyPage(ProviderContainer& container, CallHistoryColumn** column) {
    // Created without a parent; the caller hands it to a PageRoute. The layout makes the column a
    // child of this page, so the pointer given back through the out parameter is good only while
    // the page exists.
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    *column = new CallHistoryColumn(container);
    (*column)->setFixedWidth(432);
    row->addWidget(*column);
    row->addStretch(1);
    return page;
}

// Puts a row into its hovered state without moving the real cursor. Does nothing while the column
// has no list.
void hoverRow(CallHistoryColumn* column, int row) {
    CallHistoryList* list = column->historyList();
    if (!list) {
        return;
    }
    const QPoint point = list->rowRect(row).center();
    // Item views take their mouse events on the viewport, so the event is sent there, with the
    // row's centre in local and global coordinates and no button held.
    QMouseEvent move(QEvent::MouseMove, point, list->view()->viewport()->mapToGlobal(point),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->view()->viewport(), &move);
}

} // namespace

bool saveCallHistoryShots(QWidget& window, MyApp& app, StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Uses the same values as the first history row, so the sheet agrees with the row it is opened
    // from.
    QJsonObject detail =
        stillHistoryCall(41, "301", "Kyaw Zin Htet", "1301", "outbound", true, 204, 12);
    // Two stored recordings with a file, lasting two minutes (12 to 10 minutes ago) and one minute
    // (9 to 8), and a third still processing, which has neither times nor a file.
    detail.insert("recordings",
                  QJsonArray{QJsonObject{{"id", "still-rec-1"},
                                         {"status", "stored"},
                                         {"recording_started_at", stillHistoryIso(12)},
                                         {"recording_ended_at", stillHistoryIso(10)},
                                         {"file_url", "https://files.example/still-rec-1.wav"}},
                             QJsonObject{{"id", "still-rec-2"},
                                         {"status", "stored"},
                                         {"recording_started_at", stillHistoryIso(9)},
                                         {"recording_ended_at", stillHistoryIso(8)},
                                         {"file_url", "https://files.example/still-rec-2.wav"}},
                             QJsonObject{{"id", "still-rec-3"}, {"status", "processing"}}});
    // The detail reply suits every scene and is served once, whereas the list reply depends on the
    // scene and is set inside the loop.
    backend.serveJson("/calls/history/41", QJsonObject{{"data", detail}});
    enum class Scene { rows, empty, failed, noResults, contactBook, detailFirst, detailRecordings };
    // Pairs each scene with the base name of its picture; the look's suffix is added when it is
    // saved.
    const std::pair<Scene, const char*> scenes[] = {
        {Scene::rows, "call_history_rows"},
        {Scene::empty, "call_history_empty"},
        {Scene::failed, "call_history_error"},
        {Scene::noResults, "call_history_no_results"},
        {Scene::contactBook, "phone_contact_book_sheet"},
        {Scene::detailFirst, "call_detail_sheet"},
        {Scene::detailRecordings, "call_detail_recordings"},
    };
    // The ids repeat those of the history. Some members lack a role, a phone or an email, so rows
    // with gaps are drawn too, and a last page equal to the current one tells the client that
    // there is nothing more to fetch.
    backend.serveJson(
        "/company/member-book",
        QJsonObject{
            {"data", QJsonArray{stillBookMember("301", "Kyaw Zin Htet", "Sales Manager",
                                                "09420011301", "kyawzin@shwepyi.example"),
                                stillBookMember("302", "Mya Thandar", "Accountant", "09420011302",
                                                "mya@shwepyi.example"),
                                stillBookMember("304", "Htet Htet Aung", "", "09420011304", ""),
                                stillBookMember("305", "Nilar Win", "Designer", "",
                                                "nilar@shwepyi.example"),
                                stillBookMember("306", "Thiha Soe", "Driver", "09420011306", "")}},
            {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
    bool ok = true;
    for (const auto& [scene, name] : scenes) {
        // The empty pictures are served an empty history.
        backend.serveJson("/calls/history",
                          QJsonObject{{"data", scene == Scene::empty || scene == Scene::noResults
                                                   ? QJsonArray()
                                                   : stillHistoryRows()},
                                      {"meta", QJsonObject{{"offset", 0}, {"total", 10}}}});
        // A first page the client cannot read shows the failure with Retry.
        if (scene == Scene::failed) {
            // Stays broken through all looks of this scene, until mendReplies after the inner
            // loop.
            backend.breakReplies("/calls/history");
        }
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            // Declared inside the loop so that every look loads the history afresh. It must
            // outlive the page, whose widgets were given a reference to its container.
            StillHistoryPhone phone;
            CallHistoryColumn* column = nullptr;
            auto* page = historyPage(phone.container, &column);
            navigator->push(new PageRoute(page));
            // The failure scene is ready when the body shows its error; the others, the empty
            // history included, are ready when the column has a list. Three seconds without that
            // leaves shown false.
            bool shown = settleUntil(
                [column, scene] {
                    return scene == Scene::failed
                               ? column->body()->shown() == AsyncValueWidget::Shown::error
                               : column->historyList() != nullptr;
                },
                3000);
            settleFor(100);
            switch (scene) {
            case Scene::rows:
                hoverRow(column, 1);
                break;
            case Scene::empty:
            case Scene::failed:
                break;
            case Scene::noResults:
                // The search is expanded first and given time to settle, because the field is
                // looked up in the header only afterwards.
                phone.container.read(callLogSearchExpandedProvider).set(true);
                settleFor(50);
                if (CommonTextField* field = column->header()->searchField()) {
                    field->setText(QStringLiteral("Thura"));
                }
                // The query is set as well as the field's text, so the search does not depend on
                // the field reporting a text set from code. The backend already serves an empty
                // history here, so the query finds nothing.
                phone.container.read(callLogSearchQueryProvider).set(QStringLiteral("Thura"));
                settleFor(500);
                break;
            case Scene::contactBook: {
                // The sheet may exist before its members have loaded, so the wait is for the row
                // of member 301 and not just for the sheet.
                showPhoneContactBookSheet(page, phone.container);
                shown = settleUntil(
                            [navigator] {
                                auto* sheet = navigator->findChild<PhoneContactBookSheet*>();
                                return sheet && sheet->rowOf("301");
                            },
                            3000) &&
                        shown;
                if (auto* sheet = navigator->findChild<PhoneContactBookSheet*>()) {
                    if (PhoneContactRow* row = sheet->rowOf("301")) {
                        // Member 301 has a role, a phone and an email, so the expanded row has
                        // every detail to show.
                        row->toggleExpanded();
                    }
                }
                break;
            }
            case Scene::detailFirst:
            case Scene::detailRecordings: {
                CallHistoryList* list = column->historyList();
                // With no entry to open, the break leaves the switch with shown false: nothing is
                // saved, but the page is still popped below.
                if (!list || list->model()->rowCount() == 0) {
                    shown = false;
                    break;
                }
                column->openDetail(list->model()->entryAt(0));
                // The wait comes before && shown, so it runs in any case and an earlier failure is
                // still remembered.
                shown =
                    settleUntil(
                        [navigator] {
                            auto* sheet = navigator->findChild<CallDetailSheet*>();
                            return sheet && sheet->firstPage() && sheet->firstPage()->callList();
                        },
                        3000) &&
                    shown;
                // The second page is reached through the first one's call list, so it is tried
                // only once that list is there.
                if (scene == Scene::detailRecordings && shown) {
                    auto* sheet = navigator->findChild<CallDetailSheet*>();
                    sheet->firstPage()->callList()->open(0);
                    // A plain assignment loses nothing, since shown is known to be true in this
                    // branch.
                    shown = settleUntil(
                        [sheet] {
                            return sheet->callPage() && sheet->callPage()->recordings() &&
                                   !sheet->callPage()->recordings()->rows().isEmpty();
                        },
                        3000);
                    if (shown) {
                        // The clip has the id and address of the first recording served above,
                        // which ties the playback to that recording's row.
                        QCoro::Task<void> playing =
                            phone.container.read(audioPlayerProvider)
                                .toggle(AudioClip{"still-rec-1",
                                                  "https://files.example/still-rec-1.wav"});
                        Q_UNUSED(playing);
                        settleFor(100);
                        // Sent after the player has had time to start. 34,000 of 90,000 ms puts
                        // the progress at a little over a third.
                        phone.audio->playedTo(34'000);
                    }
                }
                break;
            }
            }
            settleFor(400);
            // shown is tested first, so a scene that never came up writes no picture, while an
            // earlier failure does not stop this one from being saved.
            ok = shown && save(window, QString::fromLatin1(name) + look.suffix()) && ok;
            // Popping, settling and flushing the deferred deletes must all come before the end of
            // the iteration, when the phone object and its container are destroyed.
            navigator->popUntilFirst();
            settleFor(100);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Called after every scene, broken or not, so that the next one starts with replies that
        // can be read.
        backend.mendReplies("/calls/history");
    }
    // Leaves the app in light English for whatever is photographed next.
    ShotLook{AppThemeMode::light, false}.apply(app);
    return ok;
}
