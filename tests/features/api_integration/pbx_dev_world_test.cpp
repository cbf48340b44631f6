/*
 * Drives cloud PBX setup end to end without widgets: real notifiers, repositories and HTTP data
 * sources talk to a seeded fake backend, and only audio playback is faked. A world signs in one
 * user, and that user's current company decides whether the PBX starts out configured. Tests load
 * a provider, act through its notifier, then compare notifier state with the backend's own company
 * record. The long scenario runs in a fixed order, because upload, preview and routing build on
 * what the previous step stored.
 */
#include "api_harness.h"
#include "fake_audio_gateway.h"

#include "dev_accounts.h"
#include "dev_world.h"
#include "features/api_integration/data/datasources/call_number_remote_datasource.h"
#include "features/api_integration/data/datasources/call_sound_remote_datasource.h"
#include "features/api_integration/data/datasources/wazo_config_remote_datasource.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "framework/state/provider_container.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The dev backend's PBX world through the real data sources, repositories and notifiers.
struct DevPbxWorld {
    // Seeding comes first, because the account lookup and sign-in read the seeded data. The token
    // goes into the harness before any provider is read, so the first request already carries a
    // session.
    explicit DevPbxWorld(const char* email) {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        user = accounts.userWith({QStringLiteral("email"), QString::fromLatin1(email)});
        h.tokens->setToken(accounts.signIn(*user, QStringLiteral("pbx-device"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
    }
    // Looks the company up in the backend on each call, so an assertion sees what the server side
    // holds now and not the client's copy of it.
    DevAccounts::Company* company() {
        return DevAccounts::of(h.backend).company(user->currentCompanyId);
    }
    // Subscribes before waiting and keeps the subscription for the life of the world, so the
    // provider has a listener while the test uses it. Loading may end in a value or an error;
    // callers check hasValue() before they read the value.
    template <class P> auto& loaded(const P& provider) {
        subscriptions.push_back(container.listen(provider, [](const auto&) {}));
        spinUntil([&] {
            const auto& state = container.read(provider).state();
            return !state.isLoading();
        });
        return container.read(provider);
    }

    // Declared ahead of the container, which takes the address of its clock and whose data sources
    // refer to its service. Members are destroyed in reverse order, so the harness outlives the
    // container.
    ApiHarness h;
    QTemporaryDir temp;
    DevAccounts::User* user = nullptr;
    QList<std::shared_ptr<FakeAudioGateway>> players;
    std::vector<ProviderSubscription> subscriptions;
    ProviderContainer container{
        {wazoConfigDatasourceProvider.overrideWith(
             [this](Ref&) { return std::make_shared<WazoConfigRemoteDatasource>(*h.service); }),
         callSoundDatasourceProvider.overrideWith([this](Ref&) {
             const QString folder = temp.path();
             return std::make_shared<CallSoundRemoteDatasource>(*h.service,
                                                                [folder] { return folder; });
         }),
         callNumberDatasourceProvider.overrideWith(
             [this](Ref&) { return std::make_shared<CallNumberRemoteDatasource>(*h.service); }),
         pbxAudioGatewayFactoryProvider.overrideWithValue(PbxAudioGatewayFactory([this] {
             auto player = std::make_shared<FakeAudioGateway>(h.time);
             players.append(player);
             return std::shared_ptr<AudioGateway>(player);
         }))},
        &h.time};
};

TEST(DevPbxWorld, ShwePyiStartsConnectedWithTonesAndANumber) {
    DevPbxWorld world("aungminthu@shwepyitrading.com.mm");
    ASSERT_TRUE(world.company()->wazoConfigured);
    const auto& config = world.loaded(wazoConfigProvider).state();
    ASSERT_TRUE(config.hasValue() && config.value().has_value())
        << (config.hasError() ? config.error().message.toStdString() : "");
    EXPECT_TRUE(config.value()->isActive());
    const auto& sounds = world.loaded(callSoundsProvider).state();
    ASSERT_TRUE(sounds.hasValue());
    EXPECT_EQ(sounds.value(), (QList<CallSound>{{"welcome_tone", true}, {"hold_tone", false}}));
    const auto& flow = world.loaded(ivrFlowProvider).state();
    ASSERT_TRUE(flow.hasValue());
    EXPECT_EQ(flow.value().greetingSound, "welcome_tone");
    ASSERT_EQ(flow.value().routes.size(), 1);
    EXPECT_EQ(flow.value().routes[0].keyPress, "1");
    EXPECT_EQ(flow.value().routes[0].memberIds, QStringList{"105"});
}

TEST(DevPbxWorld, ConnectUploadPreviewRouteAndDisconnect) {
    DevPbxWorld world("thiriaung@yomacraft.com.mm");
    ASSERT_FALSE(world.company()->wazoConfigured);
    // The same notifier is checked again after the save and after the disconnect, which shows that
    // those actions reach it without the test loading it a second time.
    WazoConfigNotifier& page = world.loaded(wazoConfigProvider);
    ASSERT_TRUE(page.state().hasValue());
    EXPECT_FALSE(page.state().value().has_value());

    CloudPbxNotifier& pbx = world.container.read(cloudPbxProvider);
    pbx.startSetup();
    // The backend refuses this host, and the error text names it. The step must stay on the server
    // form so that the second attempt can start from there.
    pbx.updateConfig({"fail.pbx.yoma", "admin", "pw", "tenant-7", "8"});
    runTask(pbx.saveConfiguration());
    EXPECT_EQ(pbx.state().saveConfigError, "Could not reach the PBX at fail.pbx.yoma");
    EXPECT_EQ(pbx.state().step, PbxSetupStep::serverConfiguration);

    pbx.updateConfig({"pbx.yoma", "admin", "pw", "tenant-7", "8"});
    runTask(pbx.saveConfiguration());
    EXPECT_EQ(pbx.state().saveConfigError, std::nullopt);
    EXPECT_EQ(pbx.state().step, PbxSetupStep::audioUpload);
    ASSERT_TRUE(page.state().value().has_value());
    EXPECT_TRUE(page.state().value()->isActive());
    EXPECT_TRUE(world.company()->wazoConfigured);

    CallSoundsNotifier& library = world.loaded(callSoundsProvider);
    const QString path = world.temp.path() + "/Front Desk.wav";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Marker bytes, not playable audio. The preview check below looks for exactly these bytes
    // after the round trip through the backend.
    file.write("RIFF-front-desk");
    file.close();
    runTask(pbx.addAudioFiles({path}));
    EXPECT_EQ(runTask(pbx.uploadAudio(true)), std::optional<bool>(true));
    EXPECT_EQ(pbx.state().step, PbxSetupStep::callRouting);
    // The stored name is the file name in lower case with the space turned into an underscore and
    // the extension dropped: "Front Desk.wav" becomes "front_desk".
    EXPECT_EQ(library.state().value(), (QList<CallSound>{{"front_desk", false}}));

    world.subscriptions.push_back(
        world.container.listen(pbxAudioPlaybackProvider, [](const PbxPlaybackState&) {}));
    PbxAudioPlaybackNotifier& playback = world.container.read(pbxAudioPlaybackProvider);
    // The toggle is started without blocking, because it finishes only with the help of the
    // virtual clock, which the test has to advance by hand in between.
    TaskResult<void> toggling(playback.toggle("front_desk"));
    spinUntil([&] { return playback.state().playingName.has_value() || toggling.isDone(); });
    world.h.time.advance(100);
    ASSERT_TRUE(spinUntil([&] { return toggling.isDone(); }));
    EXPECT_EQ(playback.state().playingName, "front_desk");
    QFile preview(world.temp.path() + "/call_sounds/front_desk.wav");
    ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
    EXPECT_EQ(preview.readAll(), "RIFF-front-desk");

    IvrFlowNotifier& flow = world.loaded(ivrFlowProvider);
    ASSERT_TRUE(flow.state().hasValue());
    flow.updateDidNumber("09450002222");
    flow.updateGreeting(QString("front_desk"));
    flow.addRoute();
    // A new route is placed at the front, so first() is the one just added. Later edits address it
    // by id and not by position.
    const int id = flow.state().value().routes.first().id;
    flow.updateRouteKey(id, "1");
    flow.updateRouteMembers(id, {world.user->id});
    EXPECT_EQ(runTask(flow.save()), std::optional<bool>(true));
    // Discards the edited state, so the values compared below come from a fresh load and prove
    // that the save reached the backend.
    world.container.invalidate(ivrFlowProvider);
    const auto& reloaded = world.loaded(ivrFlowProvider).state();
    ASSERT_TRUE(reloaded.hasValue());
    EXPECT_EQ(reloaded.value().didNumber, "09450002222");
    EXPECT_EQ(reloaded.value().greetingSound, "front_desk");

    pbx.finishSetup();
    EXPECT_EQ(runTask(pbx.disconnect()), std::optional<bool>(true));
    // Disconnecting leaves a connection record behind that is merely inactive, unlike the empty
    // value seen before setup. The setup state itself returns to its defaults.
    ASSERT_TRUE(page.state().value().has_value());
    EXPECT_FALSE(page.state().value()->isActive());
    EXPECT_FALSE(world.company()->wazoConfigured);
    EXPECT_EQ(pbx.state(), CloudPbxState{});
}

} // namespace
