/*
 * Builds a search sheet whose lower part is swapped as a whole whenever the search state changes.
 * Typing in either field goes through one debouncer to the directorySearchProvider notifier; that
 * provider and directorySearchResultsProvider then call refresh(), which picks a Body value and
 * rebuilds resultsWidget_ from scratch. The sheet keeps no copy of the results, so the providers
 * stay the only source for what is shown. Tapping a result's button opens the invite sheet for
 * that person.
 */
#include "features/contact_book/presentation/widgets/contact_search_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/views/disconnected_view.h"
#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/presentation/offered/contact_avatar.h"
#include "features/contact_book/presentation/offered/contact_sheet.h"
#include "features/contact_book/presentation/offered/contact_sheet_header.h"
#include "features/contact_book/presentation/providers/directory_search_notifier.h"
#include "features/contact_book/presentation/widgets/contact_profile_side_sheet.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/common/debouncer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kSearchColumnWidth = 368;

// A one-pixel line in the divider colour. HexArgb keeps the colour's alpha in the style sheet; the
// plain colour name would drop it.
QWidget* searchRule(QWidget* parent) {
    auto* rule = new QWidget(parent);
    rule->setFixedHeight(1);
    rule->setStyleSheet(
        QStringLiteral("background: %1;").arg(appColors(parent).divider.name(QColor::HexArgb)));
    return rule;
}

} // namespace

// The two fields and resultsHost_ are created without a parent and adopted further down, by
// setParent(body) and addLayout(). The debouncer takes the container's time source, so its delay
// follows the same clock as the rest of the container.
ContactSearchSideSheet::ContactSearchSideSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      debouncer_(
          std::make_unique<Debouncer>(std::chrono::milliseconds(400), container.timeSource())),
      social_(new CommonTextField), phone_(new CommonTextField), resultsHost_(new QVBoxLayout) {
    setObjectName(QStringLiteral("contactSearchSheet"));
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    const AppSemanticColors& colors = appColors(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ContactSheetHeader(texts.cb_search_contact(), {}, nullptr, this));
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(16, 8, 16, 0);
    auto* body = new QWidget(this);
    body->setMaximumWidth(kSearchColumnWidth);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    social_->setParent(body);
    social_->setObjectName(QStringLiteral("contactSearchSocial"));
    social_->setMaxLines(1);
    social_->setHintText(texts.cb_search_social());
    social_->setPrefixIcon(
        new CommonSvg(QStringLiteral("assets/svgs/search.svg"), 18, 18, colors.mutedText));
    social_->setSuffixIcon(new CommonSvg(QStringLiteral("assets/svgs/social_id_icon.svg"), 18, 18));
    stack->addWidget(social_);
    auto* orRow = new QHBoxLayout;
    orRow->setSpacing(8);
    orRow->addWidget(searchRule(body), 1, Qt::AlignVCenter);
    auto* orLabel = new QLabel(texts.cb_or().toUpper(), body);
    orLabel->setObjectName(QStringLiteral("contactSearchOr"));
    applyTextStyle(orLabel, AppTextStyle{12, 500, 1.0});
    orLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(colors.mutedText.name(QColor::HexArgb)));
    orRow->addWidget(orLabel);
    orRow->addWidget(searchRule(body), 1, Qt::AlignVCenter);
    stack->addLayout(orRow);
    phone_->setParent(body);
    phone_->setObjectName(QStringLiteral("contactSearchPhone"));
    phone_->setMaxLines(1);
    phone_->setKeyboardType(KeyboardType::phone);
    phone_->setHintText(texts.cb_phone());
    phone_->setPrefixIcon(
        new CommonSvg(QStringLiteral("assets/svgs/phone_icon.svg"), 18, 18, colors.mutedText));
    stack->addWidget(phone_);
    resultsHost_->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(resultsHost_, 1);
    // The body may grow to 368 px and the two stretches take what is left, which keeps it centred.
    // A 500 px sheet has 468 px inside its margins, so 50 px remain on either side.
    centre->addStretch(0);
    centre->addWidget(body, 1);
    centre->addStretch(0);
    column->addLayout(centre, 1);

    // Both fields share the handler and the debouncer, so a pause is measured over typing in
    // either of them.
    connect(social_, &CommonTextField::changed, this, [this] { onTyped(); });
    connect(phone_, &CommonTextField::changed, this, [this] { onTyped(); });
    container_.listen(directorySearchProvider, this, [this] { refresh(); });
    container_.listen(directorySearchResultsProvider, this, [this] { refresh(); });
    // Nothing has changed yet at this point, so the first body has to be built by hand; it also
    // shows whatever state the provider already holds.
    refresh();
}

// A waiting search captures this, so the debouncer is disposed while the fields it would read
// still exist. The destructor is defined here because Debouncer is only forward declared in the
// header, and unique_ptr needs the full type to delete it.
ContactSearchSideSheet::~ContactSearchSideSheet() {
    debouncer_->dispose();
}

// The value the sheet closes with is dropped; callers only learn that it has closed.
QCoro::Task<void> ContactSearchSideSheet::show(ProviderContainer& container, QWidget* context) {
    QCoro::Task<QVariant> shown = showContactSheet(new ContactSearchSideSheet(container), context);
    co_await shown;
}

// Spaces alone count as empty: social "  " with phone " 123 " gives "123". When both fields hold
// text the phone is ignored.
QString ContactSearchSideSheet::activeQuery() const {
    const QString social = social_->text().trimmed();
    return social.isEmpty() ? phone_->text().trimmed() : social;
}

