#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QPainter;
struct AppThemeData;

// Profile pictures of the ticket and task screens, fetched through the file cache and kept
// decoded as discs per address and size. Painted hosts (board cards) ask for a disc on every
// paint; a null image means "draw the letter" until `imageReady` says one arrived.
class RequestTicketAvatarImages : public QObject {
    Q_OBJECT
public:
    explicit RequestTicketAvatarImages(ProviderContainer& container, QObject* parent = nullptr);

    // The round picture of `profile` at `size` × `dpr` pixels; null without a profile, while
    // it loads and when it failed (a failed address is not asked again).
    QImage disc(const std::optional<QString>& profile, int size, qreal dpr);

signals:
    void imageReady();

private:
    struct Entry {
        QString file;
        bool failed = false;
        QHash<int, QImage> discs;
    };
    void fetch(const QString& url);

    ProviderContainer& container_;
    QHash<QString, Entry> entries_;
};

// The round avatar of a person on the ticket screens: the profile picture as a disc, else
// (none, loading, failed) a brand-tint disc with the first letter of the trimmed name; with
// a ring colour, a 2-px ring around either.
class RequestTicketAvatar : public QWidget {
    Q_OBJECT
public:
    RequestTicketAvatar(ProviderContainer& container, const QString& name,
                        const std::optional<QString>& profile, int size,
                        std::optional<QColor> ring = std::nullopt, QWidget* parent = nullptr);

    void setPerson(const QString& name, const std::optional<QString>& profile);
    int avatarSize() const { return size_; }
    bool showsPicture() const;
    QString initial() const { return initialOf(name_); }

    QSize sizeHint() const override { return {size_, size_}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The trimmed name's first character in upper case; empty for an empty name.
    static QString initialOf(const QString& name);
    // Draws the avatar into `disc` (a square): `picture` when not null, else the letter.
    static void paint(QPainter& painter, const QRectF& disc, const QString& name,
                      const QImage& picture, const std::optional<QColor>& ring,
                      const AppThemeData& theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RequestTicketAvatarImages* images_;
    QString name_;
    std::optional<QString> profile_;
    int size_;
    std::optional<QColor> ring_;
};
