# Unity batches that stay inside one folder.
#
# CMake's default batching cuts a target's sources into runs of N in list order,
# so batches cross folders and shift whenever a file is added anywhere: a
# file-local name (anonymous namespace, `static`) in one folder can then clash
# with one in another folder and break a build that touched neither. Here each
# folder gets batches of its own, sized evenly up to `batch_size` files, so a
# clash can only come from a file of the same folder, and adding a file
# reshuffles only its own folder's batches.
include_guard(GLOBAL)

function(velmora_unity_by_folder target)
  cmake_parse_arguments(ARG "" "BATCH_SIZE" "" ${ARGN})
  set(batch_size 8)
  if(ARG_BATCH_SIZE)
    set(batch_size ${ARG_BATCH_SIZE})
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)

  set(folder_keys "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${target_dir}" NORMALIZE
               OUTPUT_VARIABLE path)
    cmake_path(GET path PARENT_PATH folder)
    file(RELATIVE_PATH relative_folder "${CMAKE_SOURCE_DIR}" "${folder}")
    string(MAKE_C_IDENTIFIER "${relative_folder}" key)
    if(NOT key IN_LIST folder_keys)
      list(APPEND folder_keys ${key})
      set(files_${key} "")
    endif()
    list(APPEND files_${key} "${path}")
  endforeach()

  foreach(key IN LISTS folder_keys)
    set(files ${files_${key}})
    list(SORT files)
    list(LENGTH files count)
    math(EXPR batches "(${count} + ${batch_size} - 1) / ${batch_size}")
    # Even sizes: nine files make batches of five and four, not eight and one.
    math(EXPR per_batch "(${count} + ${batches} - 1) / ${batches}")
    set(index 0)
    foreach(file IN LISTS files)
      math(EXPR batch "${index} / ${per_batch}")
      set_source_files_properties("${file}" TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP "${key}_${batch}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # File-local types (anonymous namespaces, coroutine frames) look like header types
  # to GCC once several files share a batch.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
