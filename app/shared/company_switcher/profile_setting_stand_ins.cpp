#include "shared/company_switcher/profile_setting_stand_ins.h"

#include "common_widget/common_svg.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "core/logging/dev_log.h"
#include "core/session/session_scope_controller.h"
#include "features/conversation/presentation/archive/pages/archived_chats_section.h"
#include "features/signature/presentation/pages/signature_template_section.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kViewSignaturePermission = QStringLiteral("view_signature");

struct PersonalSectionEntry {
    PersonalSettingSection section;
    const char* icon;
};

// The sections this page has so far, in the page's order.
constexpr PersonalSectionEntry kLandedSections[] = {
    {PersonalSettingSection::createSignature, "assets/svgs/signature_icon.svg"},
    {PersonalSettingSection::archivedChat, "assets/svgs/archive_icon.svg"},
};

QString personalSectionTitle(const QWidget* context, PersonalSettingSection section) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    return section == PersonalSettingSection::createSignature
               ? texts.documentTexts().create_signature_title()
               : texts.shellTexts().archived_chat_entry();
}

// One entry of the navigation column or of the mobile list: the icon, a 10 gap and the label;
// a selected one on a tint in brand blue.
class PersonalSettingsEntry : public QAbstractButton {
public:
    PersonalSettingsEntry(QString icon, QString label, QWidget* parent)
        : QAbstractButton(parent), icon_(std::move(icon)) {
        setText(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(44);
    }

    void setSelected(bool selected) {
        selected_ = selected;
        update();
    }
    bool isSelected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const bool dark = theme.brightness == AppBrightness::dark;
        const QColor brand(0xFF2437E0);
        QColor content = theme.colorScheme.onSurfaceVariant();
        if (selected_) {
            QColor tint = dark ? brand : QColor(0xFFEBEDFF);
            if (dark) {
                tint.setAlphaF(0.25);
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            painter.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 8, 8);
            content = dark ? QColor(Qt::white) : brand;
        } else if (underMouse()) {
            QColor hover = theme.colorScheme.onSurface;
            hover.setAlphaF(0.05);
            painter.fillRect(rect(), hover);
        }
        const QRectF iconRect(16, (height() - 18) / 2.0, 18, 18);
        CommonSvg::paint(painter, iconRect, icon_, content);
        painter.setPen(content);
        painter.setFont(AppTheme::font(theme, selected_ ? appTextTheme(this).bodyMediumSemiBold
                                                        : appTextTheme(this).labelLarge));
        const QRectF label(iconRect.right() + 10, 0, width() - iconRect.right() - 26, height());
        painter.drawText(
            label, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));
    }
    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    QString icon_;
    bool selected_ = false;
};

// The least personal settings page.
class PersonalSettingsPage : public QWidget {
public:
    PersonalSettingsPage(ProviderContainer& container, const QWidget* context,
                         std::optional<PersonalSettingSection> initialSection)
        : container_(container), initialSection_(initialSection),
          desktop_(ScreenSizeUtil::isDesktopSize(context)),
          permissions_(container, this, [this] { rebuildEntries(); }) {
        setObjectName(QStringLiteral("personalSettingsStandIn"));
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* bar = new QHBoxLayout();
        bar->setContentsMargins(12, 8, 12, 8);
        auto* back = new QToolButton(this);
        back->setObjectName(QStringLiteral("personalSettingsBack"));
        back->setAccessibleName(AppLocalizations::orEnglish(context).go_back());
        back->setAutoRaise(true);
        back->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/chevron_left_icon.svg"),
                                              QSize(16, 16), devicePixelRatioF(), QColor())));
        QObject::connect(back, &QToolButton::clicked, this, [this] {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        });
        bar->addWidget(back);
        auto* title =
            new QLabel(desktop_ || !initialSection_
                           ? AppLocalizations::orEnglish(context).shellTexts().profile_setting()
                           : personalSectionTitle(context, *initialSection_),
                       this);
        title->setObjectName(QStringLiteral("personalSettingsTitle"));
        applyTextStyle(title, appTextTheme(title).sheetTitleBold);
        bar->addWidget(title, 1);
        column->addLayout(bar);
        auto* body = new QHBoxLayout();
        body->setContentsMargins(0, 0, 0, 0);
        body->setSpacing(0);
        column->addLayout(body, 1);
        const bool showsEntries = desktop_ || !initialSection_;
        if (showsEntries) {
            nav_ = new QWidget(this);
            nav_->setObjectName(QStringLiteral("personalSettingsNavigation"));
            navColumn_ = new QVBoxLayout(nav_);
            navColumn_->setContentsMargins(8, 8, 8, 8);
            navColumn_->setSpacing(4);
            navColumn_->addStretch(1);
            if (desktop_) {
                nav_->setFixedWidth(280);
            }
            body->addWidget(nav_, desktop_ ? 0 : 1);
        }
        if (desktop_ || initialSection_) {
            content_ = new QWidget(this);
            auto* contentColumn = new QVBoxLayout(content_);
            contentColumn->setContentsMargins(0, 0, 0, 0);
            body->addWidget(content_, 1);
            container_.listen(personalSettingSectionProvider, this, [this] { showSection(); });
        }
        rebuildEntries();
        showSection();
        // After the first frame, as the page opens: the section it was opened at.
        if (initialSection_) {
            QTimer::singleShot(0, this, [this] {
                container_.read(personalSettingSectionProvider).set(*initialSection_);
            });
        }
    }

