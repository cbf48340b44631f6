/*
 * Wraps a select dropdown whose options, loading flag and shown text are all pushed in by
 * refresh(). value_ is the single record of the selection and may hold a postcode or free text;
 * the label is worked out from it each time. A pick by the user, setValue() and a change of the
 * options provider all end in refresh().
 */
#include "features/contact_book/presentation/widgets/contact_township_dropdown.h"

#include "common_widget/dropdowns/common_select_dropdown.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/toast/app_toast.h"

#include <QVBoxLayout>

ContactTownshipDropdown::ContactTownshipDropdown(ProviderContainer& container, const QString& label,
                                                 std::function<void(const QString&)> onChanged,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), label_(label), onChanged_(std::move(onChanged)),
      dropdown_(new CommonSelectDropdown(this)) {
    setObjectName(QStringLiteral("contactTownship"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(dropdown_);
    dropdown_->setHint(label_);
    dropdown_->setSearchHint(
        AppLocalizations::orEnglish(this).contactBookTexts().cb_search_township());
    // value_ is stored first, so the refresh already works with the new selection. The caller's
    // handler is optional and runs last.
    dropdown_->setOnChanged([this](const CommonSelectOption& option) {
        value_ = option.id;
        refresh();
        if (onChanged_) {
            onChanged_(option.id);
        }
    });
    container_.listen(townshipOptionsProvider(languageCode()), this, [this] { refresh(); });
    refresh();
}

// Keeps the part before the first underscore: "en_US" gives "en", and a name without one passes
// whole.
QString ContactTownshipDropdown::languageCode() const {
    return AppLocalizations::orEnglish(this).localeName().section(QLatin1Char('_'), 0, 0);
}

// Setting the value from code does not itself call onChanged_; an unchanged value skips the
// refresh.
void ContactTownshipDropdown::setValue(const QString& value) {
    if (value != value_) {
        value_ = value;
        refresh();
    }
}

// Until the township list has loaded, the stored value itself is returned.
QString ContactTownshipDropdown::selectedLabel() const {
    if (value_.trimmed().isEmpty()) {
        return label_;
    }
    const AsyncValue<QList<Township>>& list = container_.read(townshipListProvider).state();
    if (list.hasValue()) {
        const QString code = languageCode();
        // The whole list is searched by postcode before any name is tried, so a name match early
        // in the list cannot beat a postcode match further down.
        for (const Township& township : list.value()) {
            if (!township.postcode.isEmpty() && township.postcode == value_) {
                return township.labelFor(code);
            }
        }
        for (const Township& township : list.value()) {
            if (township.matchesName(value_)) {
                return township.labelFor(code);
            }
        }
    }
    // A stored text matching no township shows as it is.
    return value_;
}

void ContactTownshipDropdown::refresh() {
    const AsyncValue<QList<CommonSelectOption>>& options =
        container_.read(townshipOptionsProvider(languageCode()));
    dropdown_->setIsLoading(options.isLoading());
    // After an error the options are emptied even if an earlier list is still held.
    dropdown_->setOptions(options.hasValue() && !options.hasError() ? options.value()
                                                                    : QList<CommonSelectOption>());
    // A blank value is passed as empty text, not as the placeholder label.
    dropdown_->setValue(value_.trimmed().isEmpty() ? QString() : selectedLabel());
    if (options.hasError() && !options.isLoading()) {
        const QString message = options.error().message;
        // reportedError_ starts unset, which differs even from an empty message, so a failure
        // without text is still reported. The same message is not repeated on later refreshes; a
        // different one is.
        if (reportedError_ != message) {
            reportedError_ = message;
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            const QString shown = message.trimmed().isEmpty()
                                      ? texts.contactBookTexts().cb_failed_to_load()
                                      : AppLocalizationsExt::resolve_api_error(texts, message);
            AppToast::show(shown, {.isError = true});
        }
    }
}
