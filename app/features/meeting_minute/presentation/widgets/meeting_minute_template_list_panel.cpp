/*
 * Shows the meeting minute templates as a column of widgets that is thrown away and built again
 * whenever its inputs change. The template list, the effective selection, the theme and a crossing
 * of the desktop size limit all lead to rebuild(), which replaces the header and the body. The
 * body follows the list provider's state: an error, a spinner or the cards. A card tap writes the
 * selection provider, and below desktop size it also pushes the detail page.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_list_panel.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/views/disconnected_view.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_template_detail_page.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_card.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

MeetingMinuteTemplateListPanel::MeetingMinuteTemplateListPanel(ProviderContainer& container,
                                                               QWidget* parent)
    : QWidget(parent), container_(container), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("meetingMinuteTemplateListPanel"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // buildBody() takes both values with read(), so these two listeners are what brings a later
    // change of the list or the selection on screen.
    container_.listen(meetingMinuteTemplatesProvider, this, [this] { rebuild(); });
    container_.listen(effectiveSelectedMeetingMinuteTemplateIdProvider, this,
                      [this] { rebuild(); });
    // Header colours and text styles are set while the widgets are built, so a new theme needs new
    // widgets.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &MeetingMinuteTemplateListPanel::rebuild);
    rebuild();
}

// Searches the current body at any depth, since the cards sit inside a scroll area. While the body
// is a spinner or an error the result is empty.
QList<MeetingMinuteTemplateCard*> MeetingMinuteTemplateListPanel::cards() const {
    return body_ ? body_->findChildren<MeetingMinuteTemplateCard*>()
                 : QList<MeetingMinuteTemplateCard*>{};
}

void MeetingMinuteTemplateListPanel::rebuild() {
    // A theme change can reach a page that outlived its session.
    if (container_.isDisposed()) {
        return;
    }
    // Stored before anything is built: buildBody() uses it to decide on highlighting, and
    // resizeEvent() compares against it to notice the next crossing.
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    // A card's own tap rebuilds the list: the old widgets go once that tap has returned.
    for (QWidget* old : {header_, body_}) {
        if (old) {
            old->hide();
            layout_->removeWidget(old);
            old->deleteLater();
        }
    }
    // Below desktop size no header is built, so without this reset the pointer would still name a
    // widget that is about to be deleted.
    header_ = nullptr;
    if (desktop_) {
        header_ = buildHeader();
        layout_->addWidget(header_);
    }
    body_ = buildBody();
    layout_->addWidget(body_, 1);
}

// Rebuilds only when the size class flips, so dragging the window wider within one class keeps the
// cards and the scroll position.
void MeetingMinuteTemplateListPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (ScreenSizeUtil::isDesktopSize(this) != desktop_) {
        rebuild();
    }
}

QWidget* MeetingMinuteTemplateListPanel::buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("meetingMinuteTemplateListHeader"));
    // A plain QWidget does not paint its palette's window colour by itself when it is a child;
    // this makes the surface colour below visible.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, ThemeController::themeOf(this).colorScheme.surface);
    header->setPalette(palette);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    auto* back = new InkIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"));
    back->setIconSize(15);
    back->setIconColor(appColors(this).brandText);
    back->setOnTap([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->maybePop();
        }
    });
    row->addWidget(back);
    auto* title = new QLabel(
        AppLocalizations::orEnglish(this).meetingMinuteTexts().meeting_minute_template());
    applyTextStyle(title, appTextTheme(title).bodyLargeSemiBold);
    row->addWidget(title, 1);
    return header;
}

// The order of the checks matters. An error counts only when no load is running, so a retry after
// a failure shows the spinner instead of the old message. The cards need a value and no load in
// progress.
QWidget* MeetingMinuteTemplateListPanel::buildBody() {
    const AsyncValue<QList<MeetingMinuteTemplate>>& list =
        container_.read(meetingMinuteTemplatesProvider).state();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (list.hasError() && !list.isLoading()) {
        if (DisconnectedView::matches(list.error())) {
            // Retrying invalidates the list provider; the listener set in the constructor then
            // swaps this view out.
            return new DisconnectedView(
                [this] { container_.invalidate(meetingMinuteTemplatesProvider); });
        }
        auto* message =
            new QLabel(AppLocalizationsExt::resolve_error(texts, list.error().exception));
        message->setObjectName(QStringLiteral("meetingMinuteTemplateError"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        applyTextStyle(message, appTextTheme(message).bodyCompact);
        applyTextColor(message, AppTextColorRole::onSurfaceVariant);
        return message;
    }
    if (list.isLoading() || !list.hasValue()) {
        return AppLoadingIndicator::centered();
    }
    const std::optional<QString> selectedId =
        container_.read(effectiveSelectedMeetingMinuteTemplateIdProvider);
    auto* cards = new QWidget;
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    int number = 1;
    for (const MeetingMinuteTemplate& entry : list.value()) {
        // Only desktop marks the selected card. With no selection the optional is empty and equals
        // no id, so no card is marked.
        const bool selected = desktop_ && selectedId == entry.id;
        ProviderContainer* container = &container_;
        // The tap handler captures its own copy, because `entry` refers into the provider's list,
        // which may be replaced while the card is still alive.
        const MeetingMinuteTemplate picked = entry;
        column->addWidget(
            new MeetingMinuteTemplateCard(entry, number++, selected, [this, container, picked] {
                container->read(selectedMeetingMinuteTemplateIdProvider).set(picked.id);
                if (!ScreenSizeUtil::isDesktopSize(this)) {
                    if (Navigator* navigator = Navigator::of(this)) {
                        navigator->push(
                            new PageRoute(new MeetingMinuteTemplateDetailPage(*container, picked)));
                    }
                }
            }));
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(cards);
    return scroll;
}
