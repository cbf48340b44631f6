#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QByteArray;
class QImage;
struct LottieApi;

// One Lottie animation, rendered frame by frame by rlottie. rlottie is resolved through
// QLibrary on the first load rather than linked, so the app starts and runs without it;
// then every load fails with a reason. Frames are rendered on the calling thread.
class LottieAnimation {
public:
    ~LottieAnimation();
    LottieAnimation(const LottieAnimation&) = delete;
    LottieAnimation& operator=(const LottieAnimation&) = delete;

    // An "assets/..." file. Null when rlottie, the file or its contents cannot be loaded;
    // then `error` (when given) says why.
    static std::unique_ptr<LottieAnimation> fromAsset(const QString& assetPath,
                                                      QString* error = nullptr);
    static std::unique_ptr<LottieAnimation> fromData(const QByteArray& json,
                                                     QString* error = nullptr);
    // Whether rlottie could be resolved; it is tried once per process.
    static bool libraryAvailable(QString* error = nullptr);

    int totalFrames() const { return totalFrames_; }
    double frameRate() const { return frameRate_; }
    // One pass through every frame.
    std::int64_t durationMs() const;
    // The frame shown `elapsedMs` into a loop that starts over after the last frame.
    int frameAt(std::int64_t elapsedMs) const;
    // Draws `frame` into `image`, which is made premultiplied ARGB32 when it is not; its
    // size is the render size.
    void render(int frame, QImage& image) const;

private:
    LottieAnimation(const LottieApi& api, void* handle);

    const LottieApi& api_;
    void* handle_;
    int totalFrames_ = 0;
    double frameRate_ = 0;
};
