#pragma once

#include <QImage>
#include <QMetaObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ImageCacheEntry;
class ProviderContainer;

// One picture of a message: a local file (a message still being sent) or a remote address
// read through the picture cache. The bytes are decoded and scaled to the shown size off
// the UI thread, once per address and size; the scaled picture is kept for every view of
// the same address and size. Paints the picture covering its box with rounded corners,
// a tinted box while it loads and a broken-picture box when it fails.
class AttachmentImageView : public QWidget {
    Q_OBJECT
public:
    enum class Phase { loading, loaded, failed };

    // `source`: a full or stored address, or a local path (anything not starting with
    // "http" that names an existing file).
    AttachmentImageView(ProviderContainer& container, QString source, QWidget* parent = nullptr);
    ~AttachmentImageView() override;

    void setCornerRadius(qreal radius);
    // The picture blurred, with a closed-eye glyph and this text over it; none hides it.
    void setVeil(std::optional<QString> text);
    bool isVeiled() const { return veil_.has_value(); }
    Phase phase() const { return phase_; }
    const QString& address() const { return address_; }
    // The picture's own size once it was decoded anywhere in this run.
    std::optional<QSize> naturalSize() const;

    // Scaled pictures kept for all views (for tests and benchmarks).
    static int cachedPictureCount();
    static void clearCachedPictures();

signals:
    void phaseChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void request();
    void onEntryChanged();
    void startDecode(QByteArray bytes);
    QString cacheKey(const QSize& pixels) const;
    QSize targetPixels() const;
    void setPhase(Phase phase);

    ProviderContainer& container_;
    QString address_;
    bool local_ = false;
    qreal radius_ = 8;
    std::optional<QString> veil_;
    Phase phase_ = Phase::loading;
    QPixmap pixmap_;
    QPixmap blurred_;
    QSize pixmapTarget_;
    QSize decodingTarget_;
    std::shared_ptr<ImageCacheEntry> entry_;
    QMetaObject::Connection entryConnection_;
};
