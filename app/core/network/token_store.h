#pragma once

#include <QCoroTask>
#include <QString>

// Where the session's bearer token is kept (the operating system's secure store, owned
// by authentication). The HTTP layer only reads it; the session clean-up deletes it.
class TokenStore {
public:
    virtual ~TokenStore() = default;
    // The stored token; empty when signed out.
    virtual QCoro::Task<QString> readToken() = 0;
    // Forgets the stored token; throws when the store cannot.
    virtual QCoro::Task<void> deleteToken() = 0;
};
