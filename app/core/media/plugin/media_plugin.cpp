/*
 * Implements the media backend on Qt Multimedia and exports it through a single C function that
 * the loader looks up by name. Gateways are handed over to the caller, while one-off sounds and
 * the camera dialog manage their own lifetime and delete themselves when finished.
 */
#include "core/media/media_backend.h"
#include "core/media/plugin/plugin_audio_gateway.h"
#include "core/media/plugin/plugin_audio_recorder_gateway.h"
#include "core/media/plugin/plugin_camera_dialog.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {

class QtMediaBackend final : public MediaBackend {
public:
    std::unique_ptr<AudioGateway> createAudioGateway() override {
        return std::make_unique<PluginAudioGateway>();
    }

    std::unique_ptr<AudioRecorderGateway> createAudioRecorderGateway() override {
        return std::make_unique<PluginAudioRecorderGateway>();
    }

    std::unique_ptr<AudioPlayerGateway> createAudioPlayerGateway() override {
        return std::make_unique<PluginAudioPlayerGateway>();
    }

    bool hasAudioOutput() override { return !QMediaDevices::audioOutputs().isEmpty(); }

    void playSound(const QString& file, std::function<void(QString)> onError) override {
        // Each sound owns its player, so overlapping sounds do not cut each other off.
        auto* player = new QMediaPlayer();
        // Parented to the player, so the output is deleted along with it.
        auto* output = new QAudioOutput(player);
        player->setAudioOutput(output);
        // Both connections are made before setSource(), so a status or error reported straight
        // away is not missed.
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                         [player](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia ||
                                 status == QMediaPlayer::InvalidMedia) {
                                 // Disconnecting first keeps a later signal from ending the same
                                 // sound again. The player is still emitting at this point, so it
                                 // is deleted from the event loop instead of here.
                                 player->disconnect();
                                 player->deleteLater();
                             }
                         });
        QObject::connect(
            player, &QMediaPlayer::errorOccurred, player,
            [player, onError = std::move(onError)](QMediaPlayer::Error, const QString& error) {
                // Cutting the connections before the report means onError is called at most once
                // per sound.
                player->disconnect();
                player->deleteLater();
                if (onError) {
                    onError(error);
                }
            });
        player->setSource(QUrl::fromLocalFile(file));
        player->play();
    }

    bool hasVideoInput() override { return !QMediaDevices::videoInputs().isEmpty(); }

    void takePhoto(QWidget* parent, const QString& folder,
                   std::function<void(QString path, QString error)> done) override {
        auto* dialog = new PluginCameraDialog(parent, folder, std::move(done));
        // open() returns at once and the answer comes later through `done`, so the dialog has to
        // delete itself when it closes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    }
};

} // namespace

// C linkage keeps the symbol name unmangled; it must stay equal to VELMORA_MEDIA_BACKEND_ENTRY and
// match the MediaBackendEntry signature. The backend is a static of the plug-in, so callers must
// not delete it.
extern "C" Q_DECL_EXPORT MediaBackend* velmoraMediaBackend() {
    static QtMediaBackend backend;
    return &backend;
}
