/*
 * Turns one history entry into an icon and a line of text, in the words and colours of the
 * language and theme around the widget. The mapping sits in one static function, so code that
 * paints rows itself can draw the same without a widget. The widget runs it once for the icon's
 * path while it is being built, and again whenever the language or palette changes. The entry is
 * set at construction and not replaced, so the path stays fixed and only text and colours are
 * renewed.
 */
#include "features/call/presentation/widgets/call_direction_line.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {

constexpr auto kCallDirectionSeparator = "  \u2022  ";

} // namespace

CallDirectionLine::CallDirectionLine(CallLogEntry entry, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), icon_(new CommonSvg(iconPath(), 16, 16)),
      label_(new ElidedLabel) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(icon_);
    layout->addWidget(label_, 1);
    retranslate();
}

QString CallDirectionLine::iconPath() const {
    return lookOf(entry_, AppLocalizations::orEnglish(this), this).iconPath;
}

QString CallDirectionLine::text() const {
    return label_->fullText();
}

CallDirectionLine::Look CallDirectionLine::lookOf(const CallLogEntry& entry,
                                                  const AppLocalizations& texts,
                                                  const QWidget* context) {
    const auto& theme = ThemeController::themeOf(context);
    const auto& colors = appColors(context);
    // Called only for outgoing and incoming calls, so a missed call ends after its label with
    // neither bullet nor time.
    const auto duration = [&] {
        return QString::fromUtf8(kCallDirectionSeparator) +
               formatCallDuration(
                   texts, std::chrono::duration_cast<std::chrono::milliseconds>(entry.duration));
    };
    Look look;
    look.textColor = colors.mutedText;
    switch (entry.direction) {
    case CallDirection::missed:
        look.iconPath = QStringLiteral("assets/svgs/call_missed_icon.svg");
        look.iconColor = theme.colorScheme.error;
        look.textColor = theme.colorScheme.error;
        look.text = texts.system_missed_call();
        break;
    case CallDirection::outgoing:
        look.iconPath = QStringLiteral("assets/svgs/call_outgoing_icon.svg");
        look.iconColor = colors.success;
        look.text = texts.callTexts().call_outgoing() + duration();
        break;
    case CallDirection::incoming:
        look.iconPath = QStringLiteral("assets/svgs/call_incoming_icon.svg");
        look.iconColor = colors.accent;
        look.text = texts.callTexts().call_incoming() + duration();
        break;
    }
    return look;
}

void CallDirectionLine::retranslate() {
    const Look look = lookOf(entry_, AppLocalizations::orEnglish(this), this);
    icon_->setColor(look.iconColor);
    // The colour goes into the label's own palette, so the PaletteChange it causes reaches the
    // label and not this widget; changeEvent is not entered again from here.
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, look.textColor);
    label_->setPalette(palette);
    label_->setFullText(look.text);
}

void CallDirectionLine::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
