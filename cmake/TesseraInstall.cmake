# Installs headers, both libraries, the resource compiler, the CMake package
# (with the resource helper) and the pkg-config file.
include(CMakePackageConfigHelpers)

# The installed libraries and tools find the project's libraries relative to
# themselves: libtessera needs libtessera_os2 also when a program linked with
# --as-needed does not name it, and the prefix may be anywhere.
file(RELATIVE_PATH TESSERA_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(tessera tessera_os2 PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(tessera_rc PROPERTIES INSTALL_RPATH "$ORIGIN/${TESSERA_BIN_TO_LIB}")

install(TARGETS tessera tessera_os2 tessera_rc EXPORT TesseraTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/tessera DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY platform/include/os2 DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tessera)

set(TESSERA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tessera)
install(EXPORT TesseraTargets NAMESPACE Tessera:: DESTINATION ${TESSERA_CMAKE_DIR})
configure_package_config_file(cmake/TesseraConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TesseraConfig.cmake INSTALL_DESTINATION ${TESSERA_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TesseraConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TesseraConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/TesseraConfigVersion.cmake
              cmake/TesseraResources.cmake
        DESTINATION ${TESSERA_CMAKE_DIR})

file(RELATIVE_PATH TESSERA_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(cmake/tessera.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tessera.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tessera.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
