/*
 * Encodes text through libqrencode and copies the result into a matrix of booleans, so callers
 * never handle the library's own memory.
 */
#include "utils/qr/qr_encoder.h"

#include <qrencode.h>

#include <memory>

std::optional<QrMatrix> QrEncoder::encode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    // Eight-bit mode keeps the bytes as they are; version 0 lets the library pick the smallest.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()),
                          reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) {
        return std::nullopt;
    }
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.modules.resize(std::size_t(code->width) * code->width);
    for (std::size_t i = 0; i < matrix.modules.size(); ++i) {
        // The lowest bit of each byte is the module's colour; the others are library flags. At
        // width 21 there are 441 modules, and x 2, y 1 is index 23.
        matrix.modules[i] = (code->data[i] & 0x01) != 0;
    }
    return matrix;
}
