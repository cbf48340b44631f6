/*
 * Creates a field and ties it to a controller with two connections, one for each direction of
 * change.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_bound_field.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"

CommonTextField* ticketTemplateBoundField(TextController* text, const QString& hint,
                                          QWidget* parent) {
    auto* field = new CommonTextField(parent);
    field->setHintText(hint);
    field->setText(text->text());
    QObject::connect(field, &CommonTextField::changed, text, &TextController::setText);
    // Rewriting only on a difference keeps an edit from echoing back through the controller into
    // the field it came from.
    QObject::connect(text, &TextController::changed, field, [field](const QString& value) {
        if (field->text() != value) {
            field->setText(value);
        }
    });
    return field;
}
