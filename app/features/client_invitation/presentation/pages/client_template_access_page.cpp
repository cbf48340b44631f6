/*
 * Lets the user tick templates for one client, preview them and confirm the choice. Ticks, open
 * preview and errors live in the notifier's state; the widgets here call the notifier and are
 * redrawn from the state it sends back. The page builds one of three bodies: three panes side by
 * side on desktop, or on mobile either the list or the preview. Each body is built empty and then
 * filled by refresh, which passes the state on to the heading, cards and confirm row that exist at
 * that moment.
 */
#include "features/client_invitation/presentation/pages/client_template_access_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/views/list_error_view.h"
#include "common_widget/views/no_data_widget.h"
#include "features/client_invitation/presentation/client_invitation_providers.h"
#include "features/client_invitation/presentation/widgets/client_access_panes.h"
#include "features/client_invitation/presentation/widgets/client_template_option_card.h"
#include "features/ticket_template/presentation/offered/template_preview.h"
#include "features/ticket_template/presentation/offered/ticket_template_pane_header.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/client_invitation_texts.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// English counts one apart from the rest; Myanmar has one form, the same in both texts.
QString clientCountText(int count, const QString& one, const QString& other) {
    // Zero takes the plural text as well: 1 uses one, while 0 and 3 use other, with the number put
    // in the placeholder.
    return (count == 1 ? one : other).arg(count);
}

// Accepts null, so it can run before the first build. It does not reset the caller's pointer; each
// caller assigns a new value right after.
void dropWidget(QWidget* widget) {
    if (widget) {
        // A tap inside it may be what led here.
        widget->hide();
        widget->deleteLater();
    }
}

// The scroll area takes ownership of the content. The content follows the viewport's width, and
// without a horizontal bar it is expected to wrap rather than grow sideways.
QScrollArea* clientScrollArea(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

// The count label stays empty until the first refresh.
ClientTemplatesHeading::ClientTemplatesHeading(QWidget* parent) : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* title = new QLabel(texts.ticketTemplateTexts().ticket_template_templates(), this);
    applyTextStyle(title, appTextTheme(title).sheetHeadline);
    top->addWidget(title);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("clientTemplatesCount"));
    applyTextStyle(count_, appTextTheme(count_).labelLarge);
    top->addWidget(count_, 0, Qt::AlignVCenter);
    top->addStretch(1);
    column->addLayout(top);
    auto* hint = new QLabel(texts.clientInvitationTexts().client_access_choose_hint(), this);
    hint->setWordWrap(true);
    applyTextStyle(hint, appTextTheme(hint).bodyMedium);
    column->addWidget(hint);
}

void ClientTemplatesHeading::refresh(const ClientTemplateAccessState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // An empty list after a good load still shows a count of zero; while loading or after an error
    // the number would mean nothing, so the label is hidden.
    const bool loaded = !state.isLoading && !state.error;
    const int count = int(state.templates.size());
    count_->setText(
        loaded ? clientCountText(count,
                                 texts.clientInvitationTexts().client_access_template_count_one(),
                                 texts.clientInvitationTexts().client_access_template_count_other())
               : QString());
    count_->setVisible(loaded);
}

QString ClientTemplatesHeading::countText() const {
    return count_->text();
}

// Holds a reference to the notifier, which its card and retry callbacks use later, so the notifier
// must outlive this widget.
ClientTemplateCards::ClientTemplateCards(ClientTemplateAccessNotifier& notifier, QWidget* parent)
    : QWidget(parent), notifier_(notifier), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
}

