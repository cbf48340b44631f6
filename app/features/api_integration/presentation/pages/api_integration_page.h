#pragma once

#include "features/api_integration/presentation/providers/cloud_pbx_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AsyncValueWidget;
class ProviderContainer;

// The company's Cloud PBX: a not-connected view that introduces the platform and starts
// the setup, or a connected view with its three tabs (audio library, call routing,
// disconnection). Embedded in the settings hub it shows only its content.
class ApiIntegrationPage : public QWidget {
    Q_OBJECT
public:
    // The PBX platform's public documentation, shown on and opened by the card.
    static constexpr char kDocsUrl[] = "https://wazo-platform.org/documentation";
    static constexpr int kTabColumnWidth = 230;
    static constexpr QRgb kPlatformGreen = 0xFF2AA876;

    ApiIntegrationPage(ProviderContainer& container, bool embedded, QWidget* parent = nullptr);

    bool isEmbedded() const { return embedded_; }
    AsyncValueWidget* body() const { return body_; }
    // The view shown: connected or not; none before the first load.
    std::optional<bool> shownConnected() const;

    QCoro::Task<void> openSetup();
    QCoro::Task<void> openDisconnect();
    QCoro::Task<void> openDocs();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showConnection();

    ProviderContainer& container_;
    bool embedded_;
    AsyncValueWidget* body_ = nullptr;
    class CommonAppBar* appBar_ = nullptr;
    QPointer<QWidget> view_;
    bool viewConnected_ = false;
    bool viewDesktop_ = false;
};
