/*
 * Builds the three-step sheet for inviting a client and keeps it in line with the invitation state
 * held by the notifier. Input goes out as notifier calls, the notifier publishes a new state, and
 * refresh() turns that state into widgets, so the chosen company and the agreement live in the
 * state and not in the cards or the check box. The company and terms steps are rebuilt only when
 * the values they were made from change. The opening function creates the form state before the
 * sheet, waits until the sheet is gone, then clears the form and shows the success dialog if an
 * invitation was created.
 */
#include "features/client_invitation/presentation/pages/invite_client_form.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dialogs/dialog_frame.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/views/list_error_view.h"
#include "features/client_invitation/presentation/client_invitation_providers.h"
#include "features/client_invitation/presentation/widgets/invite_wizard_stepper.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/client_invitation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The colours are 0xAARRGGBB and go through QColor::fromRgba(), because the QColor(QRgb)
// constructor ignores the alpha byte. The barrier depends on this: 0x42 is 66, and 66 of 255 gives
// the 26 %.
constexpr QRgb kInviteRequiredRed = 0xFFDC3545;
constexpr QRgb kInviteCardBorder = 0xFFE5E7EB;
constexpr QRgb kInviteSoftBorder = 0xFF979DD6;
constexpr QRgb kInviteLightBrandFill = 0xFFEBEDFF;
constexpr int kInviteSheetWidth = 560;
constexpr QRgb kInviteBarrier = 0x42000000; // black at 26 %

// Changes one role in a copy of the label's own palette, so the other roles keep their colours.
void setInviteTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// The text, a gap and a red asterisk: a required field.
QWidget* inviteFieldLabel(const QString& text, int gap, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    auto* label = new QLabel(text, row);
    applyTextStyle(label, appTextTheme(label).labelLarge);
    auto* star = new QLabel(QStringLiteral("*"), row);
    setInviteTextColor(star, QColor::fromRgba(kInviteRequiredRed));
    layout->addWidget(label);
    layout->addWidget(star);
    // The stretch takes the spare width; without it the two labels would share that width and the
    // asterisk would drift away from the text.
    layout->addStretch(1);
    return row;
}

// One company to choose: a radio and the name, highlighted when chosen.
class InviteCompanyCard : public QWidget {
public:
    // An empty `selectedId` equals no id, so no card is highlighted then. `selected_` stays fixed
    // for the life of the card; a new choice becomes visible because rebuildCompanies() replaces
    // the cards.
    InviteCompanyCard(const ClientCompanyOption& option, const std::optional<QString>& selectedId,
                      std::function<void()> onSelect, QWidget* parent)
        : QWidget(parent), selected_(selectedId == option.id), onSelect_(std::move(onSelect)) {
        setObjectName(QStringLiteral("inviteCompanyCard"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        // The radio gets the same callback as the card, so a press on either one chooses the
        // company.
        auto* radio = new CommonRadio<QString>(
            option.id, selectedId, [this](const QString&) { onSelect_(); }, QString(), this);
        row->addWidget(radio);
        auto* name = new QLabel(option.name, this);
        name->setWordWrap(true);
        AppFonts::apply(*name, 14, selected_ ? QFont::DemiBold : QFont::Medium);
        if (selected_) {
            setInviteTextColor(name, appColors(parent).brandText);
        }
        row->addWidget(name, 1);
        setCursor(Qt::PointingHandCursor);
    }
    bool isSelected() const { return selected_; }

protected:
    // The rectangle test drops a release outside the card, so dragging off before letting go
    // cancels the choice.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
            onSelect_();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(selected_ ? kInviteSoftBorder : kInviteCardBorder), 1));
        p.setBrush(selected_ ? QColor::fromRgba(kInviteLightBrandFill)
                             : palette().color(QPalette::Base));
        // A pen of 1 px is centred on its path, so the path is moved in by half a pixel to keep
        // the line sharp and inside the widget. With a width of 100 the path runs from 0.5 to 99.5
        // and the line covers 0 to 100.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    bool selected_;
    std::function<void()> onSelect_;
};

