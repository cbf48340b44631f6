/*
 * Shows the chosen chat model in a trigger and offers the models to pick from, in an anchored menu
 * at desktop size and in a sheet otherwise. One builder fills both; its rows close their holder
 * first and then hand the picked key and the listed providers to the caller's action. The free
 * functions decide which providers are listed and what a pick leads to, without touching a widget.
 * refresh() follows the provider state and rebuilds the trigger only when what it shows has
 * changed. A selection without a value stands for the assistant, whose name and picture come from
 * the bot behaviour.
 */
#include "features/ask/presentation/pages/ask_model_menu.h"

#include "common_widget/common_svg.h"
#include "common_widget/decor/elevation_shadow.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/dropdowns/anchored_dropdown_divider.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/loading/app_loading_text.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/offered/api_disconnect_side_sheet.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace ask {

namespace {

// Written as 0xAARRGGBB; the leading FF makes each colour opaque.
constexpr QRgb kBrand = 0xFF1D2AA6;
constexpr QRgb kBrandTint = 0xFFDFE2FF;
constexpr QRgb kGreyLight = 0xFF9E9E9E;

bool isDefaultAssistantPicture(const QString& path) {
    return path == QLatin1String(kDefaultAssistantIcon) ||
           path == QLatin1String(kDefaultAssistantAvatar);
}

// On a dark theme this is white at alpha 102 of 255, that is 40 percent, so the background shows
// through; on a light theme it is an opaque grey.
QColor greyFor(const QWidget* widget) {
    return ThemeController::themeOf(widget).isDark() ? QColor(255, 255, 255, 102)
                                                     : QColor::fromRgba(kGreyLight);
}

// The rounded, shadowed panel of the desktop menu.
class MenuPanel : public QWidget {
public:
    explicit MenuPanel(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("askModelMenu"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The card is smaller than the widget, because the shadow can only be painted inside the
        // widget's own rectangle. It gets 4 pixels at the sides, 2 above and 6 below; the margins
        // in buildMenuPanel() build on these numbers.
        const QRectF card = QRectF(rect()).adjusted(4, 2, -4, -6);
        paintElevationShadow(painter, card, 10, 4, 2, 10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
        painter.drawRoundedRect(card, 10, 10);
    }
};

} // namespace

// Says what a pick leads to and leaves the doing to the caller. In "individual" mode the key of a
// listed but unconnected provider asks for the connect sheet; otherwise the pick is committed.
ModelSelectionResult resolveModelSelection(const std::optional<QString>& llmConfigMode,
                                           const QList<AiProvider>& listed, const QString& key) {
    if (llmConfigMode == QLatin1String("individual")) {
        for (const AiProvider& provider : listed) {
            if (provider.provider == key && !provider.isConnected()) {
                return OpenConnectSheetResult{provider};
            }
        }
    }
    // The assistant is committed as no value, the same form in which refresh() recognises it.
    if (key == QLatin1String(kAiAssistantKey)) {
        return CommitSelectionResult{std::nullopt};
    }
    // Reached for a connected provider, for a key that is not in the list and, outside
    // "individual" mode, for any key but the assistant's.
    return CommitSelectionResult{key};
}

QList<AiProvider> listedModelProviders(const QString& llmConfigMode,
                                       const QList<AiProvider>& providers) {
    // In "individual" mode unconnected providers stay in the list, since picking one is the way to
    // its connect sheet. In the other modes only connected ones are left, in their given order.
    if (llmConfigMode == QLatin1String("individual")) {
        return providers;
    }
    QList<AiProvider> connected;
    for (const AiProvider& provider : providers) {
        if (provider.isConnected()) {
            connected.append(provider);
        }
    }
    return connected;
}

// Only an address that starts with "http" and ends in ".svg" is used. A missing avatar, a .png or
// an address with a query after ".svg" gives the default icon. The comparison is case-sensitive.
QString resolveMenuIcon(const std::optional<QString>& avatarUrl) {
    if (avatarUrl && avatarUrl->startsWith(QLatin1String("http")) &&
        avatarUrl->endsWith(QLatin1String(".svg"))) {
        return *avatarUrl;
    }
    return QString::fromLatin1(kDefaultAssistantIcon);
}

// ---- model icon ----

AskModelIcon::Kind AskModelIcon::kindOf(const QString& path) {
    // Tested first, so that the default pictures get their tinted circle whatever their path looks
    // like.
    if (isDefaultAssistantPicture(path)) {
        return Kind::tintedDefault;
    }
    if (path.startsWith(QLatin1String("http"))) {
        // The prefix covers https as well. Only the ending tells a vector picture from a bitmap,
        // so an address without a file ending counts as a bitmap.
        return path.endsWith(QLatin1String(".svg")) ? Kind::networkSvg : Kind::networkImage;
    }
    return Kind::localSvg;
}

AskModelIcon::AskModelIcon(ProviderContainer& container, const QString& path, qreal size,
                           QWidget* parent)
    : QWidget(parent), path_(path), size_(size), kind_(kindOf(path)) {
    setObjectName(QStringLiteral("askModelIcon"));
    const int side = qRound(size);
    setFixedSize(side, side);
    QWidget* picture = nullptr;
    switch (kind_) {
    case Kind::tintedDefault: {
        // The glyph is smaller than the circle that paintEvent() draws behind it: at size 30 it is
        // 17.4 wide and starts 6.3 from each edge.
        const qreal inner = size * 0.58;
        picture = new CommonSvg(path, inner, inner, QColor::fromRgba(kBrand), this);
        picture->setGeometry(QRectF((size - inner) / 2, (size - inner) / 2, inner, inner).toRect());
        break;
    }
    case Kind::networkSvg:
    case Kind::networkImage: {
        auto* image = new CommonCachedImage(container, path, this);
        image->setWidth(size);
        image->setHeight(size);
        image->setFit(CommonSvgFit::cover);
        // A radius of half the side turns the square picture into a circle.
        image->setBorderRadius(CornerRadii::all(size / 2.0));
        image->setGeometry(0, 0, side, side);
        picture = image;
        break;
    }
    case Kind::localSvg: {
        // No circle is painted for this kind, so the picture may fill more of the box: 24.6 of 30,
        // with 2.7 left on each side.
        const qreal inner = size * 0.82;
        picture = new CommonSvg(path, inner, inner, QColor(), this);
        picture->setGeometry(QRectF((size - inner) / 2, (size - inner) / 2, inner, inner).toRect());
        break;
    }
    }
    // Each kind above sets the picture. A new kind without its own case would arrive here with a
    // null pointer.
    picture->setObjectName(QStringLiteral("askModelIconPicture"));
}

void AskModelIcon::paintEvent(QPaintEvent*) {
    // Only the default picture needs the circle. A parent paints before its children, so the glyph
    // ends up on top of it.
    if (kind_ != Kind::tintedDefault) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBrandTint));
    painter.drawEllipse(QRectF(0, 0, size_, size_));
}

