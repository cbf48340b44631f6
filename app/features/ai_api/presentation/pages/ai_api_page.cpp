/*
 * Shows the AI providers, connected ones as cards with their masked key and the rest as offers to
 * connect, and opens the sheets for connecting, disconnecting and reading the terms. Provider list
 * and loading flag come from listeners on the container; each change is stored in a member and
 * followed by rebuild(), which replaces the whole content widget. Crossing the desktop width limit
 * and a language change lead to the same rebuild. Taps start coroutines that open a sheet: on the
 * right on desktop sizes, for the terms a modal one otherwise. The scroll area and the connect
 * button are made once and outlive every rebuild.
 */
#include "features/ai_api/presentation/pages/ai_api_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/styled_label.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/offered/ai_provider_bottom_sheet.h"
#include "features/ai_api/presentation/offered/api_disconnect_side_sheet.h"
#include "features/ai_api/presentation/offered/terms_and_condition_section.h"
#include "features/ai_api/presentation/widgets/api_provider_card.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ai_api_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/external_link_util.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr QRgb kAiApiDangerRed = 0xFFEF4444;

QLabel* aiApiLabel(const QString& text, const AppTextStyle& style, const QColor& color,
                   const QWidget* context) {
    return styledLabel(text, style, color, context);
}

// Cards laid out in rows that wrap, 12 px apart both ways.
class AiApiCardWrap : public QWidget {
public:
    // Takes over the cards by making itself their parent. No layout is involved: place() sets
    // their positions, so the list must hold each card that is to be positioned.
    explicit AiApiCardWrap(QList<QWidget*> cards) : cards_(std::move(cards)) {
        for (QWidget* card : cards_) {
            card->setParent(this);
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    // Before the first layout the width may be tiny, so the height is worked out for at least 240
    // px.
    QSize sizeHint() const override { return {width(), heightForWidth(qMax(width(), 240))}; }
    // The height follows the width (heightForWidth); a one-column minimum would make the
    // scrolled page as tall as every card stacked.
    QSize minimumSizeHint() const override { return {ApiProviderCard::kWidth, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // Walks the cards once and returns the total height. heightForWidth() calls it with move off
    // to measure, resizeEvent() with move on to position, so both agree on where rows break. Were
    // the cards 200 px wide in a width of 500, they would start at x 0 and 212; the third would
    // end at 424 + 200 = 624, so it opens a new row.
    int place(int width, bool move) const {
        constexpr int kGap = 12;
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QWidget* card : cards_) {
            // Links wrap, so a card is as tall as its text needs at its width.
            const int cardWidth = ApiProviderCard::kWidth;
            const QSize size(cardWidth, card->hasHeightForWidth() ? card->heightForWidth(cardWidth)
                                                                  : card->sizeHint().height());
            // The x > 0 test keeps the first card of a row in place even when it is wider than the
            // space. Without it a narrow widget would get an empty row and a gap above the first
            // card.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            if (move) {
                card->setGeometry(QRect(QPoint(x, y), size));
            }
            x += size.width() + kGap;
            rowHeight = qMax(rowHeight, size.height());
        }
        // y is the top of the last row, so no gap is added below it; without cards the result is
        // 0.
        return y + rowHeight;
    }

    QList<QWidget*> cards_;
};

// A full-width row of one unconnected provider on narrow layouts.
class AiApiMobileProviderRow : public QWidget {
public:
    AiApiMobileProviderRow(const AiProvider& provider, const QString& name,
                           std::function<void()> onTap)
        : url_(provider.url), onTap_(std::move(onTap)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        row->addWidget(new CommonSvg(provider.icon, 36, 36));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        const AppThemeData& theme = ThemeController::themeOf(this);
        texts->addWidget(
            aiApiLabel(name, AppTextStyle{15, 600, 1.2}, theme.colorScheme.onSurface, this));
        link_ = aiApiLabel(provider.url, AppTextStyle{12, 400, 1.2}, QColor(0xFF9E9E9E), this);
        QFont font = link_->font();
        font.setUnderline(true);
        link_->setFont(font);
        link_->setMinimumHeight(link_->fontMetrics().height());
        // Link and icon let the mouse through, so the release reaches the row, which decides by
        // position what was tapped.
        link_->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(link_);
        row->addLayout(texts, 1);
        icon_ = new CommonSvg(QStringLiteral("assets/svgs/link_icon.svg"), 20, 20,
                              theme.colorScheme.primary);
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon_);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // A release outside the row does nothing, so a press can be cancelled by dragging away.
    // Inside, the link and the icon open the provider's page; the remaining area calls onTap_.
    void mouseReleaseEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if (!rect().contains(at)) {
            return;
        }
        // This is the label's whole rectangle, not just the letters, so a tap beside a short
        // address but still within the label opens the page too.
        const QRect linkArea(link_->mapTo(this, QPoint(0, 0)), link_->size());
        if (linkArea.contains(at) || icon_->geometry().contains(at)) {
            AiApiPage::launchUrl(url_);
        } else if (onTap_) {
            onTap_();
        }
    }

private:
    QString url_;
    std::function<void()> onTap_;
    QLabel* link_ = nullptr;
    QWidget* icon_ = nullptr;
};

// The terms in a sheet of their own, with "Connect" under them.
class AiApiTermsSheetContent : public QWidget {
public:
    // Builds a close button, the scrolling terms and the connect button. onConnect is called after
    // this sheet has been popped, so it must not rely on the sheet's widgets.
    explicit AiApiTermsSheetContent(std::function<void()> onConnect) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 16);
        auto* close = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"),
                                                      20, 20, theme.colorScheme.onSurface),
                                        [this] {
                                            // Looked up at the tap, not in the constructor: there
                                            // the widget has no parent yet and so no navigator
                                            // above it.
                                            if (Navigator* navigator = Navigator::of(this)) {
                                                navigator->pop();
                                            }
                                        });
        close->setPadding(QMargins(4, 4, 4, 4));
        column->addWidget(close, 0, Qt::AlignRight);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(new TermsAndConditionSection(theme.colorScheme.surface));
        column->addWidget(scroll, 1);
        connect_ =
            new CommonButton(AppLocalizations::orEnglish(this).shellTexts().tour_connect_title());
        connect_->setObjectName(QStringLiteral("termsConnect"));
        connect_->setButtonWidth(140);
        connect_->setButtonHeight(50);
        connect_->setOnPressed([this, onConnect = std::move(onConnect)] {
            // The terms close first; the connect sheet opens over the page.
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
            onConnect();
        });
        column->addWidget(connect_, 0, Qt::AlignRight);
    }

