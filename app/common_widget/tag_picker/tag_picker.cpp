/*
 * Holds the list rules of the tag picker and the widgets that open it. TagPickerAnchor keeps the
 * container, vocabulary, selection and callback, and passes them to a TagPickerView built either
 * by the dropdown's menu builder or by showSheet, a choice made at the tap. The view reports
 * toggles straight to the caller's callback. The anchor's own selectedIds_ changes only through
 * setSelectedIds, so the caller must hand the new selection back there, or the next opening starts
 * from the old one.
 */
#include "common_widget/tag_picker/tag_picker.h"

#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/tag_picker/tag_picker_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tag_picker {

QList<TagOption> visibleTags(const QList<TagOption>& options, const QString& query) {
    if (query.isEmpty()) {
        return options;
    }
    QList<TagOption> visible;
    for (const TagOption& option : options) {
        // Matches anywhere in the name and keeps the order of the options: "or" finds both "Work"
        // and "Organise".
        if (option.name.contains(query, Qt::CaseInsensitive)) {
            visible.append(option);
        }
    }
    return visible;
}

bool canCreate(const QList<TagOption>& options, const QString& query) {
    if (query.isEmpty()) {
        return false;
    }
    for (const TagOption& option : options) {
        // Only a whole-name match blocks creation. With an option "Work", the query "work" cannot
        // be created, but "wor" can, even though "Work" is still listed for it. Spaces count here,
        // so the caller trims the query first.
        if (option.name.compare(query, Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return true;
}

QSet<QString> toggled(const QSet<QString>& selection, const QString& id) {
    // Works on a copy, so the caller's set stays as it was: {a, b} toggled with b gives {a}, and
    // toggled with c gives {a, b, c}.
    QSet<QString> next = selection;
    if (next.contains(id)) {
        next.remove(id);
    } else {
        next.insert(id);
    }
    return next;
}

QMap<QString, QString> namesOf(const QList<TagOption>& options, const QSet<QString>& selection) {
    // Walks the options and not the selection, so a selected id whose option is gone adds no
    // entry. The map can therefore be smaller than the selection.
    QMap<QString, QString> names;
    for (const TagOption& option : options) {
        if (selection.contains(option.id)) {
            names.insert(option.id, option.name);
        }
    }
    return names;
}

} // namespace tag_picker

TagPickerAnchor::TagPickerAnchor(ProviderContainer& container, TagVocabulary vocabulary,
                                 QSet<QString> selectedIds, OnChanged onChanged,
                                 TriggerBuilder triggerBuilder, QWidget* parent)
    : QWidget(parent), container_(container), vocabulary_(std::move(vocabulary)),
      selectedIds_(std::move(selectedIds)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("tagPickerAnchor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The closures below may be called after the anchor is deleted, so they hold a guarded pointer
    // and check it before touching a member.
    const QPointer<TagPickerAnchor> self(this);
    // The dropdown is made before triggerBuilder runs, because the open callback handed to that
    // builder relies on dropdown_.
    dropdown_ = new AnchoredDropdown(this);
    dropdown_->setMenuWidth(AnchoredDropdownWidth::fixed(kPanelWidth));
    dropdown_->setOffset(QPointF(0, kPanelGap));
    dropdown_->setMenuBuilder([self](std::function<void()>) -> QWidget* {
        if (!self) {
            return new QWidget();
        }
        // The members are read when the menu is built, not when the anchor is, so a selection set
        // in between is the one shown.
        return new TagPickerView(TagPickerView::Mode::panel, self->container_, self->vocabulary_,
                                 self->selectedIds_, self->onChanged_);
    });
    // Panel or sheet by the window's size at the tap: an anchor is often built before its
    // form is in a window (an editor sheet's content), when every size looks small.
    trigger_ = triggerBuilder(this, [self] {
        if (!self) {
            return;
        }
        // An open panel is checked for first: a tap then closes it even if the window has shrunk
        // below desktop size meanwhile, instead of opening a sheet on top.
        if (self->dropdown_->isOpen() || ScreenSizeUtil::isDesktopSize(self)) {
            self->dropdown_->toggle();
        } else {
            // The task is not awaited. A QCoro coroutine starts at once and runs on after its task
            // object is dropped.
            QCoro::Task<void> showing = self->showSheet();
            Q_UNUSED(showing);
        }
    });
    dropdown_->setTrigger(trigger_);
    layout->addWidget(dropdown_);
}

TagPickerAnchor::~TagPickerAnchor() = default;

QCoro::Task<void> TagPickerAnchor::showSheet() {
    // The sheet's builder gets copies and a container pointer instead of this, so it does not
    // depend on the anchor. The container itself must outlive the sheet.
    ProviderContainer* container = &container_;
    const TagVocabulary vocabulary = vocabulary_;
    const QSet<QString> selected = selectedIds_;
    const OnChanged onChanged = onChanged_;
    // Measured here: the sheet is built before it is in the window.
    const int height = int(ScreenSizeUtil::getScreenHeight(this) * 0.55);
    // With a screen height of 800 the view is fixed at 440.
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        this,
        [container, vocabulary, selected, onChanged, height](QWidget*) {
            auto* view = new TagPickerView(TagPickerView::Mode::sheet, *container, vocabulary,
                                           selected, onChanged);
            view->setFixedHeight(height);
            return view;
        },
        ModalSheetOptions{.backgroundColor = ThemeController::themeOf(this).colorScheme.surface,
                          .isScrollControlled = true,
                          .topCornerRadius = 16});
    // No member is touched after this wait, as the anchor may be gone by the time the sheet
    // closes.
    co_await showing;
}

AddTagPill::AddTagPill(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("addTagPill"));
    setCursor(Qt::PointingHandCursor);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 12, 5);
    row->setSpacing(6);
    row->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 14, 14, theme.hintColor, this));
    label_ = new QLabel(AppLocalizations::orEnglish(this).notesTexts().nt_add_tag_pill(), this);
    QPalette muted = label_->palette();
    muted.setColor(QPalette::WindowText, theme.hintColor);
    label_->setPalette(muted);
    row->addWidget(label_);
    // Keeps a surrounding layout from stretching the pill beyond its icon and label.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AddTagPill::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.colorScheme.outlineVariant(), 1));
    // Half a pixel in on each side, so the 1-px outline falls on whole pixels and is not clipped.
    // Half the height as radius makes the ends full half circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

void AddTagPill::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onTap_) {
        onTap_();
    }
}

void AddTagPill::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The label stores a finished string, so a language change has to fetch it again.
        label_->setText(AppLocalizations::orEnglish(this).notesTexts().nt_add_tag_pill());
    }
    QWidget::changeEvent(event);
}

AddMoreTagButton::AddMoreTagButton(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("addMoreTagButton"));
    setCursor(Qt::PointingHandCursor);
    // The icon's position in paintEvent relies on this size: 6 + 14 + 6 = 26 centres it.
    setFixedSize(26, 26);
}

void AddMoreTagButton::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor accent = theme.colorScheme.primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, 1));
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    CommonSvg::paint(painter, QRectF(6, 6, 14, 14), QStringLiteral("assets/svgs/plus_icon.svg"),
                     accent);
}

void AddMoreTagButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onTap_) {
        onTap_();
    }
}
