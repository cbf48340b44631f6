#include "features/call/presentation/widgets/call_direction_line.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "l10n/app_localizations.h"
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
    switch (entry_.direction) {
    case CallDirection::missed:
        return QStringLiteral("assets/svgs/call_missed_icon.svg");
    case CallDirection::outgoing:
        return QStringLiteral("assets/svgs/call_outgoing_icon.svg");
    case CallDirection::incoming:
        break;
    }
    return QStringLiteral("assets/svgs/call_incoming_icon.svg");
}

QString CallDirectionLine::text() const {
    return label_->fullText();
}

void CallDirectionLine::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const auto& theme = ThemeController::themeOf(this);
    const auto& colors = appColors(this);
    QColor iconColor;
    QColor textColor = colors.mutedText;
    QString text;
    const auto duration = [&] {
        return QString::fromUtf8(kCallDirectionSeparator) +
               formatCallDuration(
                   texts, std::chrono::duration_cast<std::chrono::milliseconds>(entry_.duration));
    };
    switch (entry_.direction) {
    case CallDirection::missed:
        iconColor = theme.colorScheme.error;
        textColor = theme.colorScheme.error;
        text = texts.system_missed_call();
        break;
    case CallDirection::outgoing:
        iconColor = colors.success;
        text = texts.call_outgoing() + duration();
        break;
    case CallDirection::incoming:
        iconColor = colors.accent;
        text = texts.call_incoming() + duration();
        break;
    }
    icon_->setColor(iconColor);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, textColor);
    label_->setPalette(palette);
    label_->setFullText(text);
}

void CallDirectionLine::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
