/*
 * Shows the company's voice services: connected ones as cards with a masked key, the others as
 * tiles that open the connect sheet. The page changes no service itself; sheets and the retry
 * button work through the shared container, and a listener on the providers' state brings the
 * outcome back. Each state is copied into members, from which rebuild makes the whole content
 * anew. That lets a resize or a language change redraw the page without waiting for another state.
 * The Connect button lies outside the replaced content and is only adjusted.
 */
#include "features/voice_ai_integration/presentation/pages/voice_ai_integration_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "features/ai_api/presentation/offered/terms_and_condition_section.h"
#include "features/voice_ai_integration/presentation/voice_ai_providers.h"
#include "features/voice_ai_integration/presentation/widgets/voice_api_disconnect_side_sheet.h"
#include "features/voice_ai_integration/presentation/widgets/voice_provider_connect_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ai_api_texts.h"
#include "l10n/texts/shell_texts.h"
#include "l10n/texts/voice_ai_integration_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// The theme is looked up through the context widget, because the new label has no parent yet to
// find it by.
QLabel* voicePageLabel(const QString& text, const AppTextStyle& style, const QWidget* context,
                       std::optional<QColor> color = std::nullopt) {
    auto* label = new QLabel(text);
    label->setFont(AppTheme::font(ThemeController::themeOf(context), style));
    // QLabel draws its text in the WindowText role; without a colour the label keeps the palette
    // it has.
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    }
    return label;
}

QLabel* voiceSectionHeading(const QString& text, const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    // The brand colour is used for headings in light mode only; dark mode takes the theme's text
    // colour.
    return voicePageLabel(text, AppTextStyle{16, 600, 1.3}, context,
                          theme.isDark() ? theme.colorScheme.onSurface
                                         : QColor::fromRgba(kBrandColor));
}

// A bordered box (the active card, the masked key).
class VoiceBorderedBox : public QWidget {
public:
    explicit VoiceBorderedBox(qreal radius) : radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemeController::themeOf(this).dividerColor, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 px line is centred on its path, so the path is moved in by half a pixel. For a box
        // 100 px wide it runs from 0.5 to 99.5 and the line fills whole pixels from 0 to 100, with
        // nothing clipped at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    }

private:
    qreal radius_;
};

// A 204 × 127 tile of one service with its link mark in the top right corner.
class VoiceServiceTile : public QWidget {
public:
    VoiceServiceTile(const VoiceProvider& provider, std::function<void()> onTap)
        : onTap_(std::move(onTap)) {
        setFixedSize(204, 127);
        setCursor(Qt::PointingHandCursor);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(12);
        shadow->setOffset(0, 2);
        shadow->setColor(QColor(0, 0, 0, 25));
        setGraphicsEffect(shadow);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(12);
        // Equal stretches above and below keep the icon and name in the middle of the fixed
        // height.
        column->addStretch();
        column->addWidget(new CommonSvg(provider.icon, 48, 48), 0, Qt::AlignHCenter);
        auto* name = voicePageLabel(provider.name, AppTextStyle{14, 600, 1.2}, this);
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
        column->addStretch();
        // The mark is a child of the tile but not part of its layout, so it can sit over the
        // corner without pushing the icon down. It shows whether the service is already set up.
        mark_ = new CommonSvg(provider.isSetup ? QStringLiteral("assets/svgs/already_link_icon.svg")
                                               : QStringLiteral("assets/svgs/link_icon.svg"),
                              20, 20, brandAccent(this), this);
        mark_->setObjectName(QStringLiteral("tileMark"));
        // The fixed tile size makes a fixed position enough: 204 - 6 - 20 = 178, which leaves 6 px
        // to the right of the mark.
        mark_->setGeometry(204 - 6 - 20, 6, 20, 20);
    }
    CommonSvg* mark() const { return mark_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The tap counts on release and only inside the tile, so sliding off before letting go
        // cancels it.
        if (rect().contains(event->position().toPoint()) && onTap_) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
    CommonSvg* mark_;
};

// The terms of API access in a sheet of their own, with "Connect" under them.
class VoiceTermsSheetContent : public QWidget {
public:
    explicit VoiceTermsSheetContent(std::function<void()> onConnect) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(0);
        // Closing with the cross only pops the sheet; onConnect does not run.
        auto* close = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"),
                                                      22, 22, theme.colorScheme.onSurface),
                                        [this] {
                                            if (Navigator* navigator = Navigator::of(this)) {
                                                navigator->pop();
                                            }
                                        });
        close->setCursor(Qt::PointingHandCursor);
        column->addWidget(close, 0, Qt::AlignRight);
        column->addSpacing(8);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The terms scroll by themselves and take all spare height, so the Connect button below
        // stays in view however long they are.
        scroll->setWidget(new TermsAndConditionSection(theme.colorScheme.surface));
        column->addWidget(scroll, 1);
        column->addSpacing(16);
        auto* connect =
            new CommonButton(AppLocalizations::orEnglish(this).shellTexts().tour_connect_title());
        connect->setObjectName(QStringLiteral("voiceTermsConnect"));
        connect->setButtonWidth(140);
        connect->setButtonHeight(50);
        connect->setOnPressed([this, onConnect = std::move(onConnect)] {
            // The terms close first; the connect sheet opens over the page.
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
            // The callback runs even if no navigator was found and nothing was popped.
            onConnect();
        });
        column->addWidget(connect, 0, Qt::AlignRight);
    }
};

} // namespace

