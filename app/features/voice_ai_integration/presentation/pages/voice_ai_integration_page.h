#pragma once

#include "features/voice_ai_integration/domain/entities/voice_provider.h"

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class ProviderContainer;
class QVBoxLayout;
struct VoiceProvidersState;

// The company's voice AI services: the active ones with their masked keys, a tile for every
// other service, the terms of API access and "Connect". Embedded in the settings hub it
// shows only its content.
class VoiceAiIntegrationPage : public QWidget {
    Q_OBJECT
public:
    VoiceAiIntegrationPage(ProviderContainer& container, bool embedded, QWidget* parent = nullptr);

    bool isEmbedded() const { return embedded_; }
    // The body as built last: progress, lists or the load error.
    QWidget* content() const { return content_; }
    CommonButton* connectButton() const { return connect_; }

    // Connected by a key that is stored; the app's own service never counts.
    static bool isActive(const VoiceProvider& provider);

    QCoro::Task<void> openConnectSheet();
    QCoro::Task<void> openTermsSheet();
    QCoro::Task<void> openDisconnectSheet(VoiceProvider provider);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showState(const VoiceProvidersState& previous, const VoiceProvidersState& next);
    void rebuild();
    QWidget* buildLists();
    QWidget* buildActiveCard(const VoiceProvider& provider);
    QWidget* buildServiceTile(const VoiceProvider& provider);
    QWidget* buildLoadError(const QString& message);

    ProviderContainer& container_;
    bool embedded_;
    bool desktop_ = true;
    QList<VoiceProvider> providers_;
    bool loading_ = true;
    bool hasData_ = false;
    std::optional<QString> error_;
    QVBoxLayout* bodyLayout_ = nullptr;
    QWidget* content_ = nullptr;
    CommonButton* connect_ = nullptr;
};
