/*
 * Feeds small conversation objects to NotificationModel::collectionHintFrom and compares the whole
 * optional, because a hint without an id and no hint at all are different answers.
 */
#include "features/notification/domain/notification_model.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

TEST(NotificationModelTest, TheCollectionHintTellsNamedNoneAndUnknownApart) {
    struct Case {
        const char* conversation;
        // An engaged hint built from {} means "in no collection", while nullopt means "not said".
        // A null or empty collection_id gives the first; a missing key, a number or an object
        // gives the second.
        std::optional<ConversationCollectionHint> hint;
    };
    const Case cases[] = {
        {R"({"slug":"s1","collection_id":"col7"})", ConversationCollectionHint{"col7"}},
        // In no collection.
        {R"({"slug":"s1","collection_id":null})", ConversationCollectionHint{}},
        {R"({"slug":"s1","collection_id":""})", ConversationCollectionHint{}},
        // Not said: the membership is unknown and gets looked up.
        {R"({"slug":"s1"})", std::nullopt},
        {R"({"slug":"s1","collection_id":7})", std::nullopt},
        {R"({"slug":"s1","collection_id":{"id":"col7"}})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conversation);
        const QJsonObject payload = QJsonDocument::fromJson(c.conversation).object();
        EXPECT_EQ(NotificationModel::collectionHintFrom(payload), c.hint);
    }
}
