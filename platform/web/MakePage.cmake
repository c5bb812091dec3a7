# Puts the program SCRIPT, its WebAssembly module (the .wasm beside it) and the start-up
# script START, with its PARTS (comma-separated, in order) in it, into the page SHELL, with
# the first screen as the node program FIRST_SCREEN writes it (run by NODE), and the PNG ICON
# and the caption's 16 px CAPTION_ICON as data addresses, and writes OUTPUT.
file(READ ${SHELL} page)
file(READ ${SCRIPT} script)
file(READ ${START} start)
string(REPLACE "," ";" parts "${PARTS}")
set(parts_text "")
foreach(part IN LISTS parts)
    file(READ ${part} text)
    # A part that Node imports as a module exports its functions; in the page they are the
    # start-up script's own.
    string(REGEX REPLACE "(^|\n)export " "\\1" text "${text}")
    string(APPEND parts_text "${text}")
endforeach()
string(REPLACE "@PIVOLETTE_PARTS@\n" "${parts_text}" start "${start}")
# The comments are for the sources' readers: whole comment lines are left out of the page,
# which has no multi-line string for such a line to be part of.
string(REGEX REPLACE "(^|\n)[ ]*//[^\n]*" "" start "${start}")
# The module the script's link wrote beside it, in base64 (by Node: CMake has no encoder).
string(REGEX REPLACE "\\.js$" ".wasm" module_file "${SCRIPT}")
execute_process(COMMAND ${NODE} -e
        "process.stdout.write(require('fs').readFileSync(process.argv[1]).toString('base64'))"
        ${module_file}
    OUTPUT_VARIABLE module COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NODE} ${FIRST_SCREEN} OUTPUT_VARIABLE first_screen
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "@PIVOLETTE_FIRST_SCREEN@" "${first_screen}" start "${start}")
# A part that does not end where it should would leave the whole script unread.
set(start_file ${OUTPUT}.start.js)
file(WRITE ${start_file} "${start}")
execute_process(COMMAND ${NODE} --check ${start_file} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${start_file})
foreach(part script start)
    # Either would end, or change how the browser reads, the script element it sits in.
    if(${part} MATCHES "</script|<!--")
        message(FATAL_ERROR "The ${part} holds </script or <!-- and cannot sit inside the page")
    endif()
endforeach()
# Base64 by hand: CMake has no encoder.
function(base64_of_file file out)
    file(READ ${file} icon HEX)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(LENGTH "${icon}" hex_length)
    set(encoded "")
    set(position 0)
    while(position LESS hex_length)
        set(bits 0)
        set(count 0)
        foreach(step 0 1 2)
            math(EXPR at "${position} + ${step} * 2")
            if(at LESS hex_length)
                string(SUBSTRING "${icon}" ${at} 2 byte)
                math(EXPR bits "(${bits} << 8) + 0x${byte}")
                math(EXPR count "${count} + 1")
            else()
                math(EXPR bits "${bits} << 8")
            endif()
        endforeach()
        foreach(shift 18 12 6 0)
            math(EXPR sextet "(${bits} >> ${shift}) & 63")
            math(EXPR used "(18 - ${shift}) / 6")
            if(used LESS_EQUAL count)
                string(SUBSTRING "${alphabet}" ${sextet} 1 letter)
                string(APPEND encoded "${letter}")
            else()
                string(APPEND encoded "=")
            endif()
        endforeach()
        math(EXPR position "${position} + 6")
    endwhile()
    set(${out} "${encoded}" PARENT_SCOPE)
endfunction()
base64_of_file(${ICON} encoded)
base64_of_file(${CAPTION_ICON} caption_encoded)
string(REPLACE "@PIVOLETTE_ICON@" "${encoded}" page "${page}")
string(REPLACE "{{{ MODULE }}}" "${module}" page "${page}")
string(REPLACE "@PIVOLETTE_CAPTION_ICON@" "${caption_encoded}" page "${page}")
string(REPLACE "{{{ SCRIPT }}}" "${script}" page "${page}")
string(REPLACE "{{{ START }}}" "${start}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
