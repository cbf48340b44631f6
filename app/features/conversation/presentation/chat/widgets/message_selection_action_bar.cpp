#include "features/conversation/presentation/chat/widgets/message_selection_action_bar.h"

#include "l10n/app_localizations.h"
#include "shared/assets/svg_pixmap.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

MessageSelectionActionBar::MessageSelectionActionBar(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), count_(new QLabel(this)),
      delete_(new QPushButton(this)), copy_(new QPushButton(this)), forward_(new QPushButton(this)),
      close_(new QPushButton(this)), busy_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("messageSelectionBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 12, 10);
    layout->setSpacing(8);
    QFont countFont = count_->font();
    countFont.setWeight(QFont::DemiBold);
    count_->setFont(countFont);
    layout->addWidget(count_);
    layout->addStretch();
    const struct {
        QPushButton* button;
        const char* icon;
        std::function<void()> Config::*action;
    } actions[] = {
        {delete_, "trash-2", &Config::onDelete},
        {copy_, "copy", &Config::onCopy},
        {forward_, "forward", &Config::onForward},
    };
    for (const auto& entry : actions) {
        entry.button->setFlat(true);
        entry.button->setProperty("variant", QStringLiteral("text"));
        entry.button->setCursor(Qt::PointingHandCursor);
        entry.button->setIcon(QIcon(SvgPixmap::render(
            QStringLiteral("assets/icons/lucide/%1.svg").arg(QLatin1String(entry.icon)),
            QSize(18, 18), devicePixelRatioF(), palette().color(QPalette::WindowText))));
        auto member = entry.action;
        connect(entry.button, &QPushButton::clicked, this, [this, member] {
            if (!config_.isBusy && config_.*member) {
                (config_.*member)();
            }
        });
        layout->addWidget(entry.button);
    }
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(18, 18);
    layout->addWidget(busy_);
    close_->setFlat(true);
    close_->setProperty("variant", QStringLiteral("text"));
    close_->setObjectName(QStringLiteral("selectionClose"));
    close_->setIcon(
        QIcon(SvgPixmap::render(QStringLiteral("assets/icons/lucide/x.svg"), QSize(18, 18),
                                devicePixelRatioF(), palette().color(QPalette::WindowText))));
    connect(close_, &QPushButton::clicked, this, [this] {
        if (!config_.isBusy && config_.onClose) {
            config_.onClose();
        }
    });
    layout->addWidget(close_);
    apply();
}

void MessageSelectionActionBar::setConfig(Config config) {
    config_ = std::move(config);
    apply();
}

void MessageSelectionActionBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        apply();
    }
    QWidget::changeEvent(event);
}

void MessageSelectionActionBar::apply() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    count_->setText(texts.messages_selected(QString::number(config_.selectedCount)));
    delete_->setText(texts.delete_item());
    copy_->setText(texts.copy());
    forward_->setText(texts.action_forward());
    const bool busy = config_.isBusy;
    delete_->setVisible(!busy);
    copy_->setVisible(!busy);
    forward_->setVisible(!busy);
    busy_->setVisible(busy);
    delete_->setEnabled(static_cast<bool>(config_.onDelete));
    copy_->setEnabled(static_cast<bool>(config_.onCopy));
    forward_->setEnabled(static_cast<bool>(config_.onForward));
    close_->setEnabled(!busy);
    for (QPushButton* button : {delete_, copy_, forward_}) {
        // Room for the label in either language.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 56);
    }
}