// ---- tap box ----

ModelMenuTapBox::ModelMenuTapBox(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    // Without an action the box keeps the cursor of the widget around it.
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
    }
}

// With an action the press stays accepted and does not reach the row, so a tap on the settings
// icon does not pick the model as well.
void ModelMenuTapBox::mousePressEvent(QMouseEvent* event) {
    // Without an action the box is only shown: the press goes on to the row.
    if (!onTap_) {
        event->ignore();
    }
}

void ModelMenuTapBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!onTap_) {
        event->ignore();
        return;
    }
    // The box still gets the release when the pointer was dragged away with the button held; such
    // a release does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The tap may close the menu holding this box: it runs from its own copy.
        const std::function<void()> onTap = onTap_;
        onTap();
    }
}

// ---- menu row ----

ModelMenuRow::ModelMenuRow(ProviderContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("askModelRow"));
    // The label is painted elided: screen readers get the whole of it.
    setAccessibleName(inputs_.label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    // A ready-made leading widget is adopted by the row, and iconPath and iconTint are then not
    // used.
    if (inputs_.leading) {
        leading_ = inputs_.leading;
        leading_->setParent(this);
    } else {
        leading_ =
            new CommonSvg(inputs_.iconPath, 20, 20, inputs_.iconTint.value_or(QColor()), this);
    }
    row->addWidget(leading_, 0, Qt::AlignVCenter);
    // The loading text takes the place of the name, and textColor does not apply to it.
    if (inputs_.loading) {
        auto* loading = new AppLoadingText(inputs_.label, 14, 500, 1400, this);
        row->addWidget(loading, 1);
    } else {
        // Fills the row and is cut with an ellipsis to what is left of it.
        auto* label = new ElidedLabel(inputs_.label, this);
        label->setFullTextTooltip(false);
        label->setObjectName(QStringLiteral("askModelRowLabel"));
        const QColor text =
            inputs_.textColor.value_or(ThemeController::themeOf(this).colorScheme.onSurface);
        // The colour is written with its alpha, as the grey of unconnected providers is
        // translucent on a dark theme: white at alpha 102 becomes "#66ffffff".
        label->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 500;")
                                 .arg(text.name(QColor::HexArgb)));
        row->addWidget(label, 1);
    }
    // An empty icon path leaves the row without the trailing box.
    if (!inputs_.trailingIcon.isEmpty()) {
        auto* trailing = new ModelMenuTapBox(inputs_.onTrailingTap, this);
        trailing->setObjectName(QStringLiteral("askModelRowSettings"));
        trailing->setAccessibleName(AppLocalizations::orEnglish(this).open_settings());
        trailing->setFixedSize(24, 24);
        auto* icon = new CommonSvg(inputs_.trailingIcon, 18, 18, QColor(), trailing);
        icon->setUseThemeColor(true);
        // Centres the icon: (24 - 18) / 2 = 3.
        icon->move(3, 3);
        trailing_ = trailing;
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    Q_UNUSED(container);
}

