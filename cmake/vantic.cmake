# Helpers shared by the project's CMake files.

# vantic_sources(<var> <dir>...): every .cpp below the folders, picked up as files appear.
function(vantic_sources var)
  set(found)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE part CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND found ${part})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# vantic_test_folders(<lib> <root> [PCH <header>...]): one test executable per folder below
# tests/<root> that holds .cpp files, named test_<root>_<folder>, linked against <lib> and
# GoogleTest. The PCH headers are precompiled once for the root and reused by all its executables.
function(vantic_test_folders lib root)
  cmake_parse_arguments(ARG "" "" "PCH" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${root}/*.cpp)
  set(dirs)
  foreach(f IN LISTS files)
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(pch_owner)
  foreach(d IN LISTS dirs)
    file(GLOB sources CONFIGURE_DEPENDS ${d}/*.cpp)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${d})
    string(REPLACE "/" "_" name "test_${rel}")
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${lib} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE VANTIC_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
    if(ARG_PCH AND pch_owner)
      target_precompile_headers(${name} REUSE_FROM ${pch_owner})
    elseif(ARG_PCH)
      target_precompile_headers(${name} PRIVATE ${ARG_PCH})
      set(pch_owner ${name})
    endif()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# vantic_library(<name> SOURCES <files>... DEPS <targets>...): a shared library, or an interface
# one while a layer has no sources yet, so that targets above it link either way. Shared, because
# classes and resources register themselves from static initializers: a static archive would drop
# every object file the program does not reference, and with it those registrations. For the same
# reason a consumer links the library even when it calls none of its symbols (a program that only
# reads form files naming its classes): the linker's as-needed default would drop it.
function(vantic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} SHARED ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_link_libraries(${name} INTERFACE -Wl,--push-state,--no-as-needed $<TARGET_FILE:${name}> -Wl,--pop-state)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vantic_embed_resources(<target> <folder>): embeds every file of <folder> (relative to the
# calling CMakeLists.txt) into <target> as a named resource (framework/graphics/resources.h): the
# file name without extension, in upper case. The generated table registers itself when the
# library is loaded. A target may embed several folders.
function(vantic_embed_resources target folder)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*)
  if(NOT files)
    return()
  endif()
  list(SORT files)
  string(MAKE_C_IDENTIFIER "${target}_${folder}" stem)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${stem}_resources.cpp)
  string(REPLACE ";" "|" file_list "${files}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${out} -DFILES=${file_list}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_resources.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed_resources.cmake
    COMMENT "Embedding the resources of ${target} from ${folder}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
