# pivolette.html: the page around the program's script, with the program's icon as its own
# and the program's first screen drawn before the program starts.
# Emscripten's own page writer needs an HTML minifier Debian does not carry.
find_program(PIVOLETTE_NODE node REQUIRED)

# What the window shows before the first key, written out at build time for the page by a
# build tool that reads the program.
add_executable(pivolette_first_screen
    ${PROJECT_SOURCE_DIR}/tools/WebFirstScreen.cpp
    ${PROJECT_SOURCE_DIR}/app/Instructions.cpp)
target_link_libraries(pivolette_first_screen PRIVATE pivolette_platform_base pivolette_warnings)
target_link_options(pivolette_first_screen PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)

# The start-up script's parts, one per job, in the order start.js takes them in: each one's
# values are there for the next ones.
set(pivolette_page_dir ${CMAKE_CURRENT_LIST_DIR})
set(pivolette_page_parts)
foreach(part first-screen.js early-input.js pointer-source.js mode-buttons.mjs window-fit.mjs
        window-place.js module-start.js)
    list(APPEND pivolette_page_parts ${pivolette_page_dir}/${part})
endforeach()
# For MakePage.cmake, through a command line that would split a list at its semicolons.
string(REPLACE ";" "," pivolette_page_parts_list "${pivolette_page_parts}")

# Writes OUTPUT, a page around the script of the program TARGET: pivolette.html, or a test
# program in the same page.
function(pivolette_add_page TARGET OUTPUT)
    get_filename_component(name ${OUTPUT} NAME)
    add_custom_command(
        OUTPUT ${OUTPUT}
        COMMAND ${CMAKE_COMMAND} -DSHELL=${pivolette_page_dir}/shell.html
                -DICON=${PROJECT_SOURCE_DIR}/packaging/icons/pivolette-32.png
                -DCAPTION_ICON=${PROJECT_SOURCE_DIR}/packaging/icons/pivolette-16.png
                -DSCRIPT=$<TARGET_FILE:${TARGET}> -DSTART=${pivolette_page_dir}/start.js
                -DPARTS=${pivolette_page_parts_list}
                -DNODE=${PIVOLETTE_NODE} -DFIRST_SCREEN=$<TARGET_FILE:pivolette_first_screen>
                -DOUTPUT=${OUTPUT}
                -P ${pivolette_page_dir}/MakePage.cmake
        DEPENDS ${TARGET} pivolette_first_screen ${pivolette_page_dir}/shell.html
                ${pivolette_page_dir}/start.js ${pivolette_page_parts} ${pivolette_page_dir}/MakePage.cmake
                ${PROJECT_SOURCE_DIR}/packaging/icons/pivolette-32.png
                ${PROJECT_SOURCE_DIR}/packaging/icons/pivolette-16.png
        COMMENT "Writing ${name}"
        VERBATIM)
endfunction()

set(pivolette_page ${PROJECT_BINARY_DIR}/pivolette.html)
pivolette_add_page(pivolette ${pivolette_page})
# pivolette.html.sha256 beside it, as beside the other builds' packages.
add_custom_command(
    OUTPUT ${pivolette_page}.sha256
    COMMAND ${CMAKE_COMMAND} -DFILE=${pivolette_page} -P ${PROJECT_SOURCE_DIR}/cmake/WriteSha256.cmake
    DEPENDS ${pivolette_page} ${PROJECT_SOURCE_DIR}/cmake/WriteSha256.cmake
    VERBATIM)
add_custom_target(pivolette_page ALL DEPENDS ${pivolette_page} ${pivolette_page}.sha256)