// "1." beside the heading, ": " and the body.
QWidget* inviteClause(int number, const ClientTermsClause& clause, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* index = new QLabel(QString::number(number) + QLatin1Char('.'), row);
    index->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // One width for every number keeps the texts of clauses 9 and 10 starting at the same x.
    index->setFixedWidth(22);
    auto* text = new QLabel(row);
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    // Rich text is used only for the heavier heading. Both parts are escaped, or a "<" or "&" in a
    // clause would be read as markup; "A & B" goes in as "A &amp; B".
    text->setText(QStringLiteral("<span style=\"font-weight:500\">") +
                  clause.heading.toHtmlEscaped() + QStringLiteral(": </span>") +
                  clause.body.toHtmlEscaped());
    setInviteTextColor(text, appColors(parent).mutedText);
    layout->addWidget(index, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return row;
}

// Empties a layout for a rebuild. The layout owns its items but not the widgets, so both are
// removed here. deleteLater() is needed because a rebuild can start inside a callback of one of
// these widgets, such as the agreement box, which must live until its handler returns. Only direct
// child widgets are handled, so callers must not put nested layouts into these containers.
void clearInviteLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
}

// The language of the app's texts, without script or country.
QString inviteLanguageCode(const QWidget* context) {
    // "zh_Hant_TW" gives "zh"; a name without an underscore, such as "en", comes back whole.
    return AppLocalizations::orEnglish(context).localeName().section(QLatin1Char('_'), 0, 0);
}

