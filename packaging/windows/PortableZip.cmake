# Run by CPack after it has made the portable zip (CPACK_POST_BUILD_SCRIPTS), before it
# writes the zip's checksum: the zip is made again with Debian's zip, from the same files.
# CPack's zip writer records the builder's user and group ids, which differ from one
# builder to the next; `zip -X` leaves them out. The entries go in the order of their
# names, with the release time that ReleaseStaging.cmake gave them, which a zip keeps as
# a local time: written in UTC, it is the same on every machine.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()
find_program(PIVOLETTE_ZIP zip)
if(NOT PIVOLETTE_ZIP)
    message(FATAL_ERROR "The portable zip needs the zip program (Debian package zip)")
endif()
get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
file(GLOB_RECURSE entries RELATIVE "${top}" "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT entries)
file(REMOVE "${CPACK_PACKAGE_FILES}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                        ${PIVOLETTE_ZIP} -X -q "${CPACK_PACKAGE_FILES}" ${entries}
                WORKING_DIRECTORY "${top}"
                COMMAND_ERROR_IS_FATAL ANY)
