/*
 * Builds the sheet that creates or edits an AI behaviour and keeps its widgets in step with a form
 * notifier held in the provider container. Input goes from the widgets to the notifier, and each
 * state it reports comes back through onFormState, which refreshes the step, chips, usage limit,
 * models and footer. Lists of quotas, options, providers and models arrive through separate
 * listeners, stored as the last value seen and drawn by the refresh methods. Creating walks
 * through two steps; editing shows both field groups at once after the detail has loaded and
 * seeded the form. The body must be built before those listeners are attached, because their
 * callbacks touch its widgets.
 */
#include "features/ai_api/presentation/ai_behaviors/create_ai_behavior_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "common_widget/views/list_error_view.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/ai_behavior_providers.h"
#include "features/ai_api/presentation/ai_behaviors/deactivate_ai_behavior_side_sheet.h"
#include "features/ai_api/presentation/offered/ai_behavior_sheet_close.h"
#include "features/ai_api/presentation/offered/behavior_chip.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ai_api_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/token_amount_formatter.h"
#include "utils/layout/screen_size_util.h"

#include <algorithm>

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kFormAccent = 0xFF1D2AA6;
constexpr QRgb kFormDanger = 0xFFEF4444;

// Makes a wrapping label whose font is resolved from the theme of `parent`, so the parent serves
// for more than ownership. Several callers pass an empty text and leave retranslate or a refresh
// method to fill it in.
QLabel* formLabel(const QString& text, const AppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(AppTheme::font(ThemeController::themeOf(parent), style));
    return label;
}

// Empties a layout so that it can be refilled at once. It handles direct widgets only: with a
// nested layout, the layout object would be deleted while the widgets placed in it stayed on their
// parent.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion is deferred because a chip or row can be the very widget whose tap led to
            // this rebuild; deleting it here would destroy it while its own event handler is still
            // running.
            widget->deleteLater();
            // Deferred deletion leaves the old widget alive until the event loop runs again, so it
            // is hidden now. Otherwise old and new chips could be painted together for a moment.
            widget->hide();
        }
        // takeAt hands the item over to the caller, and deleting the item does not delete the
        // widget it refers to. Both therefore need their own clean-up.
        delete item;
    }
}

// Wraps `content` in a vertical scroller that takes ownership of it. The content follows the width
// of the viewport, so wrapping labels break their lines instead of asking for sideways scrolling.
// Callers fill the layout of `content` first and wrap it last.
QWidget* scrolled(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

// A tappable row; used for the provider chips and the model rows.
class FormTapRow : public QWidget {
public:
    // An empty `onTap` is allowed and makes the row inert: it keeps the normal cursor and ignores
    // releases. Provider chips that are not connected use this.
    FormTapRow(std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), onTap_(std::move(onTap)) {
        if (onTap_) {
            setCursor(Qt::PointingHandCursor);
        }
    }
    // Sets the border that paintEvent draws; the refresh methods use it to mark the chosen row. It
    // changes no layout margins, so a thicker border does not move the contents.
    void setOutline(const QColor& color, qreal width, qreal radius) {
        outline_ = color;
        width_ = width;
        radius_ = radius;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The path is inset by half the pen width because a stroke is centred on its path. With a
        // width of 2 on a 100 by 40 row the path is 98 by 38, starting at 1,1, and the stroke
        // covers the outermost 2 pixels without being clipped.
        shape.addRoundedRect(
            QRectF(rect()).adjusted(width_ / 2, width_ / 2, -width_ / 2, -width_ / 2), radius_,
            radius_);
        painter.fillPath(shape, ThemeController::themeOf(this).colorScheme.surface);
        painter.setPen(QPen(outline_, width_));
        painter.drawPath(shape);
    }
    // The tap counts on release, and only if the pointer is still inside the row, so pressing and
    // then dragging off cancels it. The handler may schedule this row for deletion, which is fine
    // as long as the deletion stays deferred.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap_ && rect().contains(event->position().toPoint())) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
    QColor outline_{0xFFE0E0E0};
    qreal width_ = 1;
    qreal radius_ = 8;
};

// The tinted guidance panel with its decorative circles.
class FormInfoPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Both circles run past the panel edges on purpose of the geometry and are clipped there. On a
    // panel 400 wide and 600 high, the first is centred at 360,60 with radius 110 and would reach
    // x 470 and y -50; the second, at 30,570 with radius 80, would reach x -50 and y 650.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), appColors(this).brandTintBg);
        QColor ring(kFormAccent);
        ring.setAlphaF(0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        painter.drawEllipse(QPointF(width() - 40, 60), 110, 110);
        painter.drawEllipse(QPointF(30, height() - 30), 80, 80);
    }
};

// A provider counts as connected when it has an API key that is not blank: a missing key, an empty
// one and one made of spaces all give false. refreshProviders makes the chip tappable or faded
// from this.
bool providerConnected(const AiProvider& provider) {
    return provider.apiKey && !provider.apiKey->trimmed().isEmpty();
}

} // namespace