void ModelMenuRow::tap() {
    // Closing the menu can take this row with it: the action runs from its own copy.
    const std::function<void()> onTap = inputs_.onTap;
    if (onTap) {
        onTap();
    }
}

void ModelMenuRow::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the row picks nothing. Releases over a trailing box with an action do not
    // arrive here, because that box accepts them.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
}

void ModelMenuRow::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void ModelMenuRow::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void ModelMenuRow::paintEvent(QPaintEvent*) {
    if (!hovered_) {
        return;
    }
    QPainter painter(this);
    QColor wash = ThemeController::themeOf(this).colorScheme.onSurface;
    wash.setAlphaF(0.06);
    // Painted by the row itself, so the wash lies under the icon and the label.
    painter.fillRect(rect(), wash);
}

// ---- dropdown ----

AskModelDropdown::AskModelDropdown(ProviderContainer& container, SelectAction onSelected,
                                   QWidget* parent)
    : QWidget(parent), container_(container), onSelected_(std::move(onSelected)) {
    setObjectName(QStringLiteral("askModelDropdown"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    dropdown_ = new AnchoredDropdown(this);
    dropdown_->setMenuWidth(AnchoredDropdownWidth::fixed(kMenuWidth));
    dropdown_->setOffset(QPointF(0, 4));
    dropdown_->setMenuBuilder(
        [this](std::function<void()> close) { return buildMenuPanel(close); });
    row->addWidget(dropdown_);
    // The trigger and the menu depend on four states: the providers, the selection, the bot
    // behaviour and the key mode. Any change leads to the same refresh(), which reads them all
    // anew.
    container_.listen(aiProvidersProvider, this, [this] { refresh(); });
    container_.listen(selectedAiProviderIdProvider, this, [this] { refresh(); });
    container_.listen(botBehaviorProvider, this, [this] { refresh(); });
    container_.listen(aiKeyModeProvider, this, [this] { refresh(); });
    // The first call builds the trigger; until then the dropdown has none.
    refresh();
}

// Read from the container on every call, so the menu is built from the current mode and
// connections.
QList<AiProvider> AskModelDropdown::listedProviders() const {
    return listedModelProviders(container_.read(aiKeyModeProvider),
                                container_.read(aiProvidersProvider).state());
}

QString AskModelDropdown::label() const {
    return triggerLabel_;
}

bool AskModelDropdown::showsLoading() const {
    return triggerLoading_;
}

bool AskModelDropdown::isMenuOpen() const {
    // The guarded sheet_ pointer turns null when the sheet's content is deleted, so nothing has to
    // reset it when the sheet closes.
    return dropdown_->isOpen() || sheet_;
}

int AskModelDropdown::triggerWidth() const {
    const double share =
        ScreenSizeUtil::isDesktopSize(this) ? kDesktopWidthShare : kMobileWidthShare;
    // The cast cuts off the fraction, so the width never exceeds the share.
    return int(ScreenSizeUtil::getScreenWidth(this) * share);
}

QSize AskModelDropdown::sizeHint() const {
    return QSize(triggerWidth(), 40);
}

// Works out icon, label and loading state into locals first and compares them with the shown ones.
// The defaults set here remain when the assistant has no name or picture, or when the selected
// provider is not in the list.
void AskModelDropdown::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AsyncValue<std::optional<BotBehavior>>& behavior = container_.read(botBehaviorProvider);
    // Loading counts only while there is no value at all. A reload that still has the former value
    // goes on showing the former name.
    const bool behaviorLoading = behavior.isLoading() && !behavior.hasValue();
    const std::optional<QString>& selected = container_.read(selectedAiProviderIdProvider).state();
    QString icon = QString::fromLatin1(kDefaultAssistantIcon);
    QString label = QStringLiteral("Velmora AI");
    bool loading = false;
    if (!selected) {
        if (behavior.hasValue() && behavior.value()) {
            const BotBehavior& bot = *behavior.value();
            if (bot.name && !bot.name->isEmpty()) {
                label = *bot.name;
            }
            // Any non-empty address is taken here and AskModelIcon sorts out its kind. The menu
            // row goes through resolveMenuIcon() instead, so a .png avatar shows in the trigger
            // while the menu has the default icon.
            if (bot.profile && !bot.profile->url.isEmpty()) {
                icon = bot.profile->url;
            }
        }
        loading = behaviorLoading;
    } else {
        for (const AiProvider& provider : container_.read(aiProvidersProvider).state()) {
            if (provider.provider == *selected) {
                label = AiProviderLabels::localizedName(texts, provider.provider);
                icon = AiProvider::svgIconForProvider(provider.provider);
                break;
            }
        }
    }
    // Compared before the fields are overwritten. A null trigger_ forces a build, on the first run
    // and after changeEvent() has cleared it.
    const bool changed =
        !trigger_ || icon != triggerIcon_ || label != triggerLabel_ || loading != triggerLoading_;
    // Stored before buildTrigger(), which reads these fields and takes no arguments.
    triggerIcon_ = icon;
    triggerLabel_ = label;
    triggerLoading_ = loading;
    if (changed) {
        trigger_ = buildTrigger();
        dropdown_->setTrigger(trigger_);
    }
    refreshWidth();
    // The rows of an open menu were made from the former state. Closing and opening it again runs
    // the menu builder with the current one.
    if (menuPanel_ && dropdown_->isOpen()) {
        dropdown_->close();
        dropdown_->open();
    }
}

QWidget* AskModelDropdown::buildTrigger() {
    // The tap handler holds a guarded pointer, so it does nothing once the dropdown is gone.
    const QPointer<AskModelDropdown> self(this);
    auto* box = new ModelMenuTapBox([self] {
        if (self) {
            self->openMenu();
        }
    });
    box->setObjectName(QStringLiteral("askModelTrigger"));
    // Named by what it does; the model it shows is its description.
    box->setAccessibleName(AppLocalizations::orEnglish(this).askTexts().ask_select_model());
    box->setAccessibleDescription(triggerLabel_);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    row->addWidget(new AskModelIcon(container_, triggerIcon_, 30, box), 0, Qt::AlignVCenter);
    const QColor text = ThemeController::themeOf(this).colorScheme.onSurface;
    if (triggerLoading_) {
        row->addWidget(
            new AppLoadingText(AppLocalizations::orEnglish(this).askTexts().ask_loading(), 16, 600,
                               1400, box),
            1);
    } else {
        auto* label = new QLabel(box);
        label->setObjectName(QStringLiteral("askModelTriggerLabel"));
        label->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600;")
                                 .arg(text.name(QColor::HexArgb)));
        label->setText(triggerLabel_);
        label->setMinimumWidth(10);
        // With the Ignored policy a long model name does not push the trigger wider than the share
        // of the screen it is given; the label takes what the icon and chevron leave.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label, 1);
    }
    auto* chevron =
        new CommonSvg(QStringLiteral("assets/svgs/chevron_down_icon.svg"), 16, 16, QColor(), box);
    chevron->setUseThemeColor(true);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    return box;
}

