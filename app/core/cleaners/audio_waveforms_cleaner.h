/*
 * Hands the base class two fixed strings and the clear operation it receives, and adds no
 * behaviour of its own.
 */
#pragma once

#include "core/cleaners/operation_cleaner.h"

// Deletes every stored audio waveform.
class AudioWaveformsCleaner final : public OperationCleaner {
public:
    explicit AudioWaveformsCleaner(StoreClearOperation clearAll)
        : OperationCleaner(QStringLiteral("audio_waveforms"),
                           QStringLiteral("AudioWaveformsCleaner"), std::move(clearAll)) {}
};
