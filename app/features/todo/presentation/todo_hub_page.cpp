/*
 * Pairs a list of sections with a stack of bodies that are built on first opening and then kept. A
 * row change and a direct openSection call take the same path, which shows the body and brings the
 * list row into line.
 */
#include "features/todo/presentation/todo_hub_page.h"

#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>

TodoHubPage::TodoHubPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), list_(new QListWidget(this)),
      bodies_(new QStackedWidget(this)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    list_->setFixedWidth(240);
    list_->setFrameShape(QFrame::NoFrame);
    for (const TodoSection section : kTodoSections) {
        // Each section gets a slot, listed or not, because bodyBySection_ is indexed by enum value
        // and listed_ by row. If the section with value 1 is unlisted, value 2 sits in row 1 but
        // keeps slot 2.
        bodyBySection_.append(nullptr);
        if (todoSectionListed(container_, section)) {
            listed_.append(section);
            list_->addItem(todoSectionTitle(section, texts));
        }
    }
    row->addWidget(list_);
    row->addWidget(bodies_, 1);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index >= 0 && index < listed_.size()) {
            openSection(listed_.at(index));
        }
    });
    // Comes after the connect, so selecting the first row also opens its section.
    list_->setCurrentRow(0);
}

QWidget* TodoHubPage::sectionBody() const {
    return bodies_->currentWidget();
}

void TodoHubPage::openSection(TodoSection section) {
    const int row = int(listed_.indexOf(section));
    if (row < 0) {
        return;
    }
    const int index = int(section);
    if (!bodyBySection_.at(index)) {
        bodyBySection_[index] = todoSectionBody(container_, section, bodies_);
        bodies_->addWidget(bodyBySection_.at(index));
    }
    bodies_->setCurrentWidget(bodyBySection_.at(index));
    // Setting the row calls openSection again through the signal; by then the rows match, so it
    // stops there.
    if (list_->currentRow() != row) {
        list_->setCurrentRow(row);
    }
}
