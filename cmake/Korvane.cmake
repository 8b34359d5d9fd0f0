# korvane_library(<target> DEPS <libs...>)
# Builds every .cpp of the calling folder (not of its sub-folders) into one static library.
# Headers are included as "subsystem/File.h" from src/.
function(korvane_library target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    korvane_batch(${target})
endfunction()

# korvane_batch(<target>): compiles the target's sources in batches of a few when KORVANE_UNITY is on.
function(korvane_batch target)
    if(KORVANE_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVANE_UNITY_BATCH_SIZE})
    endif()
endfunction()

# korvane_fast_link(): the programs of the calling folder link with lld where the system has it, in a
# fraction of the default linker's time (the test suites and fuzz programs; the terminal and the
# benchmarks, which time its start against a bare window, keep the system's linker).
function(korvane_fast_link)
    if(KORVANE_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endfunction()

# korvane_reaches(<out> <target> <lib> [visited...]): TRUE in <out> when <target> is <lib> or links
# it, directly or through other korvane libraries. Libraries that link each other are visited once.
function(korvane_reaches out target lib)
    set(visited ${ARGN})
    set(${out} FALSE PARENT_SCOPE)
    if(target STREQUAL lib)
        set(${out} TRUE PARENT_SCOPE)
        return()
    endif()
    if(NOT target MATCHES "^korvane_" OR NOT TARGET ${target} OR target IN_LIST visited)
        return()
    endif()
    list(APPEND visited ${target})
    get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
    foreach(dep IN LISTS deps)
        korvane_reaches(found ${dep} ${lib} ${visited})
        if(found)
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# korvane_tests(<name> LIBS <libs...>)
# One GoogleTest executable from every .cpp of the calling folder, registered with CTest.
# Each test runs in a fresh KORVANE_HOME and with the offscreen Qt platform; after each test the
# globals are put back, with the part of every subsystem the suite links (korvane_testreset_*).
function(korvane_tests name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} korvane_testsupport GTest::gtest)
    if(KORVANE_PCH)
        # One precompiled header for every suite, made once with the test support library.
        target_precompile_headers(${name} REUSE_FROM korvane_testsupport)
    endif()
    if(KORVANE_UNITY)
        # GCC spares a test's own source the warning about a class built on one of its file-local
        # fixtures, but not a source included into a batch; each source is still included only once.
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVANE_UNITY_BATCH_SIZE})
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    foreach(part server market chart shell)
        foreach(lib IN LISTS ARG_LIBS)
            if(TARGET korvane_testreset_${part})
                korvane_reaches(found ${lib} korvane_${part})
                if(found)
                    target_link_libraries(${name} PRIVATE korvane_testreset_${part})
                    break()
                endif()
            endif()
        endforeach()
    endforeach()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};KORVANE_DEMO_SERVER=$<TARGET_FILE:korvane-demo-server>"
                   TIMEOUT 120)
endfunction()
