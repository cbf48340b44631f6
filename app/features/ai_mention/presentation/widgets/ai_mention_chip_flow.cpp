/*
 * Lays out word chips that wrap like text, with place() doing both the measuring and the
 * positioning. setWords replaces the chips and places them at once, and resizeEvent places them
 * again for the new width. heightForWidth and sizeHint take the same walk without moving a chip,
 * so the height they report matches the lines actually laid out.
 */
#include "features/ai_mention/presentation/widgets/ai_mention_chip_flow.h"

#include "common_widget/common_button.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>

namespace {

constexpr int kChipGap = 6;

} // namespace

AiMentionChipFlow::AiMentionChipFlow(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AiMentionChipFlow::setWords(const QStringList& words, std::function<void(int)> onTap) {
    qDeleteAll(chips_);
    chips_.clear();
    words_ = words;
    const auto& scheme = ThemeController::themeOf(this).colorScheme;
    for (int i = 0; i < words.size(); ++i) {
        if (onTap) {
            auto* chip = new CommonButton(words.at(i), this);
            chip->setObjectName(QStringLiteral("aiMentionWordChip"));
            chip->setTooltip(words.at(i));
            chip->setFontSize(12);
            chip->setButtonHeight(28);
            chip->setBgColor(scheme.primaryContainer());
            chip->setTextColor(scheme.onPrimaryContainer());
            chip->setOnPressed([onTap, i] { onTap(i); });
            chips_.append(chip);
        } else {
            auto* chip = new QLabel(words.at(i), this);
            chip->setObjectName(QStringLiteral("aiMentionWordChip"));
            chip->setContentsMargins(10, 4, 10, 4);
            chip->setStyleSheet(
                QStringLiteral("border-radius: 12px; background: %1; color: %2;")
                    .arg(scheme.primaryContainer().name(), scheme.onPrimaryContainer().name()));
            chips_.append(chip);
        }
        // A child added to a parent that is already visible stays hidden until it is shown.
        chips_.last()->show();
    }
    // New chips have no position yet, and an unchanged widget size brings no resizeEvent to give
    // them one.
    place(width(), true);
    updateGeometry();
}

int AiMentionChipFlow::place(int width, bool apply) const {
    int x = 0;
    int y = 0;
    int line = 0;
    for (QWidget* chip : chips_) {
        const QSize size = chip->sizeHint();
        // At width 100, chips 50, 40 and 30 wide and 28 high give x = 0 and 56; the third would
        // end at 132, so it starts a line at y = 34 and the height is 62. The x > 0 test keeps an
        // overwide chip from leaving an empty line above it; it is cut to the width instead.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += line + kChipGap;
            line = 0;
        }
        if (apply) {
            chip->setGeometry(x, y, std::min(size.width(), std::max(width, 1)), size.height());
        }
        x += size.width() + kChipGap;
        line = std::max(line, size.height());
    }
    return chips_.isEmpty() ? 0 : y + line;
}

int AiMentionChipFlow::heightForWidth(int width) const {
    return place(width, false);
}

QSize AiMentionChipFlow::sizeHint() const {
    return QSize(200, heightForWidth(std::max(width(), 200)));
}

void AiMentionChipFlow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(width(), true);
}
