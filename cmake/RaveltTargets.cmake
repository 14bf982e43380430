# ravelt_library(name SOURCES ... LINKS ...): one static library per folder.
function(ravelt_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# ravelt_test(name SOURCES ... LINKS ... [SHARDS n] [WRAPPER script]): one GoogleTest executable
# per folder, run offscreen. CTest runs it as n processes (default 2), each taking every n-th
# test, so that a large suite spreads over the machine's cores instead of running alone at the
# end. A WRAPPER script runs the executable inside what it sets up (its first argument). Tests
# never reach the desktop's session bus, and so never its keyring; only a wrapper gives one.
# Every program has a home of its own (testing/test_home.cpp); under CTest its temporary folder
# is the tests' own, checked empty at the end.
# Tests named *Screenshot* only make pictures: CTest leaves them to tools/grab-windows.sh. A test
# named *Grab* checks behaviour and leaves a picture on the way, so CTest runs it.
# DESKTOP registers each shard a second time, "<name>_desktop", on a desktop of its own with a
# window manager (testing/desktop/with-desktop.sh), for what only a real window system shows:
# where the window manager frames and places windows.
function(ravelt_test name)
    if(NOT RAVELT_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "DESKTOP" "SHARDS;WRAPPER" "SOURCES;LINKS" ${ARGN})
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 2)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} testing_home GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE RAVELT_DATA_DIR="${RAVELT_DATA_DIR}")
    set(environment
        "QT_QPA_PLATFORM=offscreen"
        "ASAN_OPTIONS=${RAVELT_ASAN_OPTIONS}"
        "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/.ci/lsan.supp"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/ravelt-tests-have-no-session-bus"
        "GTEST_TOTAL_SHARDS=${ARG_SHARDS}"
        "GTEST_FILTER=-*Screenshot*"
        "TMPDIR=${RAVELT_TEST_TEMP}")
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
        set(test_name ${name})
        if(ARG_SHARDS GREATER 1)
            set(test_name ${name}_${shard})
        endif()
        if(ARG_WRAPPER)
            add_test(NAME ${test_name} COMMAND ${ARG_WRAPPER} $<TARGET_FILE:${name}>)
        else()
            add_test(NAME ${test_name} COMMAND ${name})
        endif()
        set_tests_properties(${test_name} PROPERTIES
            ENVIRONMENT "${environment};GTEST_SHARD_INDEX=${shard}"
            FIXTURES_REQUIRED ravelt_temp_folder)
        if(ARG_DESKTOP)
            add_test(NAME ${test_name}_desktop
                COMMAND ${CMAKE_SOURCE_DIR}/testing/desktop/with-desktop.sh $<TARGET_FILE:${name}>)
            set_tests_properties(${test_name}_desktop PROPERTIES
                ENVIRONMENT "${environment};GTEST_SHARD_INDEX=${shard}"
                FIXTURES_REQUIRED ravelt_temp_folder)
        endif()
    endforeach()
endfunction()

# ravelt_no_widgets(target): stops the configure when Qt Widgets or the shell reaches the target
# through its links, so that the file writers stay buildable without a window stack. The walk
# runs once every folder has been added, so that it follows links to the targets of later
# folders too; a linked name that is then no target is a system library.
function(ravelt_no_widgets target)
    # A deferred call reads its arguments when it runs: the name goes in now, as text.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
        CALL ravelt_check_no_widgets [[${target}]])")
endfunction()

function(ravelt_check_no_widgets target)
    set(pending ${target})
    set(seen "")
    while(pending)
        list(POP_FRONT pending current)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
        string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.*)>$" "\\1" current "${current}")
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(current MATCHES "^(Qt6::Widgets|shell)$")
            message(FATAL_ERROR "${target} reaches ${current} through its links")
        endif()
        if(NOT TARGET ${current})
            continue()
        endif()
        get_target_property(imported ${current} IMPORTED)
        if(imported)
            get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
        else()
            get_target_property(links ${current} LINK_LIBRARIES)
        endif()
        if(links)
            list(APPEND pending ${links})
        endif()
    endwhile()
endfunction()

# ravelt_link_alone_test(name LIBRARY library SOURCES ... LINKS ... [SHARDS n]): a test program of a library
# without widgets that links every object of it, used by its tests or not, and nothing of a
# window library, so that a call into window code the library does not declare fails the link.
function(ravelt_link_alone_test name)
    cmake_parse_arguments(ARG "" "LIBRARY;SHARDS" "SOURCES;LINKS" ${ARGN})
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    ravelt_test(${name} SHARDS ${ARG_SHARDS}
        SOURCES ${ARG_SOURCES}
        LINKS "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_LIBRARY}>" ${ARG_LINKS})
    if(TARGET ${name})
        ravelt_no_widgets(${name})
    endif()
endfunction()
