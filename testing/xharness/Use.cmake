# Included by each suite that drives the program from outside: the harness is built once,
# whichever of them the build includes.
if(NOT TARGET pivolette_xharness)
    add_subdirectory(${PROJECT_SOURCE_DIR}/testing/xharness ${PROJECT_BINARY_DIR}/testing/xharness)
endif()
