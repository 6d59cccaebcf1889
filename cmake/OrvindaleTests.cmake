# Test programs are built for quick builds rather than for the debugger: their
# own sources with light optimisation and line tables only, and the plug-in's
# and host's debug information left out when they are linked (it is most of
# what a test program's link would otherwise write). The programs users run
# keep the build type's full debug information. Configure with
# -DORVINDALE_TEST_DEBUG_INFO=ON to debug a test.
# Test programs are linked with lld (Debian's lld package, see
# scripts/install-deps), several times faster than the default linker on
# programs this size. The libraries and programs users run keep the default
# linker: exceptions thrown inside an lld-linked libOrvindaleHost.so abort in
# the unwinder.
option(ORVINDALE_TEST_DEBUG_INFO "Build test programs with full debug information" OFF)
option(ORVINDALE_TEST_LLD "Link test programs with lld when it is installed" ON)
find_program(ORVINDALE_LLD ld.lld)
function(orvindale_test_build_options target)
  get_target_property(type ${target} TYPE)
  if(ORVINDALE_TEST_LLD AND ORVINDALE_LLD AND type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
  if(NOT ORVINDALE_TEST_DEBUG_INFO AND CMAKE_BUILD_TYPE MATCHES "RelWithDebInfo|Release")
    target_compile_options(${target} PRIVATE -O1 -g1)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE -Wl,--strip-debug)
    endif()
  endif()
endfunction()

# One test executable per folder of test sources: every *.cpp in <folder>
# (relative to the calling CMakeLists.txt) is compiled into it, linked with
# the libraries named, the test support and gtest. Data the tests read lives
# in <folder>/data. DEPENDS names targets that must be built first (programs
# and modules the tests run).
#   orvindale_add_test_folder(<folder> LIBRARIES <libs...> [DEPENDS <targets...>])
function(orvindale_add_test_folder folder)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;DEPENDS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "orvindale_add_test_folder: no test sources in ${dir}")
  endif()
  file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${dir})
  string(MAKE_C_IDENTIFIER "${path}" target)
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} OrvindaleTestMain GTest::gtest)
  orvindale_test_build_options(${target})
  target_compile_definitions(${target} PRIVATE
    ORVINDALE_TEST_DATA="${dir}/data"
    ORVINDALE_BUILD_DIR="${CMAKE_BINARY_DIR}")
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# Each fuzz_<name>.cpp in <root> defines LLVMFuzzerTestOneInput. In a normal
# build it is linked with a replay driver and run as a test over its seed
# corpus (<root>/corpus/fuzz_<name>/) plus a bounded number of mutated inputs;
# with ORVINDALE_FUZZ=ON (clang) it is also built as a libFuzzer binary for
# long runs.
#   orvindale_fuzz_targets(<root> LIBRARIES <libs...>)
function(orvindale_fuzz_targets root)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  if(ORVINDALE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVINDALE_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  file(GLOB targets CONFIGURE_DEPENDS ${root}/fuzz_*.cpp)
  foreach(source IN LISTS targets)
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name}_replay ${source} ${PROJECT_SOURCE_DIR}/host/fuzz/replay_driver.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBRARIES})
    orvindale_test_build_options(${name}_replay)
    set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name}_replay ${root}/corpus/${name} 20000)
    # The longest replays run for a few minutes beside other tests (fuzz_content
    # 5.5 minutes at a load of three times the processors): a limit of their
    # own with room for a machine three times as busy as that.
    set_tests_properties(${name} PROPERTIES TIMEOUT 1800)
    if(ORVINDALE_FUZZ)
      add_executable(${name} ${source})
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
      target_link_options(${name} PRIVATE -fsanitize=fuzzer)
      target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    endif()
  endforeach()
endfunction()