private:
    CommonButton* connect_ = nullptr;
};

} // namespace

// Builds the fixed frame first and registers the listeners last. The listeners registered with
// true call rebuild() during construction, and that needs contentLayout_ and connect_ to exist.
AiApiPage::AiApiPage(ProviderContainer& container, bool embedded, QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded) {
    faded_ = new QWidget;
    auto* column = new QVBoxLayout(faded_);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* scrolled = new QWidget;
    contentLayout_ = new QVBoxLayout(scrolled);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(scrolled);
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns the background fill of the scrolled widget on. With
    // both fills off, the page's own background shows through.
    scrolled->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    connect_ = new CommonButton;
    connect_->setButtonHeight(50);
    connect_->setOnPressed([this] {
        // QCoro starts a task at once and lets it run on after its handle is dropped, so the
        // button handler returns while the sheet is still open. The other tap handlers on this
        // page do the same.
        QCoro::Task<void> opening = openConnectSheet();
        Q_UNUSED(opening);
    });
    column->addWidget(connect_, 0, Qt::AlignRight);

    opacity_ = new QGraphicsOpacityEffect(faded_);
    // Starts fully transparent; the animation started at the end of the constructor brings the
    // content in.
    opacity_->setOpacity(0);
    faded_->setGraphicsEffect(opacity_);
    fade_ = new QVariantAnimation(this);
    fade_->setDuration(kFadeMs);
    fade_->setEasingCurve(QEasingCurve::InOutCubic);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (opacity_) {
            opacity_->setOpacity(value.toReal());
        }
    });
    // The cards carry their own shadow effects; under a parent's effect Qt stops drawing
    // cards added later, so the fade's effect goes once it has run.
    connect(fade_, &QVariantAnimation::finished, this, [this] {
        // Removing the effect also deletes it, as Qt gives the widget ownership. The pointer is
        // cleared right after so that the valueChanged handler cannot touch a deleted object.
        faded_->setGraphicsEffect(nullptr);
        opacity_ = nullptr;
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Embedded, the page adds no app bar or background of its own; otherwise a scaffold supplies
    // both.
    if (embedded_) {
        outer->addWidget(faded_);
    } else {
        auto* scaffold = new CommonScaffold(faded_);
        scaffold->setAppBar(new CommonAppBar(QStringLiteral("AI API")));
        scaffold->setBackgroundColor(
            ThemeController::themeOf(this).colorScheme.surfaceContainerLow());
        outer->addWidget(scaffold);
    }

    // A failure already present when the page opens is not shown again.
    container_.listen(aiConfigsErrorProvider, this, [this](const std::optional<QString>& error) {
        // The value also changes when an error is cleared; an empty one shows no toast.
        if (error) {
            AppToast::show(
                AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *error),
                {.isError = true});
        }
    });
    container_.listen(
        aiConfigsLoadingProvider, this,
        [this](const bool& loading) {
            loading_ = loading;
            rebuild();
        },
        true);
    container_.listen(
        aiProvidersProvider, this,
        [this](const QList<AiProvider>& providers) {
            providers_ = providers;
            rebuild();
        },
        true);
    retranslate();
    fade_->start();
}

