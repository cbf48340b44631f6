/*
 * Shows the PBX connection as one of two views and replaces the view when the connected flag, the
 * window class or the language changes. The listener on wazoConfigProvider calls showConnection,
 * which either builds a view or hands back the current one. Inside the connected view the chosen
 * tab lives in cloudPbxProvider: a click writes it there, and the view's own listener then redraws
 * menu and panel. The buttons start the setup, disconnect and documentation coroutines on the
 * page, so these do not belong to a view that may be replaced.
 */
#include "features/api_integration/presentation/pages/api_integration_page.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/views/async_value_widget.h"
#include "features/ai_api/presentation/offered/terms_and_condition_section.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "features/api_integration/presentation/widgets/cloud_pbx_setup_side_sheet.h"
#include "features/api_integration/presentation/widgets/pbx_audio_library.h"
#include "features/api_integration/presentation/widgets/pbx_call_routing.h"
#include "features/api_integration/presentation/widgets/pbx_disconnect_side_sheet.h"
#include "features/api_integration/presentation/widgets/pbx_tab_menu_item.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/api_integration_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/external_link_util.h"
#include "utils/layout/screen_size_util.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// An empty optional and a stored connection that is disabled both count as not connected, so
// either one leads to the view with the Connect button.
bool pbxConnected(const std::optional<WazoConfig>& config) {
    return config && config->isActive();
}

// The scroll area takes ownership of the content, and the caller must give the returned area a
// parent by adding it to a layout. With a resizable widget and no horizontal bar, the content
// follows the viewport's width and scrolls only vertically.
QScrollArea* pbxScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

