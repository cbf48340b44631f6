#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class FakeBackend;

// The AI behaviours ("gems") of each company: 32 active and 4 inactive at Shwe Pyi, two at
// Golden Land. Deleting one moves it to the inactive list.
class DevGems : public QObject {
    Q_OBJECT
public:
    struct ProviderSetting {
        QString provider;
        QString model;
        QJsonValue quota;
        bool canAttach = true;
        bool enabled = true;
    };
    struct Gem {
        QString id;
        QString name;
        QString instruction;
        QStringList tone;
        QString workingStyle;
        QList<ProviderSetting> providers;
        bool active = true;
        QString createdAt;
    };

    static DevGems& of(FakeBackend& backend);

    QList<Gem>& gemsOf(const QString& companyId);
    Gem* gem(const QString& companyId, const QString& id);
    QString nextId() { return QStringLiteral("g-%1").arg(nextId_++); }
    static QJsonObject json(const Gem& gem);

private:
    explicit DevGems(FakeBackend& backend);

    QHash<QString, QList<Gem>> gems_;
    int nextId_ = 100;
};
