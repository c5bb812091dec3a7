# What we ship is the same, byte for byte, whoever builds a given commit, in whatever folder
# and at whatever time, so that anyone can check a release against its source
# (tools/check-reproducible.sh compares two builds). Every time written into an artefact is
# the last commit's, PIVOLETTE_SOURCE_DATE_EPOCH (seconds since 1970, UTC):
#   - SOURCE_DATE_EPOCH from the environment when it is set,
#   - else the time of the last commit, when the sources are a git checkout,
#   - else the time of this project's CMakeLists.txt: in a source archive made by git (a
#     forge's "download" button) every file carries the last commit's time.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(PIVOLETTE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(epoch_origin "SOURCE_DATE_EPOCH")
else()
    find_program(PIVOLETTE_GIT git)
    set(epoch_origin "")
    if(PIVOLETTE_GIT)
        # Only the checkout whose top is this source tree: an unpacked archive may sit inside
        # some other repository.
        execute_process(COMMAND ${PIVOLETTE_GIT} rev-parse --show-toplevel
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE top RESULT_VARIABLE status
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_dir)
        if(status EQUAL 0 AND NOT top STREQUAL "")
            file(REAL_PATH "${top}" top)
        endif()
        if(status EQUAL 0 AND top STREQUAL source_dir)
            execute_process(COMMAND ${PIVOLETTE_GIT} log -1 --format=%ct
                            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                            OUTPUT_VARIABLE PIVOLETTE_SOURCE_DATE_EPOCH RESULT_VARIABLE status
                            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(status EQUAL 0)
                set(epoch_origin "the last commit")
            endif()
        endif()
    endif()
    if(epoch_origin STREQUAL "")
        file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt PIVOLETTE_SOURCE_DATE_EPOCH "%s" UTC)
        set(epoch_origin "the time of CMakeLists.txt (no git checkout)")
    endif()
endif()
if(NOT PIVOLETTE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "The release time '${PIVOLETTE_SOURCE_DATE_EPOCH}' (from ${epoch_origin}) is not a number of seconds")
endif()
# Kept for tools/check-reproducible.sh, which gives the same time to a second build.
set(PIVOLETTE_SOURCE_DATE_EPOCH ${PIVOLETTE_SOURCE_DATE_EPOCH} CACHE INTERNAL "The release time, seconds since 1970 UTC")
# CMake's own time stamps (string(TIMESTAMP)) then give that time too.
set(ENV{SOURCE_DATE_EPOCH} ${PIVOLETTE_SOURCE_DATE_EPOCH})
string(TIMESTAMP epoch_text "%Y-%m-%d %H:%M:%S UTC" UTC)
message(STATUS "Release time: ${epoch_text} (${PIVOLETTE_SOURCE_DATE_EPOCH}, from ${epoch_origin})")
unset(epoch_text)
unset(epoch_origin)

# No folder of the build machine in the binaries (file names in debug information and
# assertions). The build folder is named last: it wins when it lies inside the sources.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()

# The linker writes the time into a Windows program's header (binutils' ld takes
# SOURCE_DATE_EPOCH when it is set).
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${PIVOLETTE_SOURCE_DATE_EPOCH})
endif()