// Has two paths: a change of ticks updates the cards in place, while new templates, loading or
// error replace the content.
void ClientTemplateCards::refresh(const ClientTemplateAccessState& state) {
    // Compared before shown_ is overwritten. With twelve templates, one toggle leaves these three
    // fields equal, so twelve setTicked calls run and the card just tapped survives its own tap.
    const bool sameContent = shown_ && shown_->templates == state.templates &&
                             shown_->isLoading == state.isLoading && shown_->error == state.error;
    shown_ = state;
    if (sameContent && content_) {
        for (ClientTemplateOptionCard* card : cards_) {
            card->setTicked(state.ticked.contains(card->templateId()));
        }
        return;
    }
    dropWidget(content_);
    // These pointers belong to the content just dropped; kept, the tick path would later reach
    // deleted cards.
    cards_.clear();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Loading is tested first, so a retry shows the spinner even if the old error is still in the
    // state.
    if (state.isLoading) {
        content_ = new AppLoadingIndicator(35, 3, QColor(), this);
        content_->setMinimumHeight(120);
    } else if (state.error) {
        content_ = new ListErrorView(
            AppLocalizationsExt::resolve_api_error(texts, *state.error),
            [this] {
                QCoro::Task<void> loading = notifier_.load();
                Q_UNUSED(loading);
            },
            false, this);
    } else if (state.templates.isEmpty()) {
        content_ = new NoDataWidget(texts.no_data_here(), std::nullopt, std::nullopt, this);
    } else {
        auto* list = new QWidget(this);
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        for (const TicketTemplate& entry : state.templates) {
            // Copied because the callbacks run long after the loop, when the list that entry
            // refers to may have been replaced.
            const QString id = entry.id;
            auto* card = new ClientTemplateOptionCard(
                entry, state.ticked.contains(id), [this, id] { notifier_.toggle(id); },
                [this, id] { notifier_.showPreview(id); }, list);
            cards_.append(card);
            column->addWidget(card);
        }
        column->addStretch(1);
        content_ = list;
    }
    content_->setObjectName(QStringLiteral("clientTemplateCardsContent"));
    layout_->addWidget(content_, 1);
}

// The label and the button's action are both set by refresh, so the row must be refreshed before
// it is of use.
ClientConfirmRow::ClientConfirmRow(ClientTemplateAccessNotifier& notifier, QWidget* parent)
    : QWidget(parent), notifier_(notifier) {
    setFixedHeight(65);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    selected_ = new QLabel(this);
    selected_->setObjectName(QStringLiteral("clientTemplatesSelected"));
    applyTextStyle(selected_, appTextTheme(selected_).titleMedium);
    // Wraps rather than clips when the middle pane is narrow.
    selected_->setWordWrap(true);
    row->addWidget(selected_, 1);
    confirm_ = new CommonButton(AppLocalizations::orEnglish(parent).confirm(), this);
    confirm_->setObjectName(QStringLiteral("clientTemplatesConfirm"));
    confirm_->setButtonWidth(170);
    confirm_->setButtonHeight(46);
    confirm_->setFontSize(16);
    row->addWidget(confirm_);
}

// The count and the button follow different rules. If the server holds A and B and both are
// ticked, the text counts 2 but confirming is off, as nothing changed. Ticking A alone turns it
// on; with no ticks the text is blank and the button is off again.
void ClientConfirmRow::refresh(const ClientTemplateAccessState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const int count = int(state.ticked.size());
    selected_->setText(
        count > 0
            ? clientCountText(count, texts.clientInvitationTexts().client_access_selected_one(),
                              texts.clientInvitationTexts().client_access_selected_other())
            : QString());
    bindSubmitButton(*confirm_, state.canConfirm(), state.isSaving, [this] { return press(); });
}

QString ClientConfirmRow::selectedText() const {
    return selected_->text();
}

// Announces success only. A false result stays silent here, because an error text arrives through
// saveError and is shown by the page's refresh.
QCoro::Task<void> ClientConfirmRow::press() {
    QPointer<ClientConfirmRow> self(this);
    QCoro::Task<bool> saving = notifier_.save();
    const bool saved = co_await saving;
    if (saved) {
        AppToast::show(
            AppLocalizations::orEnglish(self.data()).clientInvitationTexts().client_access_saved(),
            {.isSuccess = true});
    }
}

// Takes its own copy of the client, since the page goes on using it after the caller's state has
// moved on. The client's id selects the state to listen to.
ClientTemplateAccessPage::ClientTemplateAccessPage(ProviderContainer& container,
                                                   ClientInvitation client, QWidget* parent)
    : QWidget(parent), container_(container), client_(std::move(client)),
      layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("clientTemplateAccessPage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    // Keeps this client's state alive while the page is shown.
    container_.listen(
        clientTemplateAccessProvider(client_.id), this,
        [this](const ClientTemplateAccessState& state) { refresh(state); }, false);
    // Builds the first body and sets desktop_; until then refresh returns without doing anything.
    rebuild();
}

