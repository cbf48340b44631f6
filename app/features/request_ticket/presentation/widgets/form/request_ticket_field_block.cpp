/*
 * Turns a list of field definitions and their answers into a form, or into a read-only view when
 * no callback is given. RequestTicketFieldBlock makes one FieldCard per field, and the card picks
 * a control by the field's type. Edits travel the other way: a control calls the text or toggle
 * callback with the field's key, and the owner keeps the answers. In read-only mode, types with a
 * text form become ReadOnlyValue; the others keep their normal control, and the block's event
 * filter holds input back from them.
 */
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_block.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/pickers/common_date_picker.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_label.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace field_block {

namespace {

constexpr qreal kReadOnlyRadius = 5;
constexpr int kReadOnlyPaddingX = 12;
constexpr int kReadOnlyPaddingY = 10;
constexpr qreal kBlockFrameRadius = 8;

// Tries the text as a plain ISO day first and parses it as a moment only if that fails, keeping
// the day of that moment. When neither is valid it returns nothing: readOnlyText() then shows the
// raw text and the date picker starts without a value.
std::optional<QDate> answerDate(const QString& text) {
    const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (date.isValid()) {
        return date;
    }
    const QDateTime moment = UtilDateTimeParser::parseIso8601(text.trimmed());
    if (moment.isValid()) {
        return moment.date();
    }
    return std::nullopt;
}

QString fieldHint(const RequestTicketField& field) {
    return field.label.trimmed();
}

} // namespace

// An empty answer shows as a dash, which is also what the accessible name then says. The height
// depends on how the text wraps, so the size policy has to announce height-for-width or layouts
// would not ask for it.
ReadOnlyValue::ReadOnlyValue(const QString& text, std::optional<int> width, QWidget* parent)
    : QWidget(parent), text_(text.isEmpty() ? QStringLiteral("—") : text) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (width) {
        setFixedWidth(*width);
    }
    setAccessibleName(text_);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

ReadOnlyValue::~ReadOnlyValue() = default;

// Wraps the text for a width and caches the result in laidWidth_ and laidHeight_; the same width
// returns at once. At a width of 320 the lines get 320 - 24 = 296. If they add up to 17.4, the
// height is 18 + 20 = 38, raised to kMinHeight when that is larger.
void ReadOnlyValue::layOut(int width) const {
    if (!layout_) {
        layout_ =
            std::make_unique<QTextLayout>(text_, withTextStyle(font(), AppTextStyle{14, 500}));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_->setTextOption(option);
    }
    if (laidWidth_ == width) {
        return;
    }
    laidWidth_ = width;
    // Keeps the line width positive in a very narrow box: a width of 10 would give -14 and is
    // raised to 1.
    const qreal lineWidth = std::max(1, width - 2 * kReadOnlyPaddingX);
    layout_->beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = layout_->createLine();
        // An invalid line means that all the text has been placed.
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout_->endLayout();
    laidHeight_ = std::max(kMinHeight, static_cast<int>(std::ceil(y)) + 2 * kReadOnlyPaddingY);
}

int ReadOnlyValue::heightForWidth(int width) const {
    layOut(width);
    return laidHeight_;
}

// The height has to fit some width, so it uses the current one, or 200 while the widget has none.
QSize ReadOnlyValue::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 200;
    return {width, heightForWidth(width)};
}

QSize ReadOnlyValue::minimumSizeHint() const {
    return {2 * kReadOnlyPaddingX, kMinHeight};
}

void ReadOnlyValue::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The layout was built with the old font, so it is dropped and made again on the next
        // layOut().
        layout_.reset();
        // Has to be reset together with the layout. With the old width still noted, layOut() would
        // return early and leave the new layout without lines.
        laidWidth_ = -1;
        updateGeometry();
    }
}

