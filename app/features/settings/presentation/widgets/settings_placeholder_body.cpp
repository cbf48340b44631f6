/*
 * Lays out a title, an optional description and a framed panel with an icon and two fixed
 * messages. The title and description arrive as functions of the localizations and not as strings,
 * so retranslate() can call them again whenever the language changes. The constructor builds the
 * widgets with empty labels, then restyle() sets fonts and colours and retranslate() fills in the
 * texts.
 */
#include "features/settings/presentation/widgets/settings_placeholder_body.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace {

// The framed panel: low surface fill, outline border, radius 8.
class SettingsPlaceholderPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The frame is inset by half a pixel so that its 1 px outline falls on whole pixels and is not
    // cut off at the panel's edge.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        painter.setPen(QPen(theme.colorScheme.outline(), 1));
        painter.setBrush(theme.colorScheme.surfaceContainerLow());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

// The last two labels take panel_ as their parent, so panel_ must stay declared before them in the
// class: members are initialised in declaration order, whatever the order written here.
SettingsPlaceholderBody::SettingsPlaceholderBody(Text title, Text description, QWidget* parent)
    : QWidget(parent), titleText_(std::move(title)), descriptionText_(std::move(description)),
      title_(new QLabel(this)), description_(new QLabel(this)),
      panel_(new SettingsPlaceholderPanel(this)), comingSoon_(new QLabel(panel_)),
      underDevelopment_(new QLabel(panel_)) {
    setObjectName(QStringLiteral("settingsPlaceholderBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    title_->setObjectName(QStringLiteral("settingsPlaceholderTitle"));
    title_->setWordWrap(true);
    description_->setObjectName(QStringLiteral("settingsPlaceholderDescription"));
    description_->setWordWrap(true);
    column->addWidget(title_);
    column->addSpacing(8);
    column->addWidget(description_);
    column->addSpacing(32);
    auto* inner = new QVBoxLayout(panel_);
    inner->setContentsMargins(32, 32, 32, 32);
    inner->setSpacing(0);
    auto* icon =
        new CommonSvg(QStringLiteral("assets/icons/lucide/settings.svg"), 48, 48, QColor(), panel_);
    // No fixed colour is passed to the icon; it is told to use the theme's instead.
    icon->setUseThemeColor(true);
    inner->addWidget(icon, 0, Qt::AlignHCenter);
    inner->addSpacing(16);
    comingSoon_->setObjectName(QStringLiteral("settingsComingSoon"));
    comingSoon_->setAlignment(Qt::AlignCenter);
    comingSoon_->setWordWrap(true);
    inner->addWidget(comingSoon_);
    inner->addSpacing(8);
    underDevelopment_->setAlignment(Qt::AlignCenter);
    underDevelopment_->setWordWrap(true);
    inner->addWidget(underDevelopment_);
    column->addWidget(panel_);
    // The stretch takes the spare height, which keeps the panel at its natural height near the
    // top.
    column->addStretch(1);
    restyle();
    retranslate();
}

QString SettingsPlaceholderBody::title() const {
    return title_->text();
}

QString SettingsPlaceholderBody::description() const {
    return description_->text();
}

void SettingsPlaceholderBody::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Either function may be empty; the label then gets an empty string, as calling an empty
    // std::function would throw.
    title_->setText(titleText_ ? titleText_(texts) : QString());
    const QString description = descriptionText_ ? descriptionText_(texts) : QString();
    description_->setText(description);
    // A hidden label takes no height in the layout, but the fixed spacings around it remain, so
    // the title and the panel are then 8 + 32 = 40 px apart.
    description_->setVisible(!description.isEmpty());
    comingSoon_->setText(texts.settingsTexts().settings_coming_soon());
    underDevelopment_->setText(texts.settingsTexts().settings_under_development());
    // Reads the label back, so it must come after the text has been set.
    panel_->setAccessibleName(comingSoon_->text());
}

// Touches only fonts and the description's colour role, never the texts, so its order relative to
// retranslate() does not matter.
void SettingsPlaceholderBody::restyle() {
    applyTextStyle(title_, appTextTheme(this).sheetTitle);
    applyTextStyle(description_, appTextTheme(this).bodyMedium);
    applyTextColor(description_, AppTextColorRole::onSurfaceVariant);
    applyTextStyle(comingSoon_, appTextTheme(this).titleMedium);
    applyTextStyle(underDevelopment_, appTextTheme(this).bodyMedium);
}

void SettingsPlaceholderBody::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The labels hold finished strings, so they are built anew from the stored functions.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Adds no drawing of its own; the visible frame belongs to the panel.
void SettingsPlaceholderBody::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
}
