/*
 * Shows one card per voice service, with a key field and button or with a link switch, and keeps
 * the cards in step with the shared providers. A press goes to the voice providers notifier, and
 * its effect comes back through the listeners set up in the constructor: a new state rebuilds the
 * cards, the mark of the provider under test updates the buttons, and a saved key closes the
 * sheet. Cards are recorded under their provider key and replaced on each rebuild, so handlers
 * look them up by key and do not hold on to their widgets.
 */
#include "features/voice_ai_integration/presentation/widgets/voice_provider_connect_side_sheet.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "features/voice_ai_integration/presentation/voice_ai_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/voice_ai_integration_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Colours of the link mark for a service that is set up and one that is not, written as alpha,
// red, green, blue; both are fully opaque.
constexpr QRgb kVoiceLinkedColor = 0xFF1D2AA6;
constexpr QRgb kVoiceUnlinkedColor = 0xFF9E9E9E;

// A full-width card on the surface colour with a light shadow.
class VoiceCardShell : public QWidget {
public:
    VoiceCardShell() {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 1);
        shadow->setColor(QColor(0, 0, 0, 30));
        // The widget takes ownership of the effect. The shadow is black at alpha 30 of 255, about
        // 12 percent.
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is looked up at each paint, so a repaint after a theme change picks up the
        // new surface without rebuilding the card.
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }
};

// The theme comes from a separate context widget because the new label has no parent until a
// layout takes it.
QLabel* voiceSheetLabel(const QString& text, const AppTextStyle& style, const QWidget* context) {
    auto* label = new QLabel(text);
    label->setFont(AppTheme::font(ThemeController::themeOf(context), style));
    return label;
}

} // namespace

VoiceProviderConnectSideSheet::VoiceProviderConnectSideSheet(ProviderContainer& container,
                                                             QWidget* parent)
    : QWidget(parent), container_(container) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so the cards fill the sheet and only the
    // height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 40, 16, 40);
    column->setSpacing(16);
    auto* close = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 24,
                                                  24, theme.colorScheme.onSurface),
                                    [this] {
                                        if (Navigator* navigator = Navigator::of(this)) {
                                            navigator->pop();
                                        }
                                    });
    close->setObjectName(QStringLiteral("voiceConnectClose"));
    close->setCursor(Qt::PointingHandCursor);
    close_ = close;
    column->addWidget(close, 0, Qt::AlignRight);
    // rebuildCards() adds its cards to this layout, so it has to exist before the listeners below
    // are registered.
    cardsLayout_ = new QVBoxLayout;
    cardsLayout_->setSpacing(16);
    column->addLayout(cardsLayout_);
    // Takes up the spare height, which keeps a short list of cards at the top.
    column->addStretch();
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    container_.listen(
        voiceKeySavedProvider, this,
        [this](bool saved) {
            if (!saved) {
                return;
            }
            // The flag outlives this sheet, so it is lowered before closing and a later sheet does
            // not find an old signal. Lowering it reports false to this listener, which the check
            // above ignores.
            container_.read(voiceKeySavedProvider).set(false);
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        },
        true);
    container_.listen(
        voiceProvidersProvider, this,
        [this](const VoiceProvidersState& state) {
            // This runs for each change of the state, including one that only touches the loading
            // mark, so cards can be rebuilt while the user is typing.
            providers_ = state.providers;
            rebuildCards();
        },
        true);
    container_.listen(
        voiceLoadingProviderIdProvider, this,
        [this](const std::optional<QString>& key) {
            // Only the buttons and marks are refreshed here; the cards and their text stay as they
            // are.
            busy_ = key;
            refreshCards();
        },
        true);
}

// Opens a right-hand sheet at 35 percent of the screen width on desktop, so 1400 gives 490, and a
// modal sheet elsewhere. The result is ignored because a saved key reaches other widgets through
// the providers' state. The sheet keeps using the container, which must outlive it.
QCoro::Task<void> VoiceProviderConnectSideSheet::show(QWidget* context,
                                                      ProviderContainer& container) {
    if (ScreenSizeUtil::isDesktopSize(context)) {
        QCoro::Task<QVariant> shown =
            AppSideSheet::right(context, new VoiceProviderConnectSideSheet(container),
                                ScreenSizeUtil::getScreenWidth(context) * 0.35,
                                RightSheetOptions{.sheetBorderRadius = 5});
        co_await shown;
        co_return;
    }
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        context, [&container](QWidget*) { return new VoiceProviderConnectSideSheet(container); },
        ModalSheetOptions{.backgroundColor = QColor(Qt::transparent), .isScrollControlled = true});
    co_await shown;
}

