# What the install adds beside the programs and libraries that their folders install:
# the pkg-config file and the CMake package of the label library, and the examples.
include(CMakePackageConfigHelpers)

# noxapi62.pc, with paths under ${prefix} where the install folders are relative.
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(NOX_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(NOX_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/noxapi62.pc.in ${PROJECT_BINARY_DIR}/noxapi62.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/noxapi62.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# find_package(NoxApi62): NoxApi62::NoxApi62; a newer minor version serves an older request.
set(NOX_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/NoxApi62)
install(EXPORT NoxApi62Targets NAMESPACE NoxApi62:: DESTINATION ${NOX_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/NoxApi62Config.cmake.in
  ${PROJECT_BINARY_DIR}/NoxApi62Config.cmake INSTALL_DESTINATION ${NOX_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/NoxApi62ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/NoxApi62Config.cmake ${PROJECT_BINARY_DIR}/NoxApi62ConfigVersion.cmake
  DESTINATION ${NOX_CMAKE_PACKAGE_DIR})

# The CUPS module in the label library's private folder, where the library looks for it.
if(NOX_CUPS)
  install(TARGETS noxcups LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/noxapi62)
endif()

# The label descriptions of examples/ and what they refer to, for noxlabel's users.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
