/*
 * Builds the side sheet in which one business card is created or edited, with a list of row
 * editors for the card's entities. Widget callbacks push each edit into the form notifier, and the
 * sheet listens to that provider: refresh() then updates the error text, the dates, the check box
 * and the save button from its state. The rows in rows_ and the entities in the state are matched
 * by index, so both lists have to change together. The constructor shows a loading page first;
 * seed() later loads the card into the notifier and switches to the form. save() copies the card
 * out of the state, trims it, inserts or updates it on the canvas and closes the route.
 */
#include "features/business_infra/presentation/sheets/business_card_form_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_input_formatter.h"
#include "common_widget/pickers/common_date_picker.h"
#include "features/business_infra/presentation/providers/business_card_form_notifier.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/widgets/business_infra_labels.h"
#include "framework/async/time_source.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/business_infra_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Each string serves as option id, as label and as the value stored in the entity. If one is
// respelled, entities saved with the old spelling show no platform selected.
const QStringList kEntityPlatforms{QStringLiteral("iOS"), QStringLiteral("Android"),
                                   QStringLiteral("macOS"), QStringLiteral("MSIX")};

const BusinessInfraTexts& formTexts(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).businessInfraTexts();
}

// The font comes from the theme found through the parent, so callers here pass the box or row that
// will hold the label.
QLabel* formLabel(const QString& text, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    QFont font = AppTheme::font(ThemeController::themeOf(parent), AppTextTheme().bodySmall);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// Returns a field without a parent; it gets one when the caller puts it into a layout. The text is
// set before the caller connects to changed, so filling in the stored value never counts as an
// edit.
CommonTextField* formField(const QString& label, const QString& hint, const QString& value,
                           bool multiLine = false) {
    auto* field = new CommonTextField;
    field->setLabelText(label);
    field->setHintText(hint);
    if (multiLine) {
        field->setKeyboardType(KeyboardType::multiline);
        field->setMinLines(2);
        field->setMaxLines(3);
    }
    field->setText(value);
    return field;
}

QWidget* sideBySide(const QList<QWidget*>& parts) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget* part : parts) {
        // Equal stretch gives the parts equal shares of the width. Top alignment keeps neighbours
        // in line when one part is taller, as when the contact error appears under its field.
        layout->addWidget(part, 1, Qt::AlignTop);
    }
    return row;
}

// A date field with its label above.
QWidget* labelledDate(const QString& label, CommonDatePicker* picker) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(formLabel(label, box));
    column->addWidget(picker);
    return box;
}

} // namespace

// ---- entity rows

