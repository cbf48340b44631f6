/*
 * Shows the number of selected messages with buttons that act on them, or a progress indicator
 * while work is running. The constructor builds the widgets, icons and click handlers once. After
 * that, apply() derives texts, visibility, enabled state and opacity from config_, and it runs on
 * construction, on setConfig and on a language change. Clicks read config_ at that moment, so a
 * new config needs no new connections.
 */
#include "features/conversation/presentation/chat/widgets/message_selection_action_bar.h"

#include "common_widget/app_loading_indicator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

MessageSelectionActionBar::MessageSelectionActionBar(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), count_(new QLabel(this)),
      delete_(new QPushButton(this)), copy_(new QPushButton(this)), forward_(new QPushButton(this)),
      close_(new QPushButton(this)), busy_(new AppLoadingIndicator(18, 2, QColor(), this)) {
    setObjectName(QStringLiteral("messageSelectionBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    // A plain QWidget subclass does not paint a style sheet background without this attribute. The
    // selector by object name keeps the border off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#messageSelectionBar { background: palette(base); "
                                 "border-top: 1px solid %1; }")
                      .arg(appColors(this).divider.name()));
    applyTextStyle(count_, appTextTheme(count_).bodyCompact);
    count_->setStyleSheet(QStringLiteral("color: %1;").arg(appColors(this).accent.name()));
    layout->addWidget(count_);
    layout->addStretch();
    const QColor danger(0xEF, 0x44, 0x44);
    const QColor variant = palette().color(QPalette::PlaceholderText);
    // Each entry names its callback by pointer to member, so one loop can build all three buttons
    // without binding to the callbacks of the first config.
    const struct {
        QPushButton* button;
        const char* icon;
        QColor color;
        std::function<void()> Config::*action;
    } actions[] = {
        {delete_, "trash_icon", danger, &Config::onDelete},
        {copy_, "copy_icon", variant, &Config::onCopy},
        {forward_, "forward_icon", variant, &Config::onForward},
    };
    for (const auto& entry : actions) {
        entry.button->setFlat(true);
        entry.button->setProperty("variant", QStringLiteral("text"));
        entry.button->setCursor(Qt::PointingHandCursor);
        entry.button->setIcon(QIcon(
            SvgPixmap::render(QStringLiteral("assets/svgs/%1.svg").arg(QLatin1String(entry.icon)),
                              QSize(16, 16), devicePixelRatioF(), entry.color)));
        entry.button->setIconSize(QSize(16, 16));
        entry.button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 12px; "
                                                   "font-weight: 500; padding: 4px; }")
                                        .arg(entry.color.name()));
        // apply() casts and dereferences this effect without a check, so each button must have one
        // before apply() first runs.
        entry.button->setGraphicsEffect(new QGraphicsOpacityEffect(entry.button));
        // The array is local to the constructor, so the handler captures a copy of the member
        // pointer, not the entry.
        auto member = entry.action;
        connect(entry.button, &QPushButton::clicked, this, [this, member] {
            // Calling an empty std::function throws, hence the check before the call.
            if (!config_.isBusy && config_.*member) {
                (config_.*member)();
            }
        });
        layout->addWidget(entry.button);
    }
    // Sits next to the three buttons. Hidden widgets take no space in the layout, so the indicator
    // moves into their place when apply() swaps them.
    layout->addWidget(busy_);
    close_->setFlat(true);
    close_->setProperty("variant", QStringLiteral("text"));
    close_->setObjectName(QStringLiteral("selectionClose"));
    close_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/cross_icon.svg"),
                                            QSize(18, 18), devicePixelRatioF(), danger)));
    close_->setGraphicsEffect(new QGraphicsOpacityEffect(close_));
    connect(close_, &QPushButton::clicked, this, [this] {
        if (!config_.isBusy && config_.onClose) {
            config_.onClose();
        }
    });
    layout->addWidget(close_);
    apply();
}

// Replaces the whole config and merges nothing: passing only a count and onCopy leaves Delete and
// Forward dimmed, even if they had callbacks before.
void MessageSelectionActionBar::setConfig(Config config) {
    config_ = std::move(config);
    apply();
}

void MessageSelectionActionBar::changeEvent(QEvent* event) {
    // The texts are set by hand, so they must be fetched again. The label widths follow in the
    // same pass.
    if (event->type() == QEvent::LanguageChange) {
        apply();
    }
    QWidget::changeEvent(event);
}

void MessageSelectionActionBar::apply() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    count_->setText(
        texts.conversationTexts().messages_selected(QString::number(config_.selectedCount)));
    delete_->setText(texts.delete_item());
    copy_->setText(texts.copy());
    forward_->setText(texts.conversationTexts().action_forward());
    const bool busy = config_.isBusy;
    delete_->setVisible(!busy);
    copy_->setVisible(!busy);
    forward_->setVisible(!busy);
    busy_->setVisible(busy);
    delete_->setEnabled(static_cast<bool>(config_.onDelete));
    copy_->setEnabled(static_cast<bool>(config_.onCopy));
    forward_->setEnabled(static_cast<bool>(config_.onForward));
    // Depends on the busy state only, not on whether onClose is set.
    close_->setEnabled(!busy);
    // Absent actions and the cross while busy stay visible, faded, and take no taps.
    for (QPushButton* button : {delete_, copy_, forward_, close_}) {
        // Reads the enabled state, so it must come after the setEnabled calls above.
        static_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())
            ->setOpacity(button->isEnabled() ? 1.0 : 0.4);
    }
    // Recomputed on each pass because the texts may have changed. The 56 px hold the 16 px icon
    // and 4 px padding on each side, with 32 px to spare: a 40 px label gives 96.
    for (QPushButton* button : {delete_, copy_, forward_}) {
        // Room for the label in either language.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 56);
    }
}

// A control without an opacity effect counts as not dimmed.
bool MessageSelectionActionBar::isDimmed(const QWidget* control) {
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(control->graphicsEffect());
    return effect && effect->opacity() < 1.0;
}
