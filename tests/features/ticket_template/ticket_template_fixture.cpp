/*
 * Builds the data the ticket template tests feed in: recorded JSON read from a fixtures folder,
 * and small builders that richSaveRequest combines into one save request with three steps. That
 * request mixes filled, blank and switched-off parts, so a single value exercises many input
 * shapes. The helpers return fresh values and share no state, so a caller may change its copy
 * freely.
 */
#include "ticket_template_fixture.h"

#include "json_fixture.h"
#include "test_env_path.h"

QJsonValue templateFixture(const QString& name) {
    return jsonFixture(testEnvPath("TICKET_TEMPLATE_FIXTURES_DIR"), name);
}

QJsonArray formFieldsJson(const TicketTemplateFormFields& fields) {
    QJsonArray pairs;
    for (const auto& [key, value] : fields) {
        // Pairs in an array keep the order of the fields and any repeated key; a QJsonObject would
        // sort the keys and merge the repeats.
        pairs.append(QJsonArray{key, value});
    }
    return pairs;
}

TicketTemplateAttribute templateAttribute(TicketTemplateAttributeKind kind, const QString& label,
                                          const QStringList& entries, const QString& placeholder) {
    // The id is made from the untrimmed label, so " Model " gives "stored- Model " and two
    // attributes with the same label would share an id. The braces follow the member order of the
    // struct, where the placeholder comes before the entries, the reverse of the parameters.
    return {QStringLiteral("stored-") + label, kind, label, placeholder, entries};
}

TicketTemplateStepReason reason(const QString& label, bool purchase) {
    return {label, purchase};
}

TicketTemplateApprovalStep approvalStep(const QString& id, const QStringList& memberIds) {
    TicketTemplateApprovalStep step;
    step.id = id;
    for (const QString& member : memberIds) {
        step.actors.append(TicketTemplateActorSpec::member(member));
    }
    return step;
}

SaveTicketTemplateRequest richSaveRequest() {
    using Kind = TicketTemplateAttributeKind;
    SaveTicketTemplateRequest request;
    request.name = QStringLiteral("  Laptop purchase (IT)  ");
    request.kind = TicketTemplateKind::requestForm;
    request.isExternal = true;
    request.attributes = {
        templateAttribute(Kind::inputTextField, QStringLiteral(" Model "), {},
                          QStringLiteral(" e.g. X1 Carbon ")),
        templateAttribute(
            Kind::dropdown, QStringLiteral("Colour"),
            {QStringLiteral(" "), QStringLiteral("Red "), QString(), QStringLiteral("Blue")}),
        templateAttribute(Kind::dropdown, QStringLiteral("Nothing"), {QStringLiteral("  ")}),
        templateAttribute(Kind::checkBox, QStringLiteral(" "),
                          {QStringLiteral("Charger"), QStringLiteral("Dock")}),
        templateAttribute(Kind::multipleChoice, QString(),
                          {QStringLiteral("New"), QStringLiteral("Replacement")}),
        templateAttribute(Kind::inputTextField, QStringLiteral("   ")),
    };

    TicketTemplateApprovalStep manager =
        approvalStep(QStringLiteral("s1"), {QStringLiteral("u-7")});
    // Prepended, so the position p-2 stands before the member u-7 in the list of actors. The last
    // step appends its department instead, which covers both orders of mixed sources.
    manager.actors.prepend({TicketTemplateActorSource::position,
                            QStringLiteral("p-2"),
                            TicketTemplateActorScope::requesterDepartment,
                            QStringLiteral("Lead"),
                            {}});
    manager.approveReasons = {reason(QStringLiteral(" Within budget ")),
                              reason(QStringLiteral("  ")),
                              reason(QStringLiteral("Needs purchase"), true)};
    manager.rejectReasons = {reason(QStringLiteral("Too expensive"))};
    manager.attributeEnabled = true;
    manager.attributes = {templateAttribute(Kind::inputTextField, QStringLiteral("Cost centre"))};
    manager.purchaseRequestEnabled = true;
    manager.maxAmount = QStringLiteral("500000");

    TicketTemplateApprovalStep expense;
    expense.id = QStringLiteral("s2");
    // Marked as an expense step yet also given an actor and an approve reason, so the request
    // holds a step whose flag and contents disagree.
    expense.expenseOrigin = true;
    expense.actors = {TicketTemplateActorSpec::member(QStringLiteral("never-written"))};
    expense.approveReasons = {reason(QStringLiteral("never written"))};
    expense.taskAssign = true;

    TicketTemplateApprovalStep it = approvalStep(QStringLiteral("s3"), {QStringLiteral("u-9")});
    it.actors.append({TicketTemplateActorSource::department,
                      QStringLiteral("d-4"),
                      TicketTemplateActorScope::company,
                      {},
                      {}});
    it.approveReasons = {reason(QStringLiteral("Ordered"))};
    it.rejectReasons = {reason(QStringLiteral("Out of stock")),
                        reason(QStringLiteral("Duplicate"))};
    // The flag is off while the list still holds a field, the state a form is in after its fields
    // were filled and then switched off.
    it.attributeEnabled = false;
    it.attributes = {
        templateAttribute(Kind::dropdown, QStringLiteral("Not sent"), {QStringLiteral("hidden")})};
    it.taskAssign = true;
    it.taskAssignee = TicketTemplateAssignee::position;
    it.taskAssigneeTargetIds = {QStringLiteral("p-5"), QStringLiteral("p-6")};

    // The expense step sits directly behind the step whose "Needs purchase" reason carries the
    // purchase flag. The list takes copies, so the steps must be complete by here.
    request.steps = {manager, expense, it};
    return request;
}
