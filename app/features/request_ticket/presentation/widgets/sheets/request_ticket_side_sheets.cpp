/*
 * Opens two read-only sheets from the right edge, one listing persons with their position and
 * departments, the other showing a remark. Each show function works out the width, builds the
 * sheet without a parent, hands it to AppSideSheet::right and waits for the task that comes back.
 * Both sheets put a back header above a scroll area made by sheetScrollArea, so the header stays
 * in place while the content scrolls. Their content is fixed when they are built; later events
 * change just the translated texts and the theme colours.
 */
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_side_sheets.h"

#include "common_widget/elided_label.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_meta_chip.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace request_ticket_sheets {

namespace {

// Used for the light theme alone; in the dark theme PersonRow takes its fill from the colour
// scheme.
constexpr QRgb kLightRowFill = 0xFFF4F6FF;
constexpr int kChipGap = 6;
constexpr int kRowGap = 12;
constexpr int kSheetPadding = 20;
const char kBriefcasePersonIcon[] = "assets/svgs/briefcase_person_icon.svg";
const char kDepartmentIcon[] = "assets/svgs/nav/loft_building_icon.svg";

// Lays its chips out left to right and starts a new line when one would not fit; a chip
// wider than the whole line is given the line and cuts its text.
class ChipWrap : public QWidget {
public:
    explicit ChipWrap(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Without this flag the parent layout wouldn't ask heightForWidth, and the lines after the
        // first would get no room.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Chips get their geometry in resizeEvent, and setParent hides a widget until it is shown with
    // its parent, so they should be added before the wrap is laid out and shown. updateGeometry
    // makes the parent layout ask for the size again.
    void add(QWidget* chip) {
        chip->setParent(this);
        chips_.append(chip);
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    // The preferred size is one line: chips 90, 80 and 60 wide give 90 + 6 + 80 + 6 + 60 = 242.
    // Without chips the width is 0 and so is the height.
    QSize sizeHint() const override {
        int width = 0;
        for (QWidget* chip : chips_) {
            width += chip->sizeHint().width() + (width > 0 ? kChipGap : 0);
        }
        return {width, heightForWidth(qMax(width, 1))};
    }
    // Lets the layout make the wrap narrower than its widest chip, which place then cuts to the
    // line.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // Measuring and placing share this one walk, so the height promised to the layout matches
    // where the chips end up. With a width of 200 and chips 90, 80 and 60 wide, all 24 high, the
    // first two go at x 0 and 96. The third would start at 182 and end at 242, so it moves to x 0,
    // y 30, and the result is 54.
    int place(int width, bool apply) const {
        int x = 0;
        int y = 0;
        int lineHeight = 0;
        for (QWidget* chip : chips_) {
            const QSize hint = chip->sizeHint();
            const int chipWidth = qMin(hint.width(), width);
            // The test for x > 0 keeps a chip that already starts a line from being moved down
            // again, which would leave an empty line above it.
            if (x > 0 && x + chipWidth > width) {
                x = 0;
                y += lineHeight + kChipGap;
                lineHeight = 0;
            }
            if (apply) {
                chip->setGeometry(x, y, chipWidth, hint.height());
            }
            x += chipWidth + kChipGap;
            lineHeight = qMax(lineHeight, hint.height());
        }
        // y is the top of the last line, so its height is still to be added.
        return chips_.isEmpty() ? 0 : y + lineHeight;
    }

    QList<QWidget*> chips_;
};

// The scroll area takes ownership of the content, which is why callers may create it without a
// parent. The content must already have its layout.
QScrollArea* sheetScrollArea(QWidget* parent, QWidget* content) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the view's width, so long text wraps or is cut and the sheet scrolls
    // just up and down.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the area take the focus by Tab or click, so it can be scrolled with the keyboard.
    scroll->setFocusPolicy(Qt::StrongFocus);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

// A rounded box painted in `fill` behind its layout.
class PanelBox : public QWidget {
public:
    PanelBox(QWidget* parent, qreal radius) : QWidget(parent), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The fill is asked for at each paint, so the box stores nothing but its radius.
        painter.setBrush(requestTicketPanelBg(this));
        painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }

private:
    qreal radius_;
};

} // namespace

// The desktop width is a fixed number of pixels; below desktop size the sheet takes a share of the
// screen width instead. The value is worked out once per call and doesn't follow a later resize.
double sideSheetWidth(const QWidget* context, int desktopWidth) {
    return ScreenSizeUtil::isDesktopSize(context)
               ? desktopWidth
               : ScreenSizeUtil::getScreenWidth(context) * kNarrowWidthFactor;
}

CountBadge::CountBadge(int count, QWidget* parent)
    : QWidget(parent), count_(count), label_(new QLabel(QString::number(count), this)) {
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(10, 2, 10, 2);
    label_->setAlignment(Qt::AlignCenter);
    applyTextStyle(label_, AppTextStyle{13, 700});
    applyTextColor(label_, AppTextColorRole::brandText);
    box->addWidget(label_);
    // Keeps the badge at the size of its number plus the margins, whatever room the header has.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QString::number(count));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

void CountBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors(ThemeController::themeOf(this)).brandTintBg);
    // Half the height makes the ends full half circles: a badge 20 high gets a radius of 10.
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

PersonRow::PersonRow(ProviderContainer& container, const WorkRequestCandidate& person,
                     QWidget* parent)
    : QWidget(parent), avatar_(new RequestTicketAvatar(container, person.name, person.profile,
                                                       kAvatarSize, std::nullopt, this)),
      name_(new ElidedLabel(person.name, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(avatar_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    applyTextStyle(name_, AppTextStyle{16, 600});
    applyTextColor(name_, AppTextColorRole::brandText);
    // The name gives up its own width in the layout and is cut to what the avatar leaves.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(name_);

    // Collects what a screen reader gets for the whole row: the name, then the chips in the order
    // shown. A lead in Sales and HR is read as name, "Lead", "Sales", "HR", joined by commas.
    QStringList spoken{person.name};
    // A missing position and an empty one are treated alike: neither gets a chip.
    const QString position = person.position.value_or(QString());
    QStringList chipTexts;
    // Runs parallel to chipTexts: the loop below reads both at the same index, so each append to
    // one needs an append to the other.
    QStringList chipIcons;
    if (!position.isEmpty()) {
        chipTexts.append(position);
        chipIcons.append(QString::fromLatin1(kBriefcasePersonIcon));
    }
    for (const QString& department : person.departments) {
        chipTexts.append(department);
        chipIcons.append(QString::fromLatin1(kDepartmentIcon));
    }
    // Without any chip no wrap is made, so the column holds the name alone.
    if (!chipTexts.isEmpty()) {
        auto* wrap = new ChipWrap(this);
        for (qsizetype i = 0; i < chipTexts.size(); ++i) {
            auto* chip = new RequestTicketMetaChip(chipIcons[i], chipTexts[i], true);
            // The chip is made without a parent; add makes the wrap its owner, and chips_ just
            // keeps a pointer to it.
            wrap->add(chip);
            chips_.append(chip);
        }
        column->addWidget(wrap);
        spoken.append(chipTexts);
    }
    // Keeps name and chips at the top when the avatar is taller than they are.
    column->addStretch(1);
    row->addLayout(column, 1);
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

void PersonRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.setBrush(theme.colorScheme.isDark() ? theme.colorScheme.surfaceContainerHigh()
                                                : QColor::fromRgba(kLightRowFill));
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

// The badge is made first, without a parent, because the header takes it as an argument. All rows
// are built at once. An empty list gives a badge with 0 above an empty scroll area.
RequestTicketPersonsSideSheet::RequestTicketPersonsSideSheet(ProviderContainer& container,
                                                             QList<WorkRequestCandidate> persons,
                                                             QWidget* parent)
    : QWidget(parent), badge_(new CountBadge(int(persons.size()))) {
    setObjectName(QStringLiteral("requestTicketPersonsSheet"));
    header_ = new SideSheetBackHeader(
        AppLocalizations::orEnglish(this).requestTicketTexts().request_ticket_persons(), {}, badge_,
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);

    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding);
    rows->setSpacing(kRowGap);
    for (const WorkRequestCandidate& person : persons) {
        auto* row = new PersonRow(container, person, list);
        rows->addWidget(row);
        rows_.append(row);
    }
    rows->addStretch(1);
    scroll_ = sheetScrollArea(this, list);
    column->addWidget(scroll_, 1);
}

// Names, positions and departments are data, so the header's title is the one text to translate
// again.
void RequestTicketPersonsSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        header_->setTitle(
            AppLocalizations::orEnglish(this).requestTicketTexts().request_ticket_persons());
    }
}

// The label and the text's accessible name start empty and are filled by retranslate at the end,
// once both widgets exist.
RemarkSheet::RemarkSheet(QString remark, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("requestTicketRemarkSheet"));
    // The sheet's title exists in English only.
    header_ = new SideSheetBackHeader(QStringLiteral("View Remark"), {}, nullptr, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);

