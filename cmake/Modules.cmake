# velmora_module(NAME DEPENDS lib...)
# One static library per engine module, built from every .cpp below NAME/.
# A module with no sources yet is an interface library, so dependents link the same way.
function(velmora_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${ARG_LIBS})
  endif()
endfunction()

# velmora_tests(MODULE DEPENDS lib...)
# One GoogleTest program per module from tests/MODULE/*.cpp.
function(velmora_tests module)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${module}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${module} ${sources})
  target_link_libraries(test_${module} PRIVATE ${ARG_DEPENDS} test_support GTest::gmock)
  target_compile_definitions(test_${module} PRIVATE
    VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VELMORA_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${module}/fixtures"
    VELMORA_BUILD_DIR="${CMAKE_BINARY_DIR}")
  # Listing the tests only bounds a hang, as tests/support/HangBound.h does: generous,
  # for a sanitized program started on a machine busy with other builds.
  gtest_discover_tests(test_${module}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES)
endfunction()