// The order matters here: form subscription, widgets, data listeners, text signals, then one full
// refresh. `desktop` is settled by the caller and decides how the bodies and footers are laid out.
CreateAiBehaviorSideSheet::CreateAiBehaviorSideSheet(ProviderContainer& container,
                                                     std::optional<AiBehavior> initial,
                                                     bool desktop, QWidget* parent)
    : QWidget(parent), container_(container), initial_(std::move(initial)), desktop_(desktop) {
    setObjectName(isEditMode() ? QStringLiteral("editAiBehaviorSideSheet")
                               : QStringLiteral("createAiBehaviorSideSheet"));
    if (initial_) {
        initialObject_ = std::make_shared<AiBehavior>(*initial_);
    }
    // This callback is registered before the footer's layout exists, which is why refreshFooter
    // checks footerHost_ before doing its work.
    permissions_ =
        std::make_unique<PermissionWidgetRef>(container_, this, [this] { refreshFooter(); });
    // Registered before the fields are built. onFormState returns early while nameField_ is null,
    // and the explicit call near the end of the constructor does the first complete refresh.
    formSubscription_ =
        container_.listen(aiBehaviorFormUiProvider(formKey()),
                          [this](const AiBehaviorFormUiState& state) { onFormState(state); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new CommonDivider(this));
    column->addWidget(isEditMode() ? buildEditBody() : buildCreateBody(), 1);
    column->addWidget(new CommonDivider(this));
    // An empty slot for the footer. refreshFooter replaces the whole footer widget inside it, so
    // the rest of the column stays untouched when the buttons change.
    footerHost_ = new QVBoxLayout;
    footerHost_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(footerHost_);

    // Held from opening to closing: the second step has no usage-limit field, and the limit
    // it sends is resolved from this list.
    container_.listen(
        quotaOptionsProvider, this,
        [this](const AsyncValue<QList<QuotaOption>>& value) {
            quotaOptions_ = value;
            // New quota options can change the labels, the selection and the default of the
            // dropdown. In edit mode they may also be the last thing that seeding was waiting for.
            refreshUsageLimit();
            seedWhenReady();
        },
        true);
    container_.listen(
        botBehaviorOptionsProvider, this,
        [this](const AsyncValue<BotBehaviorOptionsResponse>& value) {
            options_ = value;
            refreshOptionChips();
        },
        true);
    container_.listen(
        aiProvidersProvider, this,
        [this](const QList<AiProvider>& providers) {
            providers_ = providers;
            refreshProviders();
        },
        true);
    if (isEditMode()) {
        container_.listen(
            aiBehaviorDetailProvider(initial_->id), this,
            [this](const AsyncValue<AiBehavior>& value) {
                detail_ = value;
                // The fields show only for a settled value. While a reload is running the old
                // value may still be there, yet the loader or the error page is shown instead.
                if (value.hasValue() && !value.isLoading()) {
                    editStack_->setCurrentWidget(editContent_);
                } else if (value.hasError()) {
                    // A repeated failure gets a new view with the new message, and the previous
                    // one leaves the stack first. Its deletion is deferred because the retry that
                    // led to the new failure may have started from a button inside it.
                    if (editError_) {
                        editStack_->removeWidget(editError_);
                        editError_->deleteLater();
                    }
                    editError_ = new ListErrorView(value.error().message, [this] {
                        // Retrying invalidates the detail provider; the outcome comes back through
                        // this same listener, which then picks the page to show.
                        container_.invalidate(aiBehaviorDetailProvider(initial_->id));
                    });
                    editError_->setObjectName(QStringLiteral("aiBehaviorDetailError"));
                    editStack_->addWidget(editError_);
                    editStack_->setCurrentWidget(editError_);
                } else {
                    editStack_->setCurrentWidget(editLoading_);
                }
                // Called for every state of the detail, since seedWhenReady itself checks whether
                // there is a value and whether the quotas have settled.
                seedWhenReady();
            },
            true);
    }
    listenForSubmitErrors();

    // The comparison stops an echo: when the form already holds this text, as after seeding,
    // writing it again would only cause another round of onFormState. The same holds for the
    // instructions below.
    connect(nameField_, &CommonTextField::changed, this, [this](const QString& text) {
        if (text != formState().name) {
            form().setName(text);
        }
    });
    connect(instructionsField_, &CommonTextField::changed, this, [this](const QString& text) {
        if (text != formState().description) {
            form().setDescription(text);
        }
    });
    onFormState(formState());
    retranslate();
    // The fields got their initial text before the changed signals were connected, so the form may
    // not know it yet. Once the event loop runs, the text in the fields is copied over wherever
    // the two differ. With `this` as the context object, the callback is dropped if the sheet is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (nameField_->text() != formState().name) {
            form().setName(nameField_->text());
        }
        if (instructionsField_->text() != formState().description) {
            form().setDescription(instructionsField_->text());
        }
        // Starts loading the provider configurations without waiting. The results reach the chips
        // through the providers listener.
        QCoro::Task<void> loading = container_.read(aiProvidersProvider).loadConfigs();
        Q_UNUSED(loading);
    });
}

// Both callbacks capture `this` and refresh child widgets, so the subscriptions are closed before
// the members start to go away.
CreateAiBehaviorSideSheet::~CreateAiBehaviorSideSheet() {
    modelsSubscription_.close();
    formSubscription_.close();
}

// Opens the sheet from the right and finishes when the sheet's own task does. `initial` selects
// the mode: with a behaviour the sheet edits it, without one it creates a new one.
QCoro::Task<void> CreateAiBehaviorSideSheet::show(QWidget* context, ProviderContainer& container,
                                                  std::optional<AiBehavior> initial) {
    // Measured once, at opening. The sheet receives the result as a flag and builds one of the two
    // layouts from it.
    const bool desktop = ScreenSizeUtil::isDesktopSize(context);
    auto* sheet = new CreateAiBehaviorSideSheet(container, std::move(initial), desktop);
    // On narrow screens the sheet covers the full width, and its corners are square for that
    // reason.
    const double width = desktop ? kDesktopWidth : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(
        context, sheet, width, RightSheetOptions{.sheetBorderRadius = desktop ? 5.0 : 0.0});
    co_await shown;
}

// Looks the notifier up in the container on each call, using the key of this sheet, so no pointer
// to it is kept here.
AiBehaviorFormUiNotifier& CreateAiBehaviorSideSheet::form() const {
    return container_.read(aiBehaviorFormUiProvider(formKey()));
}

// Hands out a reference to the notifier's live state. Read it again after a call that changes the
// form, and copy what has to outlive such a change.
const AiBehaviorFormUiState& CreateAiBehaviorSideSheet::formState() const {
    return form().state();
}

void CreateAiBehaviorSideSheet::close() {
    closeAiBehaviorSheet(this);
}

// The title is created empty; retranslate fills it according to the mode, both at construction and
// after a language change.
QWidget* CreateAiBehaviorSideSheet::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 16, 16, 16);
    title_ = formLabel(QString(), AppTextStyle{18, 600, 1.2}, header);
    title_->setObjectName(QStringLiteral("aiBehaviorFormTitle"));
    applyTextColor(title_, AppTextColorRole::brandText);
    row->addWidget(title_, 1);
    auto* cross = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), header);
    cross->setObjectName(QStringLiteral("aiBehaviorFormClose"));
    cross->setCircular(true);
    cross->setIconSize(20);
    cross->setOnTap([this] { close(); });
    close_ = cross;
    row->addWidget(cross);
    return header;
}

