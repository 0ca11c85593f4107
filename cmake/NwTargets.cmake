# Helpers that keep every subsystem's CMakeLists short: sources are picked up by folder, so adding a
# file never means editing a list.

# nw_core_library(name folder [DEPS ...]): a static library of every .cpp in folder; it must not see wx.
function(nw_core_library name folder)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT srcs)
        # A subsystem whose folder is still empty links as an empty library.
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "")
        set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# nw_test(name folder LIBS ...): one GoogleTest program of every *Test.cpp in folder.
function(nw_test name folder)
    cmake_parse_arguments(ARG "GUI" "" "LIBS;LABELS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE NW_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set(labels ${ARG_LABELS})
    if(ARG_GUI)
        list(APPEND labels gui)
    endif()
    if(NOT labels)
        set(labels unit)
    endif()
    # GUI programs share one virtual display: run them one at a time, and never let one hang the run.
    set(serial FALSE)
    if(ARG_GUI)
        set(serial TRUE)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${labels}" ENVIRONMENT "NW_TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data"
                   RUN_SERIAL ${serial} TIMEOUT 120)
endfunction()

# nw_ui_library(name folder [DEPS ...]): a static wx library of every .cpp in folder, sharing the PCH.
function(nw_ui_library name folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT srcs)
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "")
        set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} nw_wx)
    nw_use_wx_pch(${name})
endfunction()
