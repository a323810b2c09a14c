# Installing the record library: the library, its public headers under
# include/tallyglass, a CMake package (find_package(Tallyglass), target
# Tallyglass::marc) with its version file, and tallyglass.pc for pkg-config.
include(CMakePackageConfigHelpers)

set(marc_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tallyglass)

# A library built with sanitizers needs their run-time in every program
# linked with it: the installed package says so.
set(marc_runtime_flags "")
if(MARC_SANITIZE)
  set(marc_runtime_flags -fsanitize=address,undefined)
elseif(MARC_TSAN)
  set(marc_runtime_flags -fsanitize=thread)
endif()
if(marc_runtime_flags)
  target_link_options(marc INTERFACE $<INSTALL_INTERFACE:${marc_runtime_flags}>)
endif()

install(TARGETS marc EXPORT TallyglassTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tallyglass)
install(EXPORT TallyglassTargets NAMESPACE Tallyglass:: DESTINATION ${marc_cmake_dir})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TallyglassConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TallyglassConfig.cmake INSTALL_DESTINATION ${marc_cmake_dir})
# Before 1.0 a new minor version may change the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TallyglassConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TallyglassConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/TallyglassConfigVersion.cmake
        DESTINATION ${marc_cmake_dir})

# The .pc file finds the prefix from its own folder, so it holds wherever the
# tree is installed (cmake --install --prefix DIR).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(marc_pc_prefix "${CMAKE_INSTALL_PREFIX}")
  set(marc_pc_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH marc_pc_up "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" marc_pc_up "${marc_pc_up}")
  set(marc_pc_prefix "\${pcfiledir}/${marc_pc_up}")
  set(marc_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(marc_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(marc_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
list(JOIN marc_runtime_flags " " marc_pc_link_flags)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tallyglass.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tallyglass.pc @ONLY)
if(NOT BUILD_SHARED_LIBS)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tallyglass.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
else()
  # A program linked with a shared library outside the folders the linker
  # searches by itself (one installed into ~/.local) would not start; CMake
  # gives a program linked with Tallyglass::marc a run path to such a folder
  # in its build tree, and the .pc then gives one with its Libs, the folder
  # written out plainly (not as the prefix found from the .pc's own folder).
  # Where the library lands is known only at install time (--prefix), so the
  # .pc is chosen and its run path written then.
  list(JOIN marc_runtime_flags " " marc_pc_link_flags)
  string(APPEND marc_pc_link_flags " -Wl,-rpath,\${libdir}")
  string(STRIP "${marc_pc_link_flags}" marc_pc_link_flags)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tallyglass.pc.in ${CMAKE_CURRENT_BINARY_DIR}/runpath/tallyglass.pc
                 @ONLY)
  string(CONFIGURE [[
    set(marc_libdir "@CMAKE_INSTALL_LIBDIR@")
    if(NOT IS_ABSOLUTE "${marc_libdir}")
      set(marc_libdir "${CMAKE_INSTALL_PREFIX}/${marc_libdir}")
    endif()
    cmake_path(SET marc_libdir NORMALIZE "${marc_libdir}")
    string(REGEX REPLACE "(.)/$" "\\1" marc_libdir "${marc_libdir}")
    # An install script runs under no policy: no IN_LIST here.
    list(FIND marc_linker_dirs "${marc_libdir}" marc_linker_dir)
    if(marc_linker_dir EQUAL -1)
      # Written where it goes, rather than into the build tree, which an
      # install run as root would leave files of root's in.
      file(READ "@CMAKE_CURRENT_BINARY_DIR@/runpath/tallyglass.pc" marc_pc_text)
      string(REPLACE "-Wl,-rpath,\${libdir}" "-Wl,-rpath,${marc_libdir}" marc_pc_text "${marc_pc_text}")
      set(marc_pc "${marc_libdir}/pkgconfig/tallyglass.pc")
      message(STATUS "Installing: $ENV{DESTDIR}${marc_pc}")
      file(WRITE "$ENV{DESTDIR}${marc_pc}" "${marc_pc_text}")
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${marc_pc}")
    else()
      file(INSTALL DESTINATION "${marc_libdir}/pkgconfig" TYPE FILE FILES "@CMAKE_CURRENT_BINARY_DIR@/tallyglass.pc")
    endif()
  ]] marc_pc_install @ONLY)
  install(CODE "set(marc_linker_dirs \"${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES}\")\n${marc_pc_install}")
endif()