// Builds the stepper and both step pages up front. The fields of the second step therefore exist
// while the first is showing, and the refresh methods can update them whatever step is visible.
QWidget* CreateAiBehaviorSideSheet::buildCreateBody() {
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* stepper = new QWidget(body);
    stepper->setObjectName(QStringLiteral("aiBehaviorStepper"));
    auto* stepperRow = new QHBoxLayout(stepper);
    stepperRow->setContentsMargins(24, 14, 24, 14);
    stepperRow->setSpacing(10);
    for (int i = 0; i < 2; ++i) {
        // A 28 pixel square: refreshStepper gives it a corner radius of 14, half of that, which
        // turns it into a circle.
        auto* mark = new QLabel(stepper);
        mark->setFixedSize(28, 28);
        mark->setAlignment(Qt::AlignCenter);
        stepperMarks_.append(mark);
        auto* label = formLabel(QString(), AppTextStyle{12, 600, 1.3}, stepper);
        label->setWordWrap(false);
        label->setObjectName(QStringLiteral("stepperBadge%1").arg(i + 1));
        stepperLabels_.append(label);
        stepperRow->addWidget(mark);
        stepperRow->addWidget(label);
        // The connecting line goes in after the first badge, so the row reads mark, label, line,
        // mark, label. It has the only stretch in the row and takes up the free width.
        if (i == 0) {
            stepperLine_ = new QWidget(stepper);
            stepperLine_->setFixedHeight(2);
            stepperLine_->setMinimumWidth(24);
            stepperLine_->setAutoFillBackground(true);
            stepperRow->addWidget(stepperLine_, 1);
        }
    }
    column->addWidget(stepper);
    column->addWidget(new CommonDivider(body));

    steps_ = new QStackedWidget(body);
    // The page order is fixed: the identity page gets index 0 and the brain page index 1.
    // onFormState selects pages by these numbers.
    for (const bool stepTwo : {false, true}) {
        auto* page = new QWidget;
        if (desktop_) {
            auto* row = new QHBoxLayout(page);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            auto* fields = new QWidget;
            auto* fieldColumn = new QVBoxLayout(fields);
            fieldColumn->setContentsMargins(24, 20, 24, 20);
            fieldColumn->addWidget(stepTwo ? buildAiBrainFields(fields)
                                           : buildIdentityFields(fields));
            fieldColumn->addStretch();
            // Fields and guidance panel share the width equally through the same stretch factor.
            // With 803 pixels available, the 3 pixel rule leaves 400 for each.
            row->addWidget(scrolled(fields), 1);
            auto* rule = new QWidget(page);
            rule->setFixedWidth(3);
            rule->setAutoFillBackground(true);
            QPalette palette = rule->palette();
            palette.setColor(QPalette::Window, appColors(this).divider);
            rule->setPalette(palette);
            row->addWidget(rule);
            row->addWidget(buildInfoSidebar(stepTwo), 1);
        } else {
            auto* content = new QWidget;
            auto* fieldColumn = new QVBoxLayout(content);
            fieldColumn->setContentsMargins(16, 16, 16, 16);
            fieldColumn->setSpacing(12);
            // There is no room for a guidance panel beside the fields here, so the heading carries
            // an info button that opens the same panel as a bottom sheet.
            fieldColumn->addWidget(buildStepHeading(stepTwo));
            fieldColumn->addWidget(stepTwo ? buildAiBrainFields(content)
                                           : buildIdentityFields(content));
            fieldColumn->addStretch();
            auto* pageColumn = new QVBoxLayout(page);
            pageColumn->setContentsMargins(0, 0, 0, 0);
            pageColumn->addWidget(scrolled(content));
        }
        steps_->addWidget(page);
    }
    column->addWidget(steps_, 1);
    return body;
}

