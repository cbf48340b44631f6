#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Takes the paper out of a photo or scan of a handwritten signature before it is uploaded.
class SignatureBackgroundRemover {
public:
    static constexpr char logName[] = "SignatureBackgroundRemover";
    // Wider pictures are scaled to this width before the two passes over the pixels.
    static constexpr int maxWidth = 1200;
};

// PNG bytes of the picture with its paper made transparent, or nothing when the bytes do not
// decode, already have a transparent pixel or the paper is too dark (luma ≤ 127). Pure; the
// callers run it in a background worker.
std::optional<QByteArray> removeSignatureBackground(const QByteArray& bytes);

// The luma below or at which nine tenths of the pixels of an RGBA8888 picture lie.
int signaturePaperLuminance(const uchar* rgba, qsizetype pixelCount);

// The background-removed copy of the picture at `path` as a new PNG in the application's
// private temporary folder ("signature_<µs>.png", created exclusively, never over a file
// that is there), or nothing. Never fails. `nowMicros` names the file (tests fix it).
QCoro::Task<std::optional<QString>>
writeTransparentSignature(QString path, std::function<std::int64_t()> nowMicros = {});
// Never fails; a failure is only logged.
void deleteTransparentSignature(const QString& path);
// A PNG that writeTransparentSignature could have written: named as it names them, inside the
// application's private temporary folder.
bool isTransparentSignatureFile(const QString& path);
