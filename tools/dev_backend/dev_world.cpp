#include "dev_world.h"

void seedWorld(FakeBackend& backend) {
    seedCore(backend);
    seedAuth(backend);
    seedCompany(backend);
    seedConversation(backend);
    seedHeaders(backend);
    seedMember(backend);
    seedRole(backend);
    seedAi(backend);
    seedSocket(backend);
    seedUpdate(backend);
    seedTemplate(backend);
}