// Makes the rows for the menu and the sheet alike; they differ only in the close function passed
// in. The widgets come without a parent, and the caller's layout adopts them.
QList<QWidget*> AskModelDropdown::buildMenuItems(const std::function<void()>& close) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool individual = container_.read(aiKeyModeProvider) == QLatin1String("individual");
    // The actions below keep their own copy of this list, so a pick is reported together with the
    // providers the user saw, even if the state has changed since.
    const QList<AiProvider> listed = listedProviders();
    const QPointer<AskModelDropdown> self(this);
    QList<QWidget*> items;
    for (const AiProvider& provider : listed) {
        ModelMenuRow::Inputs inputs;
        inputs.iconPath = AiProvider::svgIconForProvider(provider.provider);
        inputs.label = AiProviderLabels::localizedName(texts, provider.provider);
        // Unconnected providers are listed only in "individual" mode, so grey rows appear only
        // there.
        if (!provider.isConnected()) {
            inputs.textColor = greyFor(this);
            inputs.iconTint = greyFor(this);
        }
        // The settings icon is for a user's own connection, so it needs both "individual" mode and
        // a connected provider.
        if (individual && provider.isConnected()) {
            inputs.trailingIcon = QStringLiteral("assets/svgs/configuration_icon.svg");
            // The provider is captured by value, since the loop variable is gone by the time of
            // the tap. The menu closes before the side sheet opens.
            inputs.onTrailingTap = [self, close, provider] {
                close();
                if (self) {
                    QCoro::Task<bool> shown =
                        ApiDisconnectSideSheet::show(self, self->container_, provider, true);
                }
            };
        }
        const QString key = provider.provider;
        // close() may delete the row. The captures used after it stay valid because
        // ModelMenuRow::tap() runs a copy of this function.
        inputs.onTap = [self, close, key, listed] {
            close();
            if (self && self->onSelected_) {
                self->onSelected_(key, listed);
            }
        };
        auto* row = new ModelMenuRow(container_, std::move(inputs));
        row->setObjectName(QStringLiteral("askModelRow:") + provider.provider);
        items.append(row);
    }
    const AsyncValue<std::optional<BotBehavior>>& behavior = container_.read(botBehaviorProvider);
    ModelMenuRow::Inputs assistant;
    // The same rule as in refresh(), so the trigger and this row show loading together.
    assistant.loading = behavior.isLoading() && !behavior.hasValue();
    std::optional<QString> avatar;
    assistant.label = QStringLiteral("Velmora AI");
    if (assistant.loading) {
        assistant.label = texts.askTexts().ask_loading();
    } else if (behavior.hasValue() && behavior.value()) {
        if (behavior.value()->name && !behavior.value()->name->isEmpty()) {
            assistant.label = *behavior.value()->name;
        }
        if (behavior.value()->profile) {
            avatar = behavior.value()->profile->url;
        }
    }
    // Passed in as a ready-made widget, since the avatar may be a network picture, which the row's
    // own local icon does not handle. The avatar is still unset while loading, which gives the
    // default icon.
    assistant.leading = new AskModelIcon(container_, resolveMenuIcon(avatar), 24);
    assistant.onTap = [self, close, listed] {
        close();
        if (self && self->onSelected_) {
            // Reports the assistant's key like any provider's; resolveModelSelection() turns it
            // into "no value".
            self->onSelected_(QString::fromLatin1(kAiAssistantKey), listed);
        }
    };
    auto* row = new ModelMenuRow(container_, std::move(assistant));
    row->setObjectName(QStringLiteral("askModelRow:") + QString::fromLatin1(kAiAssistantKey));
    items.append(row);
    // The result holds dividers as well as rows, which is why menuRows() searches by type.
    return AnchoredDropdownDivider::interleave(items);
}

