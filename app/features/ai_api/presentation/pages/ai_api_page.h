#pragma once

#include "features/ai_api/domain/entities/ai_provider.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class CommonButton;
class ProviderContainer;
class QGraphicsOpacityEffect;
class QLabel;
class QVBoxLayout;
class QVariantAnimation;

// The company's AI provider keys: the connected providers with their masked keys and a way
// to disconnect them, the others with their key-console links, the terms of API access,
// and "Connect". Embedded in the settings hub it shows only its content.
class AiApiPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 800;

    AiApiPage(ProviderContainer& container, bool embedded, QWidget* parent = nullptr);
    ~AiApiPage() override;

    bool isEmbedded() const { return embedded_; }
    CommonButton* connectButton() const { return connect_; }
    // The content as built last (lists, or the progress indicator while loading).
    QWidget* content() const { return content_; }
    QVariantAnimation* fade() const { return fade_; }

    // Opens the connect sheet, with that provider's tile open when one is given.
    QCoro::Task<void> openConnectSheet(std::optional<QString> providerId = std::nullopt);
    QCoro::Task<void> openTermsSheet();
    QCoro::Task<void> openDisconnectSheet(AiProvider provider);
    // An empty address does nothing.
    static void launchUrl(const QString& url);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildActiveCard(const AiProvider& provider);
    QWidget* buildCards(const QList<AiProvider>& providers);
    QWidget* buildMobileProviderRows(const QList<AiProvider>& providers);
    void retranslate();

    ProviderContainer& container_;
    bool embedded_;
    bool desktop_ = true;
    QList<AiProvider> providers_;
    bool loading_ = true;
    QWidget* faded_ = nullptr;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QWidget* content_ = nullptr;
    CommonButton* connect_ = nullptr;
};
