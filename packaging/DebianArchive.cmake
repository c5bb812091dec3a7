# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS), before it
# writes the package's checksum. A .deb is an ar archive of three members, whose headers
# CPack fills with the root user, the release time and the permissions of its own
# temporary files, which follow the builder's umask: they are set to rw-r--r-- here, as
# dpkg-deb writes them, so that the package's bytes do not depend on the umask.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(READ "${package}" magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    file(SIZE "${package}" size)
    # Each member: a 60-byte header of text fields (its mode in bytes 40 to 47, its size
    # in bytes 48 to 57), then its data, padded to an even length.
    set(header 8)
    while(header LESS size)
        file(READ "${package}" fields OFFSET ${header} LIMIT 60)
        string(SUBSTRING "${fields}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no member size at byte ${header}")
        endif()
        math(EXPR mode_at "${header} + 40")
        execute_process(COMMAND printf "100644  "
                        COMMAND dd "of=${package}" bs=1 seek=${mode_at} conv=notrunc status=none
                        COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