// Uses a stack with a loader and the content, to which the detail listener adds an error page if
// loading fails. The content is built at once but stays hidden, so the fields already exist when
// seeding fills them. There is no stepper in this mode: steps_ and the stepper lists are left
// unused, which the refresh methods check for.
QWidget* CreateAiBehaviorSideSheet::buildEditBody() {
    editStack_ = new QStackedWidget(this);
    editLoading_ = AppLoadingIndicator::centered(35);
    editStack_->addWidget(editLoading_);
    editContent_ = new QWidget;
    editContent_->setObjectName(QStringLiteral("aiBehaviorEditContent"));
    if (desktop_) {
        auto* row = new QHBoxLayout(editContent_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // Two separately scrolling columns, identity first. The thin rule is added after the first
        // column only, so it ends up between them.
        for (const bool brain : {false, true}) {
            auto* fields = new QWidget;
            auto* fieldColumn = new QVBoxLayout(fields);
            fieldColumn->setContentsMargins(24, 20, 24, 20);
            fieldColumn->addWidget(brain ? buildAiBrainFields(fields)
                                         : buildIdentityFields(fields));
            fieldColumn->addStretch();
            row->addWidget(scrolled(fields), 1);
            if (!brain) {
                auto* rule = new QFrame(editContent_);
                rule->setFrameShape(QFrame::VLine);
                rule->setFixedWidth(1);
                row->addWidget(rule);
            }
        }
    } else {
        auto* content = new QWidget;
        auto* fieldColumn = new QVBoxLayout(content);
        fieldColumn->setContentsMargins(16, 16, 16, 16);
        fieldColumn->setSpacing(16);
        fieldColumn->addWidget(buildIdentityFields(content));
        fieldColumn->addWidget(new CommonDivider(content));
        fieldColumn->addWidget(buildAiBrainFields(content));
        fieldColumn->addStretch();
        auto* pageColumn = new QVBoxLayout(editContent_);
        pageColumn->setContentsMargins(0, 0, 0, 0);
        pageColumn->addWidget(scrolled(content));
    }
    editStack_->addWidget(editContent_);
    editStack_->setCurrentWidget(editLoading_);
    return editStack_;
}

// Stores its widgets in members, so a sheet may call it just once; a second call would leave the
// first set of fields without updates. Both body builders keep to this.
QWidget* CreateAiBehaviorSideSheet::buildIdentityFields(QWidget* parent) {
    auto* fields = new QWidget(parent);
    fields->setObjectName(QStringLiteral("aiBehaviorIdentityFields"));
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Labels are appended in the order of the form: name, tone, working style, usage limit,
    // instructions. retranslate assigns the texts by position, so a new or moved label needs the
    // same change there.
    const auto addLabel = [this, fields, column](bool emphasised) {
        QLabel* label = formLabel(QString(), AppTextStyle{14, emphasised ? 600 : 500, 1.3}, fields);
        fieldLabels_.append(label);
        column->addWidget(label);
    };
    addLabel(false);
    nameField_ = new CommonTextField(fields);
    nameField_->setObjectName(QStringLiteral("aiBehaviorNameField"));
    // In edit mode the name and description of the given behaviour fill the fields at first.
    // seedWhenReady later replaces them with the name and instruction from the loaded detail.
    nameField_->setText(initial_ ? initial_->name : QString());
    column->addWidget(nameField_);
    column->addSpacing(8);
    addLabel(true);
    toneWrap_ = new QWidget(fields);
    toneWrap_->setObjectName(QStringLiteral("aiBehaviorToneChips"));
    // The flow object installs itself as the layout of the widget it is given. refreshOptionChips
    // reaches it through layout(), so no pointer to it is stored.
    new QuillToolbarFlow(toneWrap_, 8);
    column->addWidget(toneWrap_);
    column->addSpacing(8);
    addLabel(true);
    workingStyleWrap_ = new QWidget(fields);
    workingStyleWrap_->setObjectName(QStringLiteral("aiBehaviorWorkingStyleChips"));
    new QuillToolbarFlow(workingStyleWrap_, 8);
    column->addWidget(workingStyleWrap_);
    column->addSpacing(8);
    addLabel(false);
    usageLimit_ = new CommonSelectDropdown(fields);
    usageLimit_->setObjectName(QStringLiteral("aiBehaviorUsageLimit"));
    usageLimit_->setOnChanged(
        [this](const CommonSelectOption& option) { form().setUsageLimit(option.id); });
    column->addWidget(usageLimit_);
    column->addSpacing(8);
    addLabel(false);
    instructionsField_ = new CommonTextField(fields);
    instructionsField_->setObjectName(QStringLiteral("aiBehaviorInstructionsField"));
    instructionsField_->setKeyboardType(KeyboardType::multiline);
    instructionsField_->setMinLines(6);
    instructionsField_->setMaxLines(6);
    instructionsField_->setText(initial_ ? initial_->description.value_or(QString()) : QString());
    column->addWidget(instructionsField_);
    return fields;
}

// Creates empty containers for the provider chips and the model rows; refreshProviders and
// refreshModels fill them. Like the identity fields it writes to members and is called once per
// sheet.
QWidget* CreateAiBehaviorSideSheet::buildAiBrainFields(QWidget* parent) {
    auto* fields = new QWidget(parent);
    fields->setObjectName(QStringLiteral("aiBehaviorBrainFields"));
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    providerGrid_ = new QWidget(fields);
    providerGrid_->setObjectName(QStringLiteral("aiBehaviorProviderChips"));
    new QuillToolbarFlow(providerGrid_, 8);
    column->addWidget(providerGrid_);
    modelsHeaderRow_ = new QWidget(fields);
    auto* headerRow = new QHBoxLayout(modelsHeaderRow_);
    headerRow->setContentsMargins(0, 4, 0, 0);
    modelsHeading_ = formLabel(QString(), AppTextStyle{14, 600, 1.3}, modelsHeaderRow_);
    modelsHeading_->setObjectName(QStringLiteral("aiBehaviorModelsHeading"));
    headerRow->addWidget(modelsHeading_, 1);
    // The switch belongs to whichever provider the form holds at the moment of the toggle, so the
    // handler reads it then instead of capturing one. Without a provider the toggle does nothing.
    activeSwitch_ = new CommonSwitch(true, [this](bool on) {
        if (formState().provider) {
            form().setProviderEnabled(*formState().provider, on);
        }
    });
    activeSwitch_->setObjectName(QStringLiteral("aiBehaviorProviderSwitch"));
    activeSwitch_->setScale(0.8);
    headerRow->addWidget(activeSwitch_);
    column->addWidget(modelsHeaderRow_);
    modelList_ = new QWidget(fields);
    modelList_->setObjectName(QStringLiteral("aiBehaviorModelList"));
    auto* models = new QVBoxLayout(modelList_);
    models->setContentsMargins(0, 0, 0, 0);
    models->setSpacing(8);
    column->addWidget(modelList_);
    return fields;
}

// Serves two places: the right half of a desktop step page and the bottom sheet of narrow layouts.
// For the second step the title is left empty, because it names the chosen provider and is filled
// in later.
QWidget* CreateAiBehaviorSideSheet::buildInfoSidebar(bool stepTwo) {
    auto* panel = new FormInfoPanel;
    panel->setObjectName(stepTwo ? QStringLiteral("aiBehaviorInfoStepTwo")
                                 : QStringLiteral("aiBehaviorInfoStepOne"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(14);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString stepTitle =
        stepTwo ? QString::fromLatin1(kAiBrain) : texts.aiApiTexts().ai_behavior_identity_step();
    QLabel* caption =
        formLabel(texts.aiApiTexts().ai_behavior_step() +
                      (stepTwo ? QStringLiteral(" 2 \u00B7 ") : QStringLiteral(" 1 \u00B7 ")) +
                      stepTitle.toUpper(),
                  AppTextStyle{12, 600, 1.3}, panel);
    applyTextColor(caption, AppTextColorRole::brandText);
    column->addWidget(caption);
    QLabel* title = formLabel(stepTwo ? QString() : texts.aiApiTexts().ai_behavior_info_title_one(),
                              AppTextStyle{20, 600, 1.3}, panel);
    if (stepTwo) {
        title->setObjectName(QStringLiteral("aiBehaviorInfoTitleTwo"));
        // Only the panel that lives in the desktop page is remembered, so that refreshProviders
        // can keep its title current. A panel made for the bottom sheet goes away with that sheet
        // and must not be kept here.
        if (!sidebarTitleTwo_ && desktop_) {
            sidebarTitleTwo_ = title;
        }
    }
    column->addWidget(title);
    column->addWidget(formLabel(stepTwo ? texts.aiApiTexts().ai_behavior_info_body_two()
                                        : texts.aiApiTexts().ai_behavior_info_body_one(),
                                AppTextStyle{13, 400, 1.5}, panel));
    const QStringList lines =
        stepTwo ? QStringList{texts.aiApiTexts().ai_behavior_info_line_new(),
                              texts.aiApiTexts().ai_behavior_info_line_fast(),
                              texts.aiApiTexts().ai_behavior_info_line_pro()}
                : QStringList{texts.aiApiTexts().ai_behavior_info_bullet_purpose(),
                              texts.aiApiTexts().ai_behavior_info_bullet_voice(),
                              texts.aiApiTexts().ai_behavior_info_bullet_later()};
    for (const QString& line : lines) {
        column->addWidget(formLabel((stepTwo ? QString() : QStringLiteral("\u2022  ")) + line,
                                    AppTextStyle{13, 500, 1.4}, panel));
    }
    column->addStretch();
    return panel;
}

// The heading of a step page in narrow layouts. The button captures `stepTwo` by value, so it
// opens the guidance that belongs to its own page.
QWidget* CreateAiBehaviorSideSheet::buildStepHeading(bool stepTwo) {
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    const QString title =
        stepTwo ? QString::fromLatin1(kAiBrain)
                : AppLocalizations::orEnglish(this).aiApiTexts().ai_behavior_identity_step();
    QLabel* label = formLabel(title, AppTextStyle{16, 600, 1.3}, heading);
    label->setObjectName(stepTwo ? QStringLiteral("stepHeadingTwo")
                                 : QStringLiteral("stepHeadingOne"));
    row->addWidget(label, 1);
    auto* info = new InkIconButton(QStringLiteral("assets/svgs/info_icon.svg"), heading);
    info->setObjectName(QStringLiteral("stepInfoButton"));
    info->setCircular(true);
    info->setIconSize(20);
    info->setOnTap([this, stepTwo] { showInfoSheet(stepTwo); });
    row->addWidget(info);
    return heading;
}

// Builds a fresh panel on each opening, which is why the provider name can be filled in once here
// and needs no later update.
void CreateAiBehaviorSideSheet::showInfoSheet(bool stepTwo) {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("aiBehaviorInfoSheet"));
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    QWidget* panel = buildInfoSidebar(stepTwo);
    if (stepTwo) {
        // The title names the provider shown now.
        QLabel* title = panel->findChild<QLabel*>(QStringLiteral("aiBehaviorInfoTitleTwo"));
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        const std::optional<QString>& shown = formState().provider;
        // Replaces the placeholder in a copy of the translated text. With no provider chosen, a
        // general phrase takes the place of the name.
        title->setText(QString(texts.aiApiTexts().ai_behavior_info_title_two())
                           .replace(QStringLiteral("{provider}"),
                                    shown ? AiProviderLabels::localizedName(texts, *shown)
                                          : texts.aiApiTexts().ai_behavior_this_provider()));
    }
    stack->addWidget(panel);
    auto* crossRow = new QHBoxLayout;
    crossRow->setContentsMargins(0, 8, 8, 0);
    crossRow->addStretch();
    auto* cross = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), holder);
    cross->setObjectName(QStringLiteral("aiBehaviorInfoClose"));
    cross->setIconSize(20);
    cross->setCircular(true);
    cross->setOnTap([holder] { closeAiBehaviorSheet(holder); });
    crossRow->addWidget(cross);
    // Inserted at index 0, so the close button sits above the panel although it was made after it.
    stack->insertLayout(0, crossRow);
    // The sheet gets the same tint that the panel paints, so the strip with the close button
    // blends into it. Nothing waits for the sheet to close, so the task is dropped.
    QCoro::Task<QVariant> shown = AppSideSheet::bottom(
        this, holder,
        BottomSheetOptions{.heightFactor = 0.7, .sheetColor = appColors(this).brandTintBg});
    Q_UNUSED(shown);
}

