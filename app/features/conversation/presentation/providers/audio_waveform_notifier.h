#pragma once

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The stored waveform of one of this device's voice clips, by attachment id: 0 to 100 per
// point, or nothing. The audio attachment view draws it.
class AudioWaveformNotifier : public AsyncNotifier<std::optional<QList<int>>> {
public:
    explicit AudioWaveformNotifier(QString attachmentId) : attachmentId_(std::move(attachmentId)) {}

protected:
    QCoro::Task<std::optional<QList<int>>> build(Ref& ref) override;

private:
    QString attachmentId_;
};

extern const AsyncNotifierProviderFamily<AudioWaveformNotifier, QString> audioWaveformProvider;
