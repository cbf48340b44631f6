/*
 * Shows one of two sibling widgets at a time: a collapsed pair of buttons for creating a company
 * or logging out, and a form for the company's name. showForm switches between them and ends in
 * refresh, which works out the confirm button from the form flag, the typed text and the company
 * controller's loading state. Confirming runs createCompany and then runCreate, which reports the
 * outcome, invalidates the company list and either pops the page or folds the form. The page can
 * be deleted during a request, so the steps that follow a wait hold it through a QPointer and test
 * that first.
 */
#include "features/company/presentation/offered/company_page.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/blocking_progress_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "core/socket/families/company_list_socket_provider.h"
#include "features/auth/presentation/offered/auth_controller.h"
#include "features/auth/presentation/offered/logout_confirm.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/company_controller.h"
#include "features/company/presentation/current_company_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/company_texts.h"
#include "shared/assets/asset_resolver.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// fromRgba reads the number as AARRGGBB, so the leading FF makes the colour fully opaque.
const QColor kBrand = QColor::fromRgba(0xFF1D2AA6);
const QColor kLeaveColor = QColor::fromRgba(0xFFEF4444);

// Builds the icon and label row for a button, kept in the middle by a stretch on either side. The
// label comes back through the out parameter, without text, so that the caller can set the
// translated words; the pointer is written unconditionally and must not be null.
QWidget* iconAndText(const QString& icon, const QColor& color, QLabel** label) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(new CommonSvg(icon, 20, 20, color));
    *label = new QLabel;
    applyTextStyle((*label), appTextTheme((*label)).titleMedium);
    // The application style sheet colours labels; only a style sheet of its own wins.
    (*label)->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    row->addWidget(*label);
    row->addStretch();
    return content;
}

// A free function rather than a member, so that nothing in it depends on the page still existing.
// The container comes in as a pointer of its own and is not reached through the page.
QCoro::Task<void> runLogout(QPointer<CompanyPage> page, ProviderContainer* container) {
    AuthController& auth = container->read(authControllerProvider);
    QCoro::Task<bool> asking = showLogoutConfirm(page, *container);
    const bool confirmed = co_await asking;
    // The page can be deleted while the question is open, which turns the QPointer null; that ends
    // the logout just as a refusal does.
    if (!confirmed || !page) {
        co_return;
    }
    showBlockingProgressDialog(page);
    QCoro::Task<void> logout = auth.logout();
    // Nothing after this wait uses the page, so it may be gone by the time the logout ends.
    co_await logout;
}

} // namespace