    auto* body = new QWidget;
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding);
    content->setSpacing(8);
    label_ = new QLabel(body);
    applyTextStyle(label_, AppTextStyle{16, 500});
    applyTextColor(label_, AppTextColorRole::onSurface);
    content->addWidget(label_);

    box_ = new PanelBox(body, 5);
    // A short remark still gets a box of this height; a longer one makes it grow, and the sheet
    // scrolls.
    box_->setMinimumHeight(kBoxMinHeight);
    auto* inBox = new QVBoxLayout(box_);
    inBox->setContentsMargins(14, 12, 14, 12);
    text_ = new QLabel(std::move(remark), box_);
    // QLabel guesses the format by default and would render a remark containing tags as rich text.
    // Plain text shows it just as it was typed.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Must come after the interaction flags: setting those changes the label's focus policy to
    // click only, and Tab would then pass the remark by.
    text_->setFocusPolicy(Qt::StrongFocus);
    applyTextStyle(text_, AppTextStyle{14, 400, 1.4});
    applyTextColor(text_, AppTextColorRole::onSurface);
    inBox->addWidget(text_);
    inBox->addStretch(1);
    content->addWidget(box_);
    content->addStretch(1);
    label_->setBuddy(text_);

    scroll_ = sheetScrollArea(this, body);
    column->addWidget(scroll_, 1);
    retranslate();
}

void RemarkSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Sets the visible label and the name a screen reader gives the remark from one string, so they
// can't differ. The header's title isn't touched.
void RemarkSheet::retranslate() {
    const QString title =
        AppLocalizations::orEnglish(this).requestTicketTexts().request_ticket_remark();
    label_->setText(title);
    text_->setAccessibleName(title);
}

} // namespace request_ticket_sheets

// A QCoro task starts running at the call, so the sheet is built right away and the caller awaits
// its closing. The container is held by reference and must outlive the sheet, whose avatars are
// given it. The QVariant from the sheet is dropped, as there is nothing to choose here.
QCoro::Task<void> showRequestTicketPersonsSideSheet(QWidget* context, ProviderContainer& container,
                                                    QList<WorkRequestCandidate> persons) {
    const double width =
        request_ticket_sheets::sideSheetWidth(context, request_ticket_sheets::kPersonsDesktopWidth);
    auto* sheet =
        new request_ticket_sheets::RequestTicketPersonsSideSheet(container, std::move(persons));
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}

// Takes the remark by value and moves it into the sheet, so the caller's string needn't live on
// while the sheet is open.
QCoro::Task<void> showRequestTicketRemarkSideSheet(QWidget* context, QString remark) {
    const double width =
        request_ticket_sheets::sideSheetWidth(context, request_ticket_sheets::kRemarkDesktopWidth);
    auto* sheet = new request_ticket_sheets::RemarkSheet(std::move(remark));
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}