ClientTemplateAccessNotifier& ClientTemplateAccessPage::notifier() const {
    return container_.read(clientTemplateAccessProvider(client_.id));
}

// Most resizes change nothing here. The body is rebuilt when the size crosses between mobile and
// desktop, and ticks and the open preview survive because they live in the state.
void ClientTemplateAccessPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (desktop_ != ScreenSizeUtil::isDesktopSize(this)) {
        rebuild();
    }
}

// Replaces the whole body for the current size and preview. The order matters: forget the old
// children, build, then fill.
void ClientTemplateAccessPage::rebuild() {
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    dropWidget(body_);
    // Both sit inside the body that was just dropped. previewHost_ stays null on mobile, which is
    // how showDesktopPreview knows there is no pane to fill.
    preview_ = nullptr;
    previewHost_ = nullptr;
    const ClientTemplateAccessState& state = notifier().state();
    // Recorded before the refresh below; otherwise refresh would see a changed preview and build
    // it a second time.
    shownPreviewId_ = state.previewId;
    if (*desktop_) {
        body_ = buildDesktop();
    } else if (state.previewId) {
        body_ = buildMobilePreview(*state.previewId);
    } else {
        body_ = buildMobileList();
    }
    layout_->addWidget(body_);
    // The new heading, cards and confirm row have no content until this call.
    refresh(state);
}

// Starts each of the three bodies with a header and hands its column back through the last
// parameter, so the caller can add below the header. header_ is replaced each time and thus
// belongs to the newest body.
QWidget* ClientTemplateAccessPage::startBody(const QString& title, int headerHeight, int titleSize,
                                             std::function<void()> onBack, QVBoxLayout*& column) {
    auto* body = new QWidget(this);
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new TicketTemplatePaneHeader(title, headerHeight, titleSize, std::move(onBack), body);
    column->addWidget(header_);
    return body;
}

QWidget* ClientTemplateAccessPage::buildDesktop() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    ClientInvitationNotifier& list = container_.read(clientInvitationNotifierProvider);
    QVBoxLayout* column = nullptr;
    QWidget* body = startBody(
        texts.clientInvitationTexts().client_access_title(), 64, 20,
        [&list] { list.closeTemplateAccess(); }, column);

    auto* panes = new QHBoxLayout;
    panes->setContentsMargins(12, 12, 12, 12);
    panes->setSpacing(10);
    // With an ignored width hint, the weights alone share out the width, so a long name cannot
    // widen its pane. The weights add up to 1233: if 1233 pixels are left for the panes they get
    // 320, 480 and 433, and at 2466 each gets twice that.
    const auto addPane = [&](QWidget* pane, int weight) {
        pane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        panes->addWidget(pane, weight);
    };
    addPane(new ClientAccessPane(clientScrollArea(new ClientAccessClientPane(client_, body), body),
                                 body),
            320);

    auto* templates = new QWidget(body);
    auto* templatesColumn = new QVBoxLayout(templates);
    templatesColumn->setContentsMargins(16, 16, 16, 0);
    templatesColumn->setSpacing(0);
    heading_ = new ClientTemplatesHeading(templates);
    templatesColumn->addWidget(heading_);
    templatesColumn->addSpacing(16);
    cards_ = new ClientTemplateCards(notifier(), templates);
    // Only the cards scroll; the heading above and the confirm row below stay in view.
    templatesColumn->addWidget(clientScrollArea(cards_, templates), 1);
    confirmRow_ = new ClientConfirmRow(notifier(), templates);
    templatesColumn->addWidget(confirmRow_);
    addPane(new ClientAccessPane(templates, body), 480);

    auto* preview = new QWidget(body);
    previewHost_ = new QVBoxLayout(preview);
    previewHost_->setContentsMargins(0, 8, 0, 8);
    addPane(new ClientAccessPane(preview, body), 433);
    column->addLayout(panes, 1);
    // Restores a preview that was already open, for example after a resize from mobile.
    // previewHost_ must be set by now, or the call does nothing.
    showDesktopPreview(notifier().state().previewId);
    return body;
}

