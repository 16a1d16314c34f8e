# glacimo_module(<target> [DEPS <targets...>])
# Builds every .cpp of the calling folder into a static library whose headers
# are included by their path from the repository root. A folder without
# sources yet becomes an interface library, so dependants can already name it.
function(glacimo_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A folder's main.cpp is its program, not part of its library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${GLACIMO_ROOT})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${GLACIMO_ROOT})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# glacimo_test(<name> <folder> DEPS <targets...> [PROPERTIES <ctest properties...>])
# One test program per module, built from every .cpp of tests/<folder>;
# PROPERTIES are set on each of its tests besides the time-out.
function(glacimo_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_property(GLOBAL APPEND PROPERTY GLACIMO_TEST_PROGRAMS ${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE GLACIMO_SOURCE_DIR="${GLACIMO_ROOT}")
  # A case of a parameterised test is named by its suite's name generator
  # (readable, and what -R selects), never by the bytes of its value.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES})
endfunction()
