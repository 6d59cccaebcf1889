# One test executable per folder of test sources: every *.cpp in the folder
# is compiled into it, so a new folder of tests needs no change here. The
# folders support/, data/ and fuzz/ are not test folders.
#   orvindale_test_folders(<prefix> <root> LIBRARIES <libs...>)
function(orvindale_test_folders prefix root)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*)
  foreach(child IN LISTS children)
    if(NOT IS_DIRECTORY ${root}/${child} OR child STREQUAL "support" OR child STREQUAL "data" OR child STREQUAL "fuzz")
      continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/${child}/*.cpp)
    if(NOT sources)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${prefix}_${child}_tests" target)
    add_executable(${target} ${sources})
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} OrvindaleTestMain GTest::gtest)
    target_compile_definitions(${target} PRIVATE
      ORVINDALE_TEST_DATA="${root}/${child}/data"
      ORVINDALE_BUILD_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
  endforeach()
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
    set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name}_replay ${root}/corpus/${name} 20000)
    if(ORVINDALE_FUZZ)
      add_executable(${name} ${source})
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address)
      target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
      target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    endif()
  endforeach()
endfunction()
