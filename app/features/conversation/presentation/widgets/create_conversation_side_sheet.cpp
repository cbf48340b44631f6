/*
 * Builds a form for a new conversation and keeps it in step with a form notifier held in the
 * provider container. Check boxes and submits go to the notifier, and refresh() copies its state
 * back into the widgets. The name is the exception: it lives in the text field and is handed over
 * on submit. show() picks the layout, places the sheet and waits for it to close, while
 * handleCreate() closes it after a successful submit.
 */
#include "features/conversation/presentation/widgets/create_conversation_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_svg.h"
#include "core/tour/app_showcase.h"
#include "core/tour/tour_host.h"
#include "core/tour/tour_keys_provider.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/transparency_policy/presentation/transparency_policy_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb kCreateSheetBrand = 0xFF1D2AA6;
constexpr QRgb kCreateSheetDanger = 0xFFEF4444;
constexpr int kCreateSheetWidth = 400;
constexpr double kCreateSheetHeightFactor = 0.55;
const char kCreateConversationTour[] = "create_conversation";

} // namespace

CreateConversationSideSheet::CreateConversationSideSheet(ProviderContainer& container,
                                                         CreateConversationCallback create,
                                                         bool desktop, QWidget* parent)
    : QWidget(parent), container_(container), createCallback_(std::move(create)) {
    setObjectName(QStringLiteral("createConversationSideSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString tourId = QString::fromLatin1(kCreateConversationTour);
    // Tour keys are read for the desktop layout only; otherwise an empty set stands in and
    // tourStep() returns the control as it is.
    const TourKeys keys = desktop ? container_.read(tourKeysProvider(tourId)) : TourKeys();
    // Captures locals by reference, so it must not outlive the constructor. Put its result into
    // the layout, not the bare control, as the desktop branch returns what markTourStep() gives
    // back.
    const auto tourStep = [&](const char* step, QWidget* control) {
        return desktop ? markTourStep(texts, keys, tourId, QString::fromLatin1(step), control)
                       : control;
    };

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(24, 20, 16, 8);
    title_ = new QLabel(content);
    title_->setObjectName(QStringLiteral("createConversationTitle"));
    QFont titleFont = title_->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    header->addWidget(title_, 1);
    close_ = new QToolButton(content);
    close_->setObjectName(QStringLiteral("createConversationClose"));
    close_->setAutoRaise(true);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setIcon(
        QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/cross_icon.svg"), QSize(22, 22),
                                devicePixelRatioF(), QColor::fromRgba(kCreateSheetDanger))));
    close_->setIconSize(QSize(22, 22));
    connect(close_, &QToolButton::clicked, this, [this] {
        // The navigator is looked up at the click, not during construction, when the sheet has not
        // yet been handed to its host.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    header->addWidget(close_);
    column->addLayout(header);

    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's size, and the stretch at its end keeps the fields at the top
    // when there is room to spare.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 8, 24, 8);
    bodyColumn->setSpacing(0);
    auto* field = new QWidget(body);
    auto* fieldColumn = new QVBoxLayout(field);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(6);
    nameLabel_ = new QLabel(field);
    fieldColumn->addWidget(nameLabel_);
    name_ = new QLineEdit(field);
    name_->setObjectName(QStringLiteral("createConversationName"));
    name_->setMinimumHeight(40);
    fieldColumn->addWidget(name_);
    // Icon and message share one row, so hiding the row removes both and their space. Its hidden
    // flag also tells errorText() whether there is an error.
    errorRow_ = new QWidget(field);
    auto* errorLine = new QHBoxLayout(errorRow_);
    errorLine->setContentsMargins(0, 0, 0, 0);
    errorLine->setSpacing(8);
    errorLine->addWidget(new CommonSvg(QStringLiteral("assets/svgs/error_outline_icon.svg"), 16, 16,
                                       QColor::fromRgba(kCreateSheetDanger), errorRow_));
    error_ = new QLabel(errorRow_);
    error_->setObjectName(QStringLiteral("createConversationError"));
    error_->setWordWrap(true);
    QFont errorFont = error_->font();
    errorFont.setPointSize(12);
    error_->setFont(errorFont);
    error_->setStyleSheet(QStringLiteral("color: #EF4444;"));
    errorLine->addWidget(error_, 1);
    errorRow_->hide();
    fieldColumn->addWidget(errorRow_);
    bodyColumn->addWidget(tourStep("conversation_name", field));
    bodyColumn->addSpacing(12);

    external_ = new QCheckBox(body);
    external_->setObjectName(QStringLiteral("createConversationExternal"));
    // Uses clicked, not toggled: refresh() calls setChecked(), which can emit toggled but not
    // clicked, so a state update does not flip the form's value again.
    connect(external_, &QCheckBox::clicked, this,
            [this] { container_.read(createConversationFormProvider).toggleExternal(); });
    bodyColumn->addWidget(tourStep("external_member", external_));
    // Decided once, when the sheet is built. Without this box addOwner_ has no widget behind it,
    // which is why retranslate() and refresh() test it before use.
    if (container_.read(canAddOwnerToGroupProvider) &&
        !container_.read(isCurrentCompanyOwnerProvider)) {
        bodyColumn->addSpacing(12);
        addOwner_ = new QCheckBox(body);
        addOwner_->setObjectName(QStringLiteral("createConversationAddOwner"));
        connect(addOwner_, &QCheckBox::clicked, this,
                [this] { container_.read(createConversationFormProvider).toggleAddOwner(); });
        bodyColumn->addWidget(addOwner_);
    }
    bodyColumn->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* footer = new QVBoxLayout();
    footer->setContentsMargins(24, 24, 24, 24);
    // Created without text; retranslate() fills in the label, as it does for the title, the name
    // label and the check boxes.
    create_ = new CommonButton(QString(), content);
    create_->setObjectName(QStringLiteral("createConversationSubmit"));
    create_->setButtonHeight(50);
    create_->setBgColor(QColor::fromRgba(kCreateSheetBrand));
    create_->setTextColor(Qt::white);
    footer->addWidget(tourStep("create_submit", create_));
    column->addLayout(footer);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // On desktop a tour host goes between the sheet and its content; otherwise the content sits
    // directly in the layout.
    outer->addWidget(desktop ? new TourHost(tourId, content, this) : content);

    // Whether the button has an action depends on the field's text, which is not in the form
    // state, so edits must trigger a refresh themselves.
    connect(name_, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Return reaches handleCreate() even with a blank name, when the button has no action; the
    // empty string then goes to the form's submit together with the error messages.
    connect(name_, &QLineEdit::returnPressed, this,
            [this] { QCoro::Task<void> creating = handleCreate(); });
    retranslate();
    container_.listen(
        createConversationFormProvider, this, [this] { refresh(); }, true);
    QPointer<QLineEdit> nameField(name_);
    // Focus waits for the next pass of the event loop, since show() hands the sheet to its host
    // only after this constructor returns. The pointer guards against the field being gone by
    // then.
    QTimer::singleShot(0, this, [nameField] {
        if (nameField) {
            nameField->setFocus(Qt::OtherFocusReason);
        }
    });
}

CreateConversationSideSheet::~CreateConversationSideSheet() = default;

QString CreateConversationSideSheet::errorText() const {
    // Tests the row's own hidden flag, so the result does not depend on the sheet being on screen.
    return errorRow_->isHidden() ? QString() : error_->text();
}

void CreateConversationSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.conversationTexts().create_conversation_title());
    nameLabel_->setText(texts.shellTexts().tour_conversation_name_title());
    name_->setPlaceholderText(texts.conversationTexts().create_conversation_name_hint());
    external_->setText(texts.shellTexts().tour_external_member_title());
    if (addOwner_) {
        addOwner_->setText(texts.conversationTexts().create_conversation_add_owner());
    }
    create_->setText(texts.create());
}

// Copies the whole form state into the widgets, so it can run any number of times. It does not set
// the name's text, and so does not trigger textChanged, which calls it.
void CreateConversationSideSheet::refresh() {
    const CreateConversationFormState& form =
        container_.read(createConversationFormProvider).state();
    name_->setEnabled(!form.isLoading);
    close_->setEnabled(!form.isLoading);
    external_->setChecked(form.isExternalEnabled);
    if (addOwner_) {
        addOwner_->setChecked(form.addOwner);
    }
    errorRow_->setVisible(form.nameError.has_value());
    error_->setText(form.nameError.value_or(QString()));
    // An empty style sheet takes the red border away again once the error is gone.
    name_->setStyleSheet(form.nameError
                             ? QStringLiteral("QLineEdit, QLineEdit:focus { border: 1px solid "
                                              "#EF4444; border-radius: 5px; padding: 0 8px; }")
                             : QString());
    // Without an action the button takes the disabled look and ignores taps.
    bindSubmitButton(*create_, !name_->text().trimmed().isEmpty(), form.isLoading,
                     [this] { return handleCreate(); });
}

QCoro::Task<void> CreateConversationSideSheet::handleCreate() {
    CreateConversationFormNotifier& form = container_.read(createConversationFormProvider);
    // The field and the button are off while a submit runs; the keyboard obeys that too.
    if (form.state().isLoading) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Messages are fetched for each submit, so they are in the language in use at that moment.
    CreateConversationFormMessages messages{
        texts.conversationTexts().create_conversation_name_required(),
        texts.conversationTexts().create_conversation_name_too_short(),
        texts.conversationTexts().create_conversation_name_too_long()};
    // The sheet can be destroyed while the submit is pending. After the co_await, test this
    // pointer before touching the object.
    QPointer<CreateConversationSideSheet> self(this);
    QCoro::Task<bool> submitting =
        form.submit(std::move(messages), name_->text().trimmed(), createCallback_);
    const bool done = co_await submitting;
    // A submit that returns false leaves the sheet open, with the typed name still in the field.
    if (done && self) {
        if (Navigator* navigator = Navigator::of(self)) {
            navigator->pop();
        }
    }
}

void CreateConversationSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<void> CreateConversationSideSheet::show(QWidget* context, ProviderContainer& container,
                                                    CreateConversationCallback create) {
    // The layout is chosen once, on opening: a panel 400 wide at the right for desktop sizes, a
    // bottom sheet otherwise. The same flag tells the constructor whether to set up the tour.
    const bool desktop = ScreenSizeUtil::isDesktopSize(context);
    auto* sheet = new CreateConversationSideSheet(container, std::move(create), desktop);
    if (desktop) {
        QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, kCreateSheetWidth);
        co_await showing;
    } else {
        BottomSheetOptions options;
        options.heightFactor = kCreateSheetHeightFactor;
        QCoro::Task<QVariant> showing = AppSideSheet::bottom(context, sheet, options);
        co_await showing;
    }
}
