# The fake backend engine, shared by the tests (test_support) and tools/dev_backend.
# Included from both places because tools/ is configured even when tests are off.
include_guard(GLOBAL)

add_library(fake_backend STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fake_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_http_reply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_http_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_http_responder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_http_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_pusher_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/port_hold.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pusher_auth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ranged_file_server.cpp
)
target_include_directories(fake_backend PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fake_backend PUBLIC Qt6::Core Qt6::Network Qt6::WebSockets)
velmora_unity_by_folder(fake_backend)