BusinessEntityRowEditor::BusinessEntityRowEditor(
    const BusinessEntity& entity, std::function<void(const BusinessEntity&)> onChanged,
    std::function<void()> onRemove, QWidget* parent)
    : QFrame(parent), entity_(entity), onChanged_(std::move(onChanged)),
      onRemove_(std::move(onRemove)) {
    setObjectName(QStringLiteral("businessEntityRow"));
    const BusinessInfraTexts& texts = formTexts(this);
    // The selector names this object, so the border is drawn around the row and not around the
    // widgets inside it. HexArgb keeps the alpha of the divider colour.
    setStyleSheet(
        QStringLiteral("#businessEntityRow { border: 1px solid %1; border-radius: 10px; }")
            .arg(appColors(this).divider.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->addWidget(formLabel(texts.business_infra_entity_name(), this), 1);
    auto* remove = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    remove->setIconColor(ThemeController::themeOf(this).colorScheme.error);
    remove->setToolTip(texts.business_infra_delete());
    remove->setAccessibleName(texts.business_infra_delete());
    // The local button hides the method of the same name inside this constructor, hence the
    // explicit this->.
    remove->setOnTap([this] { this->remove(); });
    head->addWidget(remove);
    column->addLayout(head);

    // Creates a text field and registers it in fields_ under a key. emitChange() and field() find
    // it by exactly that key, so a key changed here has to change there too; otherwise the text
    // would be reported as empty.
    const auto text = [this](const QString& key, const QString& label, const QString& hint,
                             const QString& value, bool multiLine = false) {
        CommonTextField* field = formField(label, hint, value, multiLine);
        connect(field, &CommonTextField::changed, this, [this] { emitChange(); });
        fields_.append({key, field});
        return field;
    };
    CommonTextField* name = text(QStringLiteral("name"), QString(),
                                 texts.business_infra_entity_name_hint(), entity.name);
    // The visible label of this field sits in the head row beside the remove button, so its own
    // label is empty and the name is given for accessibility instead.
    name->setAccessibleName(texts.business_infra_entity_name());
    column->addWidget(name);

    category_ = new CommonSelectDropdown(this);
    category_->setHint(texts.business_infra_form_category());
    category_->setAccessibleName(texts.business_infra_form_category());
    category_->setFieldWidth(std::nullopt);
    // The ids are storage keys and the labels are translated. The change handler decodes the id,
    // so the choice does not depend on the language shown.
    category_->setOptions(
        {{QStringLiteral("server"), entityCategoryLabel(texts, EntityCategory::server), {}},
         {QStringLiteral("software"), entityCategoryLabel(texts, EntityCategory::software), {}},
         {QStringLiteral("business"), entityCategoryLabel(texts, EntityCategory::business), {}}});
    category_->setOnChanged([this](const CommonSelectOption& option) {
        chooseCategory(entity_category::fromStorageKey(option.id));
    });
    column->addWidget(formLabel(texts.business_infra_form_category(), this));
    column->addWidget(category_);

    // Web / Server.
    server_ = new QWidget(this);
    {
        auto* c = new QVBoxLayout(server_);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(10);
        c->addWidget(sideBySide({text(QStringLiteral("domain"), QStringLiteral("Domain"),
                                      QStringLiteral("example.com"), entity.domain),
                                 text(QStringLiteral("ip"), QStringLiteral("IP Address"),
                                      QStringLiteral("0.0.0.0"), entity.ip)}));
        c->addWidget(
            sideBySide({text(QStringLiteral("ssl"), QStringLiteral("SSL"),
                             QStringLiteral("Let's Encrypt"), entity.ssl),
                        text(QStringLiteral("cred"), texts.business_infra_credentials_ref(),
                             QStringLiteral("Vault: app-name"), entity.cred)}));
        c->addWidget(sideBySide(
            {text(QStringLiteral("cpu"), QStringLiteral("CPU"), QStringLiteral("2 vCPU"),
                  entity.cpu),
             text(QStringLiteral("ram"), QStringLiteral("RAM"), QStringLiteral("4 GB"), entity.ram),
             text(QStringLiteral("storage"), QStringLiteral("Storage"), QStringLiteral("80 GB SSD"),
                  entity.storage)}));
    }
    // Mobile / Desktop App.
    software_ = new QWidget(this);
    {
        auto* c = new QVBoxLayout(software_);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(10);
        // The platform is kept in entity_ directly and not in fields_, because emitChange()
        // collects only text fields.
        platform_ = new CommonSelectDropdown(software_);
        platform_->setHint(QStringLiteral("Platform"));
        platform_->setAccessibleName(QStringLiteral("Platform"));
        platform_->setFieldWidth(std::nullopt);
        QList<CommonSelectOption> platforms;
        for (const QString& p : kEntityPlatforms) {
            platforms.append({p, p, {}});
        }
        platform_->setOptions(platforms);
        // A stored platform outside the list shows as no selection, but entity_.platform keeps it.
        // Editing another field reports the old value unchanged until the user picks a listed one.
        platform_->setValue(kEntityPlatforms.contains(entity.platform) ? entity.platform
                                                                       : QString());
        // entity_ is updated before emitChange(), which sends entity_ as it stands and does not
        // read the dropdown.
        platform_->setOnChanged([this](const CommonSelectOption& option) {
            entity_.platform = option.id;
            platform_->setValue(option.id);
            emitChange();
        });
        auto* platformBox = new QWidget;
        auto* pc = new QVBoxLayout(platformBox);
        pc->setContentsMargins(0, 0, 0, 0);
        pc->setSpacing(4);
        pc->addWidget(formLabel(QStringLiteral("Platform"), platformBox));
        pc->addWidget(platform_);
        c->addWidget(
            sideBySide({platformBox, text(QStringLiteral("version"), QStringLiteral("Version"),
                                          QStringLiteral("1.0.0"), entity.version)}));
        release_ = new CommonDatePicker(texts.business_infra_release_date());
        release_->setAccessibleName(texts.business_infra_release_date());
        release_->setValue(entity.releaseDate);
        release_->setOnChanged([this](QDate date) {
            entity_.releaseDate = date;
            release_->setValue(date);
            emitChange();
        });
        // Clearing resets the optional, so "no date" is reported as an empty value and not as some
        // default date.
        release_->setOnClear([this] {
            entity_.releaseDate.reset();
            release_->setValue(std::nullopt);
            emitChange();
        });
        c->addWidget(sideBySide({labelledDate(texts.business_infra_release_date(), release_),
                                 text(QStringLiteral("link"), QStringLiteral("Store / Repo Link"),
                                      QStringLiteral("https://"), entity.link)}));
        // The description starts in the software section whatever the category is. The
        // showCategory() call at the end of the constructor moves it if the entity is a business
        // one, so the field has to be registered before that call.
        c->addWidget(text(QStringLiteral("shortDesc"), texts.business_infra_short_description(),
                          QString(), entity.shortDesc, true));
    }
    // General Business / Task.
    business_ = new QWidget(this);
    {
        auto* c = new QVBoxLayout(business_);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(10);
        target_ = new CommonDatePicker(texts.business_infra_target_date());
        target_->setAccessibleName(texts.business_infra_target_date());
        target_->setValue(entity.targetDate);
        target_->setOnChanged([this](QDate date) {
            entity_.targetDate = date;
            target_->setValue(date);
            emitChange();
        });
        target_->setOnClear([this] {
            entity_.targetDate.reset();
            target_->setValue(std::nullopt);
            emitChange();
        });
        c->addWidget(sideBySide({labelledDate(texts.business_infra_target_date(), target_),
                                 text(QStringLiteral("status"), texts.business_infra_status(),
                                      QString(), entity.status)}));
    }
    column->addWidget(server_);
    column->addWidget(software_);
    column->addWidget(business_);
    // One description field serves both categories that show one; it moves between them.
    showCategory();
}

// Replaces both callbacks. Either may be empty, since remove() and emitChange() test them before
// calling. This lets a row be built first and then given callbacks that refer to the row itself.
void BusinessEntityRowEditor::setCallbacks(std::function<void(const BusinessEntity&)> onChanged,
                                           std::function<void()> onRemove) {
    onChanged_ = std::move(onChanged);
    onRemove_ = std::move(onRemove);
}

// Searches by the short key given at construction, such as "ip" or "shortDesc", with case
// mattering. An unknown key gives null. Fields of hidden categories are found as well.
CommonTextField* BusinessEntityRowEditor::field(const QString& key) const {
    for (const auto& [name, field] : fields_) {
        if (name == key) {
            return field;
        }
    }
    return nullptr;
}

// Choosing the current category again does nothing, so no change is reported. Otherwise the
// category is stored first, because showCategory() reads it from entity_ and emitChange() sends
// it.
void BusinessEntityRowEditor::chooseCategory(EntityCategory category) {
    if (entity_.category == category) {
        return;
    }
    entity_.category = category;
    showCategory();
    emitChange();
}

void BusinessEntityRowEditor::showCategory() {
    const BusinessInfraTexts& texts = formTexts(this);
    // The dropdown is given the translated label here, not the storage key that its options carry
    // as id.
    category_->setValue(entityCategoryLabel(texts, entity_.category));
    server_->setVisible(entity_.category == EntityCategory::server);
    software_->setVisible(entity_.category == EntityCategory::software);
    business_->setVisible(entity_.category == EntityCategory::business);
    // The short description belongs to the app and the task forms alike.
    CommonTextField* desc = field(QStringLiteral("shortDesc"));
    // A server entity shows no description, yet the field still needs a place: it goes to
    // software_, which is hidden then. Switching from business to server therefore moves it out of
    // business_, and its text stays.
    QWidget* home = entity_.category == EntityCategory::business ? business_ : software_;
    if (desc && desc->parentWidget() != home) {
        // Adding the field to the other layout also changes its parent widget, so the same field,
        // with its text and connection, appears at the end of the other section. The parent check
        // above avoids moving it within the section it is already in.
        home->layout()->addWidget(desc);
    }
}

void BusinessEntityRowEditor::remove() {
    if (onRemove_) {
        onRemove_();
    }
}

// Reads all twelve text fields afresh, whichever one changed, and then reports the whole entity.
// Category, platform and the two dates are not read here; their handlers write them into entity_
// before calling this.
void BusinessEntityRowEditor::emitChange() {
    const auto typed = [this](const char* key) {
        CommonTextField* f = field(QLatin1String(key));
        return f ? f->text() : QString();
    };
    entity_.name = typed("name");
    entity_.domain = typed("domain");
    entity_.ip = typed("ip");
    entity_.ssl = typed("ssl");
    entity_.cred = typed("cred");
    entity_.cpu = typed("cpu");
    entity_.ram = typed("ram");
    entity_.storage = typed("storage");
    entity_.version = typed("version");
    entity_.link = typed("link");
    entity_.status = typed("status");
    entity_.shortDesc = typed("shortDesc");
    if (onChanged_) {
        onChanged_(entity_);
    }
}

// ---- the sheet

BusinessCardFormSideSheet::BusinessCardFormSideSheet(ProviderContainer& container,
                                                     BusinessCard card, bool isCreate,
                                                     QWidget* parent)
    : QWidget(parent), container_(container), card_(std::move(card)), isCreate_(isCreate) {
    setObjectName(QStringLiteral("businessCardFormSideSheet"));
    const BusinessInfraTexts& texts = formTexts(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("businessCardFormHeader"));
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(20, 14, 12, 14);
    headRow->setSpacing(10);
    headRow->addWidget(new CommonSvg(isCreate_
                                         ? QStringLiteral("assets/svgs/business_infra/add_box.svg")
                                         : QStringLiteral("assets/svgs/business_infra/pencil.svg"),
                                     20, 20, appColors(this).accent));
    auto* title = new QLabel(isCreate_ ? texts.business_infra_create_card()
                                       : texts.business_infra_edit_card());
    title->setFont(AppTheme::font(theme, AppTextTheme().titleMedium));
    headRow->addWidget(title, 1);
    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), header);
    close->setToolTip(AppLocalizations::orEnglish(this).close());
    close->setAccessibleName(AppLocalizations::orEnglish(this).close());
    close->setOnTap([this] { Route::closeRouteOf(this); });
    headRow->addWidget(close);
    column->addWidget(header);
    auto* topRule = new QFrame(this);
    topRule->setFrameShape(QFrame::HLine);
    topRule->setStyleSheet(QStringLiteral("color: %1").arg(appColors(this).divider.name()));
    column->addWidget(topRule);

    // Page 0 is the loading indicator and page 1 the form. seed() switches by index, so the pages
    // have to be added in this order.
    stack_ = new QStackedWidget(this);
    auto* loading = new QWidget;
    loading->setFixedHeight(200);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new AppLoadingIndicator(28, 3, QColor(), loading), 0, Qt::AlignCenter);
    stack_->addWidget(loading);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(20, 16, 20, 16);
    form->setSpacing(14);
    // Looks the notifier up at each call instead of keeping a reference to it. The handlers below
    // copy this lambda, which holds nothing but the sheet pointer.
    const auto notifier = [this]() -> BusinessCardFormNotifier& {
        return container_.read(businessCardFormProvider);
    };

    name_ = formField(texts.business_infra_business_name(),
                      texts.business_infra_business_name_hint(), card_.name);
    connect(name_, &CommonTextField::changed, this,
            [notifier](const QString& t) { notifier().setName(t); });
    form->addWidget(name_);

    ownership_ = new CommonSelectDropdown;
    ownership_->setHint(texts.business_infra_ownership_type());
    ownership_->setAccessibleName(texts.business_infra_ownership_type());
    ownership_->setFieldWidth(std::nullopt);
    QList<CommonSelectOption> kinds;
    // The order of this list is the order of the options in the dropdown. A further ownership type
    // has to be added here before it can be chosen.
    for (OwnershipType type : {OwnershipType::privateOwned, OwnershipType::corporateProfitSharing,
                               OwnershipType::maintenanceOnly, OwnershipType::oneOffTask}) {
        kinds.append({ownership_type::storageKey(type), ownershipTypeLabel(texts, type), {}});
    }
    ownership_->setOptions(kinds);
    ownership_->setValue(ownershipTypeLabel(texts, card_.ownershipType));
    // The texts are fetched again through formTexts(), because the constructor's local reference
    // is gone by the time the user chooses. The dropdown's shown value is set here, as refresh()
    // does not touch it.
    ownership_->setOnChanged([this, notifier](const CommonSelectOption& option) {
        const OwnershipType type = ownership_type::fromStorageKey(option.id);
        notifier().setOwnershipType(type);
        ownership_->setValue(ownershipTypeLabel(formTexts(this), type));
    });
    auto* ownershipBox = new QWidget;
    auto* ob = new QVBoxLayout(ownershipBox);
    ob->setContentsMargins(0, 0, 0, 0);
    ob->setSpacing(4);
    ob->addWidget(formLabel(texts.business_infra_ownership_type(), ownershipBox));
    ob->addWidget(ownership_);
    pic_ =
        formField(texts.business_infra_internal_pic(), texts.business_infra_pic_hint(), card_.pic);
    connect(pic_, &CommonTextField::changed, this,
            [notifier](const QString& t) { notifier().setPic(t); });
    form->addWidget(sideBySide({ownershipBox, pic_}));

    ownershipDesc_ =
        formField(texts.business_infra_ownership_desc(), QString(), card_.ownershipDesc, true);
    connect(ownershipDesc_, &CommonTextField::changed, this,
            [notifier](const QString& t) { notifier().setOwnershipDesc(t); });
    form->addWidget(ownershipDesc_);

    owner_ = formField(texts.business_infra_owner_name(), texts.business_infra_owner_name_hint(),
                       card_.owner);
    connect(owner_, &CommonTextField::changed, this,
            [notifier](const QString& t) { notifier().setOwner(t); });
    contact_ = formField(texts.business_infra_owner_contact(), QStringLiteral("09123456789"),
                         card_.contact);
    contact_->setKeyboardType(KeyboardType::phone);
    // Pasted letters are dropped; the digits stay.
    contact_->setInputFormatters({std::make_shared<FilteringTextInputFormatter>(
        QRegularExpression(QStringLiteral("[0-9]")))});
    connect(contact_, &CommonTextField::changed, this,
            [notifier](const QString& t) { notifier().setContact(t); });
    // The field and its error share one box, so the message appears directly below the contact and
    // not below the whole row.
    auto* contactBox = new QWidget;
    auto* cb = new QVBoxLayout(contactBox);
    cb->setContentsMargins(0, 0, 0, 0);
    cb->setSpacing(4);
    cb->addWidget(contact_);
    contactError_ = new QLabel(texts.business_infra_contact_error());
    contactError_->setObjectName(QStringLiteral("businessCardContactError"));
    contactError_->setWordWrap(true);
    QPalette errorPalette = contactError_->palette();
    // QLabel paints its plain text with the WindowText role, so changing that one colour is enough
    // to make the message look like an error.
    errorPalette.setColor(QPalette::WindowText, theme.colorScheme.error);
    contactError_->setPalette(errorPalette);
    contactError_->setFont(AppTheme::font(theme, AppTextTheme().bodySmall));
    contactError_->hide();
    cb->addWidget(contactError_);
    form->addWidget(sideBySide({owner_, contactBox}));

    contract_ = formField(texts.business_infra_contract_details(),
                          texts.business_infra_contract_hint(), card_.contract);
    connect(contract_, &CommonTextField::changed, this,
            [notifier](const QString& t) { notifier().setContract(t); });
    form->addWidget(contract_);

    expiry_ = new CommonDatePicker(texts.business_infra_expiry_date());
    expiry_->setAccessibleName(texts.business_infra_expiry_date());
    expiry_->setValue(card_.expiry);
    // Unlike the date pickers in the entity rows, this handler only tells the notifier. refresh()
    // writes the resulting date from the state back into the picker, and the reminder below works
    // the same way.
    expiry_->setOnChanged([notifier](QDate d) { notifier().setExpiry(d); });
    expiry_->setOnClear([notifier] { notifier().setExpiry(std::nullopt); });
    reminder_ = new CommonDatePicker(texts.business_infra_reminder_date());
    reminder_->setAccessibleName(texts.business_infra_reminder_date());
    reminder_->setValue(card_.reminder);
    reminder_->setOnChanged([notifier](QDate d) { notifier().setReminder(d); });
    reminder_->setOnClear([notifier] { notifier().setReminder(std::nullopt); });
    form->addWidget(sideBySide({labelledDate(texts.business_infra_expiry_date(), expiry_),
                                labelledDate(texts.business_infra_reminder_date(), reminder_)}));

    autoRenew_ = new CommonCheckBox(
        card_.autoRenew,
        [this, notifier] {
            // The new value is the opposite of what the state holds, not of what the box shows.
            // With autoRenew true in the state, a tap sends false, and refresh() then redraws the
            // box. Before seeding there is no state, and a tap does nothing.
            const auto& state = container_.read(businessCardFormProvider).state();
            if (state) {
                notifier().setAutoRenew(!state->card.autoRenew);
            }
        },
        new QLabel(texts.business_infra_auto_renew()));
    autoRenew_->setAccessibleName(texts.business_infra_auto_renew());
    form->addWidget(autoRenew_);

    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(formLabel(texts.business_infra_scope(), body), 1);
    auto* addEntityButton =
        new CommonOutlinedButton(QStringLiteral("+  ") + texts.business_infra_add_entity());
    addEntityButton->setAccessibleName(texts.business_infra_add_entity());
    addEntityButton->setButtonHeight(36);
    addEntityButton->setOnPressed([this] { addEntity(); });
    scopeRow->addWidget(addEntityButton);
    form->addLayout(scopeRow);
    // This nested layout belongs to the form before any row is made, so a row added to it becomes
    // a child of the form's body. The stretch after it keeps a short form at the top.
    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(10);
    form->addLayout(rowsColumn_);
    form->addStretch(1);
    scroll->setWidget(body);
    stack_->addWidget(scroll);
    column->addWidget(stack_, 1);

    auto* bottomRule = new QFrame(this);
    bottomRule->setFrameShape(QFrame::HLine);
    bottomRule->setStyleSheet(QStringLiteral("color: %1").arg(appColors(this).divider.name()));
    column->addWidget(bottomRule);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 12);
    footer->setSpacing(10);
    footer->addStretch(1);
    auto* cancel = new CommonOutlinedButton(texts.business_infra_cancel());
    cancel->setButtonHeight(40);
    cancel->setOnPressed([this] { Route::closeRouteOf(this); });
    footer->addWidget(cancel);
    // The button gets no handler here. refresh() attaches or removes it, depending on whether the
    // state can be saved.
    save_ = new CommonButton(isCreate_ ? texts.business_infra_create()
                                       : texts.business_infra_save_changes());
    save_->setObjectName(QStringLiteral("businessCardFormSave"));
    save_->setButtonHeight(40);
    footer->addWidget(save_);
    column->addLayout(footer);

    // Rows are built from card_, the same card that seed() hands to the notifier. Their count then
    // matches from the start, and syncRows() has no reason to rebuild them.
    for (const BusinessEntity& entity : card_.entities) {
        rows_.append(makeRow(entity));
    }
    // Listening starts only now because refresh() uses widgets created above, among them the error
    // label, the check box and the save button, without checking them for null.
    container_.listen(businessCardFormProvider, this, [this] { refresh(); });
    refresh();
    // Seeded after the first frame, while the sheet is still shown.
    container_.timeSource().singleShot(0, this, [this] { seed(); });
}