AiApiPage::~AiApiPage() = default;

// Replaces the content with a new widget built from loading_, providers_ and the current size,
// language and theme. Nothing is carried over, so whatever must survive a rebuild belongs in a
// member or a provider. It also records the layout in desktop_, which resizeEvent() compares
// against.
void AiApiPage::rebuild() {
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    if (content_) {
        // Hidden at once so that the old content takes no room beside the new one, but deleted
        // later, because a rebuild may be running inside a handler of one of its children.
        content_->hide();
        content_->deleteLater();
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // While loading, the spinner stands in for the lists and the terms link; the connect button
    // lies outside the content and stays visible.
    if (loading_) {
        column->addWidget(new AppLoadingIndicator(35, 3), 0, Qt::AlignCenter);
    } else {
        QList<AiProvider> connected;
        QList<AiProvider> others;
        for (const AiProvider& provider : std::as_const(providers_)) {
            (provider.isConnected() ? connected : others).append(provider);
        }
        // A heading appears just when it has entries below it, so with no provider connected the
        // page begins with the official pages line.
        if (!connected.isEmpty()) {
            column->addWidget(aiApiLabel(texts.aiApiTexts().ai_active_api(),
                                         AppTextStyle{18, 700, 1.3}, theme.colorScheme.onSurface,
                                         this));
            for (const AiProvider& provider : std::as_const(connected)) {
                column->addWidget(buildActiveCard(provider));
            }
        }
        if (!others.isEmpty()) {
            QLabel* line =
                aiApiLabel(texts.aiApiTexts().ai_official_pages(), AppTextStyle{14, 500, 1.4},
                           theme.colorScheme.onSurface, this);
            line->setWordWrap(true);
            line->setObjectName(QStringLiteral("officialPagesLine"));
            column->addWidget(line);
            column->addWidget(desktop_ ? buildCards(others) : buildMobileProviderRows(others));
        }
        QLabel* terms = aiApiLabel(texts.aiApiTexts().ai_terms_title(), AppTextStyle{14, 600, 1.3},
                                   theme.colorScheme.primary, this);
        QFont font = terms->font();
        font.setUnderline(true);
        terms->setFont(font);
        auto* termsLink = new CommonInkWell(terms, [this] {
            QCoro::Task<void> opening = openTermsSheet();
            Q_UNUSED(opening);
        });
        termsLink->setObjectName(QStringLiteral("termsLink"));
        termsLink->setCursor(Qt::PointingHandCursor);
        column->addWidget(termsLink, 0, Qt::AlignLeft);
    }
    column->addStretch();
    contentLayout_->addWidget(content_);
    const double width = ScreenSizeUtil::getScreenWidth(this);
    if (desktop_) {
        // A tenth of the screen width but at least 120: a width of 1000 gives 120, one of 1600
        // gives 160.
        connect_->setButtonWidth(qMax(120.0, width * 0.1));
    } else {
        connect_->setButtonWidth(std::nullopt);
    }
    connect_->setSizePolicy(desktop_ ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                            QSizePolicy::Fixed);
}

// Builds the card of a connected provider: icon and name on top, masked key and the disconnect
// action below. The object names carry the provider key, which lets one card be found among
// several.
QWidget* AiApiPage::buildActiveCard(const AiProvider& provider) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("activeApi_") + provider.provider);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new CommonSvg(provider.icon, 32, 32));
    head->addWidget(aiApiLabel(AiProviderLabels::localizedName(texts, provider.provider),
                               AppTextStyle{16, 600, 1.2}, theme.colorScheme.onSurface, this),
                    1);
    column->addLayout(head);

    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(12);
    keyRow->addWidget(aiApiLabel(QStringLiteral("API Key"), AppTextStyle{14, 500, 1.2},
                                 theme.colorScheme.onSurface, this));
    auto* box = new QWidget;
    box->setMaximumWidth(300);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(10, 6, 10, 6);
    QLabel* masked = aiApiLabel(provider.maskedApiKey(), AppTextStyle{14, 400, 1.2},
                                theme.colorScheme.onSurface, this);
    masked->setObjectName(QStringLiteral("maskedKey"));
    masked->setMinimumWidth(40);
    // Ignored drops the text's own width from the layout, so a long key cannot widen the card. The
    // label takes the space the box has, down to the minimum of 40 set above.
    masked->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    boxRow->addWidget(masked, 1);
    boxRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/ai_key_connect_icon.svg"), 18, 18,
                                    theme.colorScheme.onSurface));
    keyRow->addWidget(box, 1);
    keyRow->addStretch();
    auto* actionRow = new QWidget;
    auto* action = new QHBoxLayout(actionRow);
    action->setContentsMargins(4, 2, 4, 2);
    action->setSpacing(6);
    const QColor red = QColor::fromRgba(kAiApiDangerRed);
    action->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/configuration_icon.svg"), 18, 18, red));
    action->addWidget(aiApiLabel(texts.ai_api_disconnect(), AppTextStyle{14, 600, 1.2}, red, this));
    // Captures a copy of the provider, since the reference points into a list that is local to
    // rebuild() and gone by the time of a tap.
    auto* disconnect = new CommonInkWell(actionRow, [this, provider] {
        QCoro::Task<void> opening = openDisconnectSheet(provider);
        Q_UNUSED(opening);
    });
    disconnect->setObjectName(QStringLiteral("disconnect_") + provider.provider);
    disconnect->setCursor(Qt::PointingHandCursor);
    keyRow->addWidget(disconnect);
    column->addLayout(keyRow);
    return card;
}