// The resizable flag makes the content follow the width of the viewport, so word-wrapped labels
// wrap instead of scrolling sideways. setWidget() takes ownership, which is why callers may create
// `content` without a parent.
QWidget* inviteScrolling(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

// The order of the returns is the priority. The local check of the address comes first, so a
// half-typed address shows its own reason and not the outcome of a lookup. `isError` selects red
// over the muted colour in refresh(); all companies linked and none found are outcomes, not
// errors.
std::optional<InviteEmailHint> inviteEmailHint(const InviteFormState& form,
                                               const AppLocalizations& texts) {
    const QString address = form.email.trimmed();
    // Blank input skips the check, so an untouched field is not reported as a wrong address.
    if (!address.isEmpty()) {
        if (const std::optional<QString> refusal = AppLocalizationsExt::email_refusal(
                texts, texts.please_enter_valid_email(), address)) {
            return InviteEmailHint{*refusal, true};
        }
    }
    if (form.lookupError) {
        return InviteEmailHint{AppLocalizationsExt::resolve_api_error(texts, *form.lookupError),
                               true};
    }
    if (!form.lookup) {
        return std::nullopt;
    }
    if (form.lookup->isHostMember) {
        return InviteEmailHint{texts.clientInvitationTexts().client_invitation_hint_own_member(),
                               true};
    }
    // Must stay ahead of the test for companies below, which returns no hint for a non-empty list
    // and would hide this case.
    if (form.lookup->allAlreadyLinked()) {
        return InviteEmailHint{texts.clientInvitationTexts().client_invitation_hint_all_linked(),
                               false};
    }
    if (!form.lookup->companies.isEmpty()) {
        return std::nullopt;
    }
    return InviteEmailHint{texts.clientInvitationTexts().client_invitation_hint_none_found(),
                           false};
}

// Creates the widgets of all three steps once and leaves everything that depends on the state to
// refresh(). The size class is read here too, so the footer keeps its arrangement if the window is
// resized while the sheet is open.
InviteClientForm::InviteClientForm(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    ClientInvitationNotifier& notifier = container_.read(clientInvitationNotifierProvider);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    // Header.
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(texts.clientInvitationTexts().client_invitation_invite_client(), this);
    applyTextStyle(title, appTextTheme(title).sheetHeadlineSemiBold);
    titleRow->addWidget(title, 1);
    auto* cross = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    cross->setObjectName(QStringLiteral("inviteClientClose"));
    cross->setOnTap([this] { closeSheet(); });
    titleRow->addWidget(cross);
    column->addLayout(titleRow);
    auto* subtitle =
        new QLabel(texts.clientInvitationTexts().client_invitation_invite_subtitle(), this);
    setInviteTextColor(subtitle, appColors(parent).mutedText);
    column->addWidget(subtitle);

    stepper_ = new InviteWizardStepper(InviteStep::email, this);
    column->addWidget(stepper_);

    // The pages are added in the order address, company, terms. refresh() casts the step to a page
    // index, so this order must match the numeric values of InviteStep.
    steps_ = new QStackedWidget(this);
    // Address step.
    auto* emailStep = new QWidget(steps_);
    auto* emailColumn = new QVBoxLayout(emailStep);
    emailColumn->setContentsMargins(0, 0, 0, 0);
    emailColumn->setSpacing(8);
    emailColumn->addWidget(inviteFieldLabel(
        texts.clientInvitationTexts().client_invitation_column_email(), 4, emailStep));
    email_ = new CommonTextField(emailStep);
    email_->setHintText(texts.clientInvitationTexts().client_invitation_enter_email());
    email_->setKeyboardType(KeyboardType::email);
    email_->setTextInputAction(TextInputAction::done);
    // An empty holder inside the field; refresh() puts a spinner, a tick or nothing into it.
    lookupMark_ = new QWidget(email_);
    auto* markLayout = new QHBoxLayout(lookupMark_);
    markLayout->setContentsMargins(0, 0, 8, 0);
    email_->setSuffixIcon(lookupMark_);
    // The typed text goes to the state first and comes back through refresh(), where the equality
    // test keeps it from being written into the field again.
    connect(email_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(clientInvitationNotifierProvider).setEmail(text);
    });
    connect(email_, &CommonTextField::submitted, this, [this](const QString&) {
        // A QCoro task starts running when it is called, and dropping the handle does not cancel
        // it, so the result can be left unused.
        QCoro::Task<void> browsing =
            container_.read(clientInvitationNotifierProvider).browseCompanies();
        Q_UNUSED(browsing);
    });
    emailColumn->addWidget(email_);
    hint_ = new QLabel(emailStep);
    hint_->setObjectName(QStringLiteral("inviteEmailHint"));
    hint_->setWordWrap(true);
    emailColumn->addWidget(hint_);
    emailColumn->addStretch(1);
    steps_->addWidget(emailStep);

    // Company step.
    auto* companyContent = new QWidget;
    auto* companyColumn = new QVBoxLayout(companyContent);
    companyColumn->setContentsMargins(0, 0, 0, 0);
    companyColumn->setSpacing(6);
    companyColumn->addWidget(inviteFieldLabel(
        texts.clientInvitationTexts().client_invitation_select_company(), 6, companyContent));
    // A layout of its own for the cards, so rebuildCompanies() can empty it without removing the
    // field label above or the stretch below.
    companies_ = new QVBoxLayout;
    companies_->setSpacing(12);
    companyColumn->addLayout(companies_);
    companyColumn->addStretch(1);
    steps_->addWidget(inviteScrolling(companyContent, steps_));

    // Terms step.
    auto* termsStep = new QWidget(steps_);
    terms_ = new QVBoxLayout(termsStep);
    terms_->setContentsMargins(0, 0, 0, 0);
    terms_->setSpacing(12);
    steps_->addWidget(termsStep);
    column->addWidget(steps_, 1);

    // Lies outside the stacked steps, so it stays in view while the clauses scroll. For the same
    // reason refresh() has to hide it on the other steps.
    agreement_ = new QWidget(this);
    agreement_->setLayout(new QVBoxLayout);
    agreement_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(agreement_);

    // Footer.
    const bool wide = ScreenSizeUtil::isDesktopSize(parent);
    auto* footer = new QHBoxLayout;
    footer->setSpacing(12);
    if (wide) {
        footer->addStretch(1);
    }
    back_ = new CommonOutlinedButton(texts.back(), this);
    back_->setObjectName(QStringLiteral("inviteBack"));
    back_->setButtonHeight(44);
    next_ = new CommonButton(texts.clientInvitationTexts().client_invitation_next(), this);
    next_->setButtonHeight(44);
    send_ = new CommonButton(texts.clientInvitationTexts().client_invitation_send(), this);
    send_->setButtonHeight(44);
    if (wide) {
        back_->setButtonWidth(150);
        next_->setButtonWidth(150);
        send_->setButtonWidth(183);
    }
    footer->addWidget(back_, wide ? 0 : 1);
    footer->addWidget(next_, wide ? 0 : 1);
    footer->addWidget(send_, wide ? 0 : 1);
    column->addLayout(footer);

    // Registered after the widgets are made, because refresh() uses nearly all of them. The direct
    // call below then applies the present state.
    container_.listen(
        clientInvitationNotifierProvider, this,
        [this](const ClientInvitationState& state) { refresh(state); }, false);
    refresh(notifier.state());
}