QWidget* AskModelDropdown::buildMenuPanel(const std::function<void()>& close) {
    auto* panel = new MenuPanel;
    auto* column = new QVBoxLayout(panel);
    // Measured from the widget, not from the card. At the sides 4 is the card's own inset, so the
    // rows reach its edge; above and below, 8 - 2 and 12 - 6 each leave 6 pixels of padding inside
    // the card.
    column->setContentsMargins(4, 8, 4, 12);
    column->setSpacing(0);
    for (QWidget* item : buildMenuItems(close)) {
        column->addWidget(item);
    }
    menuPanel_ = panel;
    return panel;
}

void AskModelDropdown::openMenu() {
    // The size is checked at each tap, so a window that has been resized gets the fitting form the
    // next time.
    if (ScreenSizeUtil::isDesktopSize(this)) {
        dropdown_->toggle();
        return;
    }
    openSheet();
}

void AskModelDropdown::openSheet() {
    // One sheet at a time: a further tap on the trigger is ignored while the content of the last
    // sheet still exists.
    if (sheet_) {
        return;
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("askModelSheet"));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 8, 0, 8);
    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(0);
    const QPointer<QWidget> sheet(content);
    // Pops only while this sheet's content exists. A late call would otherwise take away whatever
    // route is on top by then.
    const auto close = [sheet] {
        if (sheet) {
            if (Navigator* navigator = Navigator::of(sheet)) {
                navigator->pop();
            }
        }
    };
    for (QWidget* item : buildMenuItems(close)) {
        column->addWidget(item);
    }
    // Keeps a few rows together at the top instead of spreading them over the sheet's height.
    column->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
    sheet_ = content;
    AdaptiveSheetOptions options;
    options.mobileHeightFactor = 0.5;
    QCoro::Task<QVariant> shown = AppSideSheet::adaptive(this, content, options);
}

