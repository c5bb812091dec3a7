# Run by CPack on the files it is about to pack (CPACK_PRE_BUILD_SCRIPTS), for every
# package, so that a package holds the same bytes whoever builds it and whenever (see
# cmake/Reproducible.cmake): every file and folder takes the release time, and the
# permissions no longer follow the builder's umask (folders and programs rwxr-xr-x, other
# files rw-r--r--).
set(epoch ${CPACK_PIVOLETTE_SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No release time for the package (CPACK_PIVOLETTE_SOURCE_DATE_EPOCH is '${epoch}')")
endif()
# The Debian package generator dates its archives' members with it.
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}"
                        -exec touch --no-dereference --date=@${epoch} {} +
                COMMAND_ERROR_IS_FATAL ANY)