// Creates a new field on each call, filled with the entry's key or left empty when there is none.
// Text typed earlier is put back by rebuildCards(), not here.
CommonTextField* VoiceProviderConnectSideSheet::controllerFor(const VoiceProvider& provider) {
    auto* field = new CommonTextField;
    field->setText(provider.apiKey.value_or(QString()));
    return field;
}

void VoiceProviderConnectSideSheet::rebuildCards() {
    // Typed keys survive a new list: each provider keeps its field.
    QHash<QString, QString> typed;
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it) {
        if (it->field) {
            typed.insert(it.key(), it->field->text());
        }
        // Deletion is put off because a rebuild can be set off by a tap inside one of these cards,
        // whose handler is then still running. Hiding the card first keeps it from showing beside
        // its replacement until it is deleted.
        it->shell->hide();
        it->shell->deleteLater();
    }
    cards_.clear();
    for (const VoiceProvider& provider : std::as_const(providers_)) {
        QWidget* card = provider.connectMode == VoiceConnectMode::apiKey
                            ? buildApiKeyCard(provider)
                            : buildToggleCard(provider);
        cardsLayout_->addWidget(card);
        // What the field held wins over the key in the new list, so "abc" stays "abc". The test is
        // for the entry and not for its text, so a field the user emptied stays empty too. Toggle
        // cards have no field and are skipped.
        if (typed.contains(provider.provider) && cards_[provider.provider].field) {
            cards_[provider.provider].field->setText(typed.value(provider.provider));
        }
    }
    // Comes after the texts are restored, because whether a button can be pressed depends on the
    // final text of its field.
    refreshCards();
}

// Builds the card for a service connected by a key. The handlers capture the provider key by
// value, since the entry passed in belongs to a list that the next state replaces.
QWidget* VoiceProviderConnectSideSheet::buildApiKeyCard(const VoiceProvider& provider) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    Card card;
    card.shell = new VoiceCardShell;
    card.shell->setObjectName(QStringLiteral("voiceKeyCard_") + provider.provider);
    auto* column = new QVBoxLayout(card.shell);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new CommonSvg(provider.icon, 32, 32));
    head->addWidget(voiceSheetLabel(provider.name, AppTextStyle{16, 600, 1.2}, this), 1);
    auto* refresh = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/refresh_icon.svg"),
                                                    20, 20, theme.colorScheme.onSurface),
                                      [this, key = provider.provider] {
                                          if (CommonTextField* field = keyField(key)) {
                                              field->setText(QString());
                                              // Called directly so that the button loses its
                                              // handler at once, whether or not setText() reports
                                              // a change. Clearing touches only the field; the
                                              // stored key stays.
                                              updateActionButton(key);
                                          }
                                      });
    refresh->setToolTip(AppLocalizations::orEnglish(this).voiceAiIntegrationTexts().refresh());
    refresh->setCursor(Qt::PointingHandCursor);
    card.refresh = refresh;
    head->addWidget(refresh);
    column->addLayout(head);
    column->addWidget(voiceSheetLabel(QStringLiteral("API Key"), AppTextStyle{14, 500, 1.2}, this));
    card.field = controllerFor(provider);
    card.field->setMaxLines(1);
    card.field->setObscureText(true);
    card.field->setHintText(QString::fromLatin1(exampleKeyHint));
    card.field->setBorderRadius(5);
    card.field->setFocusedBorderColor(brandAccent(this));
    connect(card.field, &CommonTextField::changed, this,
            [this, key = provider.provider](const QString&) { updateActionButton(key); });
    column->addWidget(card.field);
    card.button =
        new CommonButton(provider.isSetup ? AppLocalizations::orEnglish(this).update()
                                          : AppLocalizations::orEnglish(this).ai_test_key());
    card.button->setButtonWidth(96);
    card.button->setButtonHeight(40);
    column->addWidget(card.button, 0, Qt::AlignRight);
    // The record is copied into the map, so every widget pointer must be set before this line.
    // Provider keys have to be unique, since a second entry with the same key would replace this
    // record.
    cards_.insert(provider.provider, card);
    return card.shell;
}

