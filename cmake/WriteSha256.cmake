# Writes FILE.sha256 beside FILE as sha256sum writes it, so that `sha256sum -c` checks it,
# the way CPack writes one beside each package (CPACK_PACKAGE_CHECKSUM).
#   cmake -DFILE=path -P WriteSha256.cmake
file(SHA256 "${FILE}" hash)
get_filename_component(name "${FILE}" NAME)
file(WRITE "${FILE}.sha256" "${hash}  ${name}\n")
