# Shared build rules: one way to declare a module library and its tests.

# Warnings for our own code only (third-party headers come in as SYSTEM); errors with
# NOX_WERROR, which the test command turns on.
function(nox_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${NOX_WERROR}>:-Werror>)
endfunction()

# nox_module(<name> SOURCES ... [DEPS ...] [PUBLIC_INCLUDE ...])
# A static, position-independent library that the shared deliverables link in.
function(nox_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_INCLUDE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  nox_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include ${ARG_PUBLIC_INCLUDE})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# nox_test(<name> SOURCES ... [DEPS ...] [LABELS ...])
# nox_test(<name> COMMAND <program> [<argument>...] [LABELS ...])
# A test registered with CTest: a GoogleTest program built from SOURCES, or a program or
# script that exists already. Every test runs with its own temporary folder and registry
# so that none of them touches the user's files.
function(nox_test name)
  if(NOT BUILD_TESTING)
    message(FATAL_ERROR "nox_test(${name}) with BUILD_TESTING=OFF: register tests inside if(BUILD_TESTING)")
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS;COMMAND" ${ARGN})
  if(ARG_SOURCES AND ARG_COMMAND)
    message(FATAL_ERROR "nox_test(${name}): SOURCES or COMMAND, not both")
  endif()
  if(ARG_SOURCES)
    add_executable(${name} ${ARG_SOURCES})
    nox_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
    set(ARG_COMMAND $<TARGET_FILE:${name}>)
  endif()
  list(POP_FRONT ARG_COMMAND program)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND}
    -DTEST_PROGRAM=${program}
    -DTEST_WORKDIR=${CMAKE_CURRENT_BINARY_DIR}/${name}.work
    -P ${PROJECT_SOURCE_DIR}/cmake/RunHermetic.cmake -- ${ARG_COMMAND})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
