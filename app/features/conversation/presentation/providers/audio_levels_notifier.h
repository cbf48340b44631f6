#pragma once

#include "features/conversation/presentation/providers/composer_key.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QList>

// Where the recorder puts the live input levels.
class AudioLevelSink {
public:
    virtual ~AudioLevelSink() = default;
    virtual void add(double level) = 0;
    virtual void reset() = 0;
};

// The live level strip of one composer: at most 40 levels of 0 to 1, newest last.
class AudioLevelsNotifier : public Notifier<QList<double>>, public AudioLevelSink {
public:
    static constexpr int maxLevels = 40;

    AudioLevelsNotifier() = default;
    explicit AudioLevelsNotifier(const ComposerKey&) {}

    void add(double level) override;
    void reset() override;

protected:
    QList<double> build(Ref& ref) override;
};

// Keyed by the composer, as the recorder is.
extern const NotifierProviderFamily<AudioLevelsNotifier, ComposerKey> audioLevelsNotifierProvider;
