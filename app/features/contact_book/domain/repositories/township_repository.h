#pragma once

#include "core/types/result.h"
#include "features/contact_book/domain/entities/township.h"

#include <QCoroTask>
#include <QList>

// The townships that give the contact form its postcodes.
class TownshipRepository {
public:
    virtual ~TownshipRepository() = default;

    virtual QCoro::Task<Result<QList<Township>>> getTownships() = 0;
};
