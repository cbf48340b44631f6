#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "shared/enums/notification_sound.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AudioGateway;

// The sound sheet's preview: one player, one sound at a time; the state is the sound being
// previewed. The player is made on first use and released with the notifier, which ends any
// sound.
class SoundPreviewNotifier : public Notifier<std::optional<NotificationSound>> {
public:
    // Its lines belong to the sheet.
    static constexpr char logName[] = "NotificationSoundSideSheet";

    using GatewayFactory = std::function<std::unique_ptr<AudioGateway>()>;

    // `makeGateway`: null makes the media plug-in's player.
    explicit SoundPreviewNotifier(GatewayFactory makeGateway = {});
    ~SoundPreviewNotifier() override;

    // Stops what plays, then plays the sound from its start.
    QCoro::Task<void> play(NotificationSound sound);
    QCoro::Task<void> stop();

protected:
    std::optional<NotificationSound> build(Ref& ref) override;

private:
    std::shared_ptr<AudioGateway> gateway();

    GatewayFactory makeGateway_;
    // Shared with a preview under way, which may outlive the notifier by one step.
    std::shared_ptr<AudioGateway> gateway_;
};

// Lives while the sound sheet is open: the sheet keeps it, its closing lets it go.
extern const NotifierProvider<SoundPreviewNotifier> soundPreviewProvider;