BusinessCardFormSideSheet::~BusinessCardFormSideSheet() = default;

// A QCoro task starts running when it is called, so the sheet opens even before the caller awaits
// the result. The value the sheet closes with is dropped. The sheet keeps a reference to the
// container, which therefore has to outlive it.
QCoro::Task<void> BusinessCardFormSideSheet::open(QWidget* context, ProviderContainer& container,
                                                  BusinessCard card, bool isCreate) {
    auto* sheet = new BusinessCardFormSideSheet(container, std::move(card), isCreate);
    AdaptiveSheetOptions look;
    look.desktopWidth = kDesktopWidth;
    QCoro::Task<QVariant> shown = AppSideSheet::adaptive(context, sheet, look);
    co_await shown;
}

// The provider's state is an optional that stays empty until a card has been seeded, so having a
// value is the sign that editing can begin.
bool BusinessCardFormSideSheet::isSeeded() const {
    return container_.read(businessCardFormProvider).state().has_value();
}

// The notifier gets the card before the form page is shown, so the user's first edit already finds
// a state to change.
void BusinessCardFormSideSheet::seed() {
    container_.read(businessCardFormProvider).seed(card_);
    stack_->setCurrentIndex(1);
}

// Builds a row and puts it into the layout, but does not add it to rows_; the caller appends it.
// Until then the row's callbacks would look up its index and get -1.
BusinessEntityRowEditor* BusinessCardFormSideSheet::makeRow(const BusinessEntity& entity) {
    auto* row = new BusinessEntityRowEditor(entity, nullptr, nullptr);
    // The callbacks find the row by its place in the list at the time of the change.
    const QPointer<BusinessEntityRowEditor> guard(row);
    // The callbacks are set after construction because they need the pointer to the finished row.
    // Looking up the index at call time keeps it right after removals: when the first of three
    // rows goes, the last one reports index 1 instead of 2.
    row->setCallbacks(
        [this, guard](const BusinessEntity& changed) {
            container_.read(businessCardFormProvider)
                .updateEntityAt(int(rows_.indexOf(guard.data())), changed);
        },
        [this, guard] { removeEntityRow(int(rows_.indexOf(guard.data()))); });
    rowsColumn_->addWidget(row);
    return row;
}

