/*
 * Connects a type-ahead field to the shared list of behaviour options. A listener on the container
 * copies each state of the list into the widget and signals when loading ends; suggestion requests
 * wait for that signal, then filter the copy by the typed text. Choosing an option writes its name
 * into the text controller and reports its id. The remembered name decides whether the clear
 * button is offered, and editing the text away from it drops the choice.
 */
#include "features/ai_api/presentation/offered/ai_behavior_type_ahead.h"

#include "common_widget/fields/text_controller.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "core/types/api_message_exception.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ai_texts.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QRgb kAiBehaviorBrand = 0xFF1D2AA6;

// Waits for the options, then filters them; runs on after the picker is gone only to end.
QCoro::Task<QList<AiBehaviorOption>>
aiBehaviorSuggestions(QPointer<AiBehaviorTypeAhead> picker,
                      const AsyncValue<QList<AiBehaviorOption>>* options, TimeSource* time,
                      QString text) {
    // `options` points into the picker, so it may be read only while the picker lives; that is why
    // the picker is tested first here and again after the wait.
    if (picker && options->isLoading()) {
        auto settled =
            waitForSignal(picker.data(), &AiBehaviorTypeAhead::optionsSettled, *time, -1);
        co_await settled;
    }
    if (!picker) {
        co_return QList<AiBehaviorOption>();
    }
    if (options->hasError()) {
        // The original exception is passed on when there is one; otherwise the stored message is
        // wrapped, so that the field receives an exception in both cases.
        if (const std::exception_ptr error = options->error().exception) {
            std::rethrow_exception(error);
        }
        throw ApiMessageException(options->error().message);
    }
    co_return AiBehaviorTypeAhead::matching(
        options->hasValue() ? options->value() : QList<AiBehaviorOption>(), text);
}

} // namespace

AiBehaviorTypeAhead::AiBehaviorTypeAhead(ProviderContainer& container,
                                         std::function<void(const QString&)> onSelected,
                                         TextController* controller,
                                         std::function<void()> onCleared, QWidget* parent,
                                         TimeSource* timeSource)
    : QWidget(parent), container_(container), onSelected_(std::move(onSelected)),
      onCleared_(std::move(onCleared)), internalController_(new TextController(this)),
      controller_(controller ? controller : internalController_),
      options_(AsyncValue<QList<AiBehaviorOption>>::loading()) {
    // Text already in a shared controller counts as a chosen behaviour, so the clear button is
    // available from the start. The selection callback is not run for it.
    if (!controller_->text().isEmpty()) {
        chosenName_ = controller_->text();
    }
    TimeSource* time = timeSource ? timeSource : &container_.timeSource();
    QPointer<AiBehaviorTypeAhead> self(this);
    // A pointer to the member, not a copy: the suggestion callback outlives this constructor and
    // has to see the states the listener stores later.
    const AsyncValue<QList<AiBehaviorOption>>* options = &options_;
    typeAhead_ = new CommonTypeAhead<AiBehaviorOption>(
        [self, options, time](const QString& text) {
            return aiBehaviorSuggestions(self, options, time, text);
        },
        [](const AiBehaviorOption& option) {
            auto* tile = new QLabel(option.name);
            tile->setContentsMargins(16, 10, 16, 10);
            return tile;
        },
        [this](const AiBehaviorOption& option) { choose(option); }, this, time);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(typeAhead_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(typeAhead_);

    typeAhead_->setController(controller_);
    typeAhead_->setShowChevron(true);
    typeAhead_->setClearOnly(false);
    applyBorder();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &AiBehaviorTypeAhead::applyBorder);
    typeAhead_->setLabel(AppLocalizations::orEnglish(this).aiTexts().choose_ai_behavior());
    connect(controller_, &TextController::changed, this, &AiBehaviorTypeAhead::onControllerText);
    refreshClear();

    // Watching keeps the options loaded while the picker is shown.
    container_.listen(
        aiBehaviorOptionsProvider, this,
        [this](const AsyncValue<QList<AiBehaviorOption>>& options) {
            // Stored before the signal, because the suggestions woken by it read this member
            // straight away.
            options_ = options;
            if (!options.isLoading()) {
                emit optionsSettled();
            }
        },
        true);
}

AiBehaviorTypeAhead::~AiBehaviorTypeAhead() {
    // A shared controller can outlive the picker. Qt would cut the connection only in the QObject
    // destructor, after this class's members are gone, so it is cut here. The pointer is null if
    // the controller was deleted first.
    if (controller_) {
        disconnect(controller_, nullptr, this, nullptr);
    }
}

QList<AiBehaviorOption> AiBehaviorTypeAhead::matching(const QList<AiBehaviorOption>& options,
                                                      const QString& text) {
    // An empty text is contained in every name, so an untouched field offers the full list. "AL"
    // finds both "Sales" and "Alpha", in the order of the options.
    const QString needle = text.toLower();
    QList<AiBehaviorOption> out;
    for (const AiBehaviorOption& option : options) {
        if (option.name.toLower().contains(needle)) {
            out.append(option);
        }
    }
    return out;
}

void AiBehaviorTypeAhead::choose(const AiBehaviorOption& option) {
    // Set before the text: setText can lead back into onControllerText, which would take the new
    // name for an edit and drop the choice if the old name were still stored.
    chosenName_ = option.name;
    controller_->setText(option.name);
    refreshClear();
    if (onSelected_) {
        onSelected_(option.id);
    }
}

void AiBehaviorTypeAhead::onControllerText(const QString& text) {
    // Changing a chosen "Sales" to "Sale" ends the choice. Typing the missing letter again does
    // not restore it; the option has to be picked anew.
    if (chosenName_ && text != *chosenName_) {
        chosenName_.reset();
        refreshClear();
    }
}

void AiBehaviorTypeAhead::changeEvent(QEvent* event) {
    // The label was set as finished text, so a language change has to look it up again.
    if (event->type() == QEvent::LanguageChange) {
        typeAhead_->setLabel(AppLocalizations::orEnglish(this).aiTexts().choose_ai_behavior());
    }
    QWidget::changeEvent(event);
}

// Runs at construction and on each theme change, since the colour is handed over as a value and
// does not follow the theme itself.
void AiBehaviorTypeAhead::applyBorder() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    typeAhead_->setBorderColor(theme.isDark() ? theme.colorScheme.outline()
                                              : QColor::fromRgba(kAiBehaviorBrand));
}

void AiBehaviorTypeAhead::refreshClear() {
    if (chosenName_ && onCleared_) {
        typeAhead_->setOnClear([this] {
            if (onCleared_) {
                onCleared_();
            }
        });
    } else {
        // An empty callback removes the clear action. It is also used when the parent gave no
        // onCleared, even with a behaviour chosen.
        typeAhead_->setOnClear({});
    }
}
