/*
 * Shows one settings category's body in a rounded card that scrolls under an app bar. The
 * constructor builds the frame around card_ and then calls showBody(), which asks the mixin for
 * the effective id and fills the card. The mixin calls showBody() again when one of its inputs
 * changes, and changeEvent() passes language changes on to it.
 */
#include "features/settings/presentation/pages/settings_detail_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "features/settings/presentation/pages/settings_mixin.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace {

// The full-width card the body sits in.
class SettingsDetailCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        painter.setPen(QPen(theme.colors.subtleBorder, 1));
        painter.setBrush(theme.colorScheme.surface);
        // The 1-wide pen is centred on the outline, so half a unit comes off each side: a card 100
        // wide is outlined from 0.5 to 99.5 and the stroke stays within 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

SettingsDetailPage::SettingsDetailPage(ProviderContainer& container, QString categoryId,
                                       QString title, QWidget* parent)
    : QWidget(parent), categoryId_(std::move(categoryId)), title_(std::move(title)) {
    setObjectName(QStringLiteral("settingsDetailPage"));
    mixin_ = std::make_unique<SettingsPageMixin>(
        container, this, [this] { showBody(); }, categoryId_);
    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* host = new QWidget(scroll);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(16, 16, 16, 16);
    card_ = new SettingsDetailCard(host);
    auto* cardColumn = new QVBoxLayout(card_);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(card_);
    column->addStretch(1);
    scroll->setWidget(host);
    auto* scaffold = new CommonScaffold(scroll, this);
    scaffold->setAppBar(new CommonAppBar(title_));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    // Comes last because showBody() needs both the mixin and card_ with its layout.
    showBody();
}

SettingsDetailPage::~SettingsDetailPage() = default;

void SettingsDetailPage::showBody() {
    const QString id = mixin_->effectiveSelectedCategory();
    // An input can change without moving the effective id; the body then stays, along with
    // whatever state it holds.
    if (body_ && id == shownId_) {
        return;
    }
    // Null on the first call, which delete accepts; later the old body goes before the new one is
    // added.
    delete body_;
    shownId_ = id;
    body_ = mixin_->buildSettingsDetail();
    card_->layout()->addWidget(body_);
}

void SettingsDetailPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        mixin_->hostRetranslated();
    }
}
