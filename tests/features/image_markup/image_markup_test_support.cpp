/*
 * Hosts one image editor in a container of its own and supplies the pictures and waiting loop its
 * tests need. The constructor swaps in a notifier built with the caller's services and subscribes
 * to it; that subscription keeps the editor alive until close() drops it and lets the virtual
 * clock run the disposal. Event loop waits use real time instead.
 */
#include "image_markup_test_support.h"

#include "features/image_markup/presentation/providers/image_markup_providers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QThread>

#include <gtest/gtest.h>

const ImageMarkupEditorKey EditorHarness::key{QStringLiteral("chat_input"),
                                              QStringLiteral("conv-1")};

// The container gets the address of time_, so time_ has to be declared before it and outlive it.
EditorHarness::EditorHarness(ImageMarkupServices services)
    : container_(std::make_unique<ProviderContainer>(
          std::vector<ProviderOverride>{
              imageEditNotifierProvider.overrideWith([services](const ImageMarkupEditorKey& key) {
                  return std::make_unique<ImageEditNotifier>(key, services);
              })},
          &time_)) {
    // Counts through a shared pointer, not through this harness.
    subscription_.emplace(
        container_->listen(imageEditNotifierProvider(key),
                           [published = published_](const ImageEditState&) { ++*published; }));
}

EditorHarness::~EditorHarness() = default;

// The clock's start; advancing time() does not change it.
qint64 EditorHarness::nowMs() {
    return VirtualTimeSource::defaultStart().toMSecsSinceEpoch();
}

ImageEditNotifier& EditorHarness::notifier() {
    return container_->read(imageEditNotifierProvider(key));
}

void EditorHarness::close() {
    subscription_.reset();
    // The auto-dispose delay of 0 runs on the container's virtual clock.
    time_.advance(0);
}

// Returns silently on timeout, so callers check the condition again.
void spinEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// Without a path, "a.jpg" becomes /photos/a.jpg, for tests that need no real file.
ImageEditItem markupItem(const QString& name, const QString& path) {
    return ImageEditItem{path.isEmpty() ? QStringLiteral("/photos/") + name : path, name, 1234,
                         FileSource::gallery};
}

void writeSolidImage(const QString& path, QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QImageWriter writer(path);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}

void writeStickerImage(const QString& path) {
    QImage image(QSize(100, 50), QImage::Format_ARGB32);
    image.fill(QColor(0, 200, 0));
    // WebP is named explicitly, whatever the path's extension.
    QImageWriter writer(path, "webp");
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}
