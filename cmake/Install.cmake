# Installs the library, its headers, and package files for CMake and pkg-config.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/radida)

install(TARGETS radida EXPORT radida INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/radida TYPE INCLUDE)
install(EXPORT radida NAMESPACE radida:: FILE radida-config.cmake DESTINATION ${package_dir})

write_basic_package_version_file(radida-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/radida-config-version.cmake DESTINATION ${package_dir})

# The file finds the prefix from its own place, so it holds for any --prefix.
file(RELATIVE_PATH pkgconfig_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
configure_file(cmake/radida.pc.in radida.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/radida.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
