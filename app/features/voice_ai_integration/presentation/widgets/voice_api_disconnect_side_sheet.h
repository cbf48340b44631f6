#pragma once

#include "features/voice_ai_integration/domain/entities/voice_provider.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class ApiDisconnectSheet;
class ProviderContainer;
class QLabel;

// Removes a stored voice key once the user has read the consequences and ticked the
// acknowledgement.
class VoiceApiDisconnectSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    VoiceApiDisconnectSideSheet(ProviderContainer& container, VoiceProvider provider,
                                QWidget* parent = nullptr);

    using QWidget::show;
    // True only when the sheet closed after a successful disconnect.
    static QCoro::Task<bool> show(QWidget* context, ProviderContainer& container,
                                  VoiceProvider provider);

    ApiDisconnectSheet* body() const { return body_; }
    // The config id, else the provider key.
    QString disconnectId() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<void> onConfirm();
    void retranslate();

    ProviderContainer& container_;
    VoiceProvider provider_;
    ApiDisconnectSheet* body_ = nullptr;
    QList<QLabel*> bullets_;
};
