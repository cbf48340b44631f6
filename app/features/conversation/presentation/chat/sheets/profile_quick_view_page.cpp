#include "features/conversation/presentation/chat/sheets/profile_quick_view_page.h"

#include "l10n/app_localizations.h"

#include "framework/navigation/navigator.h"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

ProfileQuickViewPage::ProfileQuickViewPage(ProfileQuickViewArgs args, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("profileQuickViewPage"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    back_ = new QToolButton(this);
    back_->setArrowType(Qt::LeftArrow);
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(back_, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    column->addWidget(back_, 0, Qt::AlignLeft);
    card_ = new ProfileQuickViewCard(std::move(args), this);
    column->addWidget(card_);
    column->addStretch(1);
    retranslate();
}

void ProfileQuickViewPage::retranslate() {
    back_->setText(AppLocalizations::orEnglish(this).back());
}

void ProfileQuickViewPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