private:
    // The section shown: the chosen one when it has landed here, else the archive.
    PersonalSettingSection shownSection() const {
        if (!desktop_ && initialSection_) {
            return *initialSection_;
        }
        const PersonalSettingSection chosen =
            container_.read(personalSettingSectionProvider).state();
        return chosen == PersonalSettingSection::createSignature ||
                       chosen == PersonalSettingSection::archivedChat
                   ? chosen
                   : PersonalSettingSection::archivedChat;
    }

    void rebuildEntries() {
        if (!nav_) {
            return;
        }
        for (PersonalSettingsEntry* entry : entries_) {
            delete entry;
        }
        entries_.clear();
        int at = 0;
        for (const PersonalSectionEntry& landed : kLandedSections) {
            if (landed.section == PersonalSettingSection::createSignature &&
                !permissions_.hasPermission(kViewSignaturePermission)) {
                continue;
            }
            auto* entry = new PersonalSettingsEntry(
                QString::fromLatin1(landed.icon), personalSectionTitle(this, landed.section), nav_);
            const PersonalSettingSection section = landed.section;
            QObject::connect(entry, &QAbstractButton::clicked, this, [this, section] {
                if (desktop_) {
                    container_.read(personalSettingSectionProvider).set(section);
                } else {
                    showPersonalSettingPage(this, section);
                }
            });
            entry->setProperty("personalSection", int(section));
            navColumn_->insertWidget(at++, entry);
            entries_.append(entry);
        }
        markSelected();
    }

    void markSelected() {
        for (PersonalSettingsEntry* entry : entries_) {
            entry->setSelected(desktop_ && shown_ &&
                               entry->property("personalSection").toInt() == int(*shown_));
        }
    }

    void showSection() {
        if (!content_) {
            return;
        }
        const PersonalSettingSection next = shownSection();
        if (shown_ == next) {
            return;
        }
        shown_ = next;
        delete sectionWidget_;
        if (next == PersonalSettingSection::createSignature) {
            sectionWidget_ = new SignatureTemplateSection(container_, content_);
        } else if (desktop_) {
            sectionWidget_ = new ArchivedChatSection(container_, content_);
        } else {
            sectionWidget_ = new ArchivedChatMobileList(container_, content_);
        }
        content_->layout()->addWidget(sectionWidget_);
        markSelected();
    }

    ProviderContainer& container_;
    std::optional<PersonalSettingSection> initialSection_;
    bool desktop_;
    PermissionWidgetRef permissions_;
    QWidget* nav_ = nullptr;
    QVBoxLayout* navColumn_ = nullptr;
    QList<PersonalSettingsEntry*> entries_;
    QWidget* content_ = nullptr;
    QPointer<QWidget> sectionWidget_;
    std::optional<PersonalSettingSection> shown_;
};

} // namespace

void showPersonalSettingPage(QWidget* context,
                             std::optional<PersonalSettingSection> initialSection) {
    ProviderContainer* container = currentSessionContainer();
    if (!container) {
        devLog(QStringLiteral("[ProfileStandIn] personal settings asked for without a session"));
        AppToast::show(AppLocalizations::orEnglish(context)
                           .shellTexts()
                           .personal_settings_not_available_yet());
        return;
    }
    devLog(
        QStringLiteral("[ProfileStandIn] personal settings asked for (section %1)")
            .arg(initialSection ? QString::number(int(*initialSection)) : QStringLiteral("none")));
    pagePusher(context, buildPersonalSettingsStandIn(*container, context, initialSection));
}

QWidget* buildPersonalSettingsStandIn(ProviderContainer& container, const QWidget* context,
                                      std::optional<PersonalSettingSection> initialSection) {
    return new PersonalSettingsPage(container, context, initialSection);
}