VoiceAiIntegrationPage::VoiceAiIntegrationPage(ProviderContainer& container, bool embedded,
                                               QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded) {
    auto* column = new QWidget;
    bodyLayout_ = new QVBoxLayout(column);
    bodyLayout_->setContentsMargins(10, 10, 10, 10);
    // The button is made once and stays through every rebuild; rebuild places the content above it
    // and sets its text, width and visibility.
    connect_ = new CommonButton;
    connect_->setObjectName(QStringLiteral("voiceConnect"));
    connect_->setButtonHeight(50);
    connect_->setOnPressed([this] {
        QCoro::Task<void> opening = openConnectSheet();
        Q_UNUSED(opening);
    });
    bodyLayout_->addWidget(connect_, 0, Qt::AlignRight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // An embedded page is only the column, for a host with its own frame; otherwise a scaffold
    // with an app bar goes around it.
    if (embedded_) {
        outer->addWidget(column);
    } else {
        auto* scaffold = new CommonScaffold(column);
        scaffold->setAppBar(
            new CommonAppBar(AppLocalizations::orEnglish(this).voice_ai_integration()));
        outer->addWidget(scaffold);
    }
    // Registered last, because showState leads to rebuild, which needs both bodyLayout_ and
    // connect_. The previous state comes along so that a new error can be told from one already
    // reported.
    container_.listenWithPrevious(
        voiceProvidersProvider, this,
        [this](const VoiceProvidersState& previous, const VoiceProvidersState& state) {
            showState(previous, state);
        },
        true);
}

bool VoiceAiIntegrationPage::isActive(const VoiceProvider& provider) {
    // Only services connected by key can be active. A built-in one stays among the tiles even when
    // it is set up, as a card would have no key to show.
    return provider.connectMode == VoiceConnectMode::apiKey && provider.isSetup;
}

void VoiceAiIntegrationPage::showState(const VoiceProvidersState& previous,
                                       const VoiceProvidersState& next) {
    // The members are what rebuild reads, so they have to be set before it runs.
    providers_ = next.providers;
    loading_ = next.isLoading;
    hasData_ = next.hasData;
    error_ = next.error;
    rebuild();
    // An error is announced as a toast only over existing data; without data it gets the whole
    // page. The same message in two states running is shown once, but shows again if a state
    // without an error came between them.
    if (next.hasData && next.error && next.error != previous.error) {
        AppToast::show(*next.error, {.isError = true});
    }
}

void VoiceAiIntegrationPage::rebuild() {
    // The layout being built for is remembered, so resizeEvent can tell when it no longer fits.
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    if (content_) {
        // Deletion waits for the event loop, since a rebuild can start from a button inside this
        // very content, such as Retry. Hiding it at once takes it out of the layout, so old and
        // new are not shown together.
        content_->hide();
        content_->deleteLater();
    }
    // The spinner appears only when there is nothing else to show. A reload over existing data
    // keeps the lists, and a load after a failure keeps the error view for as long as the state
    // still carries the error.
    if (loading_ && !hasData_ && !error_) {
        content_ = new QWidget;
        auto* box = new QVBoxLayout(content_);
        box->addWidget(new AppLoadingIndicator(35, 3), 0, Qt::AlignCenter);
    } else if (hasData_ || !error_) {
        content_ = buildLists();
    } else {
        content_ = buildLoadError(AppLocalizations::orEnglish(this).failed_to_load());
    }
    content_->setObjectName(QStringLiteral("voiceContent"));
    // Position 0 puts the content above the Connect button, and the stretch gives it the spare
    // height.
    bodyLayout_->insertWidget(0, content_, 1);
    // The text is set on every rebuild, which is how the button follows a change of language.
    connect_->setText(AppLocalizations::orEnglish(this).shellTexts().tour_connect_title());
    // There is nothing to connect to until the services are known, so the button stays hidden
    // during the first load and on the error view.
    connect_->setVisible(hasData_);
    if (desktop_) {
        // On a desktop the width is a share of the screen: 1500 px gives 180. In the narrow layout
        // the fixed width is taken away and the size policy lets the button expand.
        connect_->setButtonWidth(ScreenSizeUtil::getScreenWidth(this) * 0.12);
    } else {
        connect_->setButtonWidth(std::nullopt);
    }
    connect_->setSizePolicy(desktop_ ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                            QSizePolicy::Fixed);
}

QWidget* VoiceAiIntegrationPage::buildLists() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QList<VoiceProvider> active;
    QList<VoiceProvider> tiles;
    // Each service lands in exactly one of the two lists, and both keep the order of the state.
    for (const VoiceProvider& provider : std::as_const(providers_)) {
        (isActive(provider) ? active : tiles).append(provider);
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lists = new QWidget;
    auto* column = new QVBoxLayout(lists);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The terms have two places. With no active service they stand here in full; once there is
    // one, the cards take this space and a link at the bottom opens the terms in a sheet.
    if (!active.isEmpty()) {
        column->addWidget(
            voiceSectionHeading(texts.voiceAiIntegrationTexts().voice_active_api(), this));
        column->addSpacing(16);
        for (int i = 0; i < active.size(); ++i) {
            if (i > 0) {
                column->addSpacing(16);
            }
            column->addWidget(buildActiveCard(active[i]));
        }
    } else {
        auto* terms = new TermsAndConditionSection(theme.colorScheme.surface);
        terms->setObjectName(QStringLiteral("voiceTermsSection"));
        column->addWidget(terms);
    }
    column->addSpacing(24);
    column->addWidget(
        voiceSectionHeading(texts.voiceAiIntegrationTexts().voice_access_services(), this));
    column->addSpacing(16);
    auto* wrap = new QWidget;
    auto* flow = new QuillToolbarFlow(wrap, 16);
    for (const VoiceProvider& provider : std::as_const(tiles)) {
        flow->addWidget(buildServiceTile(provider));
    }
    column->addWidget(wrap);
    if (!active.isEmpty()) {
        column->addSpacing(20);
        auto* link = voicePageLabel(texts.aiApiTexts().ai_terms_title(), AppTextStyle{13, 400, 1.3},
                                    this, brandAccent(this));
        // The handler starts the sheet and returns; the coroutine goes on without its task handle.
        auto* termsLink = new CommonInkWell(link, [this] {
            QCoro::Task<void> opening = openTermsSheet();
            Q_UNUSED(opening);
        });
        termsLink->setObjectName(QStringLiteral("voiceTermsLink"));
        termsLink->setCursor(Qt::PointingHandCursor);
        column->addWidget(termsLink, 0, Qt::AlignLeft);
    }
    column->addSpacing(20);
    column->addStretch();
    // QScrollArea::setWidget turns on background filling for the widget it receives, so switching
    // it off has to come after this call, or the page behind would be covered.
    scroll->setWidget(lists);
    scroll->viewport()->setAutoFillBackground(false);
    lists->setAutoFillBackground(false);
    return scroll;
}

QWidget* VoiceAiIntegrationPage::buildActiveCard(const VoiceProvider& provider) {
    auto* card = new VoiceBorderedBox(5);
    // The provider key is part of the name, so each card can be found on its own; the tiles and
    // disconnect buttons follow the same pattern.
    card->setObjectName(QStringLiteral("activeVoice_") + provider.provider);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new CommonSvg(provider.icon, 32, 32));
    head->addWidget(voicePageLabel(provider.name, AppTextStyle{16, 600, 1.2}, this), 1);
    column->addLayout(head);
    column->addSpacing(24);
    column->addWidget(voicePageLabel(QStringLiteral("API Key"), AppTextStyle{14, 500, 1.2}, this));
    column->addSpacing(8);
    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(12);
    auto* box = new VoiceBorderedBox(5);
    box->setMaximumWidth(300);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(10, 6, 10, 6);
    // Only the masked form reaches the label; the full key is not put into any widget of the card.
    QLabel* masked = voicePageLabel(provider.maskedApiKey(), AppTextStyle{14, 400, 1.2}, this);
    QFont font = masked->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    masked->setFont(font);
    masked->setObjectName(QStringLiteral("maskedKey"));
    // Ignored keeps the text's length out of the layout, so a long key cannot widen the card: the
    // label takes what the box, at most 300 px, gives it. The minimum of 40 px stops it from
    // vanishing in a narrow row.
    masked->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    masked->setMinimumWidth(40);
    boxRow->addWidget(masked, 1);
    keyRow->addWidget(box, 1);
    // The handler keeps its own copy of the service. A reference would point into the list
    // buildLists fills, which is gone by the time the button is pressed.
    auto* disconnect =
        new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/ai_key_connect_icon.svg"), 30,
                                        30, ThemeController::themeOf(this).colorScheme.onSurface),
                          [this, provider] {
                              QCoro::Task<void> opening = openDisconnectSheet(provider);
                              Q_UNUSED(opening);
                          });
    disconnect->setObjectName(QStringLiteral("voiceDisconnect_") + provider.provider);
    // The button is only an icon, so screen readers depend on this name.
    disconnect->setAccessibleName(AppLocalizations::orEnglish(this).ai_api_disconnect());
    disconnect->setCursor(Qt::PointingHandCursor);
    keyRow->addWidget(disconnect);
    keyRow->addStretch();
    column->addLayout(keyRow);
    return card;
}

