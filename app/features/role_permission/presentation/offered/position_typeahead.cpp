/*
 * Shows a type-ahead field for choosing a position and keeps track of whether its text stands for
 * a chosen one. The role options arrive from roleOptionsProvider into roleOptions_, and each
 * search filters the value stored at that time. selectedName_ is the central state: choose sets
 * it, editing the text or pressing clear drops it, and refreshClear must follow each change so
 * that the clear action exists only while something is selected.
 */
#include "features/role_permission/presentation/offered/position_typeahead.h"

#include "common_widget/fields/text_controller.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "core/types/api_message_exception.h"
#include "features/role_permission/domain/entities/system_role_type.h"
#include "features/role_permission/presentation/role_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/role_permission_texts.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The options are taken by value, so the coroutine holds its own copy and a later provider update
// cannot change the list under it.
QCoro::Task<QList<RoleOption>> positionSuggestions(AsyncValue<QList<RoleOption>> options,
                                                   QString text) {
    if (options.hasError()) {
        // The original exception is passed on when there is one, so its type is kept; otherwise
        // the stored message is wrapped.
        if (const std::exception_ptr error = options.error().exception) {
            std::rethrow_exception(error);
        }
        throw ApiMessageException(options.error().message);
    }
    // Options that are still loading give an empty list, not an error.
    if (!options.hasValue()) {
        co_return QList<RoleOption>();
    }
    co_return PositionTypeahead::matching(options.value(), text);
}

QWidget* positionRow(const RoleOption& option) {
    auto* row = new QWidget;
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(2);
    auto* name = new QLabel;
    // Names wider than 360 pixels are cut with an ellipsis; the tooltip holds the full name.
    name->setText(name->fontMetrics().elidedText(option.name, Qt::ElideRight, 360));
    name->setToolTip(option.name);
    auto* type = new QLabel(PositionTypeahead::systemTypeText(option));
    applyTextStyle(type, appTextTheme(type).caption);
    // A disabled label is drawn in the muted colours of the palette, which sets the type apart
    // from the name.
    type->setEnabled(false);
    layout->addWidget(name);
    layout->addWidget(type);
    return row;
}

} // namespace

PositionTypeahead::PositionTypeahead(ProviderContainer& container,
                                     std::function<void(const QString&)> onSelected,
                                     Options options, QWidget* parent, TimeSource* timeSource)
    : QWidget(parent), container_(container), onSelected_(std::move(onSelected)),
      options_(std::move(options)), internalController_(new TextController(this)),
      controller_(options_.controller ? options_.controller : internalController_),
      roleOptions_(AsyncValue<QList<RoleOption>>::loading()) {
    // Text already in the controller counts as a chosen position, so the field starts with its
    // clear action.
    if (!controller_->text().isEmpty()) {
        selectedName_ = controller_->text();
    }
    TimeSource* time = timeSource ? timeSource : &container_.timeSource();
    // The search callback gets a pointer to the member, not a copy, so each search sees the
    // options of that moment and not the loading state from construction.
    const AsyncValue<QList<RoleOption>>* roleOptions = &roleOptions_;
    typeAhead_ = new CommonTypeAhead<RoleOption>(
        [roleOptions](const QString& text) { return positionSuggestions(*roleOptions, text); },
        &positionRow, [this](const RoleOption& option) { choose(option); }, this, time);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(typeAhead_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(typeAhead_);

    typeAhead_->setController(controller_);
    typeAhead_->setShowChevron(true);
    typeAhead_->setClearOnly(true);
    typeAhead_->setMaxListHeight(260);
    typeAhead_->setContentPadding(options_.contentPadding);
    typeAhead_->setFieldHeight(options_.height);
    if (options_.fillColor) {
        typeAhead_->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; }").arg(options_.fillColor->name()));
    }
    retranslate();
    // Connected only after the field has its controller, and selectedName_ is already set, so
    // setting up does not count as an edit by the user.
    connect(controller_, &TextController::changed, this, &PositionTypeahead::onControllerText);
    refreshClear();

    // An update only replaces the stored options. Suggestions already handed out stay as they are
    // until the next search.
    container_.listen(
        roleOptionsProvider, this,
        [this](const AsyncValue<QList<RoleOption>>& value) { roleOptions_ = value; }, true);
}

PositionTypeahead::~PositionTypeahead() {
    // Cuts the signals while this object is still whole, so a text change during destruction
    // cannot reach onControllerText. A controller passed in from outside may live on after this
    // widget.
    if (controller_) {
        disconnect(controller_, nullptr, this, nullptr);
    }
}

QList<RoleOption> PositionTypeahead::matching(const QList<RoleOption>& options,
                                              const QString& text) {
    if (text.isEmpty()) {
        return options;
    }
    QList<RoleOption> out;
    for (const RoleOption& option : options) {
        // Matches anywhere in the name, ignoring case: "man" finds both "Manager" and "Foreman".
        // The order of the options is kept.
        if (option.name.contains(text, Qt::CaseInsensitive)) {
            out.append(option);
        }
    }
    return out;
}

QString PositionTypeahead::systemTypeText(const RoleOption& option) {
    // The name comes from the built-in types: "staff" shows "Staff", while a missing or unknown
    // key shows "-".
    const std::optional<SystemRoleType> type = SystemRoleType::fromKey(option.systemType);
    return type ? type->name : QStringLiteral("-");
}

void PositionTypeahead::choose(const RoleOption& option) {
    // Set before the text, so that onControllerText finds the new text equal to the chosen name
    // and keeps the selection. With "Driver" still stored, setting "Cook" would look like an edit.
    selectedName_ = option.name;
    controller_->setText(option.name);
    refreshClear();
    if (onSelected_) {
        onSelected_(option.id);
    }
}

void PositionTypeahead::onControllerText(const QString& text) {
    // Changing "Cook" to "Coo" drops the selection, and typing the last letter again does not
    // bring it back. Neither onSelected_ nor onCleared is called here.
    if (selectedName_ && text != *selectedName_) {
        selectedName_.reset();
        refreshClear();
    }
}

void PositionTypeahead::refreshClear() {
    if (!selectedName_) {
        // An empty callback takes the clear action away while nothing is selected.
        typeAhead_->setOnClear({});
        return;
    }
    typeAhead_->setOnClear([this] {
        // refreshClear() drops this very callback: only the local is used after it.
        PositionTypeahead* const self = this;
        // Dropped before the text is cleared, so onControllerText finds no selection and does
        // nothing. The owner is told last, when the field is already in its cleared state.
        self->selectedName_.reset();
        self->controller_->clear();
        self->refreshClear();
        if (self->options_.onCleared) {
            self->options_.onCleared();
        }
    });
}

// Sets every translated text of the field. It runs once from the constructor and again on each
// language change, so it needs typeAhead_ to exist.
void PositionTypeahead::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    typeAhead_->setLabel(options_.showLabel ? texts.ticketTemplateTexts().ticket_template_position()
                                            : QString());
    typeAhead_->setHintText(texts.rolePermissionTexts().role_filter_by_position());
}

void PositionTypeahead::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    // The base class gets every change event, the language change included.
    QWidget::changeEvent(event);
}
