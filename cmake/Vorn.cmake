# Shared build settings and helpers for every target of the project.

add_compile_options(-Wall -Wextra)

if(VORN_SANITIZE)
    add_compile_options(-fsanitize=${VORN_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VORN_SANITIZE})
    if(VORN_SANITIZE MATCHES "undefined")
        # The 7z plug-in's objects have no RTTI that UBSan's vptr check understands.
        add_compile_options(-fno-sanitize=vptr -fno-sanitize-recover=undefined)
    endif()
endif()

# Folder with the third-party test data; tests skip when it is missing.
get_filename_component(VORN_CORPUS_DIR "${PROJECT_SOURCE_DIR}/../shared/corpus" ABSOLUTE)

# vorn_add_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
function(vorn_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    # Headers are included by library: #include "report/ReportModel.h".
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# vorn_add_test(name [GUI] SOURCES ... LIBS ...): a GoogleTest executable run
# headless by CTest. GUI tests get a QApplication on the offscreen platform.
function(vorn_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    if(ARG_GUI)
        add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/GuiTestMain.cpp)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Widgets GTest::gtest)
    else()
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    # Every test prints QString and QByteArray readably.
    target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
    target_compile_definitions(${name} PRIVATE
        VORN_CORPUS_DIR="${VORN_CORPUS_DIR}"
        VORN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    set(test_environment "QT_QPA_PLATFORM=offscreen;VORN_CORPUS_DIR=${VORN_CORPUS_DIR}")
    if(CMAKE_CROSSCOMPILING)
        # One entry per program: each run under the emulator (Wine) costs a start-up, and
        # listing the cases would cost one more at build time.
        add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${test_environment}")
    else()
        gtest_discover_tests(${name}
            TEST_PREFIX "${name}."
            DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "${test_environment}")
    endif()
endfunction()

# vorn_add_version_resource(target DESCRIPTION text [ICON file]): on Windows, the
# executable's VERSIONINFO (from the project version) and its icon.
function(vorn_add_version_resource target)
    if(NOT WIN32)
        return()
    endif()
    cmake_parse_arguments(ARG "" "DESCRIPTION;ICON" "" ${ARGN})
    set(VORN_RC_NAME ${target})
    set(VORN_RC_DESCRIPTION "${ARG_DESCRIPTION}")
    set(VORN_RC_ICON "")
    if(ARG_ICON)
        set(VORN_RC_ICON "1 ICON \"${ARG_ICON}\"")
    endif()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
