/*
 * Holds the choices of the sheet that creates or edits a collection and saves them through the use
 * cases. The form starts in create mode; seedForEdit() switches it to edit mode by setting the
 * collection's id, which decides the path submit() takes. A submit marks the form busy, awaits the
 * use case, hands the saved collection to the list if one is alive, and then ends the busy state.
 * The sheet may close while the request runs, so the notifier's own state is touched afterwards
 * only if it still lives.
 */
#include "features/collection/presentation/providers/create_collection_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/collection/domain/usecases/collection_use_cases.h"
#include "features/collection/presentation/providers/collection_list_notifier.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_colors.h"

CreateCollectionFormState CreateCollectionFormState::copyWith(const Changes& changes) const {
    // Starting from a full copy keeps the fields that Changes has no member for, such as the
    // edited id and the initial values.
    CreateCollectionFormState next = *this;
    if (changes.selectedIcon) {
        next.selectedIcon = *changes.selectedIcon;
    }
    if (changes.selectedColor) {
        next.selectedColor = *changes.selectedColor;
    }
    if (changes.isLoading) {
        next.isLoading = *changes.isLoading;
    }
    if (changes.error) {
        next.error = changes.error;
    }
    // Comes after the error is taken over so that it wins: a change with both an error and
    // clearError ends without an error.
    if (changes.clearError) {
        next.error.reset();
    }
    return next;
}

bool CreateCollectionFormState::hasIconOrColorChanges() const {
    if (!editingCollectionId) {
        return false;
    }
    // A missing initial icon counts as an empty string and a missing initial colour as an invalid
    // QColor, which differs from a valid choice.
    return selectedIcon != initialIcon.value_or(QString()) ||
           selectedColor != initialColor.value_or(QColor());
}

// The first icon is also the default of a new form, so the two must be changed together. The
// variation selector after it is part of the string; without it a comparison with the default
// would fail.
QStringList CreateCollectionFormNotifier::iconChoices() {
    return {QStringLiteral("\U0001F3DB\uFE0F"), QStringLiteral("\U0001F465"),
            QStringLiteral("\U0001F4CA"),       QStringLiteral("\U0001F680"),
            QStringLiteral("\U0001F4AC"),       QStringLiteral("\u2B50"),
            QStringLiteral("\U0001F3AF"),       QStringLiteral("\U0001F4CB"),
            QStringLiteral("\U0001F514"),       QStringLiteral("\u2615")};
}

QList<QColor> CreateCollectionFormNotifier::colorChoices() {
    QList<QColor> colors;
    // Values are alpha, red, green, blue, all fully opaque. The first one is also the form's
    // default colour and the fallback in seedForEdit().
    for (const QRgb rgba : {0xFF2437E0u, 0xFFE53935u, 0xFFFF5722u, 0xFFFF9800u, 0xFF4CAF50u,
                            0xFF00BFA5u, 0xFFCE93D8u, 0xFFE91E63u, 0xFF78909Cu, 0xFF7C4DFFu}) {
        colors.append(QColor::fromRgba(rgba));
    }
    return colors;
}

CreateCollectionFormState CreateCollectionFormNotifier::build(Ref&) {
    return CreateCollectionFormState();
}

void CreateCollectionFormNotifier::selectIcon(const QString& icon) {
    // A new pick also takes away the message of the last failed submit.
    setState(state().copyWith({.selectedIcon = icon, .clearError = true}));
}

void CreateCollectionFormNotifier::selectColor(const QColor& color) {
    setState(state().copyWith({.selectedColor = color, .clearError = true}));
}

void CreateCollectionFormNotifier::seedForEdit(const Collection& collection) {
    const QColor fallback = QColor::fromRgba(0xFF2437E0);
    // The fallback, the palette's first colour, is passed for a colour code that cannot be parsed.
    const QColor parsed = AppColors::parseHexColor(collection.colorCode, fallback);
    QColor selected = parsed;
    // Takes the palette's own entry when the value matches: a collection with 0xFF4CAF50 gets the
    // fifth choice. A colour outside the palette stays as parsed, so editing the title alone does
    // not change it.
    for (const QColor& choice : colorChoices()) {
        if (choice.rgba() == parsed.rgba()) {
            selected = choice;
        }
    }
    // Built from the defaults and not from the current state, so an earlier error or busy mark is
    // not carried into the edit.
    CreateCollectionFormState seeded;
    seeded.selectedIcon = collection.icon;
    seeded.selectedColor = selected;
    seeded.editingCollectionId = collection.id;
    seeded.initialTitle = collection.title;
    seeded.initialIcon = collection.icon;
    // The same value goes into the selected and the initial colour, so a freshly seeded form
    // reports no change.
    seeded.initialColor = selected;
    setState(seeded);
}