void ReadOnlyValue::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const AppSemanticColors& colors = appColors(this);
    painter.setBrush(colors.brandTintBg);
    painter.drawRoundedRect(QRectF(rect()), kReadOnlyRadius, kReadOnlyRadius);
    // The last measurement may have been for another width, such as one a parent layout tried out,
    // so the text is laid out for the real width before it is drawn.
    layOut(width());
    // With a laid height of 40 this leaves 20 for text. Lines of 17 in total leave 3 over, so the
    // text starts 1.5 below the padding.
    const qreal textHeight = laidHeight_ - 2 * kReadOnlyPaddingY;
    qreal lines = 0;
    for (int i = 0; i < layout_->lineCount(); ++i) {
        lines += layout_->lineAt(i).height();
    }
    painter.setPen(colors.brandText);
    // Vertically centred in the 40-high box; taller values start at the padding.
    const qreal top = kReadOnlyPaddingY + std::max<qreal>(0, (textHeight - lines) / 2);
    layout_->draw(&painter, QPointF(kReadOnlyPaddingX, top));
}

// No value means the type has no text form, and makeControl() goes on to build the normal control.
// That differs from an empty string, which ReadOnlyValue shows as a dash.
std::optional<QString> readOnlyText(const RequestTicketField& field,
                                    const RequestTicketAnswer& answer) {
    switch (field.type) {
    case RequestTicketFieldType::text:
    case RequestTicketFieldType::number:
    case RequestTicketFieldType::textarea:
    case RequestTicketFieldType::select:
        return answer.text;
    // A date that cannot be parsed is shown as it was stored rather than hidden.
    case RequestTicketFieldType::date: {
        const std::optional<QDate> date = answerDate(answer.text);
        return date ? UtilDateTimeParser::formatDateShort(QDateTime(*date, QTime(0, 0)))
                    : answer.text;
    }
    default:
        return std::nullopt;
    }
}

Choices::Choices(const RequestTicketField& field, const RequestTicketAnswer& answer,
                 RequestTicketTextChange onTextChange, QWidget* parent)
    : QWidget(parent) {
    // With no answer group_ is left as it was, so an empty text is not passed on as a choice.
    if (!answer.text.isEmpty()) {
        group_ = answer.text;
    }
    auto* wrap = new RequestTicketWrapLayout(28, 8, this);
    // Copied because the callbacks run long after this constructor, when the field reference may
    // no longer be valid.
    const QString key = field.key;
    for (const QString& option : field.options) {
        auto* radio = new CommonRadio<QString>(
            option, group_,
            [onTextChange, key](const QString& value) {
                if (onTextChange) {
                    onTextChange(key, value);
                }
            },
            option, this);
        wrap->addWidget(radio);
        buttons_.append(radio);
    }
}

// Reports only which option was clicked, not whether it is now ticked; the owner works out whether
// to add or remove it.
Ticks::Ticks(const RequestTicketField& field, const RequestTicketAnswer& answer,
             RequestTicketChoiceToggle onChoiceToggle, QWidget* parent)
    : QWidget(parent) {
    auto* wrap = new RequestTicketWrapLayout(24, 8, this);
    const QString key = field.key;
    for (const QString& option : field.options) {
        auto* label = new QLabel(option);
        // Options come from the field definition, so one containing markup is shown literally.
        label->setTextFormat(Qt::PlainText);
        applyTextStyle(label, AppTextStyle{14, 400});
        applyTextColor(label, AppTextColorRole::onSurface);
        auto* box = new CommonCheckBox(
            answer.ticked.contains(option),
            [onChoiceToggle, key, option] {
                if (onChoiceToggle) {
                    onChoiceToggle(key, option);
                }
            },
            label, this);
        box->setAccessibleName(option);
        wrap->addWidget(box);
        boxes_.append(box);
    }
}

