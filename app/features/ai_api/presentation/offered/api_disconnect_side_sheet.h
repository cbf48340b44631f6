#pragma once

#include "features/ai_api/domain/entities/ai_provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class ApiDisconnectSheet;
class ApiDisconnectNotifier;
class ProviderContainer;
class QLabel;

// Removes the stored key of one provider, the company's or (isIndividual) the member's own,
// once the user has read the consequences and ticked the acknowledgement.
class ApiDisconnectSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    ApiDisconnectSideSheet(ProviderContainer& container, AiProvider provider, bool isIndividual,
                           QWidget* parent = nullptr);

    using QWidget::show;
    // A right-hand sheet 420 px wide at every width; true only after a successful disconnect.
    static QCoro::Task<bool> show(QWidget* context, ProviderContainer& container,
                                  AiProvider provider, bool isIndividual = false);

    ApiDisconnectSheet* body() const { return body_; }
    // The id the disconnect goes out with: the config id, else the provider key.
    QString disconnectId() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    ApiDisconnectNotifier& notifier() const;
    QCoro::Task<void> onConfirm();
    void retranslate();

    ProviderContainer& container_;
    AiProvider provider_;
    bool individual_;
    ApiDisconnectSheet* body_ = nullptr;
    QList<QLabel*> paragraphs_;
};