// Compares only the number of rows with the number of entities. While the user types, the counts
// are equal and the row widgets stay, which keeps focus and cursor in place. Without a state the
// rows built by the constructor are left alone.
void BusinessCardFormSideSheet::syncRows() {
    const auto& state = container_.read(businessCardFormProvider).state();
    if (!state) {
        return;
    }
    const QList<BusinessEntity>& entities = state->card.entities;
    if (rows_.size() == entities.size()) {
        return;
    }
    // Out of step: every row is built again from its entity.
    for (BusinessEntityRowEditor* row : std::as_const(rows_)) {
        // Deletion waits for the event loop, since this may run from within a callback of one of
        // these rows. Hiding takes the old rows out of view and out of the layout's space until
        // then.
        row->deleteLater();
        row->hide();
    }
    rows_.clear();
    for (const BusinessEntity& entity : entities) {
        rows_.append(makeRow(entity));
    }
}

// The row is added before the notifier hears of the entity. With two entities, rows_ grows to
// three first, so when the state reaches three as well, syncRows() finds equal counts. In the
// other order it could find three entities against two rows and rebuild them all.
void BusinessCardFormSideSheet::addEntity() {
    rows_.append(makeRow(BusinessEntity{}));
    container_.read(businessCardFormProvider).addEntity();
}

