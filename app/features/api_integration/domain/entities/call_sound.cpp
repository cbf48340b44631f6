/*
 * Maps the audio formats to their extension names and back, with nameOf as the single source of
 * the texts.
 */
#include "features/api_integration/domain/entities/call_sound.h"

QString PbxAudioFormats::nameOf(PbxAudioFormat format) {
    // Whatever is not mp3 is named "wav", so another format would need its own branch.
    return format == PbxAudioFormat::mp3 ? QStringLiteral("mp3") : QStringLiteral("wav");
}

QStringList PbxAudioFormats::names() {
    return {nameOf(PbxAudioFormat::wav), nameOf(PbxAudioFormat::mp3)};
}

std::optional<PbxAudioFormat> PbxAudioFormats::fromExtension(const QString& extension) {
    for (const PbxAudioFormat format : {PbxAudioFormat::wav, PbxAudioFormat::mp3}) {
        if (extension == nameOf(format)) {
            return format;
        }
    }
    return std::nullopt;
}