// Stores the field and callbacks before makeControl() runs, as that method reads them from the
// members. A blank label adds no label row, and label_ is not set here.
FieldCard::FieldCard(const RequestTicketField& field, const RequestTicketAnswer& answer,
                     bool readOnly, RequestTicketTextChange onTextChange,
                     RequestTicketChoiceToggle onChoiceToggle, QWidget* parent)
    : QWidget(parent), field_(field), onTextChange_(std::move(onTextChange)),
      onChoiceToggle_(std::move(onChoiceToggle)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString label = field_.label.trimmed();
    if (!label.isEmpty()) {
        label_ = new RequestTicketFieldLabel(label, field_.isRequired, this);
        column->addWidget(label_);
    }
    control_ = makeControl(answer, readOnly);
    // The key as object name lets the control be found by its field.
    control_->setObjectName(field_.key);
    // Left alignment keeps a control at its own width. For one that wants to expand it is lifted
    // again just below, since an aligned widget is not stretched to fill the column.
    column->addWidget(control_, 0, Qt::AlignLeft);
    if (control_->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding) {
        column->setAlignment(control_, Qt::Alignment());
    }
}

// Builds the control for the field's type. Size class, texts and colours are looked up through the
// parent, as this card is still under construction. On desktop most controls get a fixed width;
// otherwise the width is empty and they expand to fill the card.
QWidget* FieldCard::makeControl(const RequestTicketAnswer& answer, bool readOnly) {
    const bool desktop = ScreenSizeUtil::isDesktopSize(parentWidget());
    const std::optional<int> width =
        desktop ? std::optional<int>(kDesktopWidth) : std::optional<int>();
    const auto fullWidth = [](QWidget* widget) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
        widget->setSizePolicy(policy);
        return widget;
    };
    const auto sized = [&](QWidget* widget) {
        if (width) {
            widget->setFixedWidth(*width);
        } else {
            fullWidth(widget);
        }
        return widget;
    };
    // Types without a text form fall through to the switch even when read-only, so ticks and the
    // chosen radio can be shown.
    if (readOnly) {
        if (const std::optional<QString> text = readOnlyText(field_, answer)) {
            if (field_.type == RequestTicketFieldType::textarea) {
                return fullWidth(new ReadOnlyValue(*text, std::nullopt, this));
            }
            return sized(new ReadOnlyValue(*text, width, this));
        }
    }
    const RequestTicketTexts& texts =
        AppLocalizations::orEnglish(parentWidget()).requestTicketTexts();
    const QString key = field_.key;
    // Holds the card's pointer and a copy of the key. The controls that call it are children of
    // this card.
    const auto report = [this, key](const QString& text) {
        if (onTextChange_) {
            onTextChange_(key, text);
        }
    };
    const QColor brand = appColors(parentWidget()).brandText;
    switch (field_.type) {
    case RequestTicketFieldType::textarea: {
        auto* area = new CommonTextField(this);
        area->setMinLines(4);
        area->setMaxLines(8);
        area->setHintText(texts.request_ticket_enter_description());
        area->setText(answer.text);
        area->setFocusedBorderColor(brand);
        area->setFixedWidth(kTextareaWidth);
        connect(area, &CommonTextField::changed, this, report);
        return area;
    }
    case RequestTicketFieldType::date: {
        auto* picker = new CommonDatePicker(texts.request_ticket_select_due_date(), this);
        picker->setAllowBackDate(true);
        picker->setValue(answerDate(answer.text));
        picker->setFixedHeight(kFieldHeight);
        // The callbacks below are stored in the picker itself, so they refer to it through a
        // guarded pointer and skip the update if it is gone.
        QPointer<CommonDatePicker> guard(picker);
        picker->setOnChanged([report, guard](QDate date) {
            if (guard) {
                guard->setValue(date);
            }
            // Written as an ISO day, the form answerDate() tries first, so a reported value can be
            // read back when the form is built again.
            report(date.toString(QStringLiteral("yyyy-MM-dd")));
        });
        // Clearing is reported as an empty text under the same key, not through a separate
        // callback.
        picker->setOnClear([report, guard] {
            if (guard) {
                guard->setValue(std::nullopt);
            }
            report(QString());
        });
        return sized(picker);
    }
    case RequestTicketFieldType::select: {
        auto* select = new CommonSelectDropdown(this);
        select->setHint(texts.request_ticket_select_option());
        QList<CommonSelectOption> options;
        for (const QString& option : field_.options) {
            // The option text fills the first two entries alike, so the label set on the dropdown
            // and the id reported to the owner are the same string as the stored answer.
            options.append({option, option, {}});
        }
        select->setOptions(options);
        select->setValue(answer.text);
        QPointer<CommonSelectDropdown> guard(select);
        select->setOnChanged([report, guard](const CommonSelectOption& option) {
            if (guard) {
                guard->setValue(option.label);
            }
            report(option.id);
        });
        if (width) {
            select->setFieldWidth(*width);
        }
        return sized(select);
    }
    case RequestTicketFieldType::radio:
        return new Choices(field_, answer, onTextChange_, this);
    case RequestTicketFieldType::checkbox:
        return new Ticks(field_, answer, onChoiceToggle_, this);
    // Just a disabled one-line box with the attach hint; the answer is not shown in it and it
    // reports no changes.
    case RequestTicketFieldType::attachment: {
        auto* field = new CommonTextField(this);
        field->setMaxLines(1);
        field->setFieldHeight(kFieldHeight);
        field->setHintText(texts.request_ticket_attach_file());
        field->setEnabled(false);
        return sized(field);
    }
    default: {
        // text, number and any type this build does not know
        auto* field = new CommonTextField(this);
        field->setMaxLines(1);
        field->setFieldHeight(kFieldHeight);
        field->setHintText(fieldHint(field_));
        field->setText(answer.text);
        field->setFocusedBorderColor(brand);
        // Asks for the number keyboard only. The text is reported as typed, with no check here
        // that it is a number.
        if (field_.type == RequestTicketFieldType::number) {
            field->setKeyboardType(KeyboardType::number);
        }
        connect(field, &CommonTextField::changed, this, report);
        return sized(field);
    }
    }
}

} // namespace field_block

