#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class CompanyPill;
class ProviderContainer;

// The company area of a user who has no company but conversations with outside companies:
// a pill inviting to create a company; a click opens a smaller menu with the
// create-company button and the own profile.
class ExternalConversationCard : public QWidget {
    Q_OBJECT
public:
    // `action` runs before the chosen entry is carried out.
    ExternalConversationCard(ProviderContainer& container, bool expanded,
                             std::function<void()> action = {}, QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }
    CompanyPill* pill() const { return pill_; }
    // Opens the menu at the pill; does nothing when the pill is not laid out.
    void openMenu();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    static QCoro::Task<void> runMenu(QPointer<ExternalConversationCard> self);

    ProviderContainer& container_;
    bool expanded_;
    std::function<void()> action_;
    CompanyPill* pill_;
};