QWidget* VoiceAiIntegrationPage::buildServiceTile(const VoiceProvider& provider) {
    // Every tile opens the same sheet as the Connect button; it is not told which tile was tapped.
    auto* tile = new VoiceServiceTile(provider, [this] {
        QCoro::Task<void> opening = openConnectSheet();
        Q_UNUSED(opening);
    });
    tile->setObjectName(QStringLiteral("voiceTile_") + provider.provider);
    return tile;
}

QWidget* VoiceAiIntegrationPage::buildLoadError(const QString& message) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->addStretch();
    QLabel* text = voicePageLabel(message, AppTextStyle{14, 400, 1.3}, this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(16);
    auto* retry = new CommonButton(AppLocalizations::orEnglish(this).retry());
    retry->setObjectName(QStringLiteral("voiceRetry"));
    retry->setButtonWidth(160);
    retry->setButtonHeight(50);
    retry->setOnPressed([this] {
        // The outcome is not awaited here. It comes back as a new state through the listener, and
        // the rebuild that follows replaces this box, button included.
        QCoro::Task<void> loading = container_.read(voiceProvidersProvider).loadConfigs();
        Q_UNUSED(loading);
    });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch();
    return box;
}

QCoro::Task<void> VoiceAiIntegrationPage::openConnectSheet() {
    // The sheet gives no answer to act on; a newly connected service reaches the page through its
    // listener on the providers.
    QCoro::Task<void> shown = VoiceProviderConnectSideSheet::show(this, container_);
    co_await shown;
}

