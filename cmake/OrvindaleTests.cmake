# One test executable per folder of test sources: every *.cpp in the folder
# is compiled into it, so a new folder of tests needs no change here.
#   orvindale_test_folders(<prefix> <root> LIBRARIES <libs...>)
function(orvindale_test_folders prefix root)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*)
  foreach(child IN LISTS children)
    if(NOT IS_DIRECTORY ${root}/${child} OR child STREQUAL "support" OR child STREQUAL "data")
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
