# Writes OUTPUT, the page's script side of platform/web/Contract.h, as the build tool TOOL
# prints it (run by NODE).
execute_process(COMMAND ${NODE} ${TOOL} OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