void ContactSearchSideSheet::onTyped() {
    // The query is read when the delay ends, not at the keystroke, so the search uses the text as
    // it stands then. Emptied fields send an empty query too.
    debouncer_->run([this] {
        // A QCoro task starts at once and runs on after its handle is dropped; the outcome arrives
        // through the listeners.
        QCoro::Task<void> searching =
            container_.read(directorySearchProvider).search(activeQuery());
        Q_UNUSED(searching);
    });
}

// Finds the button by the "contactId" property set in refresh(). Null when the person is not
// listed or another body is showing.
QWidget* ContactSearchSideSheet::inviteButtonOf(const QString& id) const {
    if (!resultsWidget_) {
        return nullptr;
    }
    for (QWidget* button :
         resultsWidget_->findChildren<QWidget*>(QStringLiteral("contactSearchInvite"))) {
        if (button->property("contactId").toString() == id) {
            return button;
        }
    }
    return nullptr;
}

// Reads the full text, since a long name may be drawn shortened. Empty unless the results body is
// showing.
QStringList ContactSearchSideSheet::shownNames() const {
    QStringList names;
    if (resultsWidget_) {
        for (const ElidedLabel* label :
             resultsWidget_->findChildren<ElidedLabel*>(QStringLiteral("contactSearchName"))) {
            names << label->fullText();
        }
    }
    return names;
}

// The order of the tests decides the body. Loading wins over everything, even results already
// held. An error takes over the body only when there are no results; otherwise the list stays and
// the error becomes a toast. With neither, an empty query gives a blank body and any other query
// gives the "no results" message.
void ContactSearchSideSheet::refresh() {
    const DirectorySearchState& state = container_.read(directorySearchProvider).state();
    const QList<Contact>& results = container_.read(directorySearchResultsProvider);
    const AppLocalizations& all = AppLocalizations::orEnglish(this);
    Body next = Body::results;
    if (state.isLoading) {
        next = Body::loading;
    } else if (state.error && results.isEmpty()) {
        next = DisconnectedView::matches(*state.error) ? Body::disconnected : Body::error;
    } else if (results.isEmpty()) {
        next = state.query.isEmpty() ? Body::none : Body::noResults;
    }
    // refresh() can be reached from a handler of the old widget, such as its retry callback, so
    // the widget is deleted later and not on the spot. Until then it is hidden and out of the
    // layout, so two bodies never show together.
    if (resultsWidget_) {
        resultsHost_->removeWidget(resultsWidget_);
        resultsWidget_->hide();
        resultsWidget_->deleteLater();
        resultsWidget_ = nullptr;
    }
    body_ = next;
    built_ = true;
    switch (next) {
    case Body::none:
        resultsWidget_ = new QWidget(this);
        break;
    case Body::loading:
        resultsWidget_ = AppLoadingIndicator::centered(35, this);
        break;
    case Body::disconnected:
        resultsWidget_ = new DisconnectedView(
            [this] {
                // Retry repeats the query held in the provider's state, not text typed since then.
                QCoro::Task<void> searching =
                    container_.read(directorySearchProvider)
                        .search(container_.read(directorySearchProvider).state().query);
                Q_UNUSED(searching);
            },
            false, this);
        break;
    case Body::error:
    case Body::noResults: {
        auto* label = new QLabel(
            next == Body::noResults
                ? all.contactBookTexts().cb_no_results()
                : AppLocalizationsExt::resolve_api_error(all, state.error.value_or(QString())),
            this);
        label->setObjectName(QStringLiteral("contactSearchMessage"));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        resultsWidget_ = label;
        break;
    }
    case Body::results: {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("contactSearchResults"));
        scroll->setFrameShape(QFrame::NoFrame);
        // The rows follow the viewport's width, so a long name is shortened instead of widening
        // the list.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* rows = new QWidget(scroll);
        auto* rowsColumn = new QVBoxLayout(rows);
        rowsColumn->setContentsMargins(0, 0, 0, 0);
        rowsColumn->setSpacing(0);
        for (const Contact& person : results) {
            auto* row = new QWidget(rows);
            row->setFixedHeight(64);
            row->setAccessibleName(person.displayName());
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            line->addWidget(new ContactAvatar(container_, person, 40, 16, row));
            auto* name = new ElidedLabel(person.name, row);
            name->setObjectName(QStringLiteral("contactSearchName"));
            // Names are shown literally, so one containing markup is not rendered as rich text.
            name->setTextFormat(Qt::PlainText);
            applyTextStyle(name, AppTextStyle{14, 500, 1.0});
            line->addWidget(name, 1);
            auto* invite = new InkIconButton(QStringLiteral("assets/svgs/user_plus_icon.svg"),
                                             all.contactBookTexts().cb_invite(), row);
            invite->setObjectName(QStringLiteral("contactSearchInvite"));
            invite->setProperty("contactId", person.id);
            invite->setIconSize(22);
            invite->setCircular(true);
            // The person is captured by value because the provider's list may be replaced while
            // this button is still on screen.
            invite->setOnTap([this, person] {
                QCoro::Task<void> shown =
                    ContactProfileSideSheet::showInvite(container_, this, person);
                Q_UNUSED(shown);
            });
            line->addWidget(invite);
            rowsColumn->addWidget(row);
            rowsColumn->addWidget(searchRule(rows));
        }
        rowsColumn->addStretch(1);
        scroll->setWidget(rows);
        resultsWidget_ = scroll;
        break;
    }
    }
    resultsHost_->addWidget(resultsWidget_, 1);
    // Repeated refreshes with the same error show one toast. lastError_ is stored before
    // clearError(), which may notify the listener and enter refresh() again. Once a refresh sees
    // the error gone, lastError_ is empty and the same failure can be reported again.
    if (state.error != lastError_) {
        lastError_ = state.error;
        if (state.error && !results.isEmpty()) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(all, *state.error),
                           {.isError = true});
            container_.read(directorySearchProvider).clearError();
        }
    }
}