// The platform's documentation: a green tile with the mark, the address underlined and the
// link icon in the top right corner.
class PbxDocsCard final : public QAbstractButton {
public:
    PbxDocsCard(std::function<void()> onOpen) {
        setObjectName(QStringLiteral("pbxDocsCard"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(220, 132);
        // The address is kept as the button's text, so the painter can shorten what is drawn while
        // the accessible name keeps it whole.
        setText(QString::fromLatin1(ApiIntegrationPage::kDocsUrl));
        setAccessibleName(text());
        connect(this, &QAbstractButton::clicked, this, std::move(onOpen));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        // The half-pixel inset centres the 1-pixel border on whole pixels: a 220 by 132 card is
        // outlined from 0.5 to 219.5 across, so no side is cut off at the widget's edge.
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The border colour is the card's only sign of keyboard focus.
        painter.setPen(QPen(hasFocus() ? brandAccent(this) : theme.dividerColor, 1));
        painter.setBrush(theme.colorScheme.surface);
        painter.drawRoundedRect(card, 10, 10);
        // At the fixed width of 220 the tile starts at 110 - 28 = 82 and ends at 138, which
        // centres it. It ends at 74 from the top, leaving 14 pixels before the address line at 88.
        const QRectF tile(width() / 2.0 - 28, 18, 56, 56);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(ApiIntegrationPage::kPlatformGreen));
        painter.drawRoundedRect(tile, 12, 12);
        CommonSvg::paint(painter, tile.adjusted(8, 8, -8, -8),
                         QStringLiteral("assets/svgs/wazo_logo.svg"));
        CommonSvg::paint(painter, QRectF(width() - 28, 8, 20, 20),
                         QStringLiteral("assets/svgs/link_icon.svg"), brandAccent(this));
        QFont font = AppTheme::font(theme, AppTextStyle{12, 400, 1.2});
        font.setUnderline(true);
        painter.setFont(font);
        painter.setPen(brandAccent(this));
        const QRect line(10, 88, width() - 20, 24);
        painter.drawText(line, Qt::AlignCenter,
                         QFontMetrics(font).elidedText(text(), Qt::ElideRight, line.width()));
    }
};

// A surface-coloured panel behind a tab's content.
class PbxTabPanel final : public QWidget {
public:
    // Adding the content to the layout makes it a child of this panel, so deleting the panel also
    // deletes the tab's content.
    explicit PbxTabPanel(QWidget* content) {
        setObjectName(QStringLiteral("pbxTabPanel"));
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(20, 20, 20, 12);
        box->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// The round badge of the platform with its mark.
class PbxPlatformBadge final : public QWidget {
public:
    PbxPlatformBadge() { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(ApiIntegrationPage::kPlatformGreen));
        painter.drawEllipse(QRectF(rect()));
        // The inset of 7 leaves a 26-pixel square in the 40-pixel circle. Its corners lie about
        // 18.4 from the centre, inside the radius of 20, so the mark cannot stick out of the
        // badge.
        CommonSvg::paint(painter, QRectF(rect()).adjusted(7, 7, -7, -7),
                         QStringLiteral("assets/svgs/wazo_logo.svg"));
    }
};

// The disconnect tab's card: badge, "Wazo Platform" and the "API Disconnected" action.
class PbxPlatformCard final : public QWidget {
public:
    PbxPlatformCard(const ApiIntegrationTexts& texts, std::function<void()> onDisconnect) {
        setObjectName(QStringLiteral("pbxPlatformCard"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(12);
        row->addWidget(new PbxPlatformBadge);
        auto* title = new QLabel(texts.pbx_platform_name());
        // The ignored width lets the title shrink below its text instead of widening the card;
        // with the stretch of 1 it takes whatever the badge and the action leave over.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        applyTextStyle(title, AppTextStyle{16, 600, 1.2});
        row->addWidget(title, 1);
        // The nested class is defined further down; this compiles because a constructor body
        // inside a class sees the complete class.
        auto* action =
            new PbxDisconnectAction(texts.pbx_api_disconnected(), std::move(onDisconnect));
        row->addWidget(action);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        painter.setPen(QPen(theme.dividerColor, 1));
        painter.setBrush(theme.colorScheme.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    // The error-coloured action with the broken-link icon.
    class PbxDisconnectAction final : public QAbstractButton {
    public:
        PbxDisconnectAction(const QString& label, std::function<void()> onTap) {
            setObjectName(QStringLiteral("pbxDisconnectAction"));
            setText(label);
            setAccessibleName(label);
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::StrongFocus);
            connect(this, &QAbstractButton::clicked, this, std::move(onTap));
        }
        // QAbstractButton does not measure its text, so without this override the row's layout
        // would have no preferred size for the action.
        QSize sizeHint() const override {
            return {18 + 6 + QFontMetrics(font()).horizontalAdvance(text()) + 8, 32};
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const AppThemeData& theme = ThemeController::themeOf(this);
            const QColor error = theme.colorScheme.error;
            // Focus and hover share one wash. It is painted first and from a copy of the colour,
            // so the icon and the label on top keep the full error colour.
            if (hasFocus() || underMouse()) {
                QColor wash = error;
                wash.setAlphaF(0.08);
                painter.setPen(Qt::NoPen);
                painter.setBrush(wash);
                painter.drawRoundedRect(QRectF(rect()), 6, 6);
            }
            CommonSvg::paint(painter, QRectF(2, (height() - 18) / 2.0, 18, 18),
                             QStringLiteral("assets/svgs/link_strike_icon.svg"), error);
            painter.setFont(AppTheme::font(theme, AppTextStyle{14, 500, 1.2}));
            painter.setPen(error);
            painter.drawText(QRect(26, 0, width() - 26, height()), Qt::AlignLeft | Qt::AlignVCenter,
                             text());
        }
        void enterEvent(QEnterEvent* event) override {
            // paintEvent reads underMouse(), so entering and leaving must each ask for a repaint.
            // update() only schedules it, and the painting happens after the event has been
            // handled.
            update();
            QAbstractButton::enterEvent(event);
        }
        void leaveEvent(QEvent* event) override {
            update();
            QAbstractButton::leaveEvent(event);
        }
    };
};

} // namespace

// Not connected: the terms, the documentation card and "Connect".
class PbxNotConnectedView final : public QWidget {
public:
    explicit PbxNotConnectedView(ApiIntegrationPage* page) {
        setObjectName(QStringLiteral("pbxNotConnectedView"));
        const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(page).apiIntegrationTexts();
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new TermsAndConditionSection(Qt::transparent));
        column->addSpacing(16);
        auto* heading = new QLabel(texts.pbx_official_pages());
        heading->setWordWrap(true);
        applyTextStyle(heading, AppTextStyle{15, 600, 1.3});
        column->addWidget(heading);
        column->addSpacing(12);
        // QCoro tasks start at once and are not cancelled when the Task object is dropped, so the
        // opening carries on after this lambda returns. The named local and Q_UNUSED mark the
        // result as deliberately ignored.
        column->addWidget(new PbxDocsCard([page] {
                              QCoro::Task<void> opening = page->openDocs();
                              Q_UNUSED(opening);
                          }),
                          0, Qt::AlignLeft);
        column->addSpacing(16);
        column->addStretch(1);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(16, 16, 16, 16);
        outer->setSpacing(12);
        outer->addWidget(pbxScroll(content), 1);
        // The button goes into the outer layout, below the scroll area rather than in it, so it
        // stays in view however long the terms are.
        auto* connect = new CommonButton(texts.pbx_connect());
        connect->setObjectName(QStringLiteral("pbxConnect"));
        connect->setButtonHeight(46);
        const bool desktop = ScreenSizeUtil::isDesktopSize(page);
        if (desktop) {
            // A tenth of the screen width, but at least 100: a width of 1440 gives 144, while 900
            // would give 90 and is raised to 100.
            connect->setButtonWidth(std::max(100.0, ScreenSizeUtil::getScreenWidth(page) * 0.10));
        }
        connect->setSizePolicy(desktop ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                               QSizePolicy::Fixed);
        connect->setOnPressed([page] {
            QCoro::Task<void> opening = page->openSetup();
            Q_UNUSED(opening);
        });
        // An empty alignment lets the button fill the whole row on small windows; AlignRight keeps
        // it at its own width in the corner on desktop.
        outer->addWidget(connect, 0, desktop ? Qt::AlignRight : Qt::Alignment());
    }
};

// Connected: the tab menu and the selected tab's panel.
class PbxConnectedView final : public QWidget {
public:
    PbxConnectedView(ProviderContainer& container, ApiIntegrationPage* page, bool desktop)
        : container_(container), page_(page), desktop_(desktop) {
        setObjectName(QStringLiteral("pbxConnectedView"));
        auto* menu = new QWidget;
        menu->setObjectName(QStringLiteral("pbxTabMenu"));
        // The casts are needed because the two branches of the conditional have different pointer
        // types, neither of which converts to the other. On desktop the menu is a column to the
        // left of the panel, otherwise a row above it.
        menuLayout_ = desktop ? static_cast<QBoxLayout*>(new QVBoxLayout(menu))
                              : static_cast<QBoxLayout*>(new QHBoxLayout(menu));
        menuLayout_->setContentsMargins(0, 0, 0, 0);
        menuLayout_->setSpacing(4);
        QBoxLayout* outer = desktop ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                    : static_cast<QBoxLayout*>(new QVBoxLayout(this));
        outer->setContentsMargins(16, 16, 16, 16);
        outer->setSpacing(16);
        if (desktop) {
            menu->setFixedWidth(ApiIntegrationPage::kTabColumnWidth);
            outer->addWidget(menu, 0);
        } else {
            // The row of tabs gets its own scroll area, so tabs wider than a narrow window can be
            // scrolled sideways and do not force the page to grow.
            auto* strip = new QScrollArea;
            strip->setObjectName(QStringLiteral("pbxTabStrip"));
            strip->setFrameShape(QFrame::NoFrame);
            strip->setWidgetResizable(true);
            strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            strip->setFixedHeight(52);
            strip->viewport()->setAutoFillBackground(false);
            strip->setWidget(menu);
            outer->addWidget(strip, 0);
        }
        // Holds the current panel and stays in place while showTab swaps its content. It has to
        // exist before the listener below is registered, because the callback reaches showTab,
        // which uses it.
        panelSlot_ = new QVBoxLayout;
        panelSlot_->setContentsMargins(0, 0, 0, 0);
        outer->addLayout(panelSlot_, 1);
        // Nothing else in this constructor fills the menu or the panel; both come from the first
        // state delivered here. Registration is therefore the last step, after the layouts are
        // set.
        container_.listen(
            cloudPbxProvider, this,
            [this](const CloudPbxState& state) {
                // tab_ is empty before the first state, so that one is always drawn. Later states
                // with the same tab are skipped, which keeps the open panel and whatever the user
                // has done in it.
                if (!tab_ || *tab_ != state.connectedTab) {
                    showTab(state.connectedTab);
                }
            },
            true);
    }

private:
    void showTab(PbxConnectedTab tab) {
        // Recorded before anything is built, so a state with the same tab that arrives during the
        // rebuild does not start a second one.
        tab_ = tab;
        const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(this).apiIntegrationTexts();
        // takeAt hands over the layout item but not its widget, so the two are released
        // separately. The widgets go through deleteLater because the click that chose the tab may
        // still be running in one of them. The trailing stretch is an item without a widget and is
        // just deleted.
        while (QLayoutItem* item = menuLayout_->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->deleteLater();
            }
            delete item;
        }
        struct Entry {
            PbxConnectedTab tab;
            QString label;
            QString icon;
        };
        const Entry entries[] = {
            {PbxConnectedTab::audioLibrary, texts.pbx_tab_audio_library(),
             QStringLiteral("assets/svgs/music_note.svg")},
            {PbxConnectedTab::callRouting, texts.pbx_tab_call_routing(),
             QStringLiteral("assets/svgs/headphones_outline_icon.svg")},
            {PbxConnectedTab::apiDisconnected, texts.pbx_api_disconnected(),
             QStringLiteral("assets/svgs/link_strike_icon.svg")},
        };
        for (const Entry& entry : entries) {
            auto* item = new PbxTabMenuItem(entry.icon, entry.tab == tab);
            // The name ends in the tab's enum value, so reordering the enum changes the object
            // names.
            item->setObjectName(QStringLiteral("pbxTab%1").arg(int(entry.tab)));
            item->setText(entry.label);
            item->setAccessibleName(entry.label);
            // A copy for the lambda: the entries array is local and is gone by the time a click
            // arrives.
            const PbxConnectedTab chosen = entry.tab;
            QObject::connect(item, &QAbstractButton::clicked, this, [this, chosen] {
                // The click changes only the provider's state. Highlight and panel follow through
                // the listener, so they cannot disagree with the stored tab, and a click on the
                // current tab redraws nothing.
                container_.read(cloudPbxProvider).selectTab(chosen);
            });
            menuLayout_->addWidget(item);
        }
        menuLayout_->addStretch(1);
        // The old panel leaves the layout and is hidden at once, since deleteLater waits for the
        // event loop and both panels would otherwise show until then. On the first call there is
        // no panel to remove.
        if (panel_) {
            panelSlot_->removeWidget(panel_);
            panel_->hide();
            panel_->deleteLater();
        }
        switch (tab) {
        case PbxConnectedTab::audioLibrary:
            panel_ = new PbxTabPanel(new PbxAudioLibrary(container_, false));
            break;
        case PbxConnectedTab::callRouting:
            panel_ = new PbxTabPanel(new PbxCallRouting(container_, false));
            break;
        // This tab goes without the shared panel background: the platform card draws its own
        // frame, and the terms scroll beneath it in the remaining height.
        case PbxConnectedTab::apiDisconnected: {
            panel_ = new QWidget;
            panel_->setObjectName(QStringLiteral("pbxDisconnectTab"));
            auto* column = new QVBoxLayout(panel_);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(16);
            // A local copy lets the lambda capture the page pointer alone, without holding on to
            // this view.
            ApiIntegrationPage* page = page_;
            column->addWidget(new PbxPlatformCard(texts, [page] {
                QCoro::Task<void> opening = page->openDisconnect();
                Q_UNUSED(opening);
            }));
            column->addWidget(pbxScroll(new TermsAndConditionSection(Qt::transparent)), 1);
            break;
        }
        }
        panelSlot_->addWidget(panel_);
    }

