#pragma once

#include "features/collection/domain/entities/collection.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The choices of the collection sheet, its request and its last failure.
struct CreateCollectionFormState {
    QString selectedIcon = QStringLiteral("\U0001F3DB\uFE0F");
    QColor selectedColor = QColor::fromRgba(0xFF2437E0);
    bool isLoading = false;
    std::optional<QString> error;
    // Edit mode once seeded.
    std::optional<QString> editingCollectionId;
    std::optional<QString> initialTitle;
    std::optional<QString> initialIcon;
    std::optional<QColor> initialColor;

    struct Changes {
        std::optional<QString> selectedIcon;
        std::optional<QColor> selectedColor;
        std::optional<bool> isLoading;
        std::optional<QString> error;
        bool clearError = false;
    };
    // Absent changes keep; clearError empties the error whatever is passed; the edit fields
    // are always kept.
    CreateCollectionFormState copyWith(const Changes& changes) const;
    // Edit mode with another icon or colour than the seeded ones.
    bool hasIconOrColorChanges() const;

    bool operator==(const CreateCollectionFormState&) const = default;
};

// Creates or edits one collection. After a success the collection list is changed locally;
// the sheet shows the failure message.
class CreateCollectionFormNotifier : public Notifier<CreateCollectionFormState> {
public:
    static constexpr char logName[] = "CreateCollectionForm";

    static QStringList iconChoices();
    static QList<QColor> colorChoices();

    void selectIcon(const QString& icon);
    void selectColor(const QColor& color);
    void seedForEdit(const Collection& collection);
    // Whether a trimmed name may be submitted (create mode is `!editingCollectionId` unless
    // the sheet is in edit mode, told by `editMode`).
    bool canSubmit(const QString& trimmedName, bool editMode) const;
    // The saved collection, or none (an empty name, or a failure now in `error`).
    QCoro::Task<std::optional<Collection>> submit(std::optional<QString> conversationId,
                                                  QString trimmedName);

protected:
    CreateCollectionFormState build(Ref& ref) override;
};

// Every opening of the sheet starts from the defaults; dropped when the sheet closes.
extern const NotifierProvider<CreateCollectionFormNotifier> createCollectionFormProvider;