QCoro::Task<void> VoiceAiIntegrationPage::openTermsSheet() {
    // The callback is held by the sheet's content and may run after the page is gone, so it checks
    // a guarded pointer instead of capturing the page directly.
    const QPointer<VoiceAiIntegrationPage> self(this);
    const auto onConnect = [self] {
        if (self) {
            QCoro::Task<void> opening = self->openConnectSheet();
            Q_UNUSED(opening);
        }
    };
    if (ScreenSizeUtil::isDesktopSize(this)) {
        // On a desktop the terms slide in from the right at 30 percent of the screen width, so 450
        // px of 1500.
        QCoro::Task<QVariant> shown = AppSideSheet::right(
            this, new VoiceTermsSheetContent(onConnect),
            ScreenSizeUtil::getScreenWidth(this) * 0.30, RightSheetOptions{.sheetBorderRadius = 5});
        co_await shown;
        co_return;
    }
    // The bottom sheet gets nine tenths of the screen height, worked out before the builder runs
    // and handed to it as a copy. The cast drops the fraction: 667 px gives 600.3 and so 600.
    const double height = ScreenSizeUtil::getScreenHeight(this) * 0.9;
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        this,
        [onConnect, height](QWidget*) {
            auto* content = new VoiceTermsSheetContent(onConnect);
            content->setFixedHeight(int(height));
            return content;
        },
        ModalSheetOptions{.backgroundColor = ThemeController::themeOf(this).colorScheme.surface,
                          .isScrollControlled = true,
                          .topCornerRadius = 16});
    co_await shown;
}

// The service is taken by value, so the coroutine owns it; a rebuild while the sheet is open
// replaces the list it came from.
QCoro::Task<void> VoiceAiIntegrationPage::openDisconnectSheet(VoiceProvider provider) {
    // The list reloads itself before the sheet closes; the answer is not needed here.
    QCoro::Task<bool> shown =
        VoiceApiDisconnectSideSheet::show(this, container_, std::move(provider));
    co_await shown;
}

void VoiceAiIntegrationPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only crossing the border between the two layouts rebuilds. A resize on one side of it keeps
    // the content with its scroll position, and the Connect button keeps the width it was given.
    if (ScreenSizeUtil::isDesktopSize(this) != desktop_) {
        rebuild();
    }
}

void VoiceAiIntegrationPage::changeEvent(QEvent* event) {
    // Texts are fixed in the widgets when they are built, so new ones appear only through a
    // rebuild. Before the first content exists there is nothing to translate.
    if (event->type() == QEvent::LanguageChange && content_) {
        rebuild();
    }
    QWidget::changeEvent(event);
}