// Creates every widget before it subscribes to providers or calls retranslate and showForm,
// because those read the member pointers, most of which have no value until they are set here.
CompanyPage::CompanyPage(ProviderContainer& container, bool isRootPage, QWidget* parent)
    : QWidget(parent), container_(container), isRootPage_(isRootPage) {
    setObjectName(QStringLiteral("companyPage"));
    const AppSemanticColors& colors = appColors(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 0);
    // On the root screen there is nothing to go back to: back_ stays null there and the bar holds
    // just its stretch.
    if (!isRootPage_) {
        back_ = new CommonInkWell(
            new CommonSvg(QStringLiteral("assets/icons/lucide/chevron-left.svg"), 24, 24), [this] {
                if (Navigator* navigator = Navigator::of(this)) {
                    navigator->pop();
                }
            });
        back_->setObjectName(QStringLiteral("companyPageBack"));
        bar->addWidget(back_);
    }
    bar->addStretch();
    outer->addLayout(bar);

    auto* scroll = new QScrollArea;
    // Lets the canvas follow the width of the viewport; without it the canvas would keep its own
    // preferred size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto* canvas = new QWidget;
    scroll->setWidget(canvas);
    auto* centre = new QHBoxLayout(canvas);
    auto* column = new QWidget;
    // On a wider window the column stops growing at 400 and the layout centres it in the spare
    // room. The side margins of 24 then leave 400 - 48 = 352 for the buttons and the field.
    column->setMaximumWidth(400);
    centre->addWidget(column);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(0);

    layout->addSpacing(120);
    logo_ = new QLabel;
    logo_->setFixedSize(80, 80);
    logo_->setAlignment(Qt::AlignCenter);
    const bool dark = ThemeController::themeOf(this).isDark();
    const QString logoPath =
        AssetResolver::resolve(dark ? QStringLiteral("assets/images/quorvane_logo_v2_dark.png")
                                    : QStringLiteral("assets/images/quorvane_logo_v2.png"));
    // Without an image the label stays blank but keeps its fixed 80 by 80 size, so the widgets
    // below do not move.
    if (!logoPath.isEmpty()) {
        // The image is fitted into the square without distortion: one of 160 by 80 becomes 80 by
        // 40 and is centred by the label's alignment.
        logo_->setPixmap(
            QPixmap(logoPath).scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    layout->addWidget(logo_, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    appName_ = new QLabel(QStringLiteral("my Velmora App"));
    appName_->setAlignment(Qt::AlignCenter);
    QFont nameFont = appName_->font();
    nameFont.setPointSizeF(24);
    nameFont.setBold(true);
    appName_->setFont(nameFont);
    applyTextColor(appName_, AppTextColorRole::accent);
    layout->addWidget(appName_);
    layout->addSpacing(30);

    // This block and form_ sit one after the other in the same layout. A hidden widget takes no
    // room there, so the visible one appears in the same place.
    collapsed_ = new QWidget;
    auto* collapsedLayout = new QVBoxLayout(collapsed_);
    collapsedLayout->setContentsMargins(0, 0, 0, 0);
    collapsedLayout->setSpacing(12);
    create_ = new CommonButton;
    create_->setObjectName(QStringLiteral("createCompanyButton"));
    create_->setBgColor(kBrand);
    create_->setButtonHeight(50);
    create_->setOnPressed([this] { showForm(true); });
    collapsedLayout->addWidget(create_);
    logout_ = new CommonOutlinedButton;
    logout_->setObjectName(QStringLiteral("companyPageLogout"));
    logout_->setBorderColor(kLeaveColor);
    logout_->setButtonHeight(50);
    logout_->setOnPressed([this] { logout(); });
    collapsedLayout->addWidget(logout_);
    layout->addWidget(collapsed_);

    form_ = new QWidget;
    auto* formLayout = new QVBoxLayout(form_);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(12);
    nameLabel_ = new QLabel;
    QFont labelFont = nameLabel_->font();
    labelFont.setPointSizeF(16);
    labelFont.setWeight(QFont::DemiBold);
    nameLabel_->setFont(labelFont);
    formLayout->addWidget(nameLabel_);
    name_ = new CommonTextField;
    name_->setObjectName(QStringLiteral("companyNameField"));
    name_->setMaxLines(1);
    name_->setPrefixIcon(
        new CommonSvg(QStringLiteral("assets/svgs/apartment_icon.svg"), 20, 20, colors.accent));
    name_->setFillColor(ThemeController::themeOf(this).colorScheme.surface);
    // Each edit runs refresh, which makes the confirm button appear with the first character that
    // is not a space.
    connect(name_, &CommonTextField::changed, this, [this] { refresh(); });
    // Submitting from the field goes through the button's own click, so it takes the same path as
    // a mouse press. The test makes it do nothing while the name is blank or the button cannot be
    // pressed.
    connect(name_, &CommonTextField::submitted, this, [this] {
        if (confirm_->isVisible() && confirm_->canPress()) {
            confirm_->click();
        }
    });
    formLayout->addWidget(name_);
    confirm_ = new CommonButton;
    confirm_->setObjectName(QStringLiteral("confirmCompanyButton"));
    confirm_->setBgColor(kBrand);
    confirm_->setButtonHeight(56);
    formLayout->addWidget(confirm_);
    hideForm_ = new QPushButton;
    hideForm_->setObjectName(QStringLiteral("companyFormBack"));
    hideForm_->setProperty("variant", QStringLiteral("text"));
    hideForm_->setFixedHeight(48);
    // Leaving the form discards the typed name, so the form is empty when it is opened again.
    connect(hideForm_, &QPushButton::clicked, this, [this] {
        name_->setText(QString());
        showForm(false);
    });
    formLayout->addWidget(hideForm_);
    layout->addWidget(form_);
    layout->addSpacing(120);
    layout->addStretch();

    // Brings changes of the controller's loading state to the confirm button.
    container_.listen(companyControllerProvider, this, [this] { refresh(); });
    // A company the server adds for this user arrives on the user's channel while the page
    // is shown; the root screen then leaves the page by itself.
    const QString userId = container_.read(sessionProvider).state().userId();
    // Without a user id there is no channel to name, so the page does not subscribe.
    if (!userId.isEmpty()) {
        container_.listen(companyListSocketProvider(userId), this, [] {});
    }
    // Texts come first and visibility last: showForm(false) sets the starting state and, through
    // refresh, binds the confirm button for the first time.
    retranslate();
    showForm(false);
}

CompanyPage::~CompanyPage() = default;

// Static, with the page as a QPointer and the name by value, so that it can outlive the page. The
// page must exist at the call: a QCoro::Task starts running at once, so the first line still finds
// it alive.
QCoro::Task<void> CompanyPage::runCreate(QPointer<CompanyPage> page, QString name) {
    ProviderContainer* container = &page->container_;
    QCoro::Task<Result<QJsonValue>> creating =
        container->read(companyControllerProvider).createCompany(name);
    const Result<QJsonValue> result = co_await creating;
    // Everything below uses the page, which may have been deleted while the request ran.
    if (!page) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(page);
    // A failure leaves the form open with the typed name in place, so the user can try again at
    // once.
    if (const Failure* failure = result.failure()) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, failure->message),
                       {.isError = true});
        co_return;
    }
    container->invalidate(companyListProvider);
    // The name is read from the field, so this has to run before the field is cleared below.
    AppToast::show(texts.companyTexts().company_created_successfully(page->name_->text().trimmed()),
                   {.isSuccess = true});
    if (!page->isRootPage_) {
        if (Navigator* navigator = Navigator::of(page)) {
            navigator->pop();
        }
        co_return;
    }
    // The root screen replaces this page once the session has the company.
    page->name_->setText(QString());
    page->showForm(false);
}