// As in addEntity(), the row list changes before the state, so that syncRows() sees matching
// counts afterwards.
void BusinessCardFormSideSheet::removeEntityRow(int index) {
    // An index of -1, which indexOf() gives for a row no longer in the list, takes out no row.
    if (index >= 0 && index < rows_.size()) {
        BusinessEntityRowEditor* row = rows_.takeAt(index);
        row->hide();
        // The call usually comes from the remove button inside this very row, so deleting it at
        // once would destroy the button while its handler is still running.
        row->deleteLater();
    }
    container_.read(businessCardFormProvider).removeEntityAt(index);
}

// Runs once from the constructor and then whenever the form provider reports a change. Rows are
// brought in step first. Text fields are not written back, because they already hold what the user
// typed.
void BusinessCardFormSideSheet::refresh() {
    syncRows();
    const auto& state = container_.read(businessCardFormProvider).state();
    contactError_->setVisible(state && state->showContactError());
    // Before seeding, the box shows the value of the card the sheet was opened with, so it does
    // not flip when the state arrives.
    autoRenew_->setValue(state ? state->card.autoRenew : card_.autoRenew);
    if (state) {
        expiry_->setValue(state->card.expiry);
        reminder_->setValue(state->card.reminder);
    }
    // Save can be pressed only while the state allows it; otherwise the handler is taken away.
    // This is decided anew at each refresh, so one edit can turn the button on and the next turn
    // it off.
    if (state && state->canSave()) {
        save_->setOnPressed([this] { save(); });
    } else {
        save_->clearOnPressed();
    }
}