// Swaps the content of the third pane; no id leaves the pane empty.
void ClientTemplateAccessPage::showDesktopPreview(const std::optional<QString>& templateId) {
    if (!previewHost_) {
        return;
    }
    dropWidget(preview_);
    preview_ = nullptr;
    if (templateId) {
        preview_ = new ClientPreviewPane(container_, *templateId, previewHost_->parentWidget());
        previewHost_->addWidget(preview_);
    }
}

// One column scrolls as a whole, client details first and templates below, with the confirm row
// kept outside it as a footer.
QWidget* ClientTemplateAccessPage::buildMobileList() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    ClientInvitationNotifier& list = container_.read(clientInvitationNotifierProvider);
    QVBoxLayout* column = nullptr;
    QWidget* body = startBody(
        texts.clientInvitationTexts().client_access_title(), 56, 18,
        [&list] { list.closeTemplateAccess(); }, column);

    auto* content = new QWidget(body);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(16, 12, 16, 12);
    inner->setSpacing(12);
    inner->addWidget(new ClientAccessPane(new ClientAccessClientPane(client_, content), content));
    auto* templates = new QWidget(content);
    auto* templatesColumn = new QVBoxLayout(templates);
    templatesColumn->setContentsMargins(16, 16, 16, 16);
    templatesColumn->setSpacing(0);
    heading_ = new ClientTemplatesHeading(templates);
    templatesColumn->addWidget(heading_);
    templatesColumn->addSpacing(16);
    cards_ = new ClientTemplateCards(notifier(), templates);
    // Added without a scroll area of its own, because the surrounding content already scrolls.
    templatesColumn->addWidget(cards_);
    inner->addWidget(new ClientAccessPane(templates, content));
    inner->addStretch(1);
    column->addWidget(clientScrollArea(content, body), 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 0, 16, 0);
    confirmRow_ = new ClientConfirmRow(notifier(), body);
    footer->addWidget(confirmRow_);
    column->addLayout(footer);
    return body;
}

QWidget* ClientTemplateAccessPage::buildMobilePreview(const QString& templateId) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    ClientTemplateAccessNotifier& access = notifier();
    QVBoxLayout* column = nullptr;
    QWidget* body = startBody(
        texts.ticketTemplateTexts().ticket_template_template_preview(), 56, 18,
        [&access] { access.closePreview(); }, column);
    // These belong to the list body that was dropped. Null makes refresh skip them; otherwise it
    // would write to widgets about to be deleted.
    heading_ = nullptr;
    cards_ = nullptr;
    confirmRow_ = nullptr;
    auto* holder = new QWidget(body);
    auto* padded = new QVBoxLayout(holder);
    padded->setContentsMargins(16, 16, 16, 16);
    padded->addWidget(new TemplatePreviewBody(container_, templateId, false, std::nullopt, holder));
    column->addWidget(holder, 1);
    return body;
}

// Handles a changed preview first, as on mobile that replaces the widgets the later steps would
// fill.
void ClientTemplateAccessPage::refresh(const ClientTemplateAccessState& state) {
    if (!desktop_) {
        return;
    }
    if (state.previewId != shownPreviewId_) {
        shownPreviewId_ = state.previewId;
        if (*desktop_) {
            showDesktopPreview(state.previewId);
        } else {
            rebuild();
            // rebuild has already called refresh for the new body, so going on would apply the
            // same state twice.
            return;
        }
    }
    if (heading_) {
        heading_->refresh(state);
    }
    if (cards_) {
        cards_->refresh(state);
    }
    if (confirmRow_) {
        confirmRow_->refresh(state);
    }
    if (state.saveError) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        // Resolved before consuming, as state may refer to the state that consuming clears. An
        // error left in place would be toasted again at the next refresh, such as the next tick.
        const QString message = AppLocalizationsExt::resolve_api_error(texts, *state.saveError);
        notifier().consumeSaveError();
        AppToast::Options options;
        options.isError = true;
        AppToast::show(message, options);
    }
}

TicketTemplatePaneHeader* ClientTemplateAccessPage::header() const {
    return header_;
}

// Null on mobile and while no template is open on desktop; the mobile preview body is not tracked
// by this pointer.
ClientPreviewPane* ClientTemplateAccessPage::previewPane() const {
    return preview_;
}