// Qt sends LanguageChange when the translation changes; the texts set in code do not follow by
// themselves and are set again here.
void CompanyPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Runs once from the constructor and again on each language change, so every step must be
// repeatable.
void CompanyPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QLabel* createLabel = nullptr;
    // The words of this button live in the label inside its child, so its own text is kept empty.
    create_->setText(QString());
    // The row is built anew on each run and its label is not kept in a member; the local pointer
    // is needed just to set the text on the next line.
    create_->setChild(
        iconAndText(QStringLiteral("assets/svgs/apartment_icon.svg"), Qt::white, &createLabel));
    createLabel->setText(texts.companyTexts().create_a_company());
    QLabel* logoutLabel = nullptr;
    logout_->setChild(
        iconAndText(QStringLiteral("assets/icons/lucide/log-out.svg"), kLeaveColor, &logoutLabel));
    logoutLabel->setText(texts.logout());
    nameLabel_->setText(texts.company_column_company_name());
    name_->setHintText(texts.companyTexts().enter_your_company_name());
    confirm_->setText(texts.confirm());
    hideForm_->setText(texts.go_back());
}

// The flag is stored before refresh runs, because refresh reads it to decide whether the confirm
// button shows.
void CompanyPage::showForm(bool shown) {
    formShown_ = shown;
    collapsed_->setVisible(!shown);
    form_->setVisible(shown);
    refresh();
}

// Works out the button from the current state alone and keeps nothing between runs, so any change
// of text, form or loading state can call it in any order.
void CompanyPage::refresh() {
    const bool loading = container_.read(companyControllerProvider).state().isLoading;
    // With the form open, " Acme " shows the button and a name of three spaces hides it, since the
    // text is trimmed first.
    confirm_->setVisible(formShown_ && !name_->text().trimmed().isEmpty());
    bindSubmitButton(*confirm_, true, loading, [this] { return createCompany(); });
}

QCoro::Task<void> CompanyPage::createCompany() {
    const QString name = name_->text().trimmed();
    // Guards the action itself, although refresh already hides the button for a blank name.
    if (name.isEmpty()) {
        AppToast::show(AppLocalizations::orEnglish(this).companyTexts().please_enter_company_name(),
                       {.isError = true});
        co_return;
    }
    QCoro::Task<void> creating = runCreate(this, name);
    // Waiting here keeps the returned task unfinished until the creation ends. No member is
    // touched afterwards, as the page may be gone by then.
    co_await creating;
}

// The returned task is dropped on purpose: QCoro lets a coroutine run on to its end after its Task
// object is destroyed.
void CompanyPage::logout() {
    runLogout(this, &container_);
}
