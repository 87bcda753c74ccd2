# Shared compile settings and the helper that turns a source folder into a library.

add_library(clawline_options INTERFACE)
target_compile_features(clawline_options INTERFACE cxx_std_20)
target_include_directories(clawline_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(clawline_options INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                                  -Woverloaded-virtual)
if(CLAWLINE_WERROR)
  target_compile_options(clawline_options INTERFACE -Werror)
endif()
if(CLAWLINE_SANITIZE)
  target_compile_options(clawline_options INTERFACE -fsanitize=address,undefined
                                                    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(clawline_options INTERFACE -fsanitize=address,undefined)
endif()

# clawline_library(NAME DIRS <folders under src/> DEPS <targets>)
# Sources are globbed per folder so a new class is one new .h/.cpp pair and nothing else.
function(clawline_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC clawline_options ${ARG_DEPS})
endfunction()

# clawline_test(NAME DIRS <folders under tests/> DEPS <targets>)
function(clawline_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} clawline_alloc_counter clawline_test_support
                                        GTest::gtest GTest::gmock)
  # NO_PRETTY_VALUES: a parameterised case is named by its suite's name generator alone;
  # otherwise CTest glues GoogleTest's dump of the parameter's bytes (addresses included) onto it.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT
                       "CLAWLINE_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endfunction()
