# Writes INPUT, a binary file, into OUTPUT as a C++ byte array named NAME, with its size.
file(READ ${INPUT} Hex HEX)
string(LENGTH "${Hex}" Digits)
math(EXPR Size "${Digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," Bytes "${Hex}")
file(WRITE ${OUTPUT} "#include <cstddef>\n"
    "extern const unsigned char ${NAME}[] = {${Bytes}};\n"
    "extern const std::size_t ${NAME}Size = ${Size};\n")