// Wide layout for providers that are not connected. Each card keeps a copy of its provider key and
// passes it to openConnectSheet(); the returned wrap owns the cards.
QWidget* AiApiPage::buildCards(const QList<AiProvider>& providers) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QList<QWidget*> cards;
    for (const AiProvider& provider : providers) {
        auto* card =
            new ApiProviderCard(AiProviderLabels::localizedName(texts, provider.provider),
                                provider.icon, provider.url, [this, key = provider.provider] {
                                    QCoro::Task<void> opening = openConnectSheet(key);
                                    Q_UNUSED(opening);
                                });
        card->setObjectName(QStringLiteral("providerCard_") + provider.provider);
        cards.append(card);
    }
    return new AiApiCardWrap(cards);
}

// Narrow counterpart of buildCards(): the same tap target and name lookup, but one full-width row
// per provider.
QWidget* AiApiPage::buildMobileProviderRows(const QList<AiProvider>& providers) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const AiProvider& provider : providers) {
        auto* row = new AiApiMobileProviderRow(
            provider, AiProviderLabels::localizedName(texts, provider.provider),
            [this, key = provider.provider] {
                QCoro::Task<void> opening = openConnectSheet(key);
                Q_UNUSED(opening);
            });
        row->setObjectName(QStringLiteral("providerRow_") + provider.provider);
        column->addWidget(row);
    }
    return list;
}

