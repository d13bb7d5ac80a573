# zindle_add_test(<target> SOURCES <files...> LIBS <targets...> [GUI] [OWN_MAIN] [NETWORK_NAMESPACE])
# A GoogleTest program beside its module.
#   GUI       the test draws, reads fonts or uses widgets: it runs on Qt's offscreen platform
#             with a QApplication made by the shared test main (the run itself sits on a
#             virtual display, which only the GL tests use).
#   OWN_MAIN  the test defines main() itself.
#   NETWORK_NAMESPACE  the test sends requests to an address of another machine: it runs in a
#             private network namespace where that address is on the loopback interface
#             (testing/NetworkNamespace.h), with a QCoreApplication.
add_library(zindle_gui_test_main STATIC ${PROJECT_SOURCE_DIR}/testing/GuiTestMain.cpp)
target_link_libraries(zindle_gui_test_main PUBLIC GTest::gtest Qt6::Widgets)

add_library(zindle_network_namespace_test_main STATIC ${PROJECT_SOURCE_DIR}/testing/NetworkNamespaceMain.cpp
  ${PROJECT_SOURCE_DIR}/testing/NetworkNamespace.h)
target_include_directories(zindle_network_namespace_test_main PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zindle_network_namespace_test_main PUBLIC GTest::gtest Qt6::Core)

# Replaces the global operator new to count allocations: only for test programs of their own.
add_library(zindle_allocation_counter OBJECT ${PROJECT_SOURCE_DIR}/testing/AllocationCounter.cpp)
target_include_directories(zindle_allocation_counter PUBLIC ${PROJECT_SOURCE_DIR})

function(zindle_add_test target)
  cmake_parse_arguments(ARG "GUI;OWN_MAIN;NETWORK_NAMESPACE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} zindle_warnings GTest::gtest GTest::gmock)
  set(environment "")
  if(ARG_GUI)
    set(environment "QT_QPA_PLATFORM=offscreen")
  endif()
  if(ARG_OWN_MAIN)
  elseif(ARG_NETWORK_NAMESPACE)
    target_link_libraries(${target} PRIVATE zindle_network_namespace_test_main)
  elseif(ARG_GUI)
    target_link_libraries(${target} PRIVATE zindle_gui_test_main)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  # no_proxy=* sends every request of a test straight to its server, whatever proxy the machine
  # names (a test of the proxy names its own).
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT_MODIFICATION "no_proxy=set:*" ENVIRONMENT "${environment}")
endfunction()
