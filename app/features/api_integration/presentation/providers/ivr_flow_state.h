#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// One editable key route; `id` is local to one load and never sent.
struct IvrRoute {
    int id = 0;
    QString keyPress;
    std::optional<QString> audioId;
    QStringList memberIds;

    // `clearAudio` makes the announcement none whatever `audioId` says.
    IvrRoute copyWith(std::optional<QString> keyPress = std::nullopt,
                      std::optional<QString> audioId = std::nullopt,
                      std::optional<QStringList> memberIds = std::nullopt,
                      bool clearAudio = false) const;
    bool isBlank() const;
    bool isComplete() const;

    bool operator==(const IvrRoute&) const = default;
};

size_t qHash(const IvrRoute& route, size_t seed = 0);

// The inbound number as edited beside the values last loaded or saved.
struct IvrFlowState {
    std::optional<QString> callNumberId;
    QString didNumber;
    std::optional<QString> greetingSound;
    QList<IvrRoute> routes;
    QString savedDidNumber;
    std::optional<QString> savedGreetingSound;
    QList<IvrRoute> savedRoutes;
    bool isSaving = false;
    std::optional<QString> saveError;
    std::optional<QString> syncWarning;

    struct Changes {
        std::optional<QString> callNumberId;
        std::optional<QString> didNumber;
        std::optional<QString> greetingSound;
        std::optional<QList<IvrRoute>> routes;
        std::optional<QString> savedDidNumber;
        std::optional<QString> savedGreetingSound;
        std::optional<QList<IvrRoute>> savedRoutes;
        std::optional<bool> isSaving;
        std::optional<QString> saveError;
        std::optional<QString> syncWarning;
        bool clearSaveError = false;
        bool clearSyncWarning = false;
    };
    // A none value keeps its field, so the number's id and the greeting never go back to
    // none; the two clear flags win over a value given for their field.
    IvrFlowState copyWith(const Changes& changes) const;

    QList<IvrRoute> filledRoutes() const;
    // Trimmed keys that more than one filled route uses.
    QSet<QString> duplicateKeys() const;
    bool isDuplicateKey(const QString& key) const;
    bool hasChanges() const;
    bool canSave() const;

    bool operator==(const IvrFlowState&) const = default;
};
