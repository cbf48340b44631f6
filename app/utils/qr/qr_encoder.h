#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The modules of one QR code, row by row; true is a dark module.
struct QrMatrix {
    int size = 0;
    std::vector<bool> modules;

    bool isDark(int x, int y) const { return modules[std::size_t(y) * size + x]; }
};

// A text as a QR code (its UTF-8 bytes exactly, error correction level M), over libqrencode.
class QrEncoder {
public:
    // None when the text is empty or too long for any QR version.
    static std::optional<QrMatrix> encode(const QString& text);
};