// Brings the sheet in line with one state. It can run at any time and any number of times, so each
// step either sets a value outright or compares it with what is already shown.
void InviteClientForm::refresh(const ClientInvitationState& state) {
    // Without a form the sheet keeps its last content but takes no input. The return also protects
    // the dereference of `state.form` below.
    if (!state.form) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    const InviteFormState& form = *state.form;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    stepper_->setStep(form.step);
    steps_->setCurrentIndex(int(form.step));

    // Writing only a differing text leaves the field alone while the user types; a text changed
    // elsewhere still gets through.
    if (email_->text() != form.email) {
        email_->setText(form.email);
    }
    // The old mark is removed first, so a spinner and a tick never stand side by side, and an
    // address that is neither being looked up nor resolved has no mark.
    clearInviteLayout(lookupMark_->layout());
    if (form.isLookingUp) {
        lookupMark_->layout()->addWidget(new AppLoadingIndicator(16, 2, QColor(), lookupMark_));
    } else if (form.isEmailResolved()) {
        lookupMark_->layout()->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/check_circle_filled_icon.svg"), 18, 18,
                          QColor(), lookupMark_));
    }
    const std::optional<InviteEmailHint> hint = inviteEmailHint(form, texts);
    hint_->setVisible(hint.has_value());
    if (hint) {
        hint_->setText(hint->text);
        setInviteTextColor(hint_, hint->isError ? QColor::fromRgba(kInviteRequiredRed)
                                                : appColors(this).mutedText);
    }

    const std::optional<QString> selectedId =
        form.selected ? std::optional(form.selected->id) : std::nullopt;
    // The selection counts as well as the lookup, because a card fixes its highlight when it is
    // made. Going from company A to B therefore replaces all cards, while a change on another step
    // leaves them in place.
    if (form.lookup != shownLookup_ || selectedId != shownSelectedId_) {
        shownLookup_ = form.lookup;
        shownSelectedId_ = selectedId;
        rebuildCompanies(form);
    }
    // `termsBuilt_` forces the first build. A first state with no terms, no error and no agreement
    // equals the initial `shown` values, so without the flag the loading indicator would never
    // appear.
    if (!termsBuilt_ || state.terms != shownTerms_ || state.termsError != shownTermsError_ ||
        form.agreedToTerms != shownAgreed_) {
        termsBuilt_ = true;
        shownTerms_ = state.terms;
        shownTermsError_ = state.termsError;
        shownAgreed_ = form.agreedToTerms;
        rebuildTerms(state, form);
    }
    // Shown only when there is a translation, since the sentence to agree to comes from it.
    agreement_->setVisible(form.step == InviteStep::terms && state.terms &&
                           state.terms->resolve(inviteLanguageCode(this)).has_value());

    // `notifier` is a reference, so the lambdas below refer to the notifier itself and not to a
    // local of this call. They stay valid after refresh() returns, for as long as the notifier
    // lives.
    ClientInvitationNotifier& notifier = container_.read(clientInvitationNotifierProvider);
    // The address step has nothing before it, so an action left over from a later step is taken
    // off the button.
    if (form.step == InviteStep::email) {
        back_->clearOnPressed();
    } else {
        back_->setOnPressed([&notifier] { notifier.previousStep(); });
    }
    const bool onTerms = form.step == InviteStep::terms;
    next_->setVisible(!onTerms);
    send_->setVisible(onTerms);
    if (form.canAdvance()) {
        next_->setOnPressed([&notifier] { notifier.nextStep(); });
    } else {
        next_->clearOnPressed();
    }
    // `justCreated` blocks a second invitation in the time between a successful submit and the
    // closing of the sheet.
    bindSubmitButton(*send_, form.canSubmit() && !state.justCreated, state.isSubmitting,
                     [this] { return send(); });
}