// Opens the connect sheet, for one provider when a card or row was tapped, or without a choice
// from the connect button and the terms. Without an id the stored expanded provider is left as it
// was.
QCoro::Task<void> AiApiPage::openConnectSheet(std::optional<QString> providerId) {
    if (providerId) {
        // Set before the sheet is created, so the value is already in place when the sheet is
        // built.
        container_.read(expandedProviderIdProvider).set(providerId);
    }
    if (ScreenSizeUtil::isDesktopSize(this)) {
        auto* sheet = new AiProviderBottomSheet(container_);
        QCoro::Task<QVariant> shown = AppSideSheet::right(
            this, sheet, ScreenSizeUtil::getScreenWidth(this) * 0.35, RightSheetOptions{});
        // Nothing after this wait uses the page, which may have been destroyed while the sheet was
        // open. Code added here would need a QPointer check first.
        co_await shown;
    } else {
        QCoro::Task<void> shown = AiProviderBottomSheet::show(this, container_);
        co_await shown;
    }
}

QCoro::Task<void> AiApiPage::openTermsSheet() {
    // The callback is kept by the sheet, which may outlive the page, so it holds a guarded pointer
    // and does nothing once the page is gone.
    const QPointer<AiApiPage> self(this);
    const auto onConnect = [self] {
        if (self) {
            QCoro::Task<void> opening = self->openConnectSheet();
            Q_UNUSED(opening);
        }
    };
    if (ScreenSizeUtil::isDesktopSize(this)) {
        QCoro::Task<QVariant> shown =
            AppSideSheet::right(this, new AiApiTermsSheetContent(onConnect),
                                ScreenSizeUtil::getScreenWidth(this) * 0.30, RightSheetOptions{});
        co_await shown;
    } else {
        // Nine tenths of the screen height, cut to whole pixels below: 805 gives 724.5 and so 724.
        const double height = ScreenSizeUtil::getScreenHeight(this) * 0.9;
        QCoro::Task<QVariant> shown = AppSideSheet::modal(
            this,
            [onConnect, height](QWidget*) {
                auto* content = new AiApiTermsSheetContent(onConnect);
                content->setFixedHeight(int(height));
                return content;
            },
            ModalSheetOptions{.backgroundColor = ThemeController::themeOf(this).colorScheme.surface,
                              .isScrollControlled = true,
                              .topCornerRadius = 16});
        co_await shown;
    }
}

// Takes the provider by value: a coroutine copies such parameters into its frame, while a
// reference could dangle once the caller's handler returns or a rebuild drops the card.
QCoro::Task<void> AiApiPage::openDisconnectSheet(AiProvider provider) {
    // The list reloads itself after a disconnect; the result is not needed here.
    QCoro::Task<bool> shown = ApiDisconnectSideSheet::show(this, container_, std::move(provider));
    co_await shown;
}

// Static, so the mobile row can call it without a page pointer. An empty address is ignored, and
// whether the opening worked is not reported.
void AiApiPage::launchUrl(const QString& url) {
    if (url.isEmpty()) {
        return;
    }
    QCoro::Task<bool> opening = ExternalLinkUtil::openSafe(url);
    Q_UNUSED(opening);
}

// The connect button sits outside the rebuilt content, so its text is set here; the texts inside
// the content are looked up afresh by rebuild().
void AiApiPage::retranslate() {
    connect_->setText(AppLocalizations::orEnglish(this).shellTexts().tour_connect_title());
    rebuild();
}

void AiApiPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rebuilds just when the size crosses the desktop limit, not on every resize step. Between
    // crossings the existing layouts adapt, and the cards wrap anew through their own
    // resizeEvent().
    if (ScreenSizeUtil::isDesktopSize(this) != desktop_) {
        rebuild();
    }
}

void AiApiPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
