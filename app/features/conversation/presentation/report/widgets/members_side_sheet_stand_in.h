#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

// Stand-in until the members feature lands: the conversation members side sheet opens
// 420 wide on desktop sizes and says that the list comes with that feature.
class MembersSideSheet {
public:
    static constexpr double kDesktopWidth = 420;

    static QCoro::Task<void> show(QWidget* context, QString slug, bool isExternal);
};