// Replaces all cards with those of the current lookup; without a lookup the list stays empty. Only
// the options from selectable() get a card, not the whole company list.
void InviteClientForm::rebuildCompanies(const InviteFormState& form) {
    clearInviteLayout(companies_);
    if (!form.lookup) {
        return;
    }
    const std::optional<QString> selectedId =
        form.selected ? std::optional(form.selected->id) : std::nullopt;
    QWidget* host = companies_->parentWidget();
    for (const ClientCompanyOption& option : form.lookup->selectable()) {
        // The callback holds its own copy of `option`, because the loop variable refers to data of
        // a state that a later one replaces.
        companies_->addWidget(new InviteCompanyCard(
            option, selectedId,
            [this, option] {
                container_.read(clientInvitationNotifierProvider).selectCompany(option);
            },
            host));
    }
}

// Fills the terms step and the agreement area together. Without a translation the step shows the
// stored error with a retry, or a spinner if there is no error. With one it shows the title, the
// scrolling clauses and the check box.
void InviteClientForm::rebuildTerms(const ClientInvitationState& state,
                                    const InviteFormState& form) {
    clearInviteLayout(terms_);
    // Cleared before the early return below, so no check box from an earlier translation survives
    // next to an error or a spinner.
    clearInviteLayout(static_cast<QVBoxLayout*>(agreement_->layout()));
    QWidget* host = terms_->parentWidget();
    const std::optional<ClientTermsTranslation> translation =
        state.terms ? state.terms->resolve(inviteLanguageCode(this)) : std::nullopt;
    if (!translation) {
        if (state.termsError) {
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            terms_->addWidget(new ListErrorView(
                AppLocalizationsExt::resolve_api_error(texts, *state.termsError),
                [this] {
                    // Starts the load and lets it run on; its outcome arrives as a new state,
                    // which rebuilds this step.
                    QCoro::Task<void> loading =
                        container_.read(clientInvitationNotifierProvider).loadTerms();
                    Q_UNUSED(loading);
                },
                false, host));
        } else {
            terms_->addWidget(new AppLoadingIndicator(28, 3, QColor(), host), 1, Qt::AlignCenter);
        }
        return;
    }
    auto* title = new QLabel(translation->title, host);
    title->setObjectName(QStringLiteral("inviteTermsTitle"));
    title->setWordWrap(true);
    applyTextStyle(title, appTextTheme(title).sheetTitle);
    terms_->addWidget(title);
    auto* clauses = new QWidget;
    // A plain child widget does not paint its own background unless this is on, so the tint set
    // below would not show without it.
    clauses->setAutoFillBackground(true);
    QPalette tint = clauses->palette();
    tint.setColor(QPalette::Window, appColors(this).brandTintBg);
    clauses->setPalette(tint);
    auto* clauseColumn = new QVBoxLayout(clauses);
    clauseColumn->setContentsMargins(16, 16, 16, 16);
    clauseColumn->setSpacing(16);
    for (int i = 0; i < translation->clauses.size(); ++i) {
        // Clauses are numbered from 1, so index 0 is shown as "1.".
        clauseColumn->addWidget(inviteClause(i + 1, translation->clauses[i], clauses));
    }
    // Keeps a short text at the top when the scroll area stretches the widget to its full height.
    clauseColumn->addStretch(1);
    terms_->addWidget(inviteScrolling(clauses, host), 1);

    auto* sentence = new QLabel(translation->agreement, agreement_);
    sentence->setWordWrap(true);
    ClientInvitationNotifier& notifier = container_.read(clientInvitationNotifierProvider);
    // The callback asks for the opposite of the value the box was built with. A box built with
    // false requests true; the new state then rebuilds it with true, and the next press requests
    // false.
    const bool agreed = form.agreedToTerms;
    auto* box = new CommonCheckBox(
        agreed, [&notifier, agreed] { notifier.setAgreedToTerms(!agreed); }, sentence, agreement_);
    box->setObjectName(QStringLiteral("inviteAgreement"));
    // The whole width, so the sentence wraps under its own width instead of being clipped.
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    agreement_->layout()->addWidget(box);
}

