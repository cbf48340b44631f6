#pragma once

#include "member_conversation_fixture.h"

#include "framework/navigation/navigator.h"

#include <QLabel>

#include <memory>

// The member fixture with a desktop-size navigator window to show sheets and dialogs on.
class MemberWidgetsTest : public MemberConversationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The widget of type T on the navigator once it is there.
    template <class T> T* waitForShown(const QString& name = {}) {
        T* found = nullptr;
        until([&] {
            found = navigator->findChild<T*>(name);
            return found != nullptr && found->isVisible();
        });
        return found;
    }
    // True once no widget of type T is on the navigator.
    template <class T> bool waitForGone() {
        return until([&] {
            h.time.advance(0);
            return navigator->findChild<T*>() == nullptr;
        });
    }

    std::unique_ptr<Navigator> navigator;
    QLabel* home = nullptr;
};
