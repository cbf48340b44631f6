/*
 * Opens the colour picker on the selection's stored colour, waits for its answer and writes that
 * back to the selection through the same style key.
 */
#include "common_widget/color_picker/show_quill_color_picker.h"

#include "common_widget/color_picker/quill_color_picker_view.h"
#include "common_widget/rich_text/rich_text_controller.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

QCoro::Task<void> showQuillColorPicker(QWidget* context, RichTextController* controller,
                                       bool isBackground) {
    if (!context || !controller) {
        co_return;
    }
    const QString key = isBackground ? QStringLiteral("background") : QStringLiteral("color");
    const QJsonValue stored = controller->selectionStyle().value(key);
    const std::optional<QColor> current = QuillColorPickerView::colorFromHex(
        stored.isString() ? std::optional<QString>(stored.toString()) : std::nullopt);
    const QColor initial =
        current.value_or(QColor::fromRgba(isBackground ? QuillColorPickerView::kDefaultHighlight
                                                       : QuillColorPickerView::kDefaultText));
    // The coroutine is suspended while the picker is open, and either object may be destroyed
    // meanwhile. After the wait the guarded pointers are tested and the raw parameters are left
    // alone.
    const QPointer<QWidget> screen(context);
    const QPointer<RichTextController> editor(controller);
    auto picking = QuillColorPickerView::show(context, initial, isBackground);
    const std::optional<ColorPickResult> answer = co_await picking;
    if (!answer || !screen || !editor) {
        co_return;
    }
    // Clearing wins over a colour, and an answer with neither leaves the selection as it was.
    if (answer->clear) {
        editor->formatSelection(key, QJsonValue(QJsonValue::Null));
    } else if (answer->color) {
        editor->formatSelection(key, QuillColorPickerView::hexFromColor(*answer->color));
    }
}