    ProviderContainer& container_;
    ApiIntegrationPage* page_;
    bool desktop_;
    QBoxLayout* menuLayout_;
    QVBoxLayout* panelSlot_;
    // A QPointer turns null when the panel is destroyed, so the check in showTab never sees a
    // dangling pointer.
    QPointer<QWidget> panel_;
    std::optional<PbxConnectedTab> tab_;
};

ApiIntegrationPage::ApiIntegrationPage(ProviderContainer& container, bool embedded, QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded) {
    setObjectName(QStringLiteral("apiIntegrationPage"));
    body_ = new AsyncValueWidget;
    body_->setObjectName(QStringLiteral("pbxPageBody"));
    body_->setSkipLoadingOnRefresh(true);
    // Retry only invalidates the provider; the page is redrawn when the listener registered below
    // reports the new state.
    body_->setOnRetry([this] { container_.invalidate(wazoConfigProvider); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Embedded, the body fills the page directly and appBar_ stays null, which is why changeEvent
    // tests it before setting the title.
    if (embedded_) {
        outer->addWidget(body_);
    } else {
        auto* scaffold = new CommonScaffold(body_);
        appBar_ = new CommonAppBar(
            AppLocalizations::orEnglish(this).apiIntegrationTexts().pbx_page_title());
        scaffold->setAppBar(appBar_);
        scaffold->setBackgroundColor(
            ThemeController::themeOf(this).colorScheme.surfaceContainerLow());
        outer->addWidget(scaffold);
    }
    // Registered last, because showConnection relies on body_ being ready.
    container_.listen(
        wazoConfigProvider, this, [this] { showConnection(); }, true);
}

std::optional<bool> ApiIntegrationPage::shownConnected() const {
    // Both tests are needed: viewConnected_ starts as false, so reading it before a view exists
    // would report "not connected" when nothing is known yet.
    if (body_->shown() != AsyncValueWidget::Shown::data || !view_) {
        return std::nullopt;
    }
    return viewConnected_;
}

void ApiIntegrationPage::showConnection() {
    const AsyncValue<std::optional<WazoConfig>>& config =
        container_.read(wazoConfigProvider).state();
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    body_->setValue<std::optional<WazoConfig>>(
        config, [this, desktop](const std::optional<WazoConfig>& value) -> QWidget* {
            const bool connected = pbxConnected(value);
            // The view is rebuilt only when the connected flag or the window class changes.
            if (view_ && viewConnected_ == connected && viewDesktop_ == desktop) {
                // Handing back the same widget keeps its tab panel and scroll position when the
                // configuration reloads with the same outcome, for example when only the host or
                // the last error differs.
                return view_;
            }
            viewConnected_ = connected;
            viewDesktop_ = desktop;
            if (connected) {
                view_ = new PbxConnectedView(container_, this, desktop);
            } else {
                view_ = new PbxNotConnectedView(this);
            }
            return view_;
        });
    // While the body shows something other than data, the old view is forgotten. shownConnected
    // then reports none, and the next data builds a new view even if the connected flag is the
    // same as before.
    if (body_->shown() != AsyncValueWidget::Shown::data) {
        view_ = nullptr;
    }
}

// Finishes only when the task from the side sheet does; holding that task in a local keeps it in
// this coroutine's frame for the whole wait.
QCoro::Task<void> ApiIntegrationPage::openSetup() {
    QCoro::Task<void> shown = CloudPbxSetupSideSheet::show(this, container_);
    co_await shown;
}

QCoro::Task<void> ApiIntegrationPage::openDisconnect() {
    QCoro::Task<void> shown = PbxDisconnectSideSheet::show(this, container_);
    co_await shown;
}

QCoro::Task<void> ApiIntegrationPage::openDocs() {
    QCoro::Task<bool> opening = ExternalLinkUtil::openSafe(QString::fromLatin1(kDocsUrl));
    // The bool is dropped, so a caller learns that the attempt has ended but not whether it
    // succeeded.
    co_await opening;
}

void ApiIntegrationPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        if (appBar_) {
            appBar_->setTitle(
                AppLocalizations::orEnglish(this).apiIntegrationTexts().pbx_page_title());
        }
        // The views take their texts when they are built.
        if (view_) {
            // Clearing the pointer defeats the reuse check in showConnection, which would
            // otherwise return the view with the old texts. The selected tab survives the rebuild
            // because it is stored in cloudPbxProvider, not in the view.
            view_ = nullptr;
            showConnection();
        }
    }
    QWidget::changeEvent(event);
}

void ApiIntegrationPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizing within one window class leaves the view alone; only crossing between desktop and
    // non-desktop rebuilds it. Without a view there is nothing to lay out again, and the next data
    // picks the class itself.
    if (view_ && ScreenSizeUtil::isDesktopSize(this) != viewDesktop_) {
        showConnection();
    }
}