void BusinessCardFormSideSheet::save() {
    const auto& state = container_.read(businessCardFormProvider).state();
    // save() is public and can be called without the button, so it checks the state itself. With
    // no state, an unsubmittable card or no changes it returns without a message and leaves the
    // sheet open.
    if (!state || !state->canSubmit() || !state->hasChanges()) {
        return;
    }
    // Works on a copy, so trimming does not alter the text in the form state. A name typed as "
    // Shop " reaches the canvas as "Shop", while the form still holds the spaces if the sheet
    // stays open.
    BusinessCard card = state->card;
    card.name = card.name.trimmed();
    card.owner = card.owner.trimmed();
    card.contact = card.contact.trimmed();
    const BusinessInfraTexts& texts = formTexts(this);
    BusinessInfraNotifier& canvas = container_.read(businessInfraProvider);
    if (isCreate_) {
        const QString id = canvas.insertCard(card);
        // An empty id means that the card was not inserted. The sheet stays open with its edits,
        // so the user can make room and try again.
        if (id.isEmpty()) {
            AppToast::show(texts.business_infra_card_limit(), {.isError = true});
            return;
        }
        // Replaces the whole selection, so the new card is the only one selected, whatever was
        // selected before.
        container_.read(selectedBusinessCardIdsProvider).set(QSet<QString>{id});
        AppToast::show(texts.business_infra_card_added(), {.isSuccess = true});
    } else {
        // The card may have been dragged while the form was open: it stays where it is now.
        for (const BusinessCard& current : canvas.state().cards) {
            // Only the position is taken from the canvas; the other values come from the form. For
            // example, a card opened at x 100 and dragged to x 300 is saved at 300. If no card has
            // this id, the position from the form is kept.
            if (current.id == card.id) {
                card.position = current.position;
            }
        }
        canvas.updateCard(card);
        AppToast::show(texts.business_infra_saved(), {.isSuccess = true});
    }
    // Reached after both a successful insert and an update. Closing the route also completes the
    // task returned by open().
    Route::closeRouteOf(this);
}
