/*
 * Presents the painted cards of the organization chart to assistive tools as a tree: the viewport
 * holds cards, and a card holds its menu and add buttons. The factory at the end hands Qt an
 * interface for a viewport, and that interface creates the nodes on request and registers them
 * with QAccessible. A node stores just a viewport pointer, a kind and a department id, and asks
 * the canvas for names, boxes and validity at the moment of the call. When the canvas reports that
 * its cards changed, the registered nodes are deleted and built anew on the next query.
 */
#include "features/organization_chart/presentation/widgets/organization_chart_accessible.h"

#include "features/organization_chart/presentation/widgets/organization_chart_canvas.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/organization_chart_texts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The numeric values are part of the key in OrgViewportAccessible::node(), so two kinds must not
// share one.
enum class OrgNodeKind { card, menu, add };

class OrgViewportAccessible;

// Declared ahead because the node's methods need the viewport's interface, while that interface
// creates nodes.
OrgViewportAccessible* orgViewportAccessible(OrganizationChartViewport* viewport);

// A card, or one of the two buttons painted on a card.
class OrgNodeAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    OrgNodeAccessible(OrganizationChartViewport* viewport, OrgNodeKind kind, QString departmentId)
        : viewport_(viewport), kind_(kind), departmentId_(std::move(departmentId)) {}

    OrganizationChartCanvas* canvas() const { return viewport_ ? viewport_->canvas() : nullptr; }
    OrgNodeKind kind() const { return kind_; }
    const QString& departmentId() const { return departmentId_; }

    // A tool may still hold a node after its card or button has gone, so validity is worked out
    // afresh from the canvas: the department must be placed, the menu needs a permission that
    // shows it, and the add button needs this very card to be selected.
    bool isValid() const override {
        OrganizationChartCanvas* chart = canvas();
        if (!chart || !chart->placedDepartmentIds().contains(departmentId_)) {
            return false;
        }
        switch (kind_) {
        case OrgNodeKind::card:
            return true;
        case OrgNodeKind::menu:
            return chart->cardsShowMenu();
        case OrgNodeKind::add:
            return chart->isSelected(departmentId_) && chart->addButtonRect().has_value();
        }
        return false;
    }
    // Nothing on the chart is a QObject of its own, so Qt cannot find a node through an object;
    // node() registers it by id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return viewport_ && viewport_->window() ? viewport_->window()->windowHandle() : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override {
        OrganizationChartCanvas* chart = canvas();
        if (kind != QAccessible::Name || !chart) {
            return {};
        }
        const AppLocalizations& texts = AppLocalizations::orEnglish(chart);
        switch (kind_) {
        case OrgNodeKind::card:
            return chart->departmentName(departmentId_);
        case OrgNodeKind::menu:
            return texts.message_more_actions();
        case OrgNodeKind::add:
            return texts.organizationChartTexts().org_add_department_button();
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The canvas gives boxes in viewport coordinates with pan and zoom applied, while
    // accessibility wants global pixels. Rounding goes outwards: a box from x 10.4 to 30.6 becomes
    // 10 to 31, so the reported area covers the whole painted one. A node without a box yields an
    // empty rectangle.
    QRect rect() const override {
        OrganizationChartCanvas* chart = canvas();
        if (!chart) {
            return {};
        }
        std::optional<QRectF> local;
        switch (kind_) {
        case OrgNodeKind::card:
            local = chart->cardRect(departmentId_);
            break;
        case OrgNodeKind::menu:
            local = chart->menuButtonRect(departmentId_);
            break;
        case OrgNodeKind::add:
            local = chart->addButtonRect();
            break;
        }
        if (!local) {
            return {};
        }
        const QRect box = local->toAlignedRect();
        return QRect(viewport_->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        OrganizationChartCanvas* chart = canvas();
        if (!chart || !isValid()) {
            state.invalid = true;
            return state;
        }
        // Visibility is that of the viewport; a card panned out of sight stays visible in this
        // sense and is marked offscreen, because its global box no longer meets the viewport's.
        state.invisible = !viewport_->isVisible();
        const QRect shown(viewport_->mapToGlobal(QPoint(0, 0)), viewport_->size());
        state.offscreen = !shown.intersects(rect());
        if (kind_ == OrgNodeKind::card) {
            state.selectable = true;
            state.selected = chart->isSelected(departmentId_);
        } else {
            // Pressing either button opens a menu, whereas pressing a card selects it.
            state.hasPopup = true;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast has to come before the conversion to void*: with two base classes the action
        // part lies at another address than the object itself, and the caller turns the raw
        // pointer straight back into that part.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        OrganizationChartCanvas* chart = canvas();
        // The press can arrive after the chart has changed, so the node is checked again before it
        // acts.
        if (name != pressAction() || !chart || !isValid()) {
            return;
        }
        switch (kind_) {
        case OrgNodeKind::card:
            chart->selectDepartment(departmentId_);
            break;
        case OrgNodeKind::menu:
            chart->openMenuOf(departmentId_);
            break;
        case OrgNodeKind::add:
            chart->openAddMenuOfSelected();
            break;
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The buttons of this card that are there now, in order.
    std::vector<OrgNodeKind> buttons() const {
        std::vector<OrgNodeKind> kinds;
        if (kind_ != OrgNodeKind::card) {
            return kinds;
        }
        for (OrgNodeKind kind : {OrgNodeKind::menu, OrgNodeKind::add}) {
            if (OrgNodeAccessible(viewport_, kind, departmentId_).isValid()) {
                kinds.push_back(kind);
            }
        }
        return kinds;
    }

    // Guarded, since a node does not own the viewport; once that is gone, canvas() gives null and
    // the node reports itself invalid.
    QPointer<OrganizationChartViewport> viewport_;
    OrgNodeKind kind_;
    QString departmentId_;
};

class OrgViewportAccessible final : public QAccessibleWidget {
public:
    explicit OrgViewportAccessible(OrganizationChartViewport* viewport)
        : QAccessibleWidget(viewport, QAccessible::Grouping) {
        // The connection's context is the viewport, because this interface is no QObject. It may
        // be deleted while the viewport lives on, so the destructor must cut the connection or the
        // lambda would use a dead `this`.
        changed_ =
            QObject::connect(viewport->canvas(), &OrganizationChartCanvas::accessibleCardsChanged,
                             viewport, [this] { forgetNodes(); });
    }
    ~OrgViewportAccessible() override {
        QObject::disconnect(changed_);
        forgetNodes();
    }

    OrganizationChartViewport* viewport() const {
        return static_cast<OrganizationChartViewport*>(widget());
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return AppLocalizations::orEnglish(viewport()).org_chart_title();
        }
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override {
        return int(viewport()->canvas()->placedDepartmentIds().size());
    }
    // The index is the position in placedDepartmentIds(), the order indexOfChild() searches too,
    // so the two stay inverse to each other.
    QAccessibleInterface* child(int index) const override {
        const QStringList ids = viewport()->canvas()->placedDepartmentIds();
        if (index < 0 || index >= ids.size()) {
            return nullptr;
        }
        return node(OrgNodeKind::card, ids[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* orgNode = dynamic_cast<const OrgNodeAccessible*>(child);
        if (!orgNode || orgNode->kind() != OrgNodeKind::card) {
            return -1;
        }
        return int(viewport()->canvas()->placedDepartmentIds().indexOf(orgNode->departmentId()));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QStringList ids = viewport()->canvas()->placedDepartmentIds();
        // Later cards are drawn over earlier ones.
        for (qsizetype i = ids.size() - 1; i >= 0; --i) {
            QAccessibleInterface* card = child(int(i));
            if (card && card->rect().contains(x, y)) {
                return card;
            }
        }
        return nullptr;
    }

    // One interface per node for as long as the chart's cards stay as they are.
    QAccessibleInterface* node(OrgNodeKind kind, const QString& departmentId) const {
        const QString key = QString::number(int(kind)) + QLatin1Char(':') + departmentId;
        QAccessible::Id& id = ids_[key];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(
                new OrgNodeAccessible(viewport(), kind, departmentId));
        }
        return QAccessible::accessibleInterface(id);
    }

    void forgetNodes() {
        // The map is emptied before the deletions, so a node() call made in between registers a
        // new interface instead of returning one that is about to go.
        const QHash<QString, QAccessible::Id> ids = std::exchange(ids_, {});
        for (QAccessible::Id id : ids) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

private:
    QMetaObject::Connection changed_;
    mutable QHash<QString, QAccessible::Id> ids_;
};

// Asks Qt for the viewport's interface, which creates it through the factory if there is none yet.
// Null for a null viewport or when the interface is of another type.
OrgViewportAccessible* orgViewportAccessible(OrganizationChartViewport* viewport) {
    return viewport ? dynamic_cast<OrgViewportAccessible*>(
                          QAccessible::queryAccessibleInterface(viewport))
                    : nullptr;
}

// The tree has two levels below the viewport: a card's parent is the viewport, a button's parent
// is the card of the same department. Both come from the shared interfaces, so walking up and down
// meets the same objects.
QAccessibleInterface* OrgNodeAccessible::parent() const {
    OrgViewportAccessible* owner = orgViewportAccessible(viewport_.data());
    if (!owner) {
        return nullptr;
    }
    return kind_ == OrgNodeKind::card ? static_cast<QAccessibleInterface*>(owner)
                                      : owner->node(OrgNodeKind::card, departmentId_);
}

int OrgNodeAccessible::childCount() const {
    return int(buttons().size());
}

QAccessibleInterface* OrgNodeAccessible::child(int index) const {
    const std::vector<OrgNodeKind> kinds = buttons();
    OrgViewportAccessible* owner = orgViewportAccessible(viewport_.data());
    if (!owner || index < 0 || index >= int(kinds.size())) {
        return nullptr;
    }
    return owner->node(kinds[index], departmentId_);
}

// Gives -1 for a node of another department, and also for the card itself, as its kind is not
// among the buttons.
int OrgNodeAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* orgNode = dynamic_cast<const OrgNodeAccessible*>(child);
    if (!orgNode || orgNode->departmentId() != departmentId_) {
        return -1;
    }
    const std::vector<OrgNodeKind> kinds = buttons();
    const auto found = std::find(kinds.begin(), kinds.end(), orgNode->kind());
    return found == kinds.end() ? -1 : int(found - kinds.begin());
}

QAccessibleInterface* OrgNodeAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* button = child(i);
        if (button && button->rect().contains(x, y)) {
            return button;
        }
    }
    return nullptr;
}

// Qt offers a class name and an object; null leaves the object to other factories. The widget
// check comes before the static cast, which checks nothing itself.
QAccessibleInterface* organizationChartAccessibleFactory(const QString& className,
                                                         QObject* object) {
    if (className == QLatin1String("OrganizationChartViewport") && object &&
        object->isWidgetType()) {
        return new OrgViewportAccessible(static_cast<OrganizationChartViewport*>(object));
    }
    return nullptr;
}

} // namespace

void installOrganizationChartAccessibility() {
    // The initialiser of a function-local static runs once, so the factory is installed with the
    // first call, however many viewports follow.
    static const bool installed = [] {
        QAccessible::installFactory(organizationChartAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
