include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS qztesk tesk_platform
  EXPORT teskTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/tesk DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The platform headers, with the catalogue lists they include; not the test drivers of sim/.
foreach(dir IN LISTS TESK_PLATFORM_DIRS)
  install(DIRECTORY platform/${dir} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h" PATTERN "*.def")
endforeach()
install(EXPORT teskTargets NAMESPACE tesk:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tesk)
configure_package_config_file(cmake/teskConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/teskConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tesk)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/teskConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/teskConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/teskConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tesk)
