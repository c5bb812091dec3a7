# pivolette.html: the page around the program's script, with the program's icon as its own.
# Emscripten's own page writer needs an HTML minifier Debian does not carry.
set(pivolette_page ${PROJECT_BINARY_DIR}/pivolette.html)
set(pivolette_page_dir ${CMAKE_CURRENT_LIST_DIR})
add_custom_command(
    OUTPUT ${pivolette_page}
    COMMAND ${CMAKE_COMMAND} -DSHELL=${pivolette_page_dir}/shell.html
            -DICON=${PROJECT_SOURCE_DIR}/packaging/icons/pivolette-32.png
            -DSCRIPT=$<TARGET_FILE:pivolette> -DOUTPUT=${pivolette_page}
            -P ${pivolette_page_dir}/MakePage.cmake
    DEPENDS pivolette ${pivolette_page_dir}/shell.html ${pivolette_page_dir}/MakePage.cmake
            ${PROJECT_SOURCE_DIR}/packaging/icons/pivolette-32.png
    COMMENT "Writing pivolette.html"
    VERBATIM)
add_custom_target(pivolette_page ALL DEPENDS ${pivolette_page})