// Builds the buttons for the current step: Next for the identity step, Back and Confirm for the
// brain step. It runs again on each form change, so it holds no state of its own.
QWidget* CreateAiBehaviorSideSheet::buildCreateFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(12);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The old footer and its buttons are about to be deleted. Clearing the pointers first means
    // that a button missing from the new step is null, which the submit listener relies on when it
    // checks confirm_.
    next_ = nullptr;
    back_ = nullptr;
    confirm_ = nullptr;
    // Read afresh from the submit provider, because a new button knows nothing of a save that is
    // already running when the footer is rebuilt.
    const bool loading = container_.read(aiBehaviorFormProvider).state().isLoading;
    if (formState().currentStep == AiBehaviorFormStep::identity) {
        next_ = new CommonButton(texts.aiApiTexts().ai_behavior_next(), footer);
        next_->setObjectName(QStringLiteral("aiBehaviorNext"));
        next_->setButtonHeight(44);
        // Without a complete identity step the button gets no press handler. Form changes rebuild
        // the footer, so the handler appears once the requirement is met.
        if (formState().canAdvanceFromIdentity()) {
            next_->setOnPressed([this] { form().goToAiBrain(); });
        }
        if (desktop_) {
            next_->setButtonWidth(160);
            row->addStretch();
            row->addWidget(next_);
        } else {
            row->addWidget(next_, 1);
        }
        return footer;
    }
    back_ = new CommonOutlinedButton(texts.go_back(), footer);
    back_->setObjectName(QStringLiteral("aiBehaviorBack"));
    back_->setButtonHeight(44);
    back_->setOnPressed([this] { form().goToIdentity(); });
    confirm_ = new CommonButton(texts.confirm(), footer);
    confirm_->setObjectName(QStringLiteral("aiBehaviorConfirm"));
    confirm_->setButtonHeight(44);
    // The save's own listener follows its loading mark; the press holds the button busy.
    confirm_->setIsLoading(loading);
    setOnPressedTask(*confirm_, [this] { return submit(); });
    if (desktop_) {
        back_->setButtonWidth(160);
        confirm_->setButtonWidth(160);
        row->addWidget(back_);
        row->addStretch();
        row->addWidget(confirm_);
    } else {
        row->addWidget(back_, 1);
        row->addWidget(confirm_, 1);
    }
    return footer;
}

