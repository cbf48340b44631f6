#pragma once

#include <QString>
#include <QWidget>

class CommonCachedAvatar;
class ProviderContainer;

// The caller's picture, or a disc with the caller's initial while it loads, when it fails and
// when there is none.
class CallerInitial : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString name;
        qreal size = 48;
        qreal fontSize = 20;
        // Empty: no picture is asked for.
        QString imageUrl;
        bool ringed = false;
    };

    CallerInitial(ProviderContainer& container, Settings settings, QWidget* parent = nullptr);

    // The first user-perceived character of the trimmed name in upper case when it is a
    // letter; else the first character of `fallbackText` ("Unknown caller").
    static QString initialOf(const QString& name, const QString& fallbackText);

    QString initial() const;
    const Settings& settings() const { return settings_; }
    // Empty when no picture is asked for.
    QString pictureUrl() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class CallerInitialDisc;

    Settings settings_;
    CommonCachedAvatar* avatar_;
    QWidget* disc_;
};
