/*
 * Loads rlottie at run time, turns Lottie JSON into animation objects and renders their frames
 * into images. Both factories go through a library lookup done once per process, and fromAsset
 * hands the file's bytes to fromData, where an object is created and checked. An object that
 * reaches a caller therefore has at least one frame and a positive frame rate, which the timing
 * and rendering methods rely on.
 */
#include "common_widget/lottie/lottie_animation.h"

#include "shared/assets/asset_resolver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QLibrary>

#include <algorithm>
#include <cstddef>
#include <optional>

// The five calls of rlottie's C interface that playing needs.
struct LottieApi {
    using FromData = void* (*)(const char* data, const char* key, const char* resourcePath);
    using TotalFrame = std::size_t (*)(const void* animation);
    using FrameRate = double (*)(const void* animation);
    using Render = void (*)(void* animation, std::size_t frame, std::uint32_t* buffer,
                            std::size_t width, std::size_t height, std::size_t bytesPerLine);
    using Destroy = void (*)(void* animation);

    FromData fromData = nullptr;
    TotalFrame totalFrame = nullptr;
    FrameRate frameRate = nullptr;
    Render render = nullptr;
    Destroy destroy = nullptr;
};

namespace {

// Holds either a complete api or the reason there is none.
struct LottieLoad {
    std::optional<LottieApi> api;
    QString error;
};

const LottieLoad& lottieLibrary() {
    // The static's initializer runs once, even with concurrent first calls. A failure is
    // remembered as well, so a library installed later is not noticed until a restart. Its address
    // stays valid, which lets animations keep a reference to the api inside.
    static const LottieLoad load = [] {
        LottieLoad result;
        // Debian names the runtime "librlottie.so.0-1"; other builds use version 0 or none.
        QLibrary library;
        bool loaded = false;
        for (const QString& version : {QStringLiteral("0-1"), QStringLiteral("0"), QString()}) {
            library.setFileNameAndVersion(QStringLiteral("rlottie"), version);
            if (library.load()) {
                loaded = true;
                break;
            }
        }
        if (!loaded) {
            // Describes the last name tried, not the earlier attempts.
            result.error = library.errorString();
            return result;
        }
        LottieApi api;
        api.fromData =
            reinterpret_cast<LottieApi::FromData>(library.resolve("lottie_animation_from_data"));
        api.totalFrame = reinterpret_cast<LottieApi::TotalFrame>(
            library.resolve("lottie_animation_get_totalframe"));
        api.frameRate = reinterpret_cast<LottieApi::FrameRate>(
            library.resolve("lottie_animation_get_framerate"));
        api.render =
            reinterpret_cast<LottieApi::Render>(library.resolve("lottie_animation_render"));
        api.destroy =
            reinterpret_cast<LottieApi::Destroy>(library.resolve("lottie_animation_destroy"));
        // All or nothing: callers use the five pointers without checking them one by one.
        if (!api.fromData || !api.totalFrame || !api.frameRate || !api.render || !api.destroy) {
            result.error = QStringLiteral("rlottie lacks a call of its C interface");
            library.unload();
            return result;
        }
        // Kept loaded for the process: animations may live until the end.
        result.api = api;
        // Destroying the local QLibrary does not unload the library, so the resolved pointers stay
        // usable.
        return result;
    }();
    return load;
}

void setLottieError(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
}

} // namespace

// Takes ownership of the handle, which the destructor releases; copying is disabled so that this
// happens once. The frame count is capped at 1,048,576 before the cast, so it fits an int.
LottieAnimation::LottieAnimation(const LottieApi& api, void* handle) : api_(api), handle_(handle) {
    totalFrames_ = int(std::min<std::size_t>(api_.totalFrame(handle_), 1u << 20));
    frameRate_ = api_.frameRate(handle_);
}

LottieAnimation::~LottieAnimation() {
    api_.destroy(handle_);
}

bool LottieAnimation::libraryAvailable(QString* error) {
    const LottieLoad& load = lottieLibrary();
    if (!load.api) {
        setLottieError(error, load.error);
    }
    return load.api.has_value();
}

std::unique_ptr<LottieAnimation> LottieAnimation::fromAsset(const QString& assetPath,
                                                            QString* error) {
    // Checked before the file is touched, so a missing library is reported as such and not as an
    // asset problem.
    if (!libraryAvailable(error)) {
        return nullptr;
    }
    const QString file = AssetResolver::resolve(assetPath);
    if (file.isEmpty()) {
        setLottieError(error, QStringLiteral("no such asset: ") + assetPath);
        return nullptr;
    }
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        setLottieError(error, input.errorString());
        return nullptr;
    }
    return fromData(input.readAll(), error);
}

std::unique_ptr<LottieAnimation> LottieAnimation::fromData(const QByteArray& json, QString* error) {
    const LottieLoad& load = lottieLibrary();
    if (!load.api) {
        setLottieError(error, load.error);
        return nullptr;
    }
    if (json.isEmpty()) {
        setLottieError(error, QStringLiteral("empty animation"));
        return nullptr;
    }
    // rlottie caches parsed files by key and answers a known key from the cache, so the
    // key is the content's hash: the same text parses once, different texts never mix.
    const QByteArray key =
        "velmora-" + QCryptographicHash::hash(json, QCryptographicHash::Sha1).toHex();
    // The C call gets no length and finds the end by the NUL, which a QByteArray wrapping raw data
    // need not have.
    const QByteArray text(json.constData(), json.size()); // NUL-terminated copy
    void* handle = load.api->fromData(text.constData(), key.constData(), "");
    if (!handle) {
        setLottieError(error, QStringLiteral("not a Lottie animation"));
        return nullptr;
    }
    // Owned before the checks below, so an early return also destroys the handle.
    std::unique_ptr<LottieAnimation> animation(new LottieAnimation(*load.api, handle));
    // Written as a negation so that a NaN rate is refused too. This keeps durationMs() from
    // dividing by zero and gives frameAt() and render() a valid clamping range.
    if (animation->totalFrames_ <= 0 || !(animation->frameRate_ > 0)) {
        setLottieError(error, QStringLiteral("animation without frames"));
        return nullptr;
    }
    return animation;
}

// 60 frames at 30 per second give 2000 ms. The minimum of 1 keeps the modulo in frameAt() valid
// for extremely short animations.
std::int64_t LottieAnimation::durationMs() const {
    return std::max<std::int64_t>(1, std::int64_t(totalFrames_ * 1000.0 / frameRate_));
}

int LottieAnimation::frameAt(std::int64_t elapsedMs) const {
    // With that animation, 2500 ms wraps to 500 ms and gives frame 15. Negative times count as 0,
    // and the clamp keeps rounding at the loop's end from passing the last frame.
    const std::int64_t within = std::max<std::int64_t>(0, elapsedMs) % durationMs();
    return std::clamp(int(within * frameRate_ / 1000.0), 0, totalFrames_ - 1);
}

void LottieAnimation::render(int frame, QImage& image) const {
    if (image.isNull()) {
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        // Replaces the caller's image; one reused across frames is converted only the first time.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Clears what a reused image still holds from an earlier frame.
    image.fill(Qt::transparent);
    // bits() detaches the image first, so other QImage copies sharing its pixels are not
    // overwritten. Out-of-range frames show the first or last one.
    api_.render(handle_, std::size_t(std::clamp(frame, 0, totalFrames_ - 1)),
                reinterpret_cast<std::uint32_t*>(image.bits()), std::size_t(image.width()),
                std::size_t(image.height()), std::size_t(image.bytesPerLine()));
}