// Update is present in both layouts, while Deactivate depends on the `delete_gem` permission. The
// layouts apply that permission in different ways, described at the two branches.
QWidget* CreateAiBehaviorSideSheet::buildEditFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(12);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString deactivateText = texts.aiApiTexts().ai_behavior_deactivate();
    // A factory rather than a button, since the permission gate creates its content itself. The
    // text is captured by value so that it stays valid if the gate calls the factory after this
    // method has returned.
    const auto makeDeactivate = [this, deactivateText]() -> QWidget* {
        auto* button = new CommonOutlinedButton(deactivateText);
        button->setObjectName(QStringLiteral("aiBehaviorDeactivate"));
        button->setBorderColor(QColor(kFormDanger));
        button->setButtonHeight(44);
        if (desktop_) {
            button->setButtonWidth(160);
        }
        button->setOnPressed([this] {
            QCoro::Task<void> deactivating = deactivate();
            Q_UNUSED(deactivating);
        });
        return button;
    };
    deactivate_ = nullptr;
    if (desktop_) {
        row->addStretch();
        // On desktop the gate decides about its content, and the leading stretch keeps the buttons
        // to the right whether or not Deactivate is there.
        auto* gate = new PermissionGate(container_, QStringLiteral("delete_gem"), makeDeactivate);
        gate->setObjectName(QStringLiteral("aiBehaviorDeactivateGate"));
        deactivate_ = gate;
        row->addWidget(gate);
    } else if (permissions_->hasPermission(QStringLiteral("delete_gem"))) {
        deactivate_ = makeDeactivate();
        row->addWidget(deactivate_, 1);
    }
    update_ = new CommonButton(texts.update(), footer);
    update_->setObjectName(QStringLiteral("aiBehaviorUpdate"));
    update_->setButtonHeight(44);
    update_->setIsLoading(container_.read(aiBehaviorFormProvider).state().isLoading);
    // Update can be pressed only when the form is valid and differs from what was loaded. Undoing
    // the last edit rebuilds the footer and takes the handler away again.
    if (formState().canSubmit() && formState().hasChanges()) {
        setOnPressedTask(*update_, [this] { return submit(); });
    }
    if (desktop_) {
        update_->setButtonWidth(160);
        row->addWidget(update_);
    } else {
        row->addWidget(update_, 1);
    }
    return footer;
}

// Gives the button itself in both layouts: on desktop deactivate_ holds the gate around it, on
// narrow screens the button. It is null when the narrow footer was built without the permission.
QWidget* CreateAiBehaviorSideSheet::deactivateButton() const {
    if (auto* gate = qobject_cast<PermissionGate*>(deactivate_)) {
        return gate->content();
    }
    return deactivate_;
}

// Replaces the footer as a whole instead of adjusting its buttons. It runs for form changes and
// permission changes, and does nothing until the footer's slot exists.
void CreateAiBehaviorSideSheet::refreshFooter() {
    if (!footerHost_) {
        return;
    }
    // The press that changed the form may have come from a button in this footer, Next for
    // example, so the old widget is taken out and hidden now but deleted later.
    if (footer_) {
        footerHost_->removeWidget(footer_);
        footer_->hide();
        footer_->deleteLater();
    }
    // The create footer clears its own pointers; update_ is cleared here because only the edit
    // footer sets it.
    update_ = nullptr;
    footer_ = isEditMode() ? buildEditFooter() : buildCreateFooter();
    footerHost_->addWidget(footer_);
}

// Follows the save itself, which lives in a provider separate from the form fields. It keeps the
// loading mark of the present button current and turns a failure into a toast.
void CreateAiBehaviorSideSheet::listenForSubmitErrors() {
    container_.listenWithPrevious(
        aiBehaviorFormProvider, this,
        [this](const AiBehaviorFormState& previous, const AiBehaviorFormState& state) {
            if (confirm_) {
                confirm_->setIsLoading(state.isLoading);
            }
            if (update_) {
                update_->setIsLoading(state.isLoading);
            }
            // Only an error that differs from the previous state is shown, so other changes made
            // while it is still set do not repeat the toast.
            if (state.error && state.error != previous.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *state.error),
                               {.isError = true});
                // Clearing the error lets the same failure be reported again: the next attempt
                // then starts from a state without an error. This comes after the toast, which
                // still needs the error.
                container_.read(aiBehaviorFormProvider).clearError();
            }
        });
}

// The single path from form state to widgets. It redraws everything that depends on the form,
// whichever field changed, and so it must tolerate being called often.
void CreateAiBehaviorSideSheet::onFormState(const AiBehaviorFormUiState& state) {
    if (!nameField_) {
        return;
    }
    if (steps_) {
        steps_->setCurrentIndex(state.currentStep == AiBehaviorFormStep::identity ? 0 : 1);
        refreshStepper();
    }
    refreshOptionChips();
    refreshUsageLimit();
    refreshProviders();
    // Must come before refreshModels: it switches to the new provider and drops the old list, so
    // the rows drawn next cannot belong to the provider shown before.
    followModels(state.provider);
    refreshModels();
    refreshFooter();
}

// Does nothing in edit mode, where no stepper is built. The first step counts as reached from the
// start; the second, and the line leading to it, only once the form is on it.
void CreateAiBehaviorSideSheet::refreshStepper() {
    if (stepperLabels_.isEmpty()) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool onTwo = formState().currentStep == AiBehaviorFormStep::aiBrain;
    const QString titles[] = {texts.aiApiTexts().ai_behavior_identity_step(),
                              QString::fromLatin1(kAiBrain)};
    const QString mobile[] = {texts.aiApiTexts().ai_behavior_step_one(),
                              texts.aiApiTexts().ai_behavior_step_two()};
    const QColor accent = appColors(this).brandText;
    const QColor idle = appColors(this).divider;
    for (int i = 0; i < 2; ++i) {
        const bool reached = i == 0 || onTwo;
        // Desktop labels take two lines, the word for step above the step's name; narrow ones use
        // a single short text.
        stepperLabels_[i]->setText(desktop_ ? texts.aiApiTexts().ai_behavior_step() +
                                                  QLatin1Char('\n') + titles[i]
                                            : mobile[i]);
        // The cast holds because buildCreateBody puts nothing but QLabel objects into
        // stepperMarks_.
        auto* mark = static_cast<QLabel*>(stepperMarks_[i]);
        // On step one the marks read 1 and 2. On step two the first becomes a check mark and the
        // second stays 2.
        mark->setText(i == 0 && onTwo ? QStringLiteral("\u2713") : QString::number(i + 1));
        mark->setStyleSheet(QStringLiteral("QLabel { border-radius: 14px; background: %1; "
                                           "color: %2; font-weight: 600; }")
                                .arg((reached ? accent : idle).name(),
                                     reached ? QStringLiteral("white") : accent.name()));
        QPalette palette = stepperLabels_[i]->palette();
        palette.setColor(QPalette::WindowText, reached ? accent : QColor(0xFF9E9E9E));
        stepperLabels_[i]->setPalette(palette);
    }
    QPalette line = stepperLine_->palette();
    line.setColor(QPalette::Window, onTwo ? accent : idle);
    stepperLine_->setPalette(line);
}