// Create mode needs a name and no running request. Edit mode also needs a difference: seeded with
// "Work", the name "Work" is refused until the icon or colour changes, while "Work 2" is accepted.
// Pass the name trimmed, or added spaces would count as an edit.
bool CreateCollectionFormNotifier::canSubmit(const QString& trimmedName, bool editMode) const {
    const CreateCollectionFormState& form = state();
    if (trimmedName.isEmpty() || form.isLoading) {
        return false;
    }
    if (!editMode) {
        return true;
    }
    // The sheet is in edit mode but has not been seeded, so there is no id to update.
    if (!form.editingCollectionId) {
        return false;
    }
    return trimmedName != form.initialTitle.value_or(QString()) || form.hasIconOrColorChanges();
}

QCoro::Task<std::optional<Collection>>
CreateCollectionFormNotifier::submit(std::optional<QString> conversationId, QString trimmedName) {
    // Only an empty name is turned away here; a running request and an unchanged form are judged
    // in canSubmit().
    if (trimmedName.isEmpty()) {
        co_return std::nullopt;
    }
    // Taken before the first suspension; afterwards it tells whether this notifier still exists.
    const LifetimeToken alive = guard();
    // A copy, so the request and the branches after it use the choices made at submit time, even
    // if the user picks another icon meanwhile.
    const CreateCollectionFormState form = state();
    const QString colorCode = AppColors::toHexString(form.selectedColor);
    setState(form.copyWith({.isLoading = true, .clearError = true}));
    // Fetched before the await, because ref() belongs to this notifier, which may be gone when the
    // reply arrives.
    ProviderContainer& container = ref().container();
    const bool editing = form.editingCollectionId.has_value();
    Result<Collection> result = Failure{};
    if (!editing) {
        // The copied shared pointer keeps the use case alive until the reply.
        const auto create = container.read(createCollectionUseCaseProvider);
        QCoro::Task<Result<Collection>> creating =
            create->call(colorCode, conversationId, form.selectedIcon, trimmedName);
        // Named first: GCC 12 mishandles a co_await whose value is passed to an assignment.
        Result<Collection> created = co_await std::move(creating);
        result = std::move(created);
    } else {
        const auto update = container.read(updateCollectionUseCaseProvider);
        QCoro::Task<Result<Collection>> updating =
            update->call(colorCode, form.selectedIcon, *form.editingCollectionId, trimmedName);
        Result<Collection> updated = co_await std::move(updating);
        result = std::move(updated);
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<CreateCollectionFormNotifier>((editing
                                                    ? QStringLiteral("Update collection error: ")
                                                    : QStringLiteral("Create collection error: ")) +
                                               failure->message);
        if (alive) {
            // Reads the state anew instead of using the copy from the start, so picks made during
            // the request survive the failure.
            setState(state().copyWith({.isLoading = false, .error = failure->message}));
        }
        co_return std::nullopt;
    }
    const Collection saved = result.success()->data;
    // The session's container outlives the sheet; the list follows even after a close.
    if (!editing) {
        devLogAs<CreateCollectionFormNotifier>(QStringLiteral("Collection created: ") + saved.id);
        // Only a collection created on its own is put into the list here; one created for a
        // conversation is not.
        if (!conversationId && container.exists(collectionListNotifierProvider)) {
            container.read(collectionListNotifierProvider).prependCreated(saved);
        }
    } else {
        devLogAs<CreateCollectionFormNotifier>(QStringLiteral("Collection updated: ") + saved.id);
        if (container.exists(collectionListNotifierProvider)) {
            container.read(collectionListNotifierProvider).updateLocal(saved);
        }
    }
    if (alive) {
        setState(state().copyWith({.isLoading = false}));
    }
    co_return saved;
}

const NotifierProvider<CreateCollectionFormNotifier>
    createCollectionFormProvider({.name = "createCollectionForm", .autoDispose = true});
