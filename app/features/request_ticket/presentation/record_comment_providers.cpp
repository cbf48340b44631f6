#include "features/request_ticket/presentation/record_comment_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/request_ticket/data/datasources/record_comment_remote_datasource.h"
#include "features/request_ticket/data/repositories/record_comment_repository_impl.h"
#include "shared/env.h"

const Provider<std::shared_ptr<RecordCommentRepository>> recordCommentRepositoryProvider(
    [](Ref&) -> std::shared_ptr<RecordCommentRepository> {
        Env::defaultUrl();
        return std::make_shared<RecordCommentRepositoryImpl>(
            std::make_shared<RecordCommentRemoteDatasource>(BaseAPIService::shared()));
    },
    {.name = "recordCommentRepository"});