QStringList CreateAiBehaviorSideSheet::stepperTexts() const {
    QStringList texts;
    for (const QLabel* label : stepperLabels_) {
        texts << label->text();
    }
    return texts;
}

void CreateAiBehaviorSideSheet::refreshOptionChips() {
    if (!toneWrap_) {
        return;
    }
    const AiBehaviorFormUiState& state = formState();
    // Redraws one group of chips from the category whose key matches. With no value yet it shows a
    // spinner while loading and leaves the group empty otherwise, as after a failure.
    const auto fill = [this](QWidget* wrap, const QString& key,
                             const std::optional<QString>& chosen, bool tone) {
        clearLayout(wrap->layout());
        if (!options_.hasValue()) {
            if (options_.isLoading()) {
                wrap->layout()->addWidget(new AppLoadingIndicator(20, 2));
            }
            return;
        }
        for (const BotBehaviorCategory& category : options_.value().categories) {
            if (category.key != key) {
                continue;
            }
            for (const BotBehaviorOption& option : category.options) {
                // Copied because the tap handler outlives this loop and the option list it walks
                // through.
                const QString value = option.value;
                auto* chip = new BehaviorChip(
                    option.label, botBehaviorEmojiFor(value), chosen == value,
                    [this, value, tone] {
                        if (tone) {
                            form().setTone(value);
                        } else {
                            form().setWorkingStyle(value);
                        }
                    },
                    BehaviorChipStyle::form());
                chip->setObjectName(QStringLiteral("optionChip_") + value);
                wrap->layout()->addWidget(chip);
            }
        }
    };
    fill(toneWrap_, QStringLiteral("tone"), state.tone, true);
    fill(workingStyleWrap_, QStringLiteral("working_style"), state.workingStyle, false);
}