// Used by the cross and after a successful send. Outside a navigator it does nothing.
void InviteClientForm::closeSheet() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

// Submits the form and closes the sheet on success; a failed submit leaves it open with its input.
// The sheet can be destroyed while the submit is running, so after the wait it is reached only
// through the guarded pointer.
QCoro::Task<void> InviteClientForm::send() {
    QPointer<InviteClientForm> self(this);
    QCoro::Task<bool> submitting = container_.read(clientInvitationNotifierProvider).submitForm();
    const bool created = co_await submitting;
    if (created && self) {
        self->closeSheet();
    }
}

// openForm() has to run before the sheet is constructed, because the constructor applies the state
// at once and would find no form, leaving the sheet disabled.
void openInviteClientForm(ProviderContainer& container, QWidget* context) {
    container.read(clientInvitationNotifierProvider).openForm();
    auto* sheet = new InviteClientForm(container, context);
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? kInviteSheetWidth
                             : ScreenSizeUtil::getScreenWidth(context);
    QPointer<QWidget> page(context);
    // The lambda captures nothing on purpose. Captures live in the closure, which is gone when
    // this function returns, while parameters are kept in the coroutine until it ends. `c` is
    // still only a reference, so the container must outlive the open sheet.
    auto flow = [](ProviderContainer& c, QPointer<QWidget> page, QWidget* sheet,
                   double width) -> QCoro::Task<void> {
        RightSheetOptions options;
        options.barrierColor = QColor::fromRgba(kInviteBarrier);
        QCoro::Task<QVariant> shown = AppSideSheet::right(page, sheet, width, options);
        co_await shown;
        if (!page) {
            co_return;
        }
        ClientInvitationNotifier& notifier = c.read(clientInvitationNotifierProvider);
        // Read before closeForm(), so the decision does not depend on what that call does to the
        // state.
        const bool created = notifier.state().justCreated;
        notifier.closeForm();
        if (created) {
            // Clears the flag before the dialog, so one invitation is announced once; the flag
            // also holds back the send button in refresh().
            notifier.consumeCreated();
            showClientInvitationSuccessDialog(page);
        }
    };
    QCoro::Task<void> running = flow(container, page, sheet, width);
    Q_UNUSED(running);
}

// The navigator is looked up before anything is created, so leaving early abandons no widgets. The
// frame has no parent at first and is handed to the route that shows it.
void showClientInvitationSuccessDialog(QWidget* context) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    auto* frame = new DialogFrame(474);
    frame->setObjectName(QStringLiteral("clientInvitationSuccess"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(DialogFrame::kPadding, DialogFrame::kPadding, DialogFrame::kPadding,
                               DialogFrame::kPadding);
    column->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    auto* title =
        new QLabel(texts.clientInvitationTexts().client_invitation_success_title(), frame);
    title->setWordWrap(true);
    applyTextStyle(title, appTextTheme(title).sheetTitle);
    titleRow->addWidget(title, 1);
    auto* cross = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), frame);
    // The cross is a child of the frame, so its callback cannot outlive the pointer it captures.
    cross->setOnTap([frame] { frame->closeWith(); });
    titleRow->addWidget(cross, 0, Qt::AlignTop);
    column->addLayout(titleRow);
    auto* message =
        new QLabel(texts.clientInvitationTexts().client_invitation_success_message(), frame);
    message->setWordWrap(true);
    column->addWidget(message);
    column->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/client_invitation_illustration.svg"), 280, 209,
                      QColor(), frame),
        0, Qt::AlignHCenter);
    auto* route = new DialogRoute(frame, QStringLiteral("client_invitation_success"));
    route->setDismissible(true);
    route->setBarrierColor(QColor::fromRgba(kInviteBarrier));
    navigator->push(route);
}
