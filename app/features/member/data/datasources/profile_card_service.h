#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "features/member/domain/entities/profile_card.h"

#include <QCoroTask>
#include <QString>

// A person's card as seen from one conversation.
class ProfileCardService : public BaseAPIRepo {
public:
    static constexpr char logName[] = "ProfileCard";

    using BaseAPIRepo::BaseAPIRepo;

    // GET "/users/<id>/card?conversation=<slug>". Throws (after logging) on a failed request
    // and when the reply's "data" is not an object ("Empty profile card response for <id>").
    QCoro::Task<ProfileCard> fetchUserCard(QString conversationSlug, QString userId);
};