// The block is read-only only if both callbacks are missing; with one of them it is editable, and
// the controls skip the missing one. Without answerFor each field starts from an empty answer.
RequestTicketFieldBlock::RequestTicketFieldBlock(QList<RequestTicketField> fields,
                                                 RequestTicketAnswerLookup answerFor,
                                                 RequestTicketTextChange onTextChange,
                                                 RequestTicketChoiceToggle onChoiceToggle,
                                                 QWidget* parent)
    : QWidget(parent), readOnly_(!onTextChange && !onChoiceToggle) {
    auto* column = new QVBoxLayout(this);
    // The padding makes room for the frame, so it is left out in the two cases where paintEvent()
    // draws none.
    column->setContentsMargins(readOnly_ || fields.isEmpty() ? QMargins()
                                                             : QMargins(16, 16, 16, 16));
    column->setSpacing(kCardGap);
    for (const RequestTicketField& field : fields) {
        const RequestTicketAnswer answer = answerFor ? answerFor(field.key) : RequestTicketAnswer{};
        auto* card = new field_block::FieldCard(field, answer, readOnly_, onTextChange,
                                                onChoiceToggle, this);
        column->addWidget(card);
        cards_.append(card);
    }
    if (readOnly_) {
        // Ticks and the chosen radio stay visible; nothing below takes a click or a key.
        for (QWidget* child : findChildren<QWidget*>()) {
            child->installEventFilter(this);
            child->setFocusPolicy(Qt::NoFocus);
        }
    }
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

// Returning true ends the event before the child sees it. Painting, resizing and other events pass
// through, so the controls still draw and lay themselves out. Wheel events are stopped too, so a
// dropdown cannot change its value by scrolling.
bool RequestTicketFieldBlock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::DragEnter:
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Draws the frame behind the cards, in editable mode with at least one field. The half-pixel inset
// keeps the 1 px border inside the widget.
void RequestTicketFieldBlock::paintEvent(QPaintEvent*) {
    if (readOnly_ || cards_.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.setPen(QPen(appColors(this).brandTintBg, 1));
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                            field_block::kBlockFrameRadius, field_block::kBlockFrameRadius);
}