// Builds the card for a service that is switched on and off. Its record has neither field nor
// button, which is how the other methods tell it from a key card.
QWidget* VoiceProviderConnectSideSheet::buildToggleCard(const VoiceProvider& provider) {
    Card card;
    card.shell = new VoiceCardShell;
    card.shell->setObjectName(QStringLiteral("voiceToggleCard_") + provider.provider);
    auto* row = new QHBoxLayout(card.shell);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    row->addWidget(new CommonSvg(provider.icon, 32, 32));
    row->addWidget(voiceSheetLabel(provider.name, AppTextStyle{16, 600, 1.2}, this), 1);
    // Created without an icon; refreshCards() picks icon and colour from isSetup once the card is
    // recorded.
    card.mark = new CommonSvg(QString(), 22, 22);
    auto* toggle = new CommonInkWell(
        card.mark, [this] { container_.read(voiceProvidersProvider).toggleVelmoraTts(); });
    toggle->setObjectName(QStringLiteral("voiceToggle_") + provider.provider);
    toggle->setCursor(Qt::PointingHandCursor);
    row->addWidget(toggle);
    cards_.insert(provider.provider, card);
    return card.shell;
}

// Brings marks and buttons in line with providers_ and busy_ without creating cards. A key without
// a card yields an empty record, so both checks below pass over it.
void VoiceProviderConnectSideSheet::refreshCards() {
    for (const VoiceProvider& provider : std::as_const(providers_)) {
        const Card card = cards_.value(provider.provider);
        if (card.mark) {
            card.mark->setIconPath(provider.isSetup
                                       ? QStringLiteral("assets/svgs/already_link_icon.svg")
                                       : QStringLiteral("assets/svgs/link_strike_icon.svg"));
            card.mark->setColor(
                QColor::fromRgba(provider.isSetup ? kVoiceLinkedColor : kVoiceUnlinkedColor));
        }
        if (card.button) {
            updateActionButton(provider.provider);
        }
    }
}

// Decides whether the button of one key card can be pressed. It runs after typing, clearing, a
// rebuild and a change of the provider under test, and does nothing for a toggle card or an
// unknown key.
void VoiceProviderConnectSideSheet::updateActionButton(const QString& provider) {
    const Card card = cards_.value(provider);
    if (!card.button) {
        return;
    }
    // With busy_ holding "a", card "a" shows loading and has no handler, while card "b" stays
    // usable if its field has text. With no test running, busy_ equals no key.
    const bool busy = busy_ == provider;
    const QString key = card.field->text().trimmed();
    card.button->setIsLoading(busy);
    // The text is trimmed first, so a field with only spaces counts as empty and leaves the button
    // without a handler.
    if (key.isEmpty() || busy) {
        card.button->clearOnPressed();
        return;
    }
    setOnPressedTask(*card.button, [this, provider]() -> QCoro::Task<void> {
        // Card and text are read at the moment of the press, so the key sent is the one now in the
        // field even if the cards were rebuilt since.
        const Card current = cards_.value(provider);
        if (!current.field) {
            co_return;
        }
        QCoro::Task<void> testing =
            container_.read(voiceProvidersProvider)
                .testAndSaveApiKey(provider, current.field->text().trimmed());
        // Nothing may use the captures after this wait: they live in the lambda and not in the
        // coroutine, and a rebuild during the test can delete the button that holds it.
        co_await testing;
    });
}

// Null for an unknown key or a toggle card, as with the button lookups below. The pointer is good
// only until the next rebuild, so it should be fetched again and not stored.
CommonTextField* VoiceProviderConnectSideSheet::keyField(const QString& provider) const {
    return cards_.value(provider).field;
}

CommonButton* VoiceProviderConnectSideSheet::actionButton(const QString& provider) const {
    return cards_.value(provider).button;
}

QWidget* VoiceProviderConnectSideSheet::refreshButton(const QString& provider) const {
    return cards_.value(provider).refresh;
}

// The reverse of the lookups above: set for toggle cards and null for key cards.
CommonSvg* VoiceProviderConnectSideSheet::linkMark(const QString& provider) const {
    return cards_.value(provider).mark;
}

void VoiceProviderConnectSideSheet::paintEvent(QPaintEvent*) {
    // The bottom sheet around it is transparent: the surface with rounded top corners.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    QPainterPath path;
    path.addRoundedRect(area, 20, 20);
    // Squares off the lower corners: at a height of 600 this rectangle covers 20 to 600 and leaves
    // only the top corners round. The two shapes overlap, and the path's default odd-even rule
    // would leave that overlap unpainted, so simplified() merges them before the fill.
    path.addRect(area.adjusted(0, 20, 0, 0));
    painter.fillPath(path.simplified(), ThemeController::themeOf(this).colorScheme.surface);
}

void VoiceProviderConnectSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Captions and tooltips are set only while a card is built, so a new language needs new
        // cards. Typed keys are carried over, and the button under test gets its loading mark
        // back.
        rebuildCards();
    }
    QWidget::changeEvent(event);
}
