#pragma once

#include <QPointer>
#include <QWidget>

class CommonCachedAvatar;
struct Contact;
class ProviderContainer;

// A contact's picture: the linked account's profile picture, else the initials on a tinted
// circle.
class ContactAvatar : public QWidget {
    Q_OBJECT
public:
    ContactAvatar(ProviderContainer& container, const Contact& contact, qreal size,
                  qreal letterSize, QWidget* parent = nullptr);

    // Up to two initials of the display name, upper case.
    static QString initialsOf(const QString& name);
    QString initials() const { return initials_; }
    // False without a photo, while it loads and when it failed: the initials show then.
    bool showsPhoto() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
    qreal letterSize_;
    QString initials_;
    QPointer<CommonCachedAvatar> picture_;
};