// Rebuilds the dropdown from the loaded quotas and the key stored in the form, and sees to it that
// a limit gets chosen when there is none. Quotas that are missing or failed give an empty list,
// for which no default can be set.
void CreateAiBehaviorSideSheet::refreshUsageLimit() {
    if (!usageLimit_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QList<QuotaOption> options =
        quotaOptions_.hasValue() ? quotaOptions_.value() : QList<QuotaOption>{};
    QList<CommonSelectOption> entries;
    for (const QuotaOption& option : options) {
        entries.append({option.key,
                        option.value ? TokenAmountFormatter::compact(*option.value)
                                     : texts.ai_behavior_unlimited(),
                        {}});
    }
    usageLimit_->setOptions(entries);
    usageLimit_->setIsLoading(quotaOptions_.isLoading());
    const std::optional<QString>& chosen = formState().usageLimit;
    // The field shows the chosen option's label, or its placeholder.
    QString shown;
    for (const CommonSelectOption& entry : entries) {
        if (chosen && entry.id == *chosen) {
            shown = entry.label;
        }
    }
    usageLimit_->setValue(shown);
    // The first option stands when none is chosen yet (also after seeding found no match).
    const bool seededOrCreating = !isEditMode() || form().isSeeded();
    if (!chosen && !options.isEmpty() && !usageDefaultQueued_ && seededOrCreating) {
        // This method runs on each form change, so the flag keeps a single default queued at a
        // time.
        usageDefaultQueued_ = true;
        // Deferred because this code can run inside onFormState, where setting the limit would
        // change the form from within its own listener. The choice and the options are read again
        // when the callback runs, since the user may have picked a limit in the meantime.
        QTimer::singleShot(0, this, [this] {
            usageDefaultQueued_ = false;
            const QList<QuotaOption> loaded = loadedQuotaOptions(container_);
            if (!formState().usageLimit && !loaded.isEmpty()) {
                form().setUsageLimit(loaded.first().key);
            }
        });
    }
}

// Rebuilds the chips from the stored providers and marks the chosen one. It runs both when the
// provider list changes and when the form does, and also updates the provider's name in the
// desktop guidance title.
void CreateAiBehaviorSideSheet::refreshProviders() {
    if (!providerGrid_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const std::optional<QString>& shown = formState().provider;
    clearLayout(providerGrid_->layout());
    for (const AiProvider& provider : providers_) {
        const bool connected = providerConnected(provider);
        const QString key = provider.provider;
        auto* chip = new FormTapRow(
            connected ? std::function<void()>([this, key] { form().setProvider(key); })
                      : std::function<void()>());
        chip->setObjectName(QStringLiteral("providerChip_") + key);
        // Connection and selection are also set as dynamic properties, which makes them readable
        // from outside, as FormTapRow has no accessors for them.
        chip->setProperty("connected", connected);
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(8);
        row->addWidget(new CommonSvg(provider.icon, 20, 20));
        row->addWidget(formLabel(AiProviderLabels::localizedName(texts, key),
                                 AppTextStyle{13, 500, 1.2}, chip));
        const bool selected = shown == key;
        chip->setOutline(selected ? QColor(kFormAccent) : QColor(0xFFE0E0E0), selected ? 2 : 1, 8);
        chip->setProperty("selected", selected);
        if (!connected) {
            auto* faded = new QGraphicsOpacityEffect(chip);
            faded->setOpacity(0.4);
            chip->setGraphicsEffect(faded);
            chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        providerGrid_->layout()->addWidget(chip);
    }
    // Null in edit mode and in narrow layouts, where no permanent guidance panel exists.
    if (sidebarTitleTwo_) {
        QString name = texts.aiApiTexts().ai_behavior_this_provider();
        if (shown) {
            name = AiProviderLabels::localizedName(texts, *shown);
        }
        sidebarTitleTwo_->setText(QString(texts.aiApiTexts().ai_behavior_info_title_two())
                                      .replace(QStringLiteral("{provider}"), name));
    }
}

// Keeps one models subscription, matching the provider in the form. It uses a stored handle
// because the subscription has to be exchanged during the life of the sheet.
void CreateAiBehaviorSideSheet::followModels(const std::optional<QString>& provider) {
    // Form changes such as typing in the name field also lead here. Without this check each of
    // them would drop the loaded models and subscribe again.
    if (provider == modelsProvider_) {
        return;
    }
    modelsProvider_ = provider;
    // The old subscription closes before the new one opens, so a late answer for the previous
    // provider cannot overwrite the models of the new one. When going from provider A to B, the
    // list falls back to loading until B answers.
    modelsSubscription_.close();
    // Reset before listening, not after; a value delivered during the listen call would otherwise
    // be replaced by the loading state.
    models_ = AsyncValue<QStringList>::loading();
    if (!provider) {
        return;
    }
    modelsSubscription_ = container_.listen(
        aiBehaviorModelsProvider(*provider),
        [this](const AsyncValue<QStringList>& value) {
            models_ = value;
            refreshModels();
        },
        true);
}

// Goes through the cases in order: no provider hides header and list; a provider switched off
// keeps the header but hides the list; otherwise the list shows an error, a loader or the models.
void CreateAiBehaviorSideSheet::refreshModels() {
    if (!modelList_) {
        return;
    }
    const AiBehaviorFormUiState& state = formState();
    // The header stays visible for a provider that is switched off, because the switch in it is
    // the way to turn that provider on again.
    modelsHeaderRow_->setVisible(state.provider.has_value());
    clearLayout(modelList_->layout());
    if (!state.provider) {
        modelList_->hide();
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    modelsHeading_->setText(AiProviderLabels::modelsHeading(texts, *state.provider));
    const bool enabled = state.isProviderEnabled(*state.provider);
    activeSwitch_->setOnLabel(texts.aiApiTexts().ai_behavior_active());
    activeSwitch_->setOffLabel(texts.aiApiTexts().ai_behavior_inactive());
    activeSwitch_->setValue(enabled);
    modelList_->setVisible(enabled);
    if (!enabled) {
        return;
    }
    // A value takes precedence over an error or a reload, so models that are already known stay on
    // screen.
    if (!models_.hasValue()) {
        if (models_.hasError()) {
            auto* error = new ListErrorView(models_.error().message, {}, true);
            error->setObjectName(QStringLiteral("aiBehaviorModelsError"));
            modelList_->layout()->addWidget(error);
        } else {
            modelList_->layout()->addWidget(AppLoadingIndicator::centered(24));
        }
        return;
    }
    for (const QString& model : models_.value()) {
        // Row and radio button both set the same model, so a tap on the text works as well as one
        // on the radio. The name is captured by value because the rows outlive the loop.
        auto* row = new FormTapRow([this, model] { form().setModel(model); });
        row->setObjectName(QStringLiteral("modelRow_") + model);
        const bool chosen = state.modelKey == model;
        row->setOutline(chosen ? QColor(kFormAccent) : QColor(0xFFE0E0E0), 1, 8);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(10);
        auto* radio = new CommonRadio<QString>(
            model, state.modelKey, [this](const QString& value) { form().setModel(value); });
        line->addWidget(radio);
        line->addWidget(formLabel(model, AppTextStyle{13, chosen ? 600 : 400, 1.2}, row), 1);
        modelList_->layout()->addWidget(row);
    }
}

// Fills the form from the loaded detail, once. It needs the detail and a settled quota request,
// whichever comes last; a failed quota request counts as settled, and seeding then goes ahead with
// an empty list.
void CreateAiBehaviorSideSheet::seedWhenReady() {
    if (!isEditMode() || form().isSeeded() || seedQueued_ || !detail_.hasValue() ||
        quotaOptions_.isLoading()) {
        return;
    }
    // The detail and quota listeners can both get here before the callback runs; the flag makes
    // sure that only one seeding is queued.
    seedQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        seedQueued_ = false;
        // Checked again because the form or the detail may have changed between queueing and
        // running.
        if (form().isSeeded() || !detail_.hasValue()) {
            return;
        }
        const AiBehavior detail = detail_.value();
        const QList<QuotaOption> options =
            quotaOptions_.hasValue() ? quotaOptions_.value() : QList<QuotaOption>{};
        nameField_->setText(detail.name);
        instructionsField_->setText(detail.instruction);
        // Comes after the two setText calls, so the seeded values stand even if those calls went
        // through the changed handlers and wrote to the form first.
        form().seedFromDetail(detail, options);
    });
}

// Hands the form and the original behaviour to the shared submit function, which gets a callback
// for closing the sheet. Errors and the loading mark come back through listenForSubmitErrors, not
// through this task.
QCoro::Task<void> CreateAiBehaviorSideSheet::submit() {
    // The user may close the sheet while the save is running. The guarded pointer then turns null
    // and the callback does nothing. After the await this method uses no member.
    const QPointer<CreateAiBehaviorSideSheet> self(this);
    const std::function<void()> closeSheet = [self] {
        if (self) {
            self->close();
        }
    };
    QCoro::Task<void> submitting =
        ai_behavior_form_submit::submitAiBehavior(container_, initial_, closeSheet, formState());
    co_await submitting;
}

// Asks through a second sheet and closes this one only when that reports true; cancelling leaves
// the edit sheet open with its contents. Without an initial behaviour there is nothing to
// deactivate.
QCoro::Task<void> CreateAiBehaviorSideSheet::deactivate() {
    if (!initial_) {
        co_return;
    }
    const QPointer<CreateAiBehaviorSideSheet> self(this);
    QCoro::Task<bool> asking = DeactivateAiBehaviorSideSheet::show(this, container_, *initial_);
    const bool deactivated = co_await asking;
    // This sheet may have been destroyed while the question was open, so the pointer is tested
    // before use.
    if (deactivated && self) {
        self->close();
    }
}

void CreateAiBehaviorSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(isEditMode() ? texts.aiApiTexts().ai_behavior_edit_title()
                                 : texts.aiApiTexts().ai_behavior_create_title());
    // The order must match that of the labels in buildIdentityFields, as the texts are paired by
    // index: index 0 is the name and index 4 the instructions.
    const QString labels[] = {texts.name(), texts.aiApiTexts().ai_behavior_tone(),
                              texts.aiApiTexts().ai_behavior_working_style(),
                              texts.aiApiTexts().ai_behavior_usage_limits(),
                              texts.aiApiTexts().ai_behavior_instructions()};
    for (int i = 0; i < fieldLabels_.size(); ++i) {
        fieldLabels_[i]->setText(labels[i % 5]);
    }
    nameField_->setHintText(texts.name());
    instructionsField_->setHintText(texts.aiApiTexts().ai_behavior_instructions());
    usageLimit_->setHint(texts.aiApiTexts().ai_behavior_usage_limits());
    refreshStepper();
}

// A language change is handled here while the sheet is open. The event still goes to the base
// class, like every other one.
void CreateAiBehaviorSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
