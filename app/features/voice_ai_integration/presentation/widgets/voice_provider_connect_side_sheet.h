#pragma once

#include "features/voice_ai_integration/domain/entities/voice_provider.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

class CommonButton;
class CommonSvg;
class CommonTextField;
class ProviderContainer;
class QVBoxLayout;

// One card per voice service: a key field with "Test" (or "Update") for services connected
// by key, a link mark that switches the app's own speech service. Typed keys live only as
// long as the sheet; it closes itself after a key was saved.
class VoiceProviderConnectSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr char exampleKeyHint[] = "xy-demo-4Hq9ZtLw2Pn6Vr8Ks3Mb7Fd1Gc5Jx0Ye";

    explicit VoiceProviderConnectSideSheet(ProviderContainer& container, QWidget* parent = nullptr);

    using QWidget::show;
    // A right-hand sheet 35 % of the screen wide on desktop sizes, a modal sheet otherwise.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container);

    // Test access to one provider's card (null when it has none of that part).
    CommonTextField* keyField(const QString& provider) const;
    CommonButton* actionButton(const QString& provider) const;
    QWidget* refreshButton(const QString& provider) const;
    CommonSvg* linkMark(const QString& provider) const;
    QWidget* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Card {
        QWidget* shell = nullptr;
        CommonTextField* field = nullptr;
        CommonButton* button = nullptr;
        QWidget* refresh = nullptr;
        CommonSvg* mark = nullptr;
    };

    // Created on first use with the provider's stored key.
    CommonTextField* controllerFor(const VoiceProvider& provider);
    void rebuildCards();
    void refreshCards();
    QWidget* buildApiKeyCard(const VoiceProvider& provider);
    QWidget* buildToggleCard(const VoiceProvider& provider);
    void updateActionButton(const QString& provider);

    ProviderContainer& container_;
    QWidget* close_ = nullptr;
    QVBoxLayout* cardsLayout_ = nullptr;
    QList<VoiceProvider> providers_;
    std::optional<QString> busy_;
    QHash<QString, Card> cards_;
};
