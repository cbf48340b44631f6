#pragma once

#include <QCoroTask>
#include <QString>

// Completes the size fields of WAV recordings whose writer never finished them (the app
// stopped mid-recording). Only the canonical 44-byte PCM header is touched: "RIFF" at 0,
// "WAVE" at 8 and the data chunk's id "data" at 36; any other layout is someone else's
// file and stays as it is.
class PcmWavWriter {
public:
    static constexpr char logName[] = "PcmWavWriter";
    static constexpr qint64 headerSize = 44;

    // True when the header was rewritten; false when the file is too short, not canonical
    // or already consistent. I/O errors are thrown.
    static QCoro::Task<bool> patchHeaderFromLength(QString path);
    // Repairs every ".wav" regular file directly in `directory`, one at a time; never
    // throws.
    static QCoro::Task<void> patchOrphans(QString directory);
};