// Looks in the sheet first, then in the open menu; with neither there are no rows.
QList<ModelMenuRow*> AskModelDropdown::menuRows() const {
    QWidget* holder =
        sheet_ ? sheet_.data() : (dropdown_->isOpen() ? dropdown_->menuBox() : nullptr);
    if (!holder) {
        return {};
    }
    QList<ModelMenuRow*> rows = holder->findChildren<ModelMenuRow*>();
    // findChildren() follows the object tree and not the screen, so the rows are sorted by their
    // vertical position in the window.
    std::sort(rows.begin(), rows.end(), [](ModelMenuRow* a, ModelMenuRow* b) {
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
    return rows;
}

void AskModelDropdown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

void AskModelDropdown::refreshWidth() {
    const int width = triggerWidth();
    // A width of 0 is skipped, so the former width stays. An unchanged width is skipped too, which
    // spares a layout pass on each refresh().
    if (width > 0 && width != this->width()) {
        setFixedWidth(width);
    }
}

void AskModelDropdown::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The width is derived from the window, which may differ from the one known at construction,
    // so it is worked out again when the widget is shown.
    refreshWidth();
}

void AskModelDropdown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        // Colours and accessible texts are fixed when the trigger is built, and refresh() does not
        // compare them. Clearing the pointer makes it rebuild even though icon, label and loading
        // state are the same.
        trigger_ = nullptr;
        refresh();
    }
    QWidget::changeEvent(event);
}

} // namespace ask
